#include "guiwidgets/CGUISysStringTooltip.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysStringTooltip::CGUISysStringTooltip(Controls::CBaseStringViewer::TSource& string)
    : TRefHolder<Controls::CStringViewer, 0>(string), CTooltipBase(&GetHeld())
{
}

CGUISysStringTooltip::~CGUISysStringTooltip() {}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

#include "guiwidgets/CGUISysParamTooltip.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamTooltip::CGUISysParamTooltip(Controls::CBaseParamTextViewer::TParam& param)
    : TRefHolder<Controls::CParamTextViewer, 0>(param), CTooltipBase(&GetHeld())
{
}

CGUISysParamTooltip::~CGUISysParamTooltip() {}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

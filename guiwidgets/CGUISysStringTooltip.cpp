/*
 * Joins a string viewer to a tooltip; the viewer's base comes first, so it exists before
 * CTooltipBase takes its address.
 */
#include "guiwidgets/CGUISysStringTooltip.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysStringTooltip::CGUISysStringTooltip(Controls::CBaseStringViewer::TSource& string,
                                           bool balloon)
    : TRefHolder<Controls::CStringViewer, 0>(string), CTooltipBase(&GetHeld(), balloon)
{
}

CGUISysStringTooltip::~CGUISysStringTooltip() {}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

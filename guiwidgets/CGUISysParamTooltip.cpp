/*
 * Joins a parameter text viewer to a tooltip; the viewer's base comes first, so it exists before
 * CTooltipBase takes its address.
 */
#include "guiwidgets/CGUISysParamTooltip.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamTooltip::CGUISysParamTooltip(Controls::CBaseParamTextViewer::TParam& param,
                                         bool balloon)
    : TRefHolder<Controls::CParamTextViewer, 0>(param), CTooltipBase(&GetHeld(), balloon)
{
}

CGUISysParamTooltip::~CGUISysParamTooltip() {}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

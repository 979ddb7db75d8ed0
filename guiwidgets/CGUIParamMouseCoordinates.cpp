/*
 * Maps the pointer over an invisible area to two parameters. The mouse control is given the same
 * empty graphics that the widget shows as its content, along with both parameter controls. Only
 * the mouse target is replaced; the keyboard target stays the base widget's.
 */
#include "guiwidgets/CGUIParamMouseCoordinates.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(Controls::CParamControl::TControlledParam& x,
                                                     Controls::CParamControl::TControlledParam& y)
    : xControl(x), yControl(y),
      mouseControl(CLightWidget::GetMouseControl(), emptyGraphics, xControl, yControl)
{
    emptyGraphics.SetTransparent(true);
    emptyGraphics.SetHitArea(true);
    ConnectContentGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIParamMouseCoordinates::GetContentGraphics()
{
    return &emptyGraphics;
}

GUI::IMouseTarget* CGUIParamMouseCoordinates::GetMouseControl()
{
    return &mouseControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

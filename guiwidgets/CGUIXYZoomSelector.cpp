/*
 * Ties six parameter controls, the outline graphics and the mouse control into one widget. The
 * mouse control must stay the last member: its constructor already asks this selector for the
 * graphics and the x and y controls.
 */
#include "guiwidgets/CGUIXYZoomSelector.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIXYZoomSelector::CGUIXYZoomSelector(TParam& x, TParam& y, TParam& xZoom, TParam& xOffset,
                                       TParam& yZoom, TParam& yOffset)
    : xControl(x), yControl(y), xZoomControl(xZoom), yZoomControl(yZoom), xOffsetControl(xOffset),
      yOffsetControl(yOffset), mouseControl(CLightWidget::GetMouseControl(), *this)
{
    ConnectContentGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIXYZoomSelector::GetContentGraphics()
{
    return &graphics;
}

GUI::IMouseTarget* CGUIXYZoomSelector::GetMouseControl()
{
    return &mouseControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

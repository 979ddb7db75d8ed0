#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CGUIXYZoomSelectorGraphics.h"
#include "guiwidgets/CGUIXYZoomSelectorMouseControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The XY zoom selector: a transparent pad on which a dragged rectangle sets the x and y zoom
// and offset parameters of a view so that the rectangle fills it; it also writes the pointer's
// position into an x and a y parameter. The parameters are borrowed (each control can be moved
// to another one). Main (GUI) thread.
class CGUIXYZoomSelector : public GUI::CLightWidget
{
public:
    typedef Controls::CParamControl::TControlledParam TParam;

    CGUIXYZoomSelector(TParam& x, TParam& y, TParam& xZoom, TParam& xOffset, TParam& yZoom,
                       TParam& yOffset);
    ~CGUIXYZoomSelector() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IMouseTarget* GetMouseControl() override;

    Controls::CParamControl& GetXControl() { return xControl; }
    Controls::CParamControl& GetYControl() { return yControl; }
    Controls::CParamControl& GetXZoomControl() { return xZoomControl; }
    Controls::CParamControl& GetYZoomControl() { return yZoomControl; }
    Controls::CParamControl& GetXOffsetControl() { return xOffsetControl; }
    Controls::CParamControl& GetYOffsetControl() { return yOffsetControl; }
    CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return graphics; }

private:
    Controls::CParamControl xControl;
    Controls::CParamControl yControl;
    Controls::CParamControl xZoomControl;
    Controls::CParamControl yZoomControl;
    Controls::CParamControl xOffsetControl;
    Controls::CParamControl yOffsetControl;
    CGUIXYZoomSelectorGraphics graphics;
    CGUIXYZoomSelectorMouseControl mouseControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

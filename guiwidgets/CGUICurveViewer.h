#pragma once

#include "datamodel/Controls/CCurveViewer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CCurveGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The curve graph widget: a curve viewer on a curve object and the graphics that draw it. The
// element that creates it configures the axes and the orientation through the viewer and the
// look through the graphics. Never takes the mouse. The curve is borrowed (the viewer can be
// moved to another one). Main (GUI) thread.
class CGUICurveViewer : public GUI::CLightWidget
{
public:
    explicit CGUICurveViewer(Controls::CCurveViewer::TCurve& curve);
    ~CGUICurveViewer() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    CCurveGraphics& GetCurveGraphics() { return graphics; }
    Controls::CCurveViewer& GetCurveViewer() { return curveViewer; }

private:
    Controls::CCurveViewer curveViewer;
    CCurveGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

#pragma once

#include "datamodel/Controls/CCurveViewer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CGridGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The curve grid widget: grid lines along the x and y axes of a curve viewer; the curve's
// orientation does not turn the grid. Never takes the mouse. The curve is borrowed. Main (GUI)
// thread.
class CGUICurveGridViewer : public GUI::CLightWidget
{
public:
    explicit CGUICurveGridViewer(Controls::CCurveViewer::TCurve& curve);
    ~CGUICurveGridViewer() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    CGridGraphics& GetGridGraphics() { return graphics; }
    Controls::CCurveViewer& GetCurveViewer() { return curveViewer; }

private:
    Controls::CCurveViewer curveViewer;
    CGridGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

#pragma once

#include "datamodel/Controls/CCurveViewer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CGUIRulerGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The curve scale widget with vertical labels along a curve's y axis, lined up with a curve graph
// or curve grid configured alike. Never takes the mouse. The curve is borrowed. Main (GUI) thread.
class CGUIYCurveRuler : public GUI::CLightWidget
{
public:
    explicit CGUIYCurveRuler(Controls::CCurveViewer::TCurve& curve);
    ~CGUIYCurveRuler() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    CGUIRulerGraphics& GetRulerGraphics() { return graphics; }
    Controls::CCurveViewer& GetCurveViewer() { return curveViewer; }

private:
    Controls::CCurveViewer curveViewer;
    CGUIRulerGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

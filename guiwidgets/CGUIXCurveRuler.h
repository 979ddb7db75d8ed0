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

// The curve scale widget with horizontal labels along a curve's x axis, lined up with a curve graph
// or curve grid configured alike. Never takes the mouse. The curve is borrowed. Main (GUI) thread.
class CGUIXCurveRuler : public GUI::CLightWidget
{
public:
    explicit CGUIXCurveRuler(Controls::CCurveViewer::TCurve& curve);
    ~CGUIXCurveRuler() override;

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

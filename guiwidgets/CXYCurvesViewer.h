#pragma once

#include "datamodel/Controls/CCurveViewer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CXYCurvesGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The XY curves graph widget: one curve viewer per curve and the graphics that plot them
// against each other. Never takes the mouse. The curves are borrowed. Main (GUI) thread.
class CXYCurvesViewer : public GUI::CLightWidget
{
public:
    CXYCurvesViewer(Controls::CCurveViewer::TCurve& xCurve, Controls::CCurveViewer::TCurve& yCurve);
    ~CXYCurvesViewer() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    CXYCurvesGraphics& GetXYCurvesGraphics() { return graphics; }
    Controls::CCurveViewer& GetXCurveViewer() { return xCurveViewer; }
    Controls::CCurveViewer& GetYCurveViewer() { return yCurveViewer; }

private:
    Controls::CCurveViewer xCurveViewer;
    Controls::CCurveViewer yCurveViewer;
    CXYCurvesGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

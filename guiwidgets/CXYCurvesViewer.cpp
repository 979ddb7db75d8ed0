/*
 * Ties two curve viewers and the graphics that plot them into one widget.
 */
#include "guiwidgets/CXYCurvesViewer.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CXYCurvesViewer::CXYCurvesViewer(Controls::CCurveViewer::TCurve& xCurve,
                                 Controls::CCurveViewer::TCurve& yCurve)
    : xCurveViewer(xCurve), yCurveViewer(yCurve), graphics(xCurveViewer, yCurveViewer)
{
    // Runs in the constructor body, when both viewers and the graphics already exist.
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CXYCurvesViewer::~CXYCurvesViewer()
{
    // The graphics member is still alive here, since members are destroyed after this body.
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CXYCurvesViewer::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

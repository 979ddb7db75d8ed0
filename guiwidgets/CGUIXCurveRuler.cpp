/*
 * Shows a horizontal ruler drawn from the x configuration of its own curve viewer, which is
 * therefore declared, and so built, before the graphics that refer to it.
 */
#include "guiwidgets/CGUIXCurveRuler.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIXCurveRuler::CGUIXCurveRuler(Controls::CCurveViewer::TCurve& curve)
    : curveViewer(curve), graphics(curveViewer.GetXConfig())
{
    graphics.SetVertical(false);
    SetMouseSensitive(false);
    ConnectContentGraphics();
}

CGUIXCurveRuler::~CGUIXCurveRuler()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIXCurveRuler::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

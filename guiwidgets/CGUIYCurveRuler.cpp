/*
 * Binds a vertical ruler graphic to the y mapping of the widget's own curve viewer, connecting it
 * as content at construction and disconnecting it before the members go.
 */
#include "guiwidgets/CGUIYCurveRuler.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIYCurveRuler::CGUIYCurveRuler(Controls::CCurveViewer::TCurve& curve)
    : curveViewer(curve), graphics(curveViewer.GetYConfig())
{
    graphics.SetVertical(true);
    SetMouseSensitive(false);
    ConnectContentGraphics();
}

CGUIYCurveRuler::~CGUIYCurveRuler()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIYCurveRuler::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

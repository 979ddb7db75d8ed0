/*
 * Gives a widget a grid that uses the two axis mappings of its own curve viewer.
 */
#include "guiwidgets/CGUICurveGridViewer.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUICurveGridViewer::CGUICurveGridViewer(Controls::CCurveViewer::TCurve& curve)
    : curveViewer(curve), graphics(curveViewer.GetXConfig(), curveViewer.GetYConfig())
{
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer()
{
    // Done in the body, while graphics still exists; the members are destroyed after it.
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUICurveGridViewer::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

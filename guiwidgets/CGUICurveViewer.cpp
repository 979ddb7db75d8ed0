/*
 * Hosts a curve drawing in a widget that takes no mouse input.
 */
#include "guiwidgets/CGUICurveViewer.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The graphics are built on curveViewer, so the viewer must stay declared first.
CGUICurveViewer::CGUICurveViewer(Controls::CCurveViewer::TCurve& curve)
    : curveViewer(curve), graphics(curveViewer)
{
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CGUICurveViewer::~CGUICurveViewer()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUICurveViewer::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

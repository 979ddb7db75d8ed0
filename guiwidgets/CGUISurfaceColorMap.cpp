/*
 * Couples a surface viewer to a colour map drawer that the widget shows as its content, connected
 * only while the drawer exists and insensitive to the mouse.
 */
#include "guiwidgets/CGUISurfaceColorMap.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISurfaceColorMap::CGUISurfaceColorMap(Controls::ISurfaceViewer::TSurface& surface)
    : surfaceViewer(surface), drawer(surfaceViewer)
{
    SetMouseSensitive(false);
    ConnectContentGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUISurfaceColorMap::GetContentGraphics()
{
    return &drawer;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

/*
 * Couples a string viewer to a text drawer that the widget shows as its content; the destructor
 * body disconnects the drawer before it is destroyed.
 */
#include "guiwidgets/CGUIStringViewer.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIStringViewer::CGUIStringViewer(Controls::CBaseStringViewer::TSource& source, bool transparent)
    : stringViewer(source), textDrawer(stringViewer)
{
    textDrawer.SetTransparent(transparent);
    ConnectContentGraphics();
}

CGUIStringViewer::~CGUIStringViewer()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIStringViewer::GetContentGraphics()
{
    return &textDrawer;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

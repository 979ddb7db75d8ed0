/*
 * Joins a parameter text viewer to a text drawer and gives the drawer to the light widget as its
 * content, with the system colours set before it is connected.
 */
#include "guiwidgets/CGUIParamTextWidget.h"

#include "gui/PlatformServices.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const int kSystemTextColor = 0;
const int kSystemTextBackgroundColor = 2;

} // namespace

CGUIParamTextWidget::CGUIParamTextWidget(Controls::CBaseParamTextViewer::TParam& param)
    : textViewer(param), textDrawer(textViewer)
{
    textDrawer.SetBackgroundColor(GUI::GetSystemColor(kSystemTextBackgroundColor));
    textDrawer.SetTextColor(GUI::GetSystemColor(kSystemTextColor));
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget()
{
    // Runs in the destructor body, while textDrawer still exists; the members are destroyed after
    // it.
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIParamTextWidget::GetContentGraphics()
{
    return &textDrawer;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

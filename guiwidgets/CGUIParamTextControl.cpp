/*
 * Shows a parameter as text and lets mouse and keyboard gestures change it. The gestures work
 * through the parameter control, while the graphics reads the text viewer; each is built from the
 * parameter itself, not from the other. The pushable state is shared by the graphics and the mouse
 * control.
 */
#include "guiwidgets/CGUIParamTextControl.h"

#include "gui/PlatformServices.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// These are indices for GUI::GetSystemColor, not colours.
const int kSystemTextColor = 0;
const int kSystemTextBackgroundColor = 2;

} // namespace

CGUIParamTextControl::CGUIParamTextControl(Controls::CParamControl::TControlledParam& param,
                                           bool transparent)
    : paramControl(param), textViewer(param), pushableState(*this),
      graphics(textViewer, pushableState),
      mouseControl(CLightWidget::GetMouseControl(), *this, paramControl, pushableState),
      keyboardControl(CLightWidget::GetKeyboardControl(), paramControl, *this)
{
    SetFocusOnMouseOver(true);
    SetMouseSensitive(true);
    ConnectContentGraphics();
    Graphics::CTextDrawer& drawer = graphics.GetTextDrawer();
    drawer.SetTransparent(transparent);
    // The system colours are read once, at construction. The background is set even for a
    // transparent text, so it is ready if transparency is turned off later.
    drawer.SetBackgroundColor(GUI::GetSystemColor(kSystemTextBackgroundColor));
    drawer.SetTextColor(GUI::GetSystemColor(kSystemTextColor));
}

CGUIParamTextControl::~CGUIParamTextControl()
{
    DisconnectContentGraphics();
}

void CGUIParamTextControl::SetPixelRange(int pixels)
{
    // Both controls get the same range, so a change of scale reaches mouse and keyboard together.
    mouseControl.SetPixelRange(pixels);
    keyboardControl.SetPixelRange(pixels);
}

void CGUIParamTextControl::SetHorizontal(bool horizontal)
{
    mouseControl.SetHorizontal(horizontal);
}

Graphics::I2DGraphics* CGUIParamTextControl::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIParamTextControl::GetKeyboardControl()
{
    return &keyboardControl;
}

GUI::IMouseTarget* CGUIParamTextControl::GetMouseControl()
{
    return &mouseControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

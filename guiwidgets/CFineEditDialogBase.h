#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/TCommand.h"
#include "gui/CWidgetEventsTarget.h"
#include "gui/CWindow.h"

namespace Orvex
{
namespace Core
{
class ICapture;
}

namespace GUI
{
class ILightWidget;
class IWidget;

namespace Widgets
{
class CTextEditBoxBase;
}
} // namespace GUI

namespace DataModel
{
namespace GUIWidgets
{

// What the parameter and the string fine-edit dialogs share: a modeless utility panel, titled
// with the edited object's name, holding a text field (and, for a parameter, a label beside
// it). Its whole time on screen is one capture of the edited object. It closes on Return, on
// Escape, when the field loses the focus and when the panel stops being the focused window.
// The field and the capture are the derived dialog's, borrowed; a derived destructor calls
// CloseBeforeDestruction before its members go. Main thread.
class CFineEditDialogBase : public GUI::CWindow, public GUI::CWidgetEventsTarget
{
public:
    bool CreateNativeWindow(NSWindow* parent) override;
    GUI::IWidgetEventsTarget* GetWindowEventsHandler() override;
    bool OnCreate(const GUI::IEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // Opens the dialog for a widget: hidden, created as a window of the widget's system
    // window, placed at a point given in widget coordinates (in the host view's), brought to
    // the front and shown.
    void OpenAt(GUI::ILightWidget& widget, const Core::C2DPoint& point);

protected:
    CFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& editBox, Core::ICapture& capture);
    ~CFineEditDialogBase() override;

    // Closes a panel still open, which ends the capture: the window base alone would close it
    // without events, leaving the object captured.
    void CloseBeforeDestruction();

    // The panel's title: the edited object's name.
    virtual const char* GetDialogTitle() const = 0;
    // Once the field's native view exists in the content widget: the derived dialog sets up the
    // field's text and makes what it shows beside the field.
    virtual void ConfigureContent(GUI::IWidget& content) = 0;
    // What the panel shows to the right of the field, or null.
    virtual GUI::IWidget* GetSideWidget() { return nullptr; }

    // Escape discards what was typed before the panel closes.
    void OnNativeWindowEvent(GUI::Private::COSXNativeNSEvent& event) override;

private:
    void CloseWhenInactive();
    // Posted once the panel lost the focus: a text the field would refuse keeps the panel open,
    // refused, with the keys back in it; otherwise the panel closes, which applies the text.
    void LeaveWhenInactive();
    void CloseNow();
    void RemoveCloseSubscriptions();
    void AddCloseSubscriptions();

    GUI::Widgets::CTextEditBoxBase& editBox;
    Core::ICapture& capture;
    Core::TCommand<CFineEditDialogBase> closeWhenInactiveCommand;
    Core::TCommand<CFineEditDialogBase> closeNowCommand;
    bool holdsPointerInput = false; // the editor's widgets take no clicks while the panel is open
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

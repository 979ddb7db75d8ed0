#pragma once

#include "core/Core/TCommand.h"
#include "gui/CWidgetEventsTarget.h"
#include "gui/CWindow.h"
#include "guiwidgets/CGUISysStringEditBox.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The small panel in which the user edits a string, titled with the string's name; every
// keystroke sets the string, and its whole time on screen is one capture of it. It closes on
// Return, on Escape, when the field loses the focus and when the panel stops being the focused
// window. The string is borrowed and must outlive the dialog. Main thread.
class CGUISysStringFineEditDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget
{
public:
    explicit CGUISysStringFineEditDialog(Controls::CStringControl::TControlledSource& string);
    // Closes a panel still open (which ends the capture).
    ~CGUISysStringFineEditDialog() override;

    CGUISysStringEditBox& GetEditBox() { return editBox; }

    bool CreateNativeWindow(NSWindow* parent) override;
    GUI::IWidgetEventsTarget* GetWindowEventsHandler() override;
    bool OnCreate(const GUI::IEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

private:
    void CloseWhenInactive();
    void CloseNow();
    void RemoveCloseSubscriptions();
    void AddCloseSubscriptions();

    CGUISysStringEditBox editBox;
    Core::TCommand<CGUISysStringFineEditDialog> closeWhenInactiveCommand;
    Core::TCommand<CGUISysStringFineEditDialog> closeNowCommand;
    Controls::CStringControl::TControlledSource& string;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

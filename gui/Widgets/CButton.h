#pragma once

// A push button: the platform's own button (a view of a run-time class over NSButton), 80 x 25
// and keyboard-focusable at first. Each click, by the user or by Click, notifies the clicked
// event. The title, the default state and clicks need the native button: before the widget is
// created (given a parent) and after its view is gone they do nothing. Main (GUI) thread.

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "gui/CWidget.h"
#include "gui/IButton.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

class CButton : public CWidget, public virtual IButton
{
public:
    CButton();
    // Releases the action target, then the widget part goes.
    ~CButton() override;
    CButton(const CButton&) = delete;
    CButton& operator=(const CButton&) = delete;

    Core::IEventProvider& GetClickedEventProvider() { return clicked; }
    // UTF-8; null gives the empty title.
    void SetTitle(const char* title);

    // IButton. True makes the button the default button of its window (Return presses it);
    // false clears the window's default button only when it is this one.
    void SetDefault(bool isDefault) override;
    // Presses the button as a click would, running its action.
    void Click() override;

    // The action target's command: notifies the clicked event.
    void OnClicked();

protected:
    bool CreateNativeInWidget(IWidget* parent) override;

    Core::CEventProvider clicked;
    id actionTarget; // owned (released by the destructor)
    Core::TCommand<CButton> clickCommand;
};

} // namespace Widgets
} // namespace GUI
} // namespace Orvex

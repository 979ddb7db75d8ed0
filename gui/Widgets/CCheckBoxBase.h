#pragma once

// The base of check boxes: the platform's button as a switch (or, push-like, as a push-on/push-off
// button with a rounded bezel), 18 x 18 and keyboard-focusable at first. A click first goes to
// the derived class's click handler (which reads the new checked state), then notifies the clicked
// event. Creating the control brings its checked state up to date through InvalidateAll. Title and
// checked state need the native button; the push-like flag is kept and applied at creation.
// Main (GUI) thread.

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "gui/CWidget.h"
#include "gui/IButtonEventsHandler.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

class CCheckBoxBase : public CWidget
{
public:
    ~CCheckBoxBase() override;
    CCheckBoxBase(const CCheckBoxBase&) = delete;
    CCheckBoxBase& operator=(const CCheckBoxBase&) = delete;

    virtual IButtonEventsHandler& GetClickHandler() = 0;

    Core::IEventProvider& GetClickedEventProvider() { return clicked; }
    // UTF-8; null gives the empty title.
    void SetTitle(const char* title);
    bool IsPushLike() const { return pushLike; }
    void SetPushLike(bool isPushLike);
    void SetChecked(bool checked);
    // False without a native button.
    bool IsChecked() const;

    // The action target's command: the click handler, then the clicked event.
    void OnClicked();

protected:
    CCheckBoxBase();

    bool CreateNativeInWidget(IWidget* parent) override;

    Core::CEventProvider clicked;
    id actionTarget; // owned (released by the destructor)
    Core::TCommand<CCheckBoxBase> clickCommand;
    bool pushLike;

private:
    void ApplyButtonType();
};

} // namespace Widgets
} // namespace GUI
} // namespace Orvex

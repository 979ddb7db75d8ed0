/*
 * Runs a native button as a two-state check box and reports its clicks. A click travels from the
 * native action through the action target and clickCommand to OnClicked. The push-like flag lives
 * in the object and can be set at any time, while title and checked state live in the native
 * button alone.
 */
#include "gui/Widgets/CCheckBoxBase.h"

#include "gui/Private/COSXActionTarget.h"
#include "gui/Private/NativeControls.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

CCheckBoxBase::CCheckBoxBase()
    : actionTarget(nullptr), clickCommand(this, &CCheckBoxBase::OnClicked), pushLike(false)
{
    // The target is given the address of clickCommand, which is constructed by now.
    actionTarget = Private::CreateActionTarget(&clickCommand);
    SetSize(Core::C2DPoint(18, 18));
    SetKeyboardFocusable(true);
}

CCheckBoxBase::~CCheckBoxBase()
{
    // The button no longer sends its action to the target that goes now.
    if (NSButton* button = Private::AsNSButton(view))
    {
        button->setTarget(nil);
    }
    objc_release(actionTarget);
    actionTarget = nullptr;
}

void CCheckBoxBase::SetTitle(const char* title)
{
    Private::SetButtonTitle(Private::AsNSButton(view), title);
}

void CCheckBoxBase::SetPushLike(bool isPushLike)
{
    pushLike = isPushLike;
    ApplyButtonType();
}

// Called both when the flag changes and at creation, so a flag set before the native button exists
// takes effect later.
void CCheckBoxBase::ApplyButtonType()
{
    NSButton* button = Private::AsNSButton(view);
    if (button == nullptr)
    {
        return;
    }
    if (pushLike)
    {
        button->setButtonType(NSPushOnPushOffButton);
        button->setBezelStyle(NSRoundedBezelStyle);
    }
    else
    {
        button->setButtonType(NSSwitchButton);
    }
}

void CCheckBoxBase::SetChecked(bool checked)
{
    if (NSButton* button = Private::AsNSButton(view))
    {
        // Setting the state from code does not send the button's action, so OnClicked does not
        // run.
        button->setState(checked ? NSOnState : NSOffState);
    }
}

bool CCheckBoxBase::IsChecked() const
{
    NSButton* button = Private::AsNSButton(view);
    return button != nullptr && button->state() == NSOnState;
}

void CCheckBoxBase::OnClicked()
{
    // The handler comes first so that listeners of clicked find its work already done.
    GetClickHandler().OnClick();
    clicked.Notify();
}

bool CCheckBoxBase::CreateNativeInWidget(IWidget* parent)
{
    const bool ok = CreateNativeView(parent != nullptr ? parent->GetSystemHandle() : nullptr,
                                     NSButton::classObject(), "CCheckBoxBase");
    if (NSButton* button = Private::AsNSButton(view))
    {
        button->setAllowsMixedState(NO);
        ApplyButtonType();
        button->setAction(OBJC_SEL("onAction:"));
        button->setTarget(actionTarget);
    }
    // Comes last, when the native button is there to receive the state.
    InvalidateAll();
    return ok;
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex

/*
 * Drives a native push button and turns its action into the clicked event. The native button sends
 * onAction: to the action target, which runs clickCommand, and that calls OnClicked. The target
 * exists from construction on, but is attached to a button when the native view is created.
 */
#include "gui/Widgets/CButton.h"

#include "gui/Private/COSXActionTarget.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/NativeControls.h"

#include <AppKit/NSButton.h>
#include <AppKit/NSWindow.h>

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

CButton::CButton() : actionTarget(nullptr), clickCommand(this, &CButton::OnClicked)
{
    // Made in the body, when clickCommand is already constructed, because the target is given its
    // address.
    actionTarget = Private::CreateActionTarget(&clickCommand);
    SetSize(Core::C2DPoint(80, 25));
    SetKeyboardFocusable(true);
}

CButton::~CButton()
{
    // The button no longer sends its action to the target that goes now.
    if (NSButton* button = Private::AsNSButton(view))
    {
        button->setTarget(nil);
    }
    // Runs before the members are destroyed, so clickCommand is still alive while the target is
    // let go.
    objc_release(actionTarget);
    actionTarget = nullptr;
}

void CButton::SetTitle(const char* title)
{
    Private::SetButtonTitle(Private::AsNSButton(view), title);
}

void CButton::SetDefault(bool isDefault)
{
    NSButton* button = Private::AsNSButton(view);
    NSWindow* window = button != nullptr ? button->window() : nullptr;
    if (window == nullptr)
    {
        return;
    }
    if (isDefault)
    {
        Private::SetWindowDefaultButtonCell(window, button->cell());
    }
    else if (Private::GetWindowDefaultButtonCell(window) == button->cell())
    {
        Private::SetWindowDefaultButtonCell(window, nil);
    }
}

void CButton::Click()
{
    if (NSButton* button = Private::AsNSButton(view))
    {
        // Takes the same path as a user's click, so clicked is notified through the action.
        button->performClick(nil);
    }
}

void CButton::OnClicked()
{
    clicked.Notify();
}

bool CButton::CreateNativeInWidget(IWidget* parent)
{
    const bool ok = CreateNativeView(parent != nullptr ? parent->GetSystemHandle() : nullptr,
                                     NSButton::classObject(), "CButton");
    // Tests for the native button itself rather than the result of the creation.
    if (NSButton* button = Private::AsNSButton(view))
    {
        button->setAllowsMixedState(NO);
        button->setButtonType(NSMomentaryLightButton);
        button->setAction(OBJC_SEL("onAction:"));
        button->setTarget(actionTarget);
        button->setBezelStyle(NSRoundedBezelStyle);
    }
    return ok;
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex

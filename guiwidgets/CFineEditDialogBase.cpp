/*
 * Runs a small edit panel from opening to closing and ties the capture of the edited object to the
 * life of its native window. OpenAt creates the window hidden, then places and shows it; OnCreate
 * begins the capture, builds the content and subscribes to the closing events, and OnDestroy
 * releases what was held. Return or a focus change of the field closes the panel at once. A loss
 * of focus by the panel itself takes a posted detour through LeaveWhenInactive, which can keep the
 * panel open when the text is invalid.
 */
#include "guiwidgets/CFineEditDialogBase.h"

#include "core/Core/ICapture.h"
#include "gui/CLightWidgetAdapter.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/EKeyCode.h"
#include "gui/ILightWidget.h"
#include "gui/LightWidgetGeometry.h"
#include "gui/Private/COSXKeyEvent.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Widgets/CTextEditBoxBase.h"
#include "layout/CLayoutOptions.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSEvent.h>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const int kHorizontal = 0;
const int kVertical = 1;
// Given to the root row alone; the cells inside it get 0.
const int kSpacing = 2;

} // namespace

// A derived dialog's own members are not constructed yet when this base is, so the field and the
// capture are only stored here, not used.
CFineEditDialogBase::CFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& editBox,
                                         Core::ICapture& capture)
    : CWidgetEventsTarget(windowEventsHandler), editBox(editBox), capture(capture),
      closeWhenInactiveCommand(this, &CFineEditDialogBase::CloseWhenInactive),
      closeNowCommand(this, &CFineEditDialogBase::CloseNow)
{
}

CFineEditDialogBase::~CFineEditDialogBase() {}

void CFineEditDialogBase::CloseBeforeDestruction()
{
    // False once the panel has closed, so a second destroy is skipped. The listeners are removed
    // in either case, because the commands they point to are members of this object.
    if (HasSystemObject())
        DestroySystemObject();
    RemoveCloseSubscriptions();
}

bool CFineEditDialogBase::CreateNativeWindow(NSWindow* parent)
{
    return CreateNativePanel(parent);
}

GUI::IWidgetEventsTarget* CFineEditDialogBase::GetWindowEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

void CFineEditDialogBase::OpenAt(GUI::ILightWidget& widget, const Core::C2DPoint& point)
{
    NSWindow* systemWindow = widget.GetSystemWindow();
    // Hidden before creation, so that the panel does not appear at some other place before
    // SetPosition has run.
    SetVisible(false);
    Create(systemWindow);
    // A window is placed in screen coordinates: from the widget's through the host view's to
    // the screen's, so that the dialog opens where the user clicked wherever the editor is.
    Core::C2DPoint at = point;
    if (widget.GetHostWidget() != nullptr)
    {
        GUI::ClientToScreen(widget, at);
    }
    else
    {
        // Without a host widget only the widget's offset is added: the point (5, 8) in a widget at
        // (100, 40) becomes (105, 48).
        at.Add(widget.GetPositionInSystemParent());
    }
    SetPosition(at);
    BringToFront();
    SetVisible(true);
}

bool CFineEditDialogBase::OnCreate(const GUI::IEvent& event)
{
    capture.BeginCapture();
    SetCloseOnEscape(true);
    CWidgetEventsTarget::OnCreate(event);
    // Drops subscriptions left from an earlier opening, so that AddCloseSubscriptions does not
    // double them and focus changes during the building below do not close the panel.
    RemoveCloseSubscriptions();
    SetTitle(GetDialogTitle());

    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;
    // The cells size and place the widgets once; nothing lays the panel out again.
    GUI::CWidgetLayoutCell root(content, 0, 0, kSpacing, kHorizontal);
    root.SetFitWidth(true);
    root.SetFitHeight(true);

    editBox.CreateInWidget(content);
    ConfigureContent(*content);
    // Selected after ConfigureContent, which sets up the text there is to select.
    editBox.SelectText();

    GUI::CWidgetLayoutCell* editCell = new GUI::CWidgetLayoutCell(&editBox, 0, 0, 0, kVertical);
    editCell->RecomputeSize();
    root.AddCell(editCell, Layout::CLayoutOptions(), 1);
    // Asked for after ConfigureContent, where the derived dialog makes this widget; with null the
    // field is alone in the row.
    if (GUI::IWidget* side = GetSideWidget())
    {
        GUI::CWidgetLayoutCell* sideCell = new GUI::CWidgetLayoutCell(side, 0, 0, 0, kVertical);
        sideCell->RecomputeSize();
        root.AddCell(sideCell, Layout::CLayoutOptions(), 1);
    }
    root.Relayout();

    editBox.SetFocus(true);
    // Follows SetFocus on purpose: CloseNow does not check which way the focus went, so the
    // field's gaining it would already close the panel.
    AddCloseSubscriptions();
    // The flag pairs one hold with one release. OnDestroy releases only if it is set, so a
    // creation that returned early for want of content releases nothing.
    if (!holdsPointerInput)
    {
        holdsPointerInput = true;
        GUI::CLightWidgetAdapter::HoldPointerInput(true);
    }
    return true;
}

void CFineEditDialogBase::OnDestroy(const GUI::IEvent& event)
{
    if (holdsPointerInput)
    {
        holdsPointerInput = false;
        GUI::CLightWidgetAdapter::HoldPointerInput(false);
    }
    capture.EndCapture();
    CWidgetEventsTarget::OnDestroy(event);
}

void CFineEditDialogBase::OnNativeWindowEvent(GUI::Private::COSXNativeNSEvent& event)
{
    NSEvent* nsEvent = event.GetNSEvent();
    // The typing is dropped before the base sees the key, since closing applies the text still in
    // the field. The event is passed on in every case, and the base does the closing.
    if (nsEvent != nullptr && nsEvent->type() == NSKeyDown &&
        GUI::Private::COSXKeyEvent(event).GetKeyCode() == GUI::kKeyEscape)
        editBox.DiscardTyping();
    CWindow::OnNativeWindowEvent(event);
}

void CFineEditDialogBase::CloseWhenInactive()
{
    // The event also comes when the panel gains the focus, which is no reason to close.
    if (HasFocus())
        return;
    // Posted, so that the panel goes after the focus notification has returned.
    GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CFineEditDialogBase>(this, &CFineEditDialogBase::LeaveWhenInactive),
        true);
}

void CFineEditDialogBase::LeaveWhenInactive()
{
    // Checked again because time has passed since posting: the panel may have closed meanwhile, or
    // have the focus back.
    if (!HasSystemObject() || HasFocus())
        return;
    if (editBox.RefuseTextIfInvalid())
    {
        // Left for another program, the panel stays its editor's key window, refused, without
        // taking the keys back from that program: a click into it does.
        if (NSApp == nullptr || NSApp->keyWindow() != nullptr)
            BringToFront();
        editBox.SetFocus(true);
        return;
    }
    DestroySystemObject();
}

void CFineEditDialogBase::CloseNow()
{
    // The qualified name calls the base's version directly, with no virtual dispatch.
    CWindowBase::DestroySystemObject();
}

void CFineEditDialogBase::RemoveCloseSubscriptions()
{
    editBox.GetFocusChangedEventProvider().RemoveListener(&closeNowCommand);
    editBox.returnEvent.RemoveListener(&closeNowCommand);
    GetFocusChangedEventProvider().RemoveListener(&closeWhenInactiveCommand);
}

void CFineEditDialogBase::AddCloseSubscriptions()
{
    // One command serves both events of the field; the panel's own focus needs the other command,
    // which checks the focus first.
    editBox.GetFocusChangedEventProvider().AddListener(&closeNowCommand);
    editBox.returnEvent.AddListener(&closeNowCommand);
    GetFocusChangedEventProvider().AddListener(&closeWhenInactiveCommand);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

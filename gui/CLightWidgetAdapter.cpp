/*
 * Hosts a tree of light widgets in one native view and passes the view's mouse, keyboard, size and
 * enable notifications on to them. Presses, moves and releases go to the widget that holds the
 * capture or else to the one FindWidgetAt finds, in that widget's coordinates; keys and the wheel
 * go to the focus holder, and Tab steps through the stops CollectTabStops lists. Focus and capture
 * are bare pointers in the input manager, which both targets share. The constructor ties root and
 * adapter together so that size and enabled state follow each other; the destructor unties them
 * before it lets the root go.
 */
#include "gui/CLightWidgetAdapter.h"

#include "core/Containers/I2WaysIterator.h"
#include "core/Core/IEventProvider.h"
#include "graphics/I2DGraphics.h"
#include "gui/CLightWidget.h"
#include "gui/EKeyCode.h"
#include "gui/IEnableEvent.h"
#include "gui/IKeyEvent.h"
#include "gui/ILightWidget.h"
#include "gui/IMouseEvent.h"
#include "gui/ISizeEvent.h"
#include "gui/Private/CDummyEvent.h"
#include "gui/Private/CEvent.h"
#include "gui/Private/CTranslatedMouseEvent.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/WidgetUtilities.h"

#include <AppKit/NSWindow.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Orvex
{
namespace GUI
{

namespace
{

typedef void (IMouseTarget::*TMouseNotification)(const IMouseEvent&);

// Whether the widget is the tree's root or below it. Compares pointers only, so that a widget
// that has left the tree, or is gone, is never touched.
bool IsInTree(ILightWidget* tree, const ILightWidget* widget)
{
    if (tree == widget)
    {
        return true;
    }
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> it(tree->CreateChildIterator());
    for (it->First(); !it->IsDone(); it->Next())
    {
        if (IsInTree(it->GetCurrent(), widget))
        {
            return true;
        }
    }
    return false;
}

// The point in the widget's own coordinates.
Core::C2DPoint Translate(const ILightWidget& widget, const Core::C2DPoint& point)
{
    // The point comes in the host view's coordinates. With the root at (0, 0), a panel at (100,
    // 50) and a button at (30, 20) in it, the origin is (130, 70), and the point (135, 75) becomes
    // (5, 5).
    const Core::C2DPoint origin = widget.GetPositionInSystemParent();
    return Core::C2DPoint(point.x - origin.x, point.y - origin.y);
}

bool HitsAtTranslated(const ILightWidget& widget, const IMouseEvent& event)
{
    return widget.HitTest(Translate(widget, event.GetPosition()));
}

// The event seen in the widget's own coordinates.
class CWidgetMouseEvent : public Private::CTranslatedMouseEvent
{
public:
    CWidgetMouseEvent(const ILightWidget& widget, const IMouseEvent& event)
        : CTranslatedMouseEvent(const_cast<IMouseEvent&>(event))
    {
        // The origin is read once, here: a handler that moves its widget goes on seeing the
        // position the event had on arrival.
        const Core::C2DPoint origin = widget.GetPositionInSystemParent();
        SetOffset(Core::C2DPoint(-origin.x, -origin.y));
    }
};

void Deliver(ILightWidget* widget, const IMouseEvent& event, TMouseNotification notification)
{
    // The translated event lives on the stack for this one call, so a handler must not keep a
    // reference to it. The widget must not be null.
    CWidgetMouseEvent translated(*widget, event);
    (widget->GetMouseDispatcher()->*notification)(translated);
}

// Apart from Deliver because OnMouseLeave takes a plain IEvent and so does not fit
// TMouseNotification.
void DeliverLeave(ILightWidget* widget, const IMouseEvent& event)
{
    CWidgetMouseEvent translated(*widget, event);
    widget->GetMouseDispatcher()->OnMouseLeave(translated);
}

// Whether Tab stops at the widget: shown, enabled and taking keys of its own.
bool TakesTabFocus(ILightWidget* widget)
{
    // TakesKeys belongs to CLightWidget, not to the interface, so another implementation of
    // ILightWidget is never a Tab stop. The cast also turns a null widget away.
    CLightWidget* light = dynamic_cast<CLightWidget*>(widget);
    return light != nullptr && light->IsShown() && light->IsEnabled() && light->TakesKeys();
}

// The widgets Tab visits, in the order of the tree.
void CollectTabStops(ILightWidget* tree, std::vector<ILightWidget*>& stops)
{
    // A widget comes before its children: a panel that takes keys, with a field in it and a button
    // after it, gives panel, field, button.
    if (TakesTabFocus(tree))
    {
        stops.push_back(tree);
    }
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> it(tree->CreateChildIterator());
    for (it->First(); !it->IsDone(); it->Next())
    {
        CollectTabStops(it->GetCurrent(), stops);
    }
}

// Tab (or Shift-Tab, back) with no other modifier than Shift.
bool IsTabKey(const IKeyEvent& event, bool& back)
{
    // AppKit reports Shift-Tab as the back-tab character 0x19, not as '\t'. The output parameter
    // is written only when the answer is true.
    const char c = event.GetCharacter();
    if ((c != '\t' && c != 0x19) || event.IsModifierDown(kModifierControl) ||
        event.IsModifierDown(kModifierOption))
    {
        return false;
    }
    back = c == 0x19 || event.IsModifierDown(kModifierShift);
    return true;
}

} // namespace

// --- Input manager

CLightWidgetAdapter::CInputManager::CInputManager(CLightWidgetAdapter& adapter)
    : focus(nullptr), capture(nullptr), adapter(adapter)
{
}

// Returns the previous holder. From no focus to a widget, the adapter takes the native focus and
// the widget hears of it through the keyboard target. From one widget to another the native focus
// stays, so both are told from here. From a widget to null, the old one is told and the adapter
// gives the native focus up.
ILightWidget* CLightWidgetAdapter::CInputManager::SetFocus(ILightWidget* widget)
{
    ILightWidget* old = focus;
    // Stored before anyone is told, so that a handler asking GetFocus sees the new holder, and so
    // that the keyboard target finds it when the native focus arrives.
    focus = widget;
    if (old != widget && old != nullptr)
    {
        Private::CDummyEvent empty;
        old->GetKeyboardDispatcher()->OnFocusLost(empty);
    }
    const bool native = adapter.HasFocus();
    if (native != (widget != nullptr))
    {
        // Becoming first responder sends OnFocusGained through the keyboard target.
        adapter.SetFocus(widget != nullptr);
    }
    else if (native)
    {
        // The widget cannot be null here: native is true and equals the test for it. Setting the
        // same widget again also comes this way and repeats its OnFocusGained, without an
        // OnFocusLost before it.
        Private::CDummyEvent empty;
        widget->GetKeyboardDispatcher()->OnFocusGained(empty);
    }
    return old;
}

ILightWidget* CLightWidgetAdapter::CInputManager::GetFocus() const
{
    return focus;
}

// Swaps the pointer and tells neither widget; the caller gets the previous holder.
ILightWidget* CLightWidgetAdapter::CInputManager::SetCapture(ILightWidget* widget)
{
    ILightWidget* old = capture;
    capture = widget;
    return old;
}

ILightWidget* CLightWidgetAdapter::CInputManager::GetCapture() const
{
    return capture;
}

bool CLightWidgetAdapter::CInputManager::IsCaptured(ILightWidget* widget) const
{
    // With no capture set, null counts as captured.
    return widget == capture;
}

// Clears both without OnFocusLost or any other call into the widgets; the adapter's destructor
// uses it when the tree is about to go.
void CLightWidgetAdapter::CInputManager::Forget()
{
    focus = nullptr;
    capture = nullptr;
}

// --- Mouse target

CLightWidgetAdapter::CMouseTarget::CMouseTarget(ILightWidget* root, CInputManager& inputManager)
    : root(root), mouseOver(nullptr), inputManager(inputManager)
{
}

// Reads of the hovered widget go through here, not through the field, because the stored pointer
// may be stale. The price is a walk of the tree on each call.
ILightWidget* CLightWidgetAdapter::CMouseTarget::GetMouseOverWidget()
{
    // The light widgets do not tell their host when they leave the tree or are destroyed.
    if (mouseOver != nullptr && !IsInTree(root, mouseOver))
    {
        mouseOver = nullptr;
    }
    return mouseOver;
}

void CLightWidgetAdapter::CMouseTarget::Forget()
{
    mouseOver = nullptr;
}

namespace
{
// One count for all adapters together, so a hold stops presses and the wheel in each of them.
int pointerInputHolds = 0;
} // namespace

void CLightWidgetAdapter::HoldPointerInput(bool hold)
{
    // Holds nest: after two holds and one release the count is 1 and input is still held. A
    // release without a hold leaves the count at 0 instead of driving it negative, which would
    // swallow the next hold.
    pointerInputHolds += hold ? 1 : (pointerInputHolds > 0 ? -1 : 0);
}

bool CLightWidgetAdapter::IsPointerInputHeld()
{
    return pointerInputHolds > 0;
}

void CLightWidgetAdapter::CMouseTarget::OnButtonDown(const IMouseEvent& event, bool left)
{
    if (pressHeld || IsPointerInputHeld())
    {
        // Remembered per press, so that the drags and the release that belong to it are dropped
        // too, even if the hold ends while the button is down.
        pressHeld = true;
        return;
    }
    // A second button pressed during a press goes to the widget that has the first one, wherever
    // the pointer is.
    ILightWidget* target = inputManager.GetCapture();
    if (target == nullptr)
    {
        target = FindWidgetAt(root, event.GetPosition());
    }
    // Set before the delivery: a handler that takes its widget out of the tree then releases the
    // capture, and it is not set again behind its back. With nothing under the pointer this stores
    // null.
    inputManager.SetCapture(target);
    if (target != nullptr)
    {
        Deliver(target, event,
                left ? &IMouseTarget::OnLeftButtonDown : &IMouseTarget::OnRightButtonDown);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnButtonUp(const IMouseEvent& event, bool left)
{
    if (pressHeld)
    {
        // Stays set until the last button is up: with both buttons down, releasing the left one
        // keeps it and releasing the right one clears it.
        pressHeld = event.IsAnyButtonDown();
        // The click that left a fine-edit box pressed nothing, but the window has the keys
        // again: the widget under the pointer that takes the focus when the pointer is over it
        // takes it now (it shows as hovered already), not when the pointer next enters it.
        ILightWidget* under = pressHeld ? nullptr : FindWidgetAt(root, event.GetPosition());
        if (under != nullptr && under->IsFocusOnMouseOver() && under->IsMouseOver() &&
            IsInKeyWindow(inputManager.GetAdapter()))
        {
            under->SetFocus(true);
        }
        return;
    }
    // The release goes to the widget that was pressed, even when the pointer has moved off it.
    ILightWidget* target = inputManager.GetCapture();
    if (target == nullptr)
    {
        target = FindWidgetAt(root, event.GetPosition());
    }
    if (target != nullptr)
    {
        Deliver(target, event,
                left ? &IMouseTarget::OnLeftButtonUp : &IMouseTarget::OnRightButtonUp);
        // Asked again: a widget that left the tree in its handler has lost the capture.
        if (target == inputManager.GetCapture())
        {
            // No hit test is made here, so the holder gets its click also when the pointer is
            // outside it. A release that found its target by position, with no capture set, makes
            // no click, because the target then differs from the null capture.
            Deliver(target, event, left ? &IMouseTarget::OnLeftClick : &IMouseTarget::OnRightClick);
        }
    }
    if (!event.IsAnyButtonDown())
    {
        // The capture lasts until no button is down: after a left and a right press, the left
        // release leaves it in place for the right one.
        inputManager.SetCapture(nullptr);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnDoubleClick(const IMouseEvent& event, bool left)
{
    if (pressHeld || IsPointerInputHeld())
    {
        // Handled like a held press, so that the release that follows the double click is
        // swallowed as well.
        pressHeld = true;
        return;
    }
    // Uses a capture that is there but, unlike OnButtonDown, does not set one.
    ILightWidget* target = inputManager.GetCapture();
    if (target == nullptr)
    {
        target = FindWidgetAt(root, event.GetPosition());
    }
    if (target != nullptr)
    {
        Deliver(target, event,
                left ? &IMouseTarget::OnLeftDoubleClick : &IMouseTarget::OnRightDoubleClick);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    OnButtonDown(event, true);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    OnButtonUp(event, true);
}

void CLightWidgetAdapter::CMouseTarget::OnLeftClick(const IMouseEvent&)
{
    // Clicks are made from the releases.
}

void CLightWidgetAdapter::CMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    OnDoubleClick(event, true);
}

void CLightWidgetAdapter::CMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    OnButtonDown(event, false);
}

void CLightWidgetAdapter::CMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    OnButtonUp(event, false);
}

void CLightWidgetAdapter::CMouseTarget::OnRightClick(const IMouseEvent&) {}

void CLightWidgetAdapter::CMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    OnDoubleClick(event, false);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    // Dropped without an OnMouseLeave: the pointer is coming in from outside the view, so hovering
    // starts afresh.
    mouseOver = nullptr;
    if (ILightWidget* hit = FindWidgetAt(root, event.GetPosition()))
    {
        Deliver(hit, event, &IMouseTarget::OnMouseEnter);
        // Set after the delivery. If the handler took the widget out of the tree,
        // GetMouseOverWidget finds that out at the next read.
        mouseOver = hit;
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseOver(const IMouseEvent& event)
{
    // Neither reads nor changes the hovered widget; enter, move, drag and leave keep that.
    if (ILightWidget* hit = FindWidgetAt(root, event.GetPosition()))
    {
        Deliver(hit, event, &IMouseTarget::OnMouseOver);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseLeave(const IEvent& event)
{
    if (ILightWidget* over = GetMouseOverWidget())
    {
        // Cleared first, so that GetCursor, asked from within the handler, no longer answers with
        // the widget being left.
        mouseOver = nullptr;
        over->GetMouseDispatcher()->OnMouseLeave(event);
    }
}

// Turns one native move into a leave, an enter or a move. Going from one widget straight to its
// neighbour without a capture, the first gets OnMouseLeave and the second OnMouseEnter, and no
// OnMouseMove is sent; the next move inside the second arrives as OnMouseMove.
void CLightWidgetAdapter::CMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    ILightWidget* capture = inputManager.GetCapture();
    ILightWidget* target = capture != nullptr ? capture : FindWidgetAt(root, event.GetPosition());
    const bool captured = target != nullptr && target == capture;
    // The capture holder stays the target outside its shape, so its leave has to be found by a hit
    // test. Once it has left, its mouse-over flag is off and this is not repeated.
    if (captured && target->IsMouseOver() && !HitsAtTranslated(*target, event))
    {
        mouseOver = nullptr;
        DeliverLeave(target, event);
    }
    if (ILightWidget* over = GetMouseOverWidget())
    {
        if (over == target)
        {
            Deliver(target, event, &IMouseTarget::OnMouseMove);
            return;
        }
        // Another widget was hovered. It is told before the new one is entered, so that two
        // widgets do not show as hovered at once.
        mouseOver = nullptr;
        Private::CEvent plain(event.GetNativeEvent());
        over->GetMouseDispatcher()->OnMouseLeave(plain);
    }
    if (target == nullptr)
    {
        return;
    }
    // Outside its shape the holder still gets the moves but no enter, which would mark it as
    // hovered.
    if (captured && !HitsAtTranslated(*target, event))
    {
        Deliver(target, event, &IMouseTarget::OnMouseMove);
        return;
    }
    // The move that enters a widget arrives as its OnMouseEnter.
    mouseOver = target;
    Deliver(target, event, &IMouseTarget::OnMouseEnter);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    // The drag belongs to a press that was swallowed.
    if (pressHeld)
    {
        return;
    }
    ILightWidget* capture = inputManager.GetCapture();
    if (capture == nullptr)
    {
        return; // a drag goes only to the capture holder
    }
    // The pointer has come back onto the holder. The enter goes before the drag and the leave
    // further down goes after it, so the holder is already hovered for the drag that comes in and
    // still hovered for the one that goes out.
    if (GetMouseOverWidget() == nullptr && HitsAtTranslated(*capture, event))
    {
        mouseOver = capture;
        Deliver(capture, event, &IMouseTarget::OnMouseEnter);
    }
    Deliver(capture, event, &IMouseTarget::OnMouseDrag);
    // Asked again: a widget that left the tree in its handler has lost the capture.
    if (capture != inputManager.GetCapture())
    {
        return;
    }
    // The holder's own flag is asked too, since the hovered widget may be a different one.
    if (GetMouseOverWidget() != nullptr && capture->IsMouseOver() &&
        !HitsAtTranslated(*capture, event))
    {
        mouseOver = nullptr;
        DeliverLeave(capture, event);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (IsPointerInputHeld())
    {
        return;
    }
    // The wheel goes to the focus holder, not to the widget under the pointer, and the event is
    // passed on untranslated. Without a focus it is dropped.
    if (ILightWidget* focus = inputManager.GetFocus())
    {
        focus->GetMouseDispatcher()->OnMouseWheel(event);
    }
}

// --- Keyboard target

CLightWidgetAdapter::CKeyboardTarget::CKeyboardTarget(CInputManager& inputManager)
    : inputManager(inputManager)
{
}

// Null means that Tab leaves the tree. With the stops name, colour and size, going back from
// colour gives name, going on from size gives null, and so does going back from name. A null or
// unlisted start gives the first stop, or the last one when going back.
ILightWidget* CLightWidgetAdapter::CKeyboardTarget::GetTabStop(ILightWidget* from, bool back) const
{
    std::vector<ILightWidget*> stops;
    CollectTabStops(inputManager.GetAdapter().GetHostedLightWidget(), stops);
    if (stops.empty())
    {
        return nullptr;
    }
    const auto found = std::find(stops.begin(), stops.end(), from);
    if (found == stops.end())
    {
        return back ? stops.back() : stops.front();
    }
    if (back)
    {
        return found == stops.begin() ? nullptr : *(found - 1);
    }
    return found + 1 == stops.end() ? nullptr : *(found + 1);
}

bool CLightWidgetAdapter::CKeyboardTarget::IsTabWithin(const IKeyEvent& event) const
{
    // Filled in by IsTabKey, which the && chain below runs before GetTabStop reads it; keep that
    // order. The focused widget is asked before Tab is taken, so one that uses Tab itself keeps
    // it.
    bool back = false;
    ILightWidget* focus = inputManager.GetFocus();
    // In reading order the next stop may be a subview: the window knows them all.
    return !inputManager.GetAdapter().IsTabInReadingOrder() && IsTabKey(event, back) &&
           focus != nullptr && !focus->GetKeyboardDispatcher()->WantsKey(event) &&
           GetTabStop(focus, back) != nullptr;
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    if (IsTabWithin(event))
    {
        bool back = false;
        IsTabKey(event, back);
        // Not null, since IsTabWithin has just found a stop. WantsKey relies on the same test, so
        // a Tab claimed there is also used up here.
        inputManager.SetFocus(GetTabStop(inputManager.GetFocus(), back));
        return;
    }
    if (ILightWidget* focus = inputManager.GetFocus())
    {
        focus->GetKeyboardDispatcher()->OnKeyDown(event);
    }
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    if (ILightWidget* focus = inputManager.GetFocus())
    {
        focus->GetKeyboardDispatcher()->OnKeyUp(event);
    }
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    if (ILightWidget* focus = inputManager.GetFocus())
    {
        focus->GetKeyboardDispatcher()->OnKeyEvent(event);
    }
}

bool CLightWidgetAdapter::CKeyboardTarget::WantsKey(const IKeyEvent& event)
{
    // Tab moves between the widgets here; past the last (or first) it goes on to the window,
    // which moves the focus round its views.
    if (IsTabWithin(event))
    {
        return true;
    }
    ILightWidget* focus = inputManager.GetFocus();
    return focus != nullptr && focus->GetKeyboardDispatcher()->WantsKey(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnFocusGained(const IEvent& event)
{
    // Reached by Tab (or Shift-Tab): the first (or last) widget that takes keys has the focus,
    // unless the window gave the keys to one of them already.
    NSWindow* window = inputManager.GetAdapter().GetSystemWindow();
    // AppKit answers NSDirectSelection when the view did not get the focus through the key view
    // loop, for instance by a click; no stop is chosen then.
    const NSSelectionDirection direction = window != nullptr
                                               ? window->keyViewSelectionDirection()
                                               : NSSelectionDirection{NSDirectSelection};
    if (direction != NSDirectSelection && inputManager.GetFocus() == nullptr)
    {
        if (ILightWidget* stop = GetTabStop(nullptr, direction == NSSelectingPrevious))
        {
            if (stop != inputManager.GetFocus())
            {
                // SetFocus sees to the widget's OnFocusGained, hence the return: passing the event
                // on as well would tell it twice.
                inputManager.SetFocus(stop);
                return;
            }
        }
    }
    if (ILightWidget* focus = inputManager.GetFocus())
    {
        focus->GetKeyboardDispatcher()->OnFocusGained(event);
    }
}

void CLightWidgetAdapter::CKeyboardTarget::OnFocusLost(const IEvent&)
{
    // Without a light focus there is nothing to clear; asking again while the view resigns would
    // make it resign once more.
    if (inputManager.GetFocus() != nullptr)
    {
        // The input manager clears its pointer before it touches the native focus, so a nested
        // OnFocusLost finds null and ends.
        inputManager.SetFocus(nullptr);
    }
}

// --- Adapter

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, int ownership)
    : CWidget(), CWidgetEventsTarget(static_cast<IWidgetEventsTarget&>(widgetEventsHandler)),
      root(root, ownership), inputManager(*this), mouseTarget(root, inputManager),
      keyboardTarget(inputManager), resizeCommand(this, &CLightWidgetAdapter::OnRootResized),
      enableCommand(this, &CLightWidgetAdapter::OnRootEnableChanged)
{
    SetBufferingMode(2);
    // Inside the constructor the name means the parameter, not the member. It must not be null: it
    // is used without a test.
    root->SetHost(this, &inputManager);
    root->GetEnableChangedEventProvider().AddListener(&enableCommand);
    if (Graphics::I2DGraphics* content = root->GetContentGraphics())
    {
        content->GetSizeChangedEventProvider().AddListener(&resizeCommand);
    }
    // The listeners report later changes only, so the present size and enabled state are copied
    // over once here.
    OnRootResized();
    SetEnabled(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter()
{
    ILightWidget* hosted = root.Get();
    // The commands are members of this adapter and must be off the providers before it goes. The
    // size listener is taken from the graphics the root has now, so the root has to keep the same
    // content graphics while it is hosted.
    hosted->GetEnableChangedEventProvider().RemoveListener(&enableCommand);
    if (Graphics::I2DGraphics* content = hosted->GetContentGraphics())
    {
        content->GetSizeChangedEventProvider().RemoveListener(&resizeCommand);
    }
    // Nothing of the tree may be named once it is gone or no longer hosted here.
    inputManager.Forget();
    mouseTarget.Forget();
    // A root that has since been given a parent or another host is left alone; clearing its host
    // would cut it off from its new place.
    if (!root.IsOwned() && hosted->GetParent() == nullptr && hosted->GetHostWidget() == this)
    {
        // A borrowed root stays behind without host.
        hosted->SetHost(nullptr, nullptr);
    }
    // Done in the body, while the input manager and both targets still exist: widgets that go with
    // an owned root may still release their focus or capture through the input manager.
    root.Set(nullptr, 0);
}

void CLightWidgetAdapter::OnRootResized()
{
    if (Graphics::I2DGraphics* content = root->GetContentGraphics())
    {
        // OnSize carries the size the other way, from the native view to the root's content
        // graphics.
        SetSize(content->GetSize());
    }
}

void CLightWidgetAdapter::OnRootEnableChanged()
{
    SetEnabled(root->IsEnabled());
}

bool CLightWidgetAdapter::IsKeyboardFocusable() const
{
    if (CWidget::IsKeyboardFocusable())
    {
        return true;
    }
    // One Tab stop in the tree is enough to let the view take the keyboard. The const_cast is
    // there because making a child iterator is not const; collecting changes nothing.
    std::vector<ILightWidget*> stops;
    CollectTabStops(const_cast<CLightWidgetAdapter*>(this)->root.Get(), stops);
    return !stops.empty();
}

bool CLightWidgetAdapter::AreKeyViewsInReadingOrder() const
{
    return tabInReadingOrder;
}

NSInteger CLightWidgetAdapter::GetKeyViewPartCount() const
{
    // Either the window steps through the parts or IsTabWithin moves the focus in here, never
    // both: the same flag that gives parts here turns IsTabWithin off.
    if (!tabInReadingOrder)
    {
        return 0;
    }
    std::vector<ILightWidget*> stops;
    CollectTabStops(const_cast<CLightWidgetAdapter*>(this)->root.Get(), stops);
    return static_cast<NSInteger>(stops.size());
}

NSRect CLightWidgetAdapter::GetKeyViewPartFrame(NSInteger part) const
{
    // A part is an index into the list as collected at this moment, so a number from an earlier
    // call holds only while the tree, and what is shown and enabled in it, stays the same.
    std::vector<ILightWidget*> stops;
    CollectTabStops(const_cast<CLightWidgetAdapter*>(this)->root.Get(), stops);
    if (part < 0 || part >= static_cast<NSInteger>(stops.size()))
    {
        return NSMakeRect(0, 0, 0, 0);
    }
    const ILightWidget& widget = *stops[static_cast<size_t>(part)];
    const Graphics::I2DGraphics* content = widget.GetConstContentGraphics();
    const Core::C2DPoint size = content != nullptr ? content->GetSize() : Core::C2DPoint(0, 0);
    const Core::C2DRectangle frame(widget.GetPositionInSystemParent(),
                                   Core::C2DSize(size.x, size.y));
    // Light widgets count y from the top, which suits a flipped view as it is. An unflipped view
    // counts from the bottom: in one 200 high, a widget 20 high at y 30 starts at 150.
    NSView* own = GetSystemHandle();
    if (own == nullptr || own->isFlipped() != NO)
    {
        return NSMakeRect(frame.x, frame.y, frame.width, frame.height);
    }
    return Private::RectToView(frame, own);
}

NSInteger CLightWidgetAdapter::GetKeyViewPart() const
{
    std::vector<ILightWidget*> stops;
    CollectTabStops(const_cast<CLightWidgetAdapter*>(this)->root.Get(), stops);
    // The list holds no null, so having no focus gives NSNotFound, as does a focus holder that is
    // not a Tab stop.
    const auto found =
        std::find(stops.begin(), stops.end(), const_cast<CInputManager&>(inputManager).GetFocus());
    return found != stops.end() ? static_cast<NSInteger>(found - stops.begin())
                                : NSInteger{NSNotFound};
}

void CLightWidgetAdapter::SelectKeyViewPart(NSInteger part)
{
    std::vector<ILightWidget*> stops;
    CollectTabStops(root.Get(), stops);
    // An index outside the list leaves the focus where it is.
    if (part >= 0 && part < static_cast<NSInteger>(stops.size()))
    {
        inputManager.SetFocus(stops[static_cast<size_t>(part)]);
    }
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive)
{
    // Both flags are needed: ContainsPoint asks the adapter's, FindWidgetAt the root's. The root's
    // flag alone would still let its children be hit.
    root->SetMouseSensitive(sensitive);
    CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor)
{
    root->SetCursor(cursor);
}

const ICursor* CLightWidgetAdapter::GetCursor() const
{
    // SetCursor stores the cursor on the root, but the one shown is that of the hovered widget;
    // with none hovered there is none.
    ILightWidget* over = const_cast<CMouseTarget&>(mouseTarget).GetMouseOverWidget();
    return over != nullptr ? over->GetCursor() : nullptr;
}

bool CLightWidgetAdapter::CreateNativeInWidget(IWidget* parent)
{
    return CreatePlainViewInWidget(parent);
}

bool CLightWidgetAdapter::ContainsPoint(const Core::C2DPoint& point)
{
    // A point that no widget takes counts as outside the adapter, so gaps in the tree are gaps in
    // the view.
    return IsMouseSensitive() && FindWidgetAt(root.Get(), point) != nullptr;
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetContentGraphics()
{
    // The root's recursive graphics draw its whole visible subtree, so the host paints the tree
    // through this one object.
    return root->GetRecursiveGraphics();
}

IWidgetEventsTarget* CLightWidgetAdapter::GetWidgetEventsHandler()
{
    // The adapter itself, so that the notifications reach its OnSize and OnEnable.
    return static_cast<CWidgetEventsTarget*>(this);
}

IMouseTarget* CLightWidgetAdapter::GetMouseTarget()
{
    return &mouseTarget;
}

IKeyboardTarget* CLightWidgetAdapter::GetKeyboardTarget()
{
    return &keyboardTarget;
}

ILightWidget* CLightWidgetAdapter::GetHostedLightWidget()
{
    return root.Get();
}

void CLightWidgetAdapter::OnSize(const IEvent& event)
{
    // An event of another kind changes nothing in the tree and just goes on to the base, which is
    // called last, when the content already has its new size.
    if (const ISizeEvent* size = dynamic_cast<const ISizeEvent*>(&event))
    {
        if (Graphics::I2DGraphics* content = root->GetContentGraphics())
        {
            const Core::C2DSize newSize = size->GetSize();
            content->SetSize(Core::C2DPoint(newSize.width, newSize.height));
        }
    }
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEvent& event)
{
    if (const IEnableEvent* enable = dynamic_cast<const IEnableEvent*>(&event))
    {
        root->SetEnabled(enable->IsEnabled());
    }
    CWidgetEventsTarget::OnEnable(event);
}

// Finds the topmost widget that takes the point, given in the widget's own coordinates. A child is
// searched only where its rectangle holds the point, so a grandchild is not hit where it sticks
// out. A hidden widget hides its subtree from the search; a disabled or insensitive one is passed
// over itself, but its children can still be hit.
ILightWidget* CLightWidgetAdapter::FindWidgetAt(ILightWidget* widget, const Core::C2DPoint& point)
{
    if (widget == nullptr || !widget->IsShown())
    {
        return nullptr;
    }
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> it(widget->CreateChildIterator());
    // From last to first, because later children are drawn over earlier ones.
    for (it->Last(); !it->IsDone(); it->Previous())
    {
        ILightWidget* child = it->GetCurrent();
        if (!child->IsShown())
        {
            continue;
        }
        const Core::C2DPoint position = child->GetPosition();
        const Graphics::I2DGraphics* content = child->GetConstContentGraphics();
        // Without content graphics the size is zero; the strict tests below then fail for any
        // point, and the child's own children are not reached either. With x 10 and width 20, 11
        // and 29 are inside, 10 and 30 are not.
        const Core::C2DPoint size = content != nullptr ? content->GetSize() : Core::C2DPoint(0, 0);
        // Strict on every side: a point on the left or top edge is not inside.
        if (position.x < point.x && point.x < position.x + size.x && position.y < point.y &&
            point.y < position.y + size.y)
        {
            if (ILightWidget* found =
                    FindWidgetAt(child, Core::C2DPoint(point.x - position.x, point.y - position.y)))
            {
                return found;
            }
        }
    }
    // The widget's own turn comes last, since its children lie above it. If it declines, null
    // sends the caller on to the next sibling below.
    if (widget->IsEnabled() && widget->IsMouseSensitive() && widget->HitTest(point))
    {
        return widget;
    }
    return nullptr;
}

} // namespace GUI
} // namespace Orvex

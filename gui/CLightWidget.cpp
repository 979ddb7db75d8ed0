#include "gui/CLightWidget.h"

#include <vector>

#include "core/Containers/TStd2WaysIterator.h"
#include "gui/EStandardCursor.h"
#include "gui/ICursor.h"
#include "gui/IInputManager.h"
#include "gui/IWidget.h"
#include "gui/LightWidgetGeometry.h"

namespace Orvex
{
namespace GUI
{

namespace
{

bool IsInSubtree(const ILightWidget* widget, const ILightWidget& subtree)
{
    for (const ILightWidget* p = widget; p != nullptr; p = p->GetParent())
    {
        if (p == &subtree)
        {
            return true;
        }
    }
    return false;
}

// Clears the keeper's capture and focus when a widget of the subtree holds them.
void ReleaseInput(IInputManager* keeper, const ILightWidget& subtree)
{
    if (keeper == nullptr)
    {
        return;
    }
    if (IsInSubtree(keeper->GetCapture(), subtree))
    {
        keeper->SetCapture(nullptr);
    }
    if (IsInSubtree(keeper->GetFocus(), subtree))
    {
        keeper->SetFocus(nullptr);
    }
}

} // namespace

CLightWidget::CLightWidget()
    : visible(true), enabled(true), mouseSensitive(true), position(0, 0), opacity(1.0f),
      state(Normal), cursor(CreateStandardCursor(kNormalCursor)), parent(nullptr),
      hostWidget(nullptr), inputManager(nullptr), defaultKeyboardControl(nullptr),
      defaultMouseControl(nullptr), mouseDispatcher(*this), keyboardDispatcher(*this),
      recursiveGraphics(*this), invalidateRectCommand(this, &CLightWidget::Invalidate),
      invalidateAllCommand(this, &CLightWidget::InvalidateAll), movingToFront(false),
      destroying(false)
{
}

CLightWidget::~CLightWidget()
{
    // From here on the subclass and its content graphics are gone: nothing may draw, measure or
    // invalidate this widget, and its dispatchers stay silent.
    destroying = true;
    if (parent == nullptr)
    {
        // A root's host and keeper may already be gone (a borrowed root outliving its host):
        // they are forgotten, not asked, and the subtree below reaches neither.
        hostWidget = nullptr;
        inputManager = nullptr;
    }
    else if (IInputManager* keeper = GetInputManager())
    {
        if (keeper->GetCapture() == this)
        {
            keeper->SetCapture(nullptr);
        }
        if (keeper->GetFocus() == this)
        {
            keeper->SetFocus(nullptr);
        }
    }
    RemoveAllChildren();
    delete cursor;
    cursor = nullptr;
}

// --- IEnable

bool CLightWidget::IsEnabled() const
{
    return enabled;
}

Core::IEventProvider& CLightWidget::GetEnableChangedEventProvider()
{
    return enableChanged;
}

void CLightWidget::SetEnabled(bool newEnabled)
{
    if (newEnabled == enabled)
    {
        return;
    }
    enabled = newEnabled;
    RecomputeState();
    enableChanged.Notify();
}

// --- IObject

NSWindow* CLightWidget::GetSystemWindow() const
{
    IWidget* host = GetHostWidget();
    return host ? host->GetSystemWindow() : nullptr;
}

void CLightWidget::SetVisible(bool newVisible)
{
    if (newVisible == visible)
    {
        return;
    }
    if (visible)
    {
        InvalidateAll();
    }
    visible = newVisible;
    if (visible)
    {
        InvalidateAll();
    }
    visibleChanged.Notify();
}

bool CLightWidget::IsVisible() const
{
    return visible;
}

bool CLightWidget::IsShown() const
{
    if (!visible)
    {
        return false;
    }
    IWidget* host = GetHostWidget();
    return host != nullptr && host->IsShown();
}

Core::IEventProvider& CLightWidget::GetVisibleChangedEventProvider()
{
    return visibleChanged;
}

void CLightWidget::SetPosition(const Core::C2DPoint& newPosition)
{
    if (newPosition.IsEqual(position))
    {
        return;
    }
    if (IsShown())
    {
        InvalidateAll();
        position = newPosition;
        InvalidateAll();
    }
    else
    {
        position = newPosition;
    }
}

void CLightWidget::MoveBy(const Core::C2DPoint& offset)
{
    if (offset.x == 0 && offset.y == 0)
    {
        return;
    }
    SetPosition(Core::C2DPoint(position.x + offset.x, position.y + offset.y));
}

Core::C2DPoint CLightWidget::GetPosition() const
{
    return position;
}

void CLightWidget::BringToFront()
{
    if (parent == nullptr)
    {
        return;
    }
    // The widget stays in its tree: it keeps the focus and the capture it holds.
    ILightWidget* owner = parent;
    movingToFront = true;
    const int mode = owner->RemoveChild(this);
    owner->AddChild(this, mode);
    movingToFront = false;
    if (IsShown())
    {
        InvalidateAll();
    }
}

bool CLightWidget::IsTransparent() const
{
    const Graphics::I2DGraphics* content = GetConstContentGraphics();
    // NaN is not at least 1 and counts as transparent.
    return (content != nullptr && content->IsTransparent()) || !(opacity >= 1.0f);
}

void CLightWidget::SetFocus(bool focus)
{
    IInputManager* keeper = GetInputManager();
    if (keeper == nullptr)
    {
        return;
    }
    if (focus)
    {
        keeper->SetFocus(this);
    }
    else if (keeper->GetFocus() == this)
    {
        keeper->SetFocus(nullptr);
    }
}

bool CLightWidget::HasFocus() const
{
    IInputManager* keeper = GetInputManager();
    return keeper != nullptr && keeper->GetFocus() == this;
}

Core::IEventProvider& CLightWidget::GetFocusChangedEventProvider()
{
    return focusChanged;
}

void CLightWidget::SetOpacity(float newOpacity)
{
    if (newOpacity != newOpacity || opacity != opacity || newOpacity == opacity)
    {
        return;
    }
    opacity = newOpacity;
    if (IsShown())
    {
        InvalidateAll();
    }
    opacityChanged.Notify();
}

float CLightWidget::GetOpacity() const
{
    return opacity;
}

Core::IEventProvider& CLightWidget::GetOpacityChangedEventProvider()
{
    return opacityChanged;
}

Core::TIArgEventProvider<const IEvent&>& CLightWidget::GetReceivedEventProvider()
{
    return received;
}

// --- IWidgetBase

void CLightWidget::SetFocusOnMouseOver(bool focusOnMouseOver)
{
    if (focusOnMouseOver == mouseDispatcher.focusOnMouseOver)
    {
        return;
    }
    mouseDispatcher.focusOnMouseOver = focusOnMouseOver;
    if (focusOnMouseOver && mouseDispatcher.mouseOver)
    {
        SetFocus(true);
    }
}

bool CLightWidget::IsFocusOnMouseOver() const
{
    return mouseDispatcher.focusOnMouseOver;
}

bool CLightWidget::IsMouseOver() const
{
    return mouseDispatcher.mouseOver;
}

bool CLightWidget::HitTest(const Core::C2DPoint& point) const
{
    const Graphics::I2DGraphics* content = GetConstContentGraphics();
    return content != nullptr && content->HitTest(point);
}

Core::TIArgEventProvider<const Core::C2DPoint&>& CLightWidget::GetPointEventProvider()
{
    return pointEvent;
}

Core::IEventProvider& CLightWidget::GetMouseOverChangedEventProvider()
{
    return mouseOverChanged;
}

void CLightWidget::SetMouseSensitive(bool sensitive)
{
    mouseSensitive = sensitive;
}

bool CLightWidget::IsMouseSensitive() const
{
    return mouseSensitive;
}

void CLightWidget::Invalidate(const Core::C2DRectangle& area)
{
    if (destroying || area.width == 0 || area.height == 0 || !IsShown())
    {
        return;
    }
    if (parent)
    {
        Core::C2DRectangle r = area;
        r.Offset(position);
        const Core::C2DPoint parentSize = parent->GetSize();
        r = r.Intersect(Core::C2DRectangle(0, 0, parentSize.x, parentSize.y));
        // The opaque visible siblings drawn above this widget hide part of the area. Only the
        // nearest ones are looked at, from the top down: under many siblings (a skin of
        // thousands of widgets) a widget's whole area is redrawn instead, which is always right
        // and keeps each invalidation's cost bounded. They are taken out bottom first, as drawn.
        const int kMostSiblingsAbove = 64;
        std::vector<Core::C2DRectangle> hiding;
        Containers::I2WaysIterator<ILightWidget>* it = parent->CreateChildIterator();
        int looked = 0;
        for (it->Last(); !it->IsDone() && it->GetCurrent() != this && looked <= kMostSiblingsAbove;
             it->Previous(), ++looked)
        {
            ILightWidget* sibling = it->GetCurrent();
            if (sibling->IsVisible() && !sibling->IsTransparent())
            {
                hiding.push_back(AreaOf(*sibling));
            }
        }
        // Also a widget not (yet) among its parent's children hides nothing of itself.
        if (!it->IsDone() && it->GetCurrent() == this)
        {
            for (auto above = hiding.rbegin(); above != hiding.rend(); ++above)
            {
                r.Exclude(*above);
            }
        }
        delete it;
        parent->Invalidate(r);
    }
    else if (hostWidget)
    {
        // A root stays at (0, 0) in its host: its own position is not added.
        hostWidget->Invalidate(area);
    }
    redrawArea.Notify(area);
    invalidated.Notify();
}

void CLightWidget::InvalidateAll()
{
    const Core::C2DPoint size = GetSize();
    Invalidate(Core::C2DRectangle(0, 0, size.x, size.y));
}

void CLightWidget::SetCursor(const ICursor* newCursor)
{
    // Cloned before the current one goes, so that a widget can be given its own cursor.
    ICursor* clone = newCursor ? newCursor->Clone() : nullptr;
    delete cursor;
    cursor = clone;
}

const ICursor* CLightWidget::GetCursor() const
{
    return cursor;
}

Core::C2DPoint CLightWidget::GetPositionInSystemParent() const
{
    Core::C2DPoint sum = position;
    for (const ILightWidget* p = parent; p != nullptr; p = p->GetParent())
    {
        sum.Add(p->GetPosition());
    }
    return sum;
}

// --- ILightWidget

IWidget* CLightWidget::GetHostWidget() const
{
    return parent ? parent->GetHostWidget() : hostWidget;
}

IInputManager* CLightWidget::GetInputManager() const
{
    return parent ? parent->GetInputManager() : inputManager;
}

void CLightWidget::SetHost(IWidget* host, IInputManager* keeper)
{
    if (parent)
    {
        parent->RemoveChild(this);
        parent = nullptr;
    }
    hostWidget = host;
    inputManager = keeper;
}

ILightWidget* CLightWidget::GetParent() const
{
    return parent;
}

void CLightWidget::SetParent(ILightWidget* newParent, int ownership)
{
    if (newParent != parent)
    {
        // Leaving a tree through its parent: the keeper of the tree left must not go on naming
        // this subtree. A root's own host and keeper are not asked (they may be gone already).
        IInputManager* keeper = parent ? GetInputManager() : nullptr;
        if (parent)
        {
            parent->RemoveChild(this);
        }
        parent = nullptr;
        hostWidget = nullptr;
        inputManager = nullptr;
        if (!movingToFront)
        {
            ReleaseInput(keeper, *this);
        }
        parent = newParent;
        if (newParent)
        {
            newParent->AddChild(this, ownership);
        }
    }
    hostWidget = nullptr;
    inputManager = nullptr;
}

void CLightWidget::AddChild(ILightWidget* child, int ownership)
{
    if (child == nullptr || child == this)
    {
        return;
    }
    if (child == adopting)
    {
        // The nested run of a new child: it is in no list of this widget yet.
        adopting = nullptr;
        children.emplace_back(child, ownership);
        Invalidate(AreaOf(*child));
        return;
    }
    // For a new child this comes back here once, and that nested run appends the link.
    ILightWidget* const outer = adopting;
    adopting = child->GetParent() != this ? child : nullptr;
    child->SetParent(this, ownership);
    adopting = outer;
    for (CChildList::reverse_iterator it = children.rbegin(); it != children.rend(); ++it)
    {
        if (it->Get() == child)
        {
            it->SetOwned(ownership);
            return;
        }
    }
    children.emplace_back(child, ownership);
    Invalidate(AreaOf(*child));
}

int CLightWidget::RemoveChild(ILightWidget* child)
{
    if (child != nullptr && child == releasing)
    {
        // The nested run from the child's SetParent below: it is out of the list already.
        return 0;
    }
    CChildList::iterator it = FindChild(child);
    if (it == children.end())
    {
        return 0;
    }
    const int mode = it->GetOwned();
    // Borrowed while it is let go, so that destroying the link leaves the child alive.
    it->SetOwned(0);
    CChildList removed;
    removed.splice(removed.begin(), children, it);
    ILightWidget* const outer = releasing;
    releasing = child;
    child->SetParent(nullptr, 1);
    releasing = outer;
    Invalidate(AreaOf(*child));
    removed.clear();
    return mode;
}

void CLightWidget::RemoveAllChildren()
{
    // Out of the list first: a child that reaches back to this widget while it is let go finds
    // no siblings there.
    CChildList released;
    released.swap(children);
    while (!released.empty())
    {
        Core::TOwnership<ILightWidget>& link = released.front();
        ILightWidget* child = link.Get();
        if (!destroying)
        {
            Invalidate(AreaOf(*child));
        }
        if (!link.IsOwned())
        {
            // A borrowed child is told that it has no parent any more.
            child->SetParent(nullptr, 1);
        }
        released.pop_front();
    }
}

Containers::I2WaysIterator<ILightWidget>* CLightWidget::CreateChildIterator()
{
    return new Containers::TStd2WaysIterator<ILightWidget, CChildList, CLinkWidget>(children);
}

const Graphics::I2DGraphics* CLightWidget::GetConstContentGraphics() const
{
    return const_cast<CLightWidget*>(this)->GetContentGraphics();
}

Graphics::I2DGraphics* CLightWidget::GetRecursiveGraphics()
{
    return &recursiveGraphics;
}

IKeyboardTarget* CLightWidget::GetKeyboardDispatcher()
{
    return &keyboardDispatcher;
}

IMouseTarget* CLightWidget::GetMouseDispatcher()
{
    return &mouseDispatcher;
}

Core::TIValue<IWidgetBase::EWidgetState>& CLightWidget::GetState()
{
    return state;
}

void CLightWidget::SetBufferedDrawing(bool buffered)
{
    if (buffered == recursiveGraphics.buffered)
    {
        return;
    }
    recursiveGraphics.buffered = buffered;
    if (!buffered)
    {
        recursiveGraphics.DeleteCachedBitmap();
    }
}

bool CLightWidget::IsBufferedDrawing() const
{
    return recursiveGraphics.buffered;
}

// --- CLightWidget

Core::C2DPoint CLightWidget::GetScreenPosition() const
{
    return GUI::GetScreenPosition(*this);
}

Core::IEventProvider& CLightWidget::GetInvalidatedEventProvider()
{
    return invalidated;
}

Core::TIArgEventProvider<const Core::C2DRectangle&>& CLightWidget::GetRedrawAreaEventProvider()
{
    return redrawArea;
}

void CLightWidget::SetSize(const Core::C2DPoint& size)
{
    if (Graphics::I2DGraphics* content = GetContentGraphics())
    {
        content->SetSize(size);
    }
}

Core::C2DPoint CLightWidget::GetSize() const
{
    const Graphics::I2DGraphics* content = GetConstContentGraphics();
    return content ? content->GetSize() : Core::C2DPoint(0, 0);
}

Core::IEventProvider& CLightWidget::GetSizeChangedEventProvider()
{
    return GetContentGraphics()->GetSizeChangedEventProvider();
}

IKeyboardTarget* CLightWidget::GetKeyboardControl()
{
    return &defaultKeyboardControl;
}

bool CLightWidget::TakesKeys()
{
    return GetKeyboardControl() != &defaultKeyboardControl;
}

bool CLightWidget::ShowsFocus() const
{
    return false;
}

bool CLightWidget::DrawsFocusRing()
{
    return !destroying && TakesKeys() && !ShowsFocus();
}

IMouseTarget* CLightWidget::GetMouseControl()
{
    return &defaultMouseControl;
}

void CLightWidget::ConnectContentGraphics()
{
    if (Graphics::I2DGraphics* content = GetContentGraphics())
    {
        content->GetRedrawEventProvider().AddListener(&invalidateRectCommand);
        content->GetSizeChangedEventProvider().AddListener(&invalidateAllCommand);
    }
}

void CLightWidget::DisconnectContentGraphics()
{
    if (Graphics::I2DGraphics* content = GetContentGraphics())
    {
        content->GetRedrawEventProvider().RemoveListener(&invalidateRectCommand);
        content->GetSizeChangedEventProvider().RemoveListener(&invalidateAllCommand);
    }
}

// --- private

void CLightWidget::RecomputeState()
{
    EWidgetState now = Normal;
    if (!enabled)
    {
        now = Disabled;
    }
    else if (mouseDispatcher.mouseOver)
    {
        now = MouseOver;
    }
    else if (HasFocus())
    {
        now = Focused;
    }
    // The value notifies its listeners only when it changes.
    state.SetValue(now);
}

CLightWidget::CChildList::iterator CLightWidget::FindChild(ILightWidget* child)
{
    // From both ends at once: a tree of many children taken down goes first to last or last to
    // first, and each child is then found at once.
    CChildList::iterator front = children.begin();
    CChildList::iterator back = children.end();
    while (front != back)
    {
        if (front->Get() == child)
        {
            return front;
        }
        --back;
        if (back == front)
        {
            break;
        }
        if (back->Get() == child)
        {
            return back;
        }
        ++front;
    }
    return children.end();
}

Core::C2DRectangle CLightWidget::AreaOf(const ILightWidget& widget)
{
    const Core::C2DPoint at = widget.GetPosition();
    const Core::C2DPoint size = widget.GetSize();
    return Core::C2DRectangle(at.x, at.y, size.x, size.y);
}

} // namespace GUI
} // namespace Orvex

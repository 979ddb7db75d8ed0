#pragma once

// The base of every light widget. A subclass supplies the content graphics (and, when it reacts
// to input, its own mouse and keyboard controls); the base keeps the tree links, the flags, the
// position, the opacity, the state, the cursor and the events, and draws, invalidates and hit-tests
// the widget with its children. The widget's size is its content graphics' size. A subclass calls
// ConnectContentGraphics at the end of its constructor and DisconnectContentGraphics first in its
// destructor. Main (GUI) thread only; nothing is locked.

#include "core/Core/C2DRectangle.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/Core/TOwnership.h"
#include "core/Core/TValue.h"
#include "graphics/I2DGraphics.h"
#include "gui/CKeyboardTarget.h"
#include "gui/CMouseTarget.h"
#include "gui/ILightWidget.h"

#include <list>

namespace Orvex
{
namespace Graphics
{
class IBitmap;
class IDrawSurface;
class ISimple2DRegion;
} // namespace Graphics

namespace GUI
{

class CLightWidget : public virtual ILightWidget
{
public:
    // Draws the widget's content graphics and then its visible children, each clipped to its own
    // rectangle and to the region; with buffering or an opacity below 1 the subtree is painted
    // into one off-screen bitmap first. Its size is the owner's content graphics' size.
    class CRecursiveGraphics : public virtual Graphics::I2DGraphics
    {
    public:
        explicit CRecursiveGraphics(CLightWidget& owner);
        // Leaves the owner's redraw-area event and deletes the cached bitmap.
        ~CRecursiveGraphics() override;

        CRecursiveGraphics(const CRecursiveGraphics&) = delete;
        CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;

        // The region is in the widget's coordinates; null means the whole widget.
        void Draw(Graphics::IDrawSurface& surface,
                  const Graphics::ISimple2DRegion* region) override;
        // The content graphics, or else any child (visible or not).
        bool HitTest(const Core::C2DPoint& point) const override;
        Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEventProvider() override;
        bool IsTransparent() const override;
        void SetSize(const Core::C2DPoint& size) override;
        Core::C2DPoint GetSize() const override;
        Core::IEventProvider& GetSizeChangedEventProvider() override;

        // The content, then each visible child where it meets the region (never null).
        void DrawTree(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);

    private:
        friend class CLightWidget;

        void OnOwnerRedrawArea(const Core::C2DRectangle& rect);
        void DeleteCachedBitmap();

        CLightWidget& owner;
        Core::TArgEventProvider<const Core::C2DRectangle&> redraw;
        Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> redrawAreaListener;
        bool buffered;
        Graphics::IBitmap* cachedBitmap;
        bool needsRepaint;
    };

    // The mouse dispatcher a host calls: every notification goes to the owner's mouse control
    // and then to its received-event listeners, never to its parent; presses, enter, over and
    // leave also keep the mouse-over flag, the state and the focus.
    class CLightMouseTarget : public virtual IMouseTarget
    {
    public:
        explicit CLightMouseTarget(CLightWidget& owner);

        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnLeftClick(const IMouseEvent& event) override;
        void OnLeftDoubleClick(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnRightButtonUp(const IMouseEvent& event) override;
        void OnRightClick(const IMouseEvent& event) override;
        void OnRightDoubleClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseOver(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        friend class CLightWidget;

        // The notification to the owner's control, then to the received-event listeners.
        template <class Event>
        void Forward(void (IMouseTarget::*notification)(const Event&), const Event& event);
        // Sets the mouse-over flag and the state, then forwards; false while the owner is being
        // destroyed, when nothing is done.
        template <class Event>
        bool Hover(bool over, void (IMouseTarget::*notification)(const Event&), const Event& event);
        void Press(const IMouseEvent& event,
                   void (IMouseTarget::*notification)(const IMouseEvent&));
        // The owner's control, or null while the owner is being destroyed.
        IMouseTarget* GetControl() const;
        void NotifyReceived(const IEvent& event);

        CLightWidget& owner;
        bool mouseOver;
        bool focusOnMouseOver;
    };

    // The keyboard dispatcher a host calls: every notification goes to the owner's keyboard
    // control and then to its received-event listeners; focus changes also recompute the state
    // and notify the focus-changed event.
    class CLightKeyboardTarget : public virtual IKeyboardTarget
    {
    public:
        explicit CLightKeyboardTarget(CLightWidget& owner);

        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyEvent(const IKeyEvent& event) override;
        bool WantsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        template <class Event>
        void Forward(void (IKeyboardTarget::*notification)(const Event&), const Event& event);
        void ChangeFocus(void (IKeyboardTarget::*notification)(const IEvent&), const IEvent& event);
        IKeyboardTarget* GetControl() const;
        void NotifyReceived(const IEvent& event);

        CLightWidget& owner;
    };

    CLightWidget();
    // Lets the children go (owned ones are destroyed) and, below the root, releases the tree's
    // focus or capture when this widget holds it; a root forgets its host and keeper without
    // asking them. It does not leave its parent's list: a borrowed child is removed by its owner
    // first.
    ~CLightWidget() override;

    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;

    // IEnable
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    void SetEnabled(bool enabled) override;

    // IObject
    NSWindow* GetSystemWindow() const override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    // Visible, hosted and the host shown; light ancestors are not consulted.
    bool IsShown() const override;
    Core::IEventProvider& GetVisibleChangedEventProvider() override;
    void SetPosition(const Core::C2DPoint& position) override;
    void MoveBy(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    bool IsTransparent() const override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEventProvider() override;
    // Not clamped; NaN is refused.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override;
    Core::IEventProvider& GetOpacityChangedEventProvider() override;
    Core::TIArgEventProvider<const IEvent&>& GetReceivedEventProvider() override;

    // IWidgetBase
    void SetFocusOnMouseOver(bool focusOnMouseOver) override;
    bool IsFocusOnMouseOver() const override;
    bool IsMouseOver() const override;
    // The content graphics only; children are not consulted.
    bool HitTest(const Core::C2DPoint& point) const override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetPointEventProvider() override;
    Core::IEventProvider& GetMouseOverChangedEventProvider() override;
    void SetMouseSensitive(bool sensitive) override;
    bool IsMouseSensitive() const override;
    // The area climbs the tree to the host, clipped by each parent and trimmed by the opaque
    // visible siblings above; each level notifies its redraw-area and invalidated events.
    void Invalidate(const Core::C2DRectangle& area) override;
    void InvalidateAll() override;
    void SetCursor(const ICursor* cursor) override;
    const ICursor* GetCursor() const override;
    // Own position plus those of all light ancestors, the root's included.
    Core::C2DPoint GetPositionInSystemParent() const override;

    // ILightWidget
    IWidget* GetHostWidget() const override;
    IInputManager* GetInputManager() const override;
    void SetHost(IWidget* host, IInputManager* inputManager) override;
    ILightWidget* GetParent() const override;
    void SetParent(ILightWidget* parent, int ownership) override;
    void AddChild(ILightWidget* child, int ownership) override;
    int RemoveChild(ILightWidget* child) override;
    void RemoveAllChildren() override;
    Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() override;
    const Graphics::I2DGraphics* GetConstContentGraphics() const override;
    Graphics::I2DGraphics* GetRecursiveGraphics() override;
    IKeyboardTarget* GetKeyboardDispatcher() override;
    IMouseTarget* GetMouseDispatcher() override;
    Core::TIValue<EWidgetState>& GetState() override;
    void SetBufferedDrawing(bool buffered) override;
    bool IsBufferedDrawing() const override;

    // The widget's top-left corner in top-left screen coordinates; (0, 0) without a host.
    virtual Core::C2DPoint GetScreenPosition() const;
    virtual Core::IEventProvider& GetInvalidatedEventProvider();
    // Notified by Invalidate with the rectangle in the widget's coordinates.
    virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawAreaEventProvider();
    // The size is the content graphics' size.
    void SetSize(const Core::C2DPoint& size) override;
    Core::C2DPoint GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    // The widget-specific handlers; the base answers inert controls that drop everything.
    virtual IKeyboardTarget* GetKeyboardControl();
    virtual IMouseTarget* GetMouseControl();
    // Whether the widget handles keys of its own (its keyboard control is not the inert one):
    // only such a widget takes the focus from a click, and Tab stops at it.
    bool TakesKeys();
    // Whether the widget's own pictures or colours show that it has the focus. One that takes
    // keys and does not gets a focus ring drawn along the inside of its frame while it has the
    // focus, so that the keys' target shows in a skin without focus pictures. The base: no.
    virtual bool ShowsFocus() const;
    // Whether the widget draws the focus ring while it has the focus.
    bool DrawsFocusRing();

protected:
    // Follows the content graphics: a redraw request invalidates its rectangle, a size change
    // the whole widget at its new size.
    void ConnectContentGraphics();
    void DisconnectContentGraphics();

private:
    typedef std::list<Core::TOwnership<ILightWidget>> CChildList;

    // Presents a child link as its widget to the child iterator.
    struct CLinkWidget
    {
        static ILightWidget* Convert(Core::TOwnership<ILightWidget>& link) { return link.Get(); }
    };

    void RecomputeState();
    CChildList::iterator FindChild(ILightWidget* child);
    // (position, size) in the parent's coordinates.
    static Core::C2DRectangle AreaOf(const ILightWidget& widget);

    CChildList children;
    bool visible;
    bool enabled;
    bool mouseSensitive;
    Core::C2DPoint position;
    float opacity;
    Core::TValue<EWidgetState, Core::CEventProvider> state;
    ICursor* cursor;
    ILightWidget* parent;
    IWidget* hostWidget;
    IInputManager* inputManager;
    Core::CEventProvider visibleChanged;
    Core::CEventProvider enableChanged;
    Core::CEventProvider invalidated;
    Core::TArgEventProvider<const Core::C2DRectangle&> redrawArea;
    Core::CEventProvider mouseOverChanged;
    Core::CEventProvider focusChanged;
    Core::CEventProvider opacityChanged;
    Core::TArgEventProvider<const Core::C2DPoint&> pointEvent;
    Core::TArgEventProvider<const IEvent&> received;
    CKeyboardTarget defaultKeyboardControl;
    CMouseTarget defaultMouseControl;
    CLightMouseTarget mouseDispatcher;
    CLightKeyboardTarget keyboardDispatcher;
    CRecursiveGraphics recursiveGraphics;
    Core::TArgCommand<CLightWidget, const Core::C2DRectangle&> invalidateRectCommand;
    Core::TCommand<CLightWidget> invalidateAllCommand;
    // Set while BringToFront takes the widget out and puts it back: it stays in its tree and
    // keeps the focus and capture it holds. Otherwise a subtree that leaves its tree releases
    // them, so that the tree's keeper never names a widget outside the tree.
    bool movingToFront;
    // Set while the destructor runs: the dispatchers then reach neither the subclass's controls
    // (already gone) nor any listener.
    bool destroying;
    // The child that AddChild is giving this widget as its parent: the child's SetParent comes
    // back to AddChild, which then appends it without looking for it among the others.
    ILightWidget* adopting = nullptr;
    // The child that RemoveChild is letting go: its SetParent comes back to RemoveChild.
    ILightWidget* releasing = nullptr;
};

} // namespace GUI
} // namespace Orvex

#pragma once

// The native widget that hosts a tree of light widgets: it paints the tree into its view, finds
// the light widget under the pointer, keeps the tree's keyboard focus and mouse capture (its
// input manager) and the light widget the pointer is over, and hands mouse and keyboard calls to
// the light widgets' dispatchers with positions in each widget's own coordinates. Its size and
// enabled state follow the root light widget's and the other way round. A root given with
// ownership 1 is destroyed with the adapter; a borrowed root is detached from it (SetHost with
// nulls) and must not be drawn, invalidated or focused through it afterwards. Main (GUI) thread.

#include "core/Core/TCommand.h"
#include "core/Core/TOwnership.h"
#include "gui/CWidget.h"
#include "gui/CWidgetEventsTarget.h"
#include "gui/IInputManager.h"
#include "gui/IKeyboardTarget.h"
#include "gui/IMouseTarget.h"
#include "gui/Private/IKeyViewParts.h"

namespace Orvex
{
namespace GUI
{

class ILightWidget;

class CLightWidgetAdapter : public CWidget,
                            public CWidgetEventsTarget,
                            public Private::IKeyViewParts
{
public:
    // The keeper of the tree's focus and capture.
    class CInputManager : public IInputManager
    {
    public:
        explicit CInputManager(CLightWidgetAdapter& adapter);

        ILightWidget* SetFocus(ILightWidget* widget) override;
        ILightWidget* GetFocus() const override;
        ILightWidget* SetCapture(ILightWidget* widget) override;
        ILightWidget* GetCapture() const override;
        bool IsCaptured(ILightWidget* widget) const override;

        // Drops the focus and the capture without telling anyone (the tree is going away).
        void Forget();
        CLightWidgetAdapter& GetAdapter() const { return adapter; }

    private:
        ILightWidget* focus;
        ILightWidget* capture;
        CLightWidgetAdapter& adapter;
    };

    // Routes the view's mouse calls to the light widget under the pointer or to the capture
    // holder, and follows the light widget the pointer is over.
    class CMouseTarget : public IMouseTarget
    {
    public:
        CMouseTarget(ILightWidget* root, CInputManager& inputManager);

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

        // The light widget that got OnMouseEnter from the adapter and no OnMouseLeave since;
        // null once it has left the tree.
        ILightWidget* GetMouseOverWidget();
        // Drops the mouse-over widget without telling it (the tree is going away).
        void Forget();

    private:
        void OnButtonDown(const IMouseEvent& event, bool left);
        void OnButtonUp(const IMouseEvent& event, bool left);
        void OnDoubleClick(const IMouseEvent& event, bool left);

        ILightWidget* root;
        ILightWidget* mouseOver;
        CInputManager& inputManager;
        bool pressHeld = false; // a press came while input was held: until its last release
    };

    // Hands key calls to the focused light widget. Tab moves among the widgets that take keys,
    // in the tree's order, and past the last (or first) goes on to the window; with the stops
    // in reading order the window moves the keys for every Tab, through the adapter's parts and
    // its subviews alike.
    class CKeyboardTarget : public IKeyboardTarget
    {
    public:
        explicit CKeyboardTarget(CInputManager& inputManager);

        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyEvent(const IKeyEvent& event) override;
        bool WantsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        // The widget Tab moves to from the given one (null: from outside), or null past the end.
        ILightWidget* GetTabStop(ILightWidget* from, bool back) const;
        // A Tab that the focused widget does not take and that stays among these widgets.
        bool IsTabWithin(const IKeyEvent& event) const;

        CInputManager& inputManager;
    };

    // The root must not be null; ownership 1: the adapter destroys it.
    CLightWidgetAdapter(ILightWidget* root, int ownership);
    ~CLightWidgetAdapter() override;

    CLightWidgetAdapter(const CLightWidgetAdapter&) = delete;
    CLightWidgetAdapter& operator=(const CLightWidgetAdapter&) = delete;

    // The view is a stop of the window's key view loop when it is set to be one or when a
    // widget of its tree takes keys.
    bool IsKeyboardFocusable() const override;
    // The root's flag, then the widget's own.
    void SetMouseSensitive(bool sensitive) override;
    // The root's cursor: the adapter keeps none of its own.
    void SetCursor(const ICursor* cursor) override;
    // The cursor of the light widget under the pointer; null when there is none.
    const ICursor* GetCursor() const override;
    // A plain view of the run-time class "CWidget" over NSView inside the parent's view.
    bool CreateNativeInWidget(IWidget* parent) override;
    // Mouse sensitive and over a light widget that takes the mouse.
    bool ContainsPoint(const Core::C2DPoint& point) override;
    // The root's recursive graphics.
    Graphics::I2DGraphics* GetContentGraphics() override;
    IWidgetEventsTarget* GetWidgetEventsHandler() override;
    IMouseTarget* GetMouseTarget() override;
    IKeyboardTarget* GetKeyboardTarget() override;
    virtual ILightWidget* GetHostedLightWidget();

    // The view's size goes to the root's content graphics, its enabled state to the root; both
    // notifications then go on.
    void OnSize(const IEvent& event) override;
    void OnEnable(const IEvent& event) override;

    // The light widget under the point (in the widget's coordinates): the topmost shown child
    // that strictly contains the point and finds one, else the widget itself when it is
    // enabled, mouse sensitive and hit; null otherwise, and for a widget that is not shown.
    static ILightWidget* FindWidgetAt(ILightWidget* widget, const Core::C2DPoint& point);

    // While a panel is open that a click elsewhere only leaves (a fine-edit box), the light
    // widgets of every adapter take no press, click, drag or wheel: a press only leaves the
    // panel, and the release and drag of that press go nowhere either. Calls nest. Main thread.
    static void HoldPointerInput(bool hold);
    static bool IsPointerInputHeld();

    IInputManager& GetInputManager() { return inputManager; }

    // Whether Tab visits the light widgets that take keys and the native widgets inside this
    // one's view by where they show, row by row from the top, each row from the left (as on a
    // page of fields laid out in a table), instead of the light widgets first in the tree's
    // order; off at first.
    void SetTabInReadingOrder(bool readingOrder) { tabInReadingOrder = readingOrder; }
    bool IsTabInReadingOrder() const { return tabInReadingOrder; }

    // The window's questions about the light widgets as Tab stops (public for the view's
    // messages to find them).
    bool AreKeyViewsInReadingOrder() const override;
    NSInteger GetKeyViewPartCount() const override;
    NSRect GetKeyViewPartFrame(NSInteger part) const override;
    NSInteger GetKeyViewPart() const override;
    void SelectKeyViewPart(NSInteger part) override;

private:
    void OnRootResized();
    void OnRootEnableChanged();

    Core::TOwnership<ILightWidget> root;
    CInputManager inputManager;
    CMouseTarget mouseTarget;
    CKeyboardTarget keyboardTarget;
    Core::TCommand<CLightWidgetAdapter> resizeCommand;
    Core::TCommand<CLightWidgetAdapter> enableCommand;
    bool tabInReadingOrder = false;
};

} // namespace GUI
} // namespace Orvex

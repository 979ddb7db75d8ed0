/*
 * Lets light widgets be drawn, focused and sent input without a window, and turns what they do
 * into text. The fakes that write a log take a pointer to one owned by the test, so a single
 * vector can show the order of calls across surface, graphics and controls. A test connects its
 * root widget with SetHost(), drives the widgets, then compares the log or the host's list of
 * invalidated areas with strings in the format of Text(). Pointers to logs, flags and controls are
 * borrowed, so their targets have to outlive the fakes that use them.
 */
#pragma once

// Fakes for light-widget tests: a host widget, an input manager that follows the host adapter's
// focus rules, content graphics that record their drawing, a recording draw surface, test light
// widgets, mouse and key events, and a recording mouse and keyboard control.

#include "core/Core/C2DRectangle.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/System/IThreadInvoker.h"
#include "core/System/ITimerProvider.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/IDrawSurface.h"
#include "graphics/ISimple2DRegion.h"
#include "gui/CLightWidget.h"
#include "gui/ICursor.h"
#include "gui/IInputManager.h"
#include "gui/IKeyEvent.h"
#include "gui/IKeyboardTarget.h"
#include "gui/IMouseEvent.h"
#include "gui/IMouseTarget.h"
#include "gui/IMouseWheelEvent.h"
#include "gui/IWidget.h"
#include "gui/Private/CDummyEvent.h"

#include <sstream>
#include <string>
#include <vector>

namespace Orvex::GUI::Tests
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

// Gives x, y, width and height without spaces, as in "(10,10,20,10)". Expected strings in the
// tests are compared whole, so a change of format here breaks them.
inline std::string Text(const C2DRectangle& r)
{
    std::ostringstream out;
    out << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ")";
    return out.str();
}

// Two numbers instead of four tell a point from a rectangle in a log. Sizes are logged through
// this overload as well, as width and height.
inline std::string Text(const C2DPoint& p)
{
    std::ostringstream out;
    out << "(" << p.x << "," << p.y << ")";
    return out.str();
}

// What happened, in order, across every fake that shares the log.
typedef std::vector<std::string> CLog;

// A host widget without a native view: records its invalidations, can be hidden.
class CFakeHost : public virtual IWidget
{
public:
    // Drops the commands it is handed: no timer ever runs, and the pointer passed by reference to
    // RemoveTimer() is left as it was.
    struct CTimers : public System::ITimerProvider
    {
        void AddTimer(int, Core::ICommand*) override {}
        void RemoveTimer(Core::ICommand*&, bool) override {}
    };
    // Answers false and does not run the command, so work handed to the host's invoker is not
    // carried out in these tests.
    struct CInvoker : public System::IThreadInvoker
    {
        bool InvokeSync(Core::ICommand*, bool) override { return false; }
        bool InvokeAsync(Core::ICommand*, bool) override { return false; }
    };

    bool IsEnabled() const override { return true; }
    // The plain events of this host share one provider, so a listener cannot tell them apart.
    // Nothing in this class raises it.
    Core::IEventProvider& GetEnableChangedEventProvider() override { return events; }
    void SetEnabled(bool) override {}
    // Stays at zero, since SetSize() ignores what it is given. The size a test works with is that
    // of the root widget's graphics.
    C2DPoint GetSize() const override { return C2DPoint(0, 0); }
    Core::IEventProvider& GetSizeChangedEventProvider() override { return events; }
    void SetSize(const C2DPoint&) override {}

    // Null unless a test sets the window field.
    NSWindow* GetSystemWindow() const override { return window; }
    // Ignored on purpose of the fake's simplicity: a test hides the host by setting shown to
    // false, which both IsVisible() and IsShown() report.
    void SetVisible(bool) override {}
    bool IsVisible() const override { return shown; }
    bool IsShown() const override { return shown; }
    Core::IEventProvider& GetVisibleChangedEventProvider() override { return events; }
    void SetPosition(const C2DPoint&) override {}
    void MoveBy(const C2DPoint&) override {}
    C2DPoint GetPosition() const override { return C2DPoint(0, 0); }
    void BringToFront() override {}
    bool IsTransparent() const override { return false; }
    void SetFocus(bool) override {}
    bool HasFocus() const override { return false; }
    Core::IEventProvider& GetFocusChangedEventProvider() override { return events; }
    void SetOpacity(float) override {}
    float GetOpacity() const override { return 1.0f; }
    Core::IEventProvider& GetOpacityChangedEventProvider() override { return events; }
    Core::TIArgEventProvider<const IEvent&>& GetReceivedEventProvider() override
    {
        return received;
    }

    void SetFocusOnMouseOver(bool) override {}
    bool IsFocusOnMouseOver() const override { return false; }
    bool IsMouseOver() const override { return false; }
    bool HitTest(const C2DPoint&) const override { return false; }
    Core::TIArgEventProvider<const C2DPoint&>& GetPointEventProvider() override { return points; }
    Core::IEventProvider& GetMouseOverChangedEventProvider() override { return events; }
    void SetMouseSensitive(bool) override {}
    bool IsMouseSensitive() const override { return true; }
    // The area is stored as text in the order of arrival, so a test sees repeated and separate
    // requests as they came. InvalidateAll() leaves no entry.
    void Invalidate(const C2DRectangle& area) override { invalidated.push_back(Text(area)); }
    void InvalidateAll() override {}
    void SetCursor(const ICursor*) override {}
    const ICursor* GetCursor() const override { return nullptr; }
    C2DPoint GetPositionInSystemParent() const override { return C2DPoint(0, 0); }

    void DestroySystemObject() override {}
    Core::IEventProvider& GetSystemObjectDestroyedEventProvider() override { return events; }
    bool HasSystemObject() const override { return false; }
    C2DSize GetClientSize() const override { return C2DSize(0, 0); }
    C2DRectangle GetClientRect() const override { return C2DRectangle(); }
    System::ITimerProvider& GetTimerProvider() override { return timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return invoker; }

    // There is no native view, which agrees with HasSystemObject() answering false.
    NSView* GetSystemHandle() const override { return nullptr; }
    IWidget* GetParent() const override { return nullptr; }
    void SetParent(IWidget*) override {}
    // Callers get null here, not an empty iterator.
    Containers::I2WaysIterator<IWidget>* CreateChildrenIterator() override { return nullptr; }
    void MoveAbove(IWidget*) override {}
    bool IsKeyboardFocusable() const override { return false; }
    void SetKeyboardFocusable(bool) override {}
    C2DPoint GetSystemFramePosition() const override { return C2DPoint(0, 0); }
    C2DPoint GetScreenPosition() const override { return C2DPoint(0, 0); }
    void SetBufferingMode(int) override {}
    void SetImmediateRedraw(bool) override {}

    // Shown from the start. Setting it to false lets a test change widgets while their host is off
    // the screen.
    bool shown = true;
    NSWindow* window = nullptr;
    // Grows until a test clears it, so clear it after the setup and before the step to be checked.
    std::vector<std::string> invalidated;

private:
    Core::CEventProvider events;
    Core::TArgEventProvider<const IEvent&> received;
    Core::TArgEventProvider<const C2DPoint&> points;
    CTimers timers;
    CInvoker invoker;
};

// The host adapter's focus and capture keeper, with the native focus always granted: the widget
// that loses the focus hears OnFocusLost, the one that gains it OnFocusGained.
class CFakeInputManager : public IInputManager
{
public:
    // Stores the new widget before it notifies anyone, so a handler that asks GetFocus() already
    // sees the new holder. The old widget hears of its loss before the new one hears of its gain,
    // and null just takes the focus away. The previous holder is returned, or null if there was
    // none.
    ILightWidget* SetFocus(ILightWidget* widget) override
    {
        ILightWidget* old = focus;
        focus = widget;
        // Lives on the stack for the length of this call, so a handler must not keep a reference
        // to it.
        Private::CDummyEvent empty;
        // Giving the focus to the widget that already has it reports no loss, but the gain below
        // is still reported again.
        if (old != widget && old != nullptr)
        {
            old->GetKeyboardDispatcher()->OnFocusLost(empty);
        }
        if (widget != nullptr)
        {
            widget->GetKeyboardDispatcher()->OnFocusGained(empty);
        }
        return old;
    }
    ILightWidget* GetFocus() const override { return focus; }
    // Swaps the holder and returns the previous one. Unlike SetFocus(), it notifies neither
    // widget.
    ILightWidget* SetCapture(ILightWidget* widget) override
    {
        ILightWidget* old = capture;
        capture = widget;
        return old;
    }
    ILightWidget* GetCapture() const override { return capture; }
    bool IsCaptured(ILightWidget* widget) const override { return widget == capture; }

    // Public, so a test can read or set the holder directly, without the notifications SetFocus()
    // sends. The widgets are not owned.
    ILightWidget* focus = nullptr;
    ILightWidget* capture = nullptr;
};

// Content graphics that log each Draw with the surface origin and the region's bounds, hit-test
// their whole area, may fill it with a colour and may be transparent.
class CTestGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The size is set here once, and a test can change it later with SetSize(). The log may be
    // null, in which case draws are counted but not logged.
    CTestGraphics(const std::string& name, CLog* log, int width, int height) : name(name), log(log)
    {
        SetSize(C2DPoint(width, height));
    }
    // Sets the caller's flag, if one was given, so a test can see when the graphics went away. The
    // flag must still exist by then.
    ~CTestGraphics() override
    {
        if (destroyed)
            *destroyed = true;
    }

    // Reads the surface's origin at the moment of the call, so the entry shows where the widget
    // landed in the target, while the region is in the widget's own coordinates. A missing region
    // is written as "null", which keeps it apart from an empty one.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        ++drawCount;
        if (log)
        {
            log->push_back("draw " + name + " at " + Text(surface.GetOrigin()) + " region " +
                           (region ? Text(region->GetBounds()) : std::string("null")));
        }
        if (filled)
        {
            surface.SetFillColor(color);
            // Fills the full size and ignores the region. Keeping the colour inside the parent is
            // left to the surface's clip, which is what the pixel tests rely on.
            const C2DPoint size = GetSize();
            surface.FillRectangle(C2DRectangle(0, 0, size.x, size.y));
        }
    }
    // The right and bottom edges are outside: at a width of 10, x may be 0 to 9. With hitAll off,
    // no point hits.
    bool HitTest(const C2DPoint& point) const override
    {
        const C2DPoint size = GetSize();
        return hitAll && point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
    }
    bool IsTransparent() const override { return transparent; }

    // Gives tests a public way to ask for a redraw from the content's side, through the base
    // class's RequestRedraw().
    void AskRedraw(const C2DRectangle& rect) { RequestRedraw(rect); }

    std::string name;
    CLog* log;
    int drawCount = 0;
    bool transparent = false;
    bool hitAll = true;
    bool filled = false;
    Graphics::CColor color = Graphics::CColor(255, 0, 0);
    // Optional flag set by the destructor. The widget below has one of its own, so the end of
    // either can be watched separately.
    bool* destroyed = nullptr;
};

// A light widget over CTestGraphics, optionally with its own mouse and keyboard controls.
class CTestLightWidget : public CLightWidget
{
public:
    // The connection is made here and not left to the base class's constructor: while that runs,
    // graphics is not built yet and the override of GetContentGraphics() is not in effect.
    CTestLightWidget(const std::string& name, CLog* log, int width, int height)
        : graphics(name, log, width, height)
    {
        ConnectContentGraphics();
    }
    // Disconnects while graphics is still alive, as members are destroyed after this body has run.
    ~CTestLightWidget() override
    {
        DisconnectContentGraphics();
        if (destroyed)
            *destroyed = true;
    }

    Graphics::I2DGraphics* GetContentGraphics() override { return &graphics; }
    // A control set by the test takes the place of the base class's one, and null falls back to
    // it. The choice is made at each call, so a test may set the field after construction.
    IMouseTarget* GetMouseControl() override
    {
        return mouseControl ? mouseControl : CLightWidget::GetMouseControl();
    }
    IKeyboardTarget* GetKeyboardControl() override
    {
        return keyboardControl ? keyboardControl : CLightWidget::GetKeyboardControl();
    }
    // Tells the widget's drawing that the content marks the focus itself, so that no ring is
    // added.
    bool ShowsFocus() const override { return showsFocus; }

    CTestGraphics graphics;
    IMouseTarget* mouseControl = nullptr;
    IKeyboardTarget* keyboardControl = nullptr;
    bool showsFocus = false;
    bool* destroyed = nullptr;
};

// A draw surface that logs what widgets ask of it and tracks the origin; drawing operations
// other than the bitmap copies are ignored.
class CRecordingSurface : public Graphics::IDrawSurface
{
public:
    // The log must not be null, because the logging methods use it without a check.
    explicit CRecordingSurface(CLog* log) : log(log) {}

    CGContextRef GetSystemHandle() const override { return nullptr; }
    void SetPenColor(const Graphics::CColor&) override {}
    void SetPenStyle(int) override {}
    void DrawLine(const C2DPoint&, const C2DPoint&) override {}
    void DrawPolyline(const C2DPoint*, int) override {}
    void DrawPoint(const C2DPoint&) override {}
    void DrawPoints(const C2DPoint*, int) override {}
    void DrawRectangle(const C2DRectangle&) override {}
    void DrawLine(const Graphics::C2DFloatPoint&, const Graphics::C2DFloatPoint&) override {}
    void DrawPolyline(const Graphics::C2DFloatPoint*, int) override {}
    void DrawPoint(const Graphics::C2DFloatPoint&) override {}
    void DrawPoints(const Graphics::C2DFloatPoint*, int) override {}
    void SetFillColor(const Graphics::CColor&) override {}
    void FillRectangle(const C2DRectangle&) override {}
    void DrawImage(const Graphics::IImage&, const C2DPoint&, const C2DPoint&,
                   const C2DSize&) override
    {
    }
    void DrawImageWithAlpha(const Graphics::IImage&, const C2DPoint&, const C2DPoint&,
                            const C2DSize&, unsigned char) override
    {
    }
    void DrawImageStretched(const Graphics::IImage&, const C2DRectangle&,
                            const C2DRectangle&) override
    {
    }
    // Logs the source point, the destination point and the size, but not which bitmap was passed.
    // A copy without alpha has no "alpha" at the end, which tells it from the method below.
    void DrawBitmap(const Graphics::IBitmap&, const C2DPoint& source, const C2DPoint& destination,
                    const C2DSize& size) override
    {
        log->push_back("bitmap " + Text(source) + " to " + Text(destination) + " size " +
                       Text(C2DPoint(size.width, size.height)));
    }
    void DrawBitmapWithAlpha(const Graphics::IBitmap&, const C2DPoint& source,
                             const C2DPoint& destination, const C2DSize& size,
                             unsigned char alpha) override
    {
        // The alpha is written as a number from 0 to 255, so half opacity reads "alpha 128".
        log->push_back("bitmap " + Text(source) + " to " + Text(destination) + " size " +
                       Text(C2DPoint(size.width, size.height)) + " alpha " +
                       std::to_string(static_cast<int>(alpha)));
    }
    void DrawBitmapStretched(const Graphics::IBitmap&, const C2DRectangle&,
                             const C2DRectangle&) override
    {
    }
    void DrawLayer(const Graphics::IImage&, const C2DPoint&) override {}
    void DrawLayerWithAlpha(const Graphics::IImage&, const C2DPoint&, unsigned char) override {}
    void DrawLayerInRect(const Graphics::IImage&, const C2DRectangle&) override {}
    void DrawTextAt(const char*, const C2DPoint&) override {}
    void DrawText(const char*, const C2DRectangle&, const Graphics::CTextFormat&) override {}
    void SetFont(const Graphics::IFont&) override {}
    void SetTransparentBackground(bool) override {}
    // Text measures as a default C2DSize whatever the string, so a layout that depends on text
    // cannot be tested with this surface.
    C2DSize GetTextExtent(const char*) const override { return C2DSize(); }
    C2DSize MeasureText(const char*, const Graphics::CTextFormat&, int) const override
    {
        return C2DSize();
    }
    // Adds up the offsets without logging them. Moving by (10,10) and then by (15,15) gives
    // (25,25), which the content graphics then write into their draw entries.
    void Translate(const C2DPoint& offset) override { origin.Add(offset); }
    C2DPoint GetOrigin() const override { return origin; }
    // Clips are logged but not kept, so this does not reflect an earlier ClipToRect().
    C2DRectangle GetClipBounds() const override { return C2DRectangle(); }
    void ClipToRect(const C2DRectangle& rect) override { log->push_back("clip " + Text(rect)); }
    // Neither this nor RestoreState() touches the origin. A caller has to undo its own
    // translations, and a test can check that with GetOrigin() after the draw.
    void SaveState() override { log->push_back("save"); }
    void RestoreState() override { log->push_back("restore"); }
    // No bitmap stands behind this surface; tests that need pixels use a real bitmap's surface
    // instead.
    Graphics::IBitmap* GetBitmap() override { return nullptr; }
    const Graphics::IBitmap* GetBitmap() const override { return nullptr; }

private:
    CLog* log;
    C2DPoint origin;
};

// A mouse event with a fixed position and at most the button numbered 0 held down. Its fields are
// public, so a test can move the same event between calls. No modifier is reported as down.
class CFakeMouseEvent : public virtual IMouseEvent
{
public:
    explicit CFakeMouseEvent(const C2DPoint& position, bool buttonDown = false)
        : position(position), buttonDown(buttonDown)
    {
    }
    INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    C2DPoint GetPosition() const override { return position; }
    bool IsModifierDown(int) const override { return false; }
    // Other button numbers are reported as up even when buttonDown is set, while IsAnyButtonDown()
    // follows the flag alone.
    bool IsButtonDown(int button) const override { return button == 0 && buttonDown; }
    bool IsAnyButtonDown() const override { return buttonDown; }

    C2DPoint position;
    bool buttonDown;
    Private::CDummyEvent native;
};

// A key event told apart by its character alone: the key code is 0 for each of them, no modifier
// is down and it counts as valid.
class CFakeKeyEvent : public virtual IKeyEvent
{
public:
    explicit CFakeKeyEvent(char character) : character(character) {}
    INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    int GetKeyCode() const override { return 0; }
    char GetCharacter() const override { return character; }
    bool IsModifierDown(int) const override { return false; }
    bool IsValid() const override { return true; }

    char character;
    Private::CDummyEvent native;
};

// A wheel event with a fixed delta of 1 and no modifier, for tests that ask who receives it and
// not how far it scrolls.
class CFakeWheelEvent : public virtual IMouseWheelEvent
{
public:
    INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    int GetDelta() const override { return 1; }
    bool IsModifierDown(int) const override { return false; }

    Private::CDummyEvent native;
};

// A mouse and keyboard control that logs every notification by name (with the position of
// mouse events) and answers WantsKey with a chosen value.
class CRecordingControl : public virtual IMouseTarget, public virtual IKeyboardTarget
{
public:
    // The name starts each entry, so several controls can share a log and still be told apart. The
    // log must not be null.
    CRecordingControl(const std::string& name, CLog* log) : name(name), log(log) {}

    void OnLeftButtonDown(const IMouseEvent& e) override { Mouse("LeftButtonDown", e); }
    void OnLeftButtonUp(const IMouseEvent& e) override { Mouse("LeftButtonUp", e); }
    void OnLeftClick(const IMouseEvent& e) override { Mouse("LeftClick", e); }
    void OnLeftDoubleClick(const IMouseEvent& e) override { Mouse("LeftDoubleClick", e); }
    void OnRightButtonDown(const IMouseEvent& e) override { Mouse("RightButtonDown", e); }
    void OnRightButtonUp(const IMouseEvent& e) override { Mouse("RightButtonUp", e); }
    void OnRightClick(const IMouseEvent& e) override { Mouse("RightClick", e); }
    void OnRightDoubleClick(const IMouseEvent& e) override { Mouse("RightDoubleClick", e); }
    void OnMouseEnter(const IMouseEvent& e) override { Mouse("MouseEnter", e); }
    void OnMouseMove(const IMouseEvent& e) override { Mouse("MouseMove", e); }
    void OnMouseOver(const IMouseEvent& e) override { Mouse("MouseOver", e); }
    // Leaving comes with a plain event that has no position, so the entry is the name and the
    // notification alone.
    void OnMouseLeave(const IEvent&) override { Add("MouseLeave"); }
    void OnMouseDrag(const IMouseEvent& e) override { Mouse("MouseDrag", e); }
    void OnMouseWheel(const IMouseWheelEvent&) override { Add("MouseWheel"); }

    void OnKeyDown(const IKeyEvent& e) override { Key("KeyDown", e); }
    void OnKeyUp(const IKeyEvent& e) override { Key("KeyUp", e); }
    void OnKeyEvent(const IKeyEvent& e) override { Key("KeyEvent", e); }
    // The question itself is logged before the answer is given, so a test can see that a control
    // was asked even when it refuses the key.
    bool WantsKey(const IKeyEvent& e) override
    {
        Key("WantsKey", e);
        return wantsKeys;
    }
    void OnFocusGained(const IEvent&) override { Add("FocusGained"); }
    void OnFocusLost(const IEvent&) override { Add("FocusLost"); }

    // Refuses keys by default. A test turns it on to have the control claim them.
    bool wantsKeys = false;

private:
    void Add(const std::string& what) { log->push_back(name + " " + what); }
    // Builds entries such as "keys LeftButtonDown (3,4)", with the position exactly as this
    // control received it.
    void Mouse(const std::string& what, const IMouseEvent& e)
    {
        Add(what + " " + Text(e.GetPosition()));
    }
    // Appends the character itself, as in "keys KeyDown a".
    void Key(const std::string& what, const IKeyEvent& e)
    {
        Add(what + " " + std::string(1, e.GetCharacter()));
    }

    std::string name;
    CLog* log;
};

// Counts the notifications of a plain event while it lives.
class CCounter
{
public:
    // Listens from here until destruction, so a test can count one stretch of its work by the
    // scope it puts the counter in. The provider must outlive the counter.
    explicit CCounter(Core::IEventProvider& provider)
        : provider(provider), command(this, &CCounter::Count)
    {
        provider.AddListener(&command);
    }
    ~CCounter() { provider.RemoveListener(&command); }
    // The command points back at this object and the provider holds the command's address, so a
    // copy would count into the wrong object.
    CCounter(const CCounter&) = delete;
    CCounter& operator=(const CCounter&) = delete;

    int count = 0;

private:
    void Count() { ++count; }

    Core::IEventProvider& provider;
    Core::TCommand<CCounter> command;
};

// Logs the rectangles of an argument event while it lives.
class CRectRecorder
{
public:
    // The listener is added in the body, once name and log are set, because Record() needs both
    // from the first notification on.
    CRectRecorder(Core::TIArgEventProvider<const C2DRectangle&>& provider, const std::string& name,
                  CLog* log)
        : provider(provider), command(this, &CRectRecorder::Record), name(name), log(log)
    {
        provider.AddListener(&command);
    }
    // Must run while the provider still exists, so declare a recorder after the widget it listens
    // to.
    ~CRectRecorder() { provider.RemoveListener(&command); }
    CRectRecorder(const CRectRecorder&) = delete;
    CRectRecorder& operator=(const CRectRecorder&) = delete;

private:
    // An entry reads like "root (25,25,2,2)" and goes into the same log as the draws, in order
    // with them.
    void Record(const C2DRectangle& r) { log->push_back(name + " " + Text(r)); }

    Core::TIArgEventProvider<const C2DRectangle&>& provider;
    Core::TArgCommand<CRectRecorder, const C2DRectangle&> command;
    std::string name;
    CLog* log;
};

} // namespace Orvex::GUI::Tests

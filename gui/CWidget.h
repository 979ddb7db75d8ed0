#pragma once

// The native widget that makes its own view, of a run-time class over NSView (or over a control
// class), inside a parent widget, inside the host widget of a light widget, or inside a window.
// It paints the view with its content graphics (directly or through a back buffer in buffering
// mode 2), turns the view's messages into mouse, keyboard, wheel, focus, size, move, enable,
// create and destroy notifications for its targets and its events handler, tracks the mouse over
// its shape, and refines the native hit test with that shape (ContainsPoint). Every concrete
// native widget derives from it; a widget kind makes its view in CreateNativeInWidget, most
// through CreateNativeView. Subclasses replace the events handler and the targets by overriding
// GetWidgetEventsHandler, GetMouseTarget and GetKeyboardTarget, and give content graphics by
// overriding GetContentGraphics. Main (GUI) thread only.

#include "gui/CNativeKeyboardTarget.h"
#include "gui/CNativeMouseTarget.h"
#include "gui/CNativeWidgetEventsHandler.h"
#include "gui/CWidgetBase.h"
#include "gui/ICreatableWidget.h"

#include <cstdint>

struct NSView;

namespace Orvex
{
namespace Graphics
{
class I2DGraphics;
class IBitmap;
} // namespace Graphics

namespace GUI
{

class CPaintWatch;
class IEvent;
class ILightWidget;
class IWindow;

namespace Private
{
class COSXNativeDrawEvent;
}

class CWidget : public CWidgetBase, public virtual ICreatableWidget
{
public:
    // The widget starts without a view, with the standard arrow cursor.
    CWidget();
    // Deletes the back buffer, then unbinds the view without events (CWidgetBase).
    ~CWidget() override;

    // IChildCreate: CreateNativeInLightWidget, CreateNativeInWidget, CreateNativeInWindow.
    bool CreateInLightWidget(ILightWidget* parent) override;
    bool CreateInWidget(IWidget* parent) override;
    bool CreateInWindow(IWindow& window) override;

    // IObject / IWidget / I2DSize
    // True below opacity 1; else the content graphics' transparency, else not the native
    // superclass's isOpaque.
    bool IsTransparent() const override;
    // Modes other than 2 free the back buffer.
    void SetBufferingMode(int mode) override;
    int GetBufferingMode() const { return bufferingMode; }
    // Content graphics get the size first while there is no view.
    void SetSize(const Core::C2DPoint& size) override;

    // Makes the view as a subview of the parent view (an existing view is destroyed first): a new
    // object of the class for the base name over the superclass, at the stored position and size;
    // the creation event goes to OnNativeViewCreated, which may refuse it. False without a
    // parent view or when refused.
    bool CreateNativeView(NSView* parentView, Class superclass, const char* baseName);
    // CreateNativeView with NSView and the base name "CWidget".
    bool CreatePlainViewInView(NSView* parentView);
    bool CreatePlainViewInWidget(IWidget* parent);

    // The creation operations of the widget kind.
    // In the light widget's host widget, moved by the light widget's position in its host; false
    // without a host.
    virtual bool CreateNativeInLightWidget(ILightWidget* parent);
    // In the window's content view (adopted as a widget); then, in every case, the widget becomes
    // the window's content widget without ownership.
    virtual bool CreateNativeInWindow(IWindow& window);
    // Each widget kind makes its view here.
    virtual bool CreateNativeInWidget(IWidget* parent) = 0;
    // Whether a point in widget coordinates belongs to the widget: false when not mouse
    // sensitive, true when opaque, else the content graphics' hit test (true without graphics).
    virtual bool ContainsPoint(const Core::C2DPoint& point);
    // The events handler's OnCreate with the creation event; false refuses the view.
    virtual bool OnNativeViewCreated(const IEvent& event);
    // drawRect: paints the content graphics over the update region.
    virtual void OnNativeDraw(Private::COSXNativeDrawEvent& event);
    // The events handler's OnMovedToWindow.
    virtual void OnNativeMovedToWindow(const INativeEvent& event);
    // Null here: the superclass draws the view.
    virtual Graphics::I2DGraphics* GetContentGraphics();
    // The embedded events handler, mouse target and keyboard target (bound to this widget's
    // native processing).
    virtual IWidgetEventsTarget* GetWidgetEventsHandler();
    virtual IMouseTarget* GetMouseTarget();
    virtual IKeyboardTarget* GetKeyboardTarget();

    // The watch of what drawing this widget's view and the views inside it may cost a frame
    // (the nearest widget above with one watches those without); borrowed, may be null.
    void SetPaintWatch(CPaintWatch* watch) { paintWatch = watch; }

    // Ours, for the view methods of the run-time classes.
    static CWidget* FromViewMember(id view);
    void OnDrawMessage(id receiver, SEL selector, NSRect rect);
    BOOL OnIsOpaqueMessage();
    void OnMovedToWindowMessage(id receiver, SEL selector);

protected:
    Class BuildNativeViewClass(Class superclass, const char* className) override;
    void OnNativeViewEvent(const INativeEvent& event) override;
    void OnNativeTrackingEvent(const INativeEvent& event) override;
    void OnNativeViewDestroyed(const INativeEvent& event) override;
    void OnNativeFrameChanged() override;
    void OnNativeHitTest(Private::COSXNativeHitTestEvent& event) override;
    void OnNativeAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
    void OnNativeBecomeFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
    void OnNativeResignFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
    void OnNativeEnabledChanged(const Private::COSXNativeBoolEvent& event) override;

    // The back buffer of buffering mode 2, following the widget's size; null for an empty size.
    Graphics::IBitmap* GetBackBuffer();

    CNativeWidgetEventsHandler widgetEventsHandler;
    CNativeMouseTarget mouseTarget;
    CNativeKeyboardTarget keyboardTarget;
    bool rightButtonDown;
    bool leftButtonDown;
    bool otherButtonDown; // nothing sets it: mouse events report the other button up
    uint32_t lastModifierFlags;
    Graphics::IBitmap* backBuffer; // owned
    int bufferingMode;

private:
    void OnFlagsChanged(const INativeEvent& event);
    CPaintWatch* FindPaintWatch() const;

    CPaintWatch* paintWatch = nullptr;
};

} // namespace GUI
} // namespace Orvex

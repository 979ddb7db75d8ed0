/*
 * Ties a Cocoa view of a class built at run-time to a C++ widget. The free functions are the
 * bodies of the view's Objective-C methods: they find the widget from the view and forward to it,
 * and BuildNativeViewClass installs them. CreateNativeView makes the view, binds it to the widget,
 * then asks the events handler whether it may stay. After that, input comes in through
 * OnNativeViewEvent and OnNativeTrackingEvent, which keep the button, modifier and mouse-over
 * state and call the targets given by the virtual getters. Drawing passes from OnDrawMessage,
 * where a paint watch may stop it, to OnNativeDraw.
 */
#include "gui/CWidget.h"

#include "graphics/CDIBBitmap.h"
#include "graphics/CSimple2DRegion.h"
#include "graphics/DrawSurfaceFactory.h"
#include "graphics/I2DGraphics.h"
#include "graphics/IAdaptedDrawSurface.h"
#include "graphics/IBitmap.h"
#include "graphics/IDrawSurface.h"
#include "gui/CCursor.h"
#include "gui/CPaintWatch.h"
#include "gui/CWidgetAdapter.h"
#include "gui/ILightWidget.h"
#include "gui/IWindow.h"
#include "gui/Private/CEvent.h"
#include "gui/Private/COSXEnableEvent.h"
#include "gui/Private/COSXKeyEvent.h"
#include "gui/Private/COSXModifierKeyEvent.h"
#include "gui/Private/COSXMouseEvent.h"
#include "gui/Private/COSXMouseWheelEvent.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Private/COSXOpenEvent.h"
#include "gui/Private/COSXPositionEvent.h"
#include "gui/Private/COSXSizeEvent.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/IKeyViewParts.h"
#include "gui/Private/NativeServices.h"
#include "gui/Private/NativeViewOperations.h"
#include "gui/RuntimeClasses.h"

#include <AppKit/AppKit.h>
#include <CoreGraphics/CoreGraphics.h>

namespace Orvex
{
namespace GUI
{

using namespace Private;

namespace
{

const char* const kWidgetMemberVariable = "m_GUIWidgetMember";

// A view without an owner draws nothing here, whereas isOpaque and viewDidMoveToWindow below then
// fall back to the superclass.
void MethodDrawRect(id self, SEL cmd, NSRect rect)
{
    if (CWidget* widget = CWidget::FromViewMember(self))
    {
        widget->OnDrawMessage(self, cmd, rect);
    }
}

BOOL MethodIsOpaque(id self, SEL cmd)
{
    if (CWidget* widget = CWidget::FromViewMember(self))
    {
        return widget->OnIsOpaqueMessage();
    }
    // The search is given this function's own implementation because the object's class may be a
    // subclass of the one that received the method. Going up from the object's class could then
    // lead back to this function without end.
    Class super = FindInstallerSuperclass(self, cmd, objc_imp(&MethodIsOpaque));
    if (super == nullptr)
    {
        return NO;
    }
    objc_super target{self, super};
    return objc_msgSendSuper<BOOL()>(&target, cmd);
}

void MethodViewDidMoveToWindow(id self, SEL cmd)
{
    if (CWidget* widget = CWidget::FromViewMember(self))
    {
        widget->OnMovedToWindowMessage(self, cmd);
        return;
    }
    SendToInstallerSuperclass(self, cmd, objc_imp(&MethodViewDidMoveToWindow));
}

// With YES, Cocoa also hands the view the click that activates an inactive window, so the user
// need not click twice. A view without a widget answers NO.
BOOL MethodAcceptsFirstMouse(id self, SEL, id)
{
    return GetWidgetOfNativeView(self) != nullptr ? YES : NO;
}

// Sets both owner variables of a view of a CWidget class (null lets the view go).
void SetViewMembers(NSView* view, CWidget* widget)
{
    SetNativeViewOwner(view, widget);
    object_setInstanceVariable(view, kWidgetMemberVariable, widget);
}

// The Tab stops a widget keeps inside its view (Private::IKeyViewParts), for the window.
Private::IKeyViewParts* KeyViewParts(id self)
{
    // Null both for a view without a widget and for a widget that has no Tab stops of its own. The
    // functions below then answer with defaults: no reading order, zero parts, an empty frame,
    // NSNotFound.
    return dynamic_cast<Private::IKeyViewParts*>(CWidgetBase::FromView(self));
}

BOOL MethodKeyViewsInReadingOrder(id self, SEL)
{
    Private::IKeyViewParts* parts = KeyViewParts(self);
    return parts != nullptr && parts->AreKeyViewsInReadingOrder() ? YES : NO;
}

NSInteger MethodKeyViewPartCount(id self, SEL)
{
    Private::IKeyViewParts* parts = KeyViewParts(self);
    return parts != nullptr ? parts->GetKeyViewPartCount() : 0;
}

NSRect MethodKeyViewPartFrame(id self, SEL, NSInteger part)
{
    Private::IKeyViewParts* parts = KeyViewParts(self);
    return parts != nullptr ? parts->GetKeyViewPartFrame(part) : NSMakeRect(0, 0, 0, 0);
}

NSInteger MethodKeyViewPart(id self, SEL)
{
    Private::IKeyViewParts* parts = KeyViewParts(self);
    return parts != nullptr ? parts->GetKeyViewPart() : NSInteger{NSNotFound};
}

void MethodSelectKeyViewPart(id self, SEL, NSInteger part)
{
    if (Private::IKeyViewParts* parts = KeyViewParts(self))
    {
        parts->SelectKeyViewPart(part);
    }
}

} // namespace

// Mode 1 draws straight into the view. Only mode 2 makes OnNativeDraw use a back buffer, so none
// is allocated here.
CWidget::CWidget()
    : widgetEventsHandler(this), mouseTarget(this), keyboardTarget(this), rightButtonDown(false),
      leftButtonDown(false), otherButtonDown(false), lastModifierFlags(0), backBuffer(nullptr),
      bufferingMode(1)
{
    cursor = new CCursor(CreateStandardNativeCursor(0));
}

CWidget::~CWidget()
{
    delete backBuffer;
    backBuffer = nullptr;
}

bool CWidget::CreateInLightWidget(ILightWidget* parent)
{
    return CreateNativeInLightWidget(parent);
}

bool CWidget::CreateInWidget(IWidget* parent)
{
    return CreateNativeInWidget(parent);
}

bool CWidget::CreateInWindow(IWindow& window)
{
    return CreateNativeInWindow(window);
}

bool CWidget::CreateNativeInLightWidget(ILightWidget* parent)
{
    IWidget* host = parent != nullptr ? parent->GetHostWidget() : nullptr;
    if (host == nullptr)
    {
        return false;
    }
    // The move must come before the creation, since CreateNativeView takes the view's frame from
    // the stored position. A widget at (5, 5) in a light widget that lies at (100, 20) in its host
    // gets its view at (105, 25).
    MoveBy(parent->GetPositionInSystemParent());
    return CreateInWidget(host);
}

bool CWidget::CreateNativeInWindow(IWindow& window)
{
    NSWindow* native = window.GetNativeWindow();
    NSView* contentView = native != nullptr ? native->contentView() : nullptr;
    bool created = false;
    if (contentView != nullptr)
    {
        // Treating the content view as a widget lets creation in a window go through
        // CreateInWidget as well, so a widget kind needs just one place that makes its view.
        IWidget* content = FindOrMakeWidgetAdapter(contentView);
        created = content != nullptr && CreateInWidget(content);
    }
    window.SetContentWidget(this, 0);
    return created;
}

bool CWidget::CreateNativeView(NSView* parentView, Class superclass, const char* baseName)
{
    if (view != nullptr)
    {
        DestroySystemObject();
    }
    const Core::C2DPoint framePosition = GetSystemFramePosition();
    const Core::C2DPoint frameSize = GetSize();
    Class cls = GetNativeViewClass(superclass, baseName);
    if (cls == nullptr)
    {
        return false;
    }
    const Core::C2DRectangle rect(framePosition, Core::C2DSize(frameSize.x, frameSize.y));
    const NSRect frame = RectToView(rect, parentView);
    // The new object carries one reference that belongs to this method. It keeps the object alive
    // even when a refused creation destroys the view below, and the later exits give it back with
    // release.
    NSView* made = static_cast<NSView*>(class_createInstance(cls, 0))->initWithFrame(frame);
    if (made == nullptr)
    {
        return false;
    }
    // Bound before the view joins its parent, so that messages Cocoa sends during addSubview
    // already find the widget.
    SetViewMembers(made, this);
    made->setHidden(visible ? NO : YES);
    // The enabled state goes straight to the Cocoa class (controls answer setEnabled:): the view
    // is not the widget's yet, so no enable notification comes before the creation one.
    if (class_respondsToSelector(superclass, OBJC_SEL("setEnabled:")))
    {
        objc_super target{made, superclass};
        objc_msgSendSuper<void(BOOL)>(&target, OBJC_SEL("setEnabled:"), enabled ? YES : NO);
    }
    if (parentView == nullptr)
    {
        // Let go first, so that the deallocation runs as for a view without owner.
        SetViewMembers(made, nullptr);
        made->release();
        nativeSuperclass = nullptr;
        return false;
    }
    // When the parent is in a window, Cocoa calls viewDidMoveToWindow from inside addSubview.
    // OnMovedToWindow can therefore arrive before OnCreate and while the view member is still
    // null.
    parentView->addSubview(made);
    view = made;
    // Sets the value the widget already has, now that there is a view to show it.
    SetOpacity(GetOpacity());
    SetInvokerThread(NSThread::currentThread());

    COSXOpenEvent creation(rect);
    if (!OnNativeViewCreated(creation))
    {
        DestroySystemObject();
    }
    // Tests the view and not the handler's answer, which also covers a handler that destroyed the
    // view during OnCreate and still answered true.
    if (view != nullptr)
    {
        InstallViewObservers();
        // The size is read again because OnCreate may have changed it since frameSize was taken.
        const Core::C2DPoint current = GetSize();
        lastSize = Core::C2DSize(current.x, current.y);
        UpdateFrame();
        sizeChanged.Notify();
    }
    // The superview holds the view now.
    made->release();
    return view != nullptr;
}

bool CWidget::CreatePlainViewInView(NSView* parentView)
{
    return CreateNativeView(parentView, NSView::classObject(), "CWidget");
}

bool CWidget::CreatePlainViewInWidget(IWidget* parent)
{
    // A null parent becomes a null parent view, for which CreateNativeView answers false.
    return CreatePlainViewInView(parent != nullptr ? parent->GetSystemHandle() : nullptr);
}

bool CWidget::IsTransparent() const
{
    if (opacity < 1.0f)
    {
        return true;
    }
    Graphics::I2DGraphics* graphics = const_cast<CWidget*>(this)->GetContentGraphics();
    if (graphics != nullptr)
    {
        return graphics->IsTransparent();
    }
    if (view == nullptr || nativeSuperclass == nullptr)
    {
        return true;
    }
    // Asks the superclass directly, because the view's own isOpaque is MethodIsOpaque, which ends
    // in this method. An ordinary message would recurse without end.
    objc_super target{view, nativeSuperclass};
    return objc_msgSendSuper<BOOL()>(&target, OBJC_SEL("isOpaque")) == NO;
}

void CWidget::SetBufferingMode(int mode)
{
    if (mode == bufferingMode)
    {
        return;
    }
    bufferingMode = mode;
    // A later return to mode 2 needs no preparation: GetBackBuffer allocates the bitmap at the
    // next draw.
    if (mode != 2)
    {
        delete backBuffer;
        backBuffer = nullptr;
    }
}

void CWidget::SetSize(const Core::C2DPoint& newSize)
{
    Graphics::I2DGraphics* graphics = GetContentGraphics();
    if (graphics != nullptr && view == nullptr)
    {
        graphics->SetSize(newSize);
    }
    CWidgetRoot::SetSize(newSize);
}

bool CWidget::ContainsPoint(const Core::C2DPoint& point)
{
    if (!IsMouseSensitive())
    {
        return false;
    }
    if (!IsTransparent())
    {
        return true;
    }
    Graphics::I2DGraphics* graphics = GetContentGraphics();
    return graphics == nullptr || graphics->HitTest(point);
}

bool CWidget::OnNativeViewCreated(const IEvent& event)
{
    return GetWidgetEventsHandler()->OnCreate(event);
}

void CWidget::OnNativeMovedToWindow(const INativeEvent& event)
{
    CEvent moved(const_cast<INativeEvent&>(event));
    GetWidgetEventsHandler()->OnMovedToWindow(moved);
}

Graphics::I2DGraphics* CWidget::GetContentGraphics()
{
    return nullptr;
}

IWidgetEventsTarget* CWidget::GetWidgetEventsHandler()
{
    return &widgetEventsHandler;
}

IMouseTarget* CWidget::GetMouseTarget()
{
    return &mouseTarget;
}

// The focus methods compare this answer with the embedded member to learn whether the widget takes
// keys. An override must return another object to get the YES given there.
IKeyboardTarget* CWidget::GetKeyboardTarget()
{
    return &keyboardTarget;
}

CWidget* CWidget::FromViewMember(id handle)
{
    NSView* asView = AsNSView(handle);
    if (asView == nullptr)
    {
        return nullptr;
    }
    void* owner = nullptr;
    object_getInstanceVariable(asView, kWidgetOwnerVariable, &owner);
    // The stored pointer is taken to be a CWidgetRoot one. A void pointer has lost its type, so it
    // must be cast back to that class first, and dynamic_cast then finds the CWidget part, which
    // may lie at another address. An owner that is not a CWidget gives null.
    return owner != nullptr ? dynamic_cast<CWidget*>(static_cast<CWidgetRoot*>(owner)) : nullptr;
}

CPaintWatch* CWidget::FindPaintWatch() const
{
    // Climbs from the widget's own view through its superviews, passing over views that no CWidget
    // owns. The nearest watch wins: with one watch on a panel and another on a list inside it, a
    // row of the list answers to the list's watch alone. Without a view the result is null, even
    // if this widget has a watch.
    for (NSView* level = view; level != nullptr; level = level->superview())
    {
        const CWidget* widget = level == view ? this : FromViewMember(level);
        if (widget != nullptr && widget->paintWatch != nullptr)
        {
            return widget->paintWatch;
        }
    }
    return nullptr;
}

void CWidget::OnDrawMessage(id receiver, SEL selector, NSRect rect)
{
    // A watched tree's views are each checked before they draw, and once drawn, so that the
    // views after one that took too long are not drawn in the same frame.
    CPaintWatch* watch = FindPaintWatch();
    if (watch != nullptr && !watch->Check())
    {
        // Returning before OnNativeDraw skips the superclass's drawing as well as the content
        // graphics.
        return;
    }
    CPaintWatch::CScope scope(watch);
    COSXNativeDrawEvent event(receiver, selector, rect);
    OnNativeDraw(event);
    if (watch != nullptr)
    {
        watch->Check();
    }
}

BOOL CWidget::OnIsOpaqueMessage()
{
    return IsTransparent() ? NO : YES;
}

void CWidget::OnMovedToWindowMessage(id receiver, SEL selector)
{
    COSXNativeEvent event(receiver, selector);
    OnNativeMovedToWindow(event);
}

Graphics::IBitmap* CWidget::GetBackBuffer()
{
    const Core::C2DPoint current = GetSize();
    const Core::C2DSize wanted(current.x, current.y);
    // The size is compared at each call, so resizing the widget need not touch the buffer. After
    // growth from 100 by 50 to 120 by 50, the next call deletes the old bitmap and makes one of
    // 120 by 50 without copying the old pixels. A pointer from an earlier call must therefore not
    // be kept.
    if (backBuffer != nullptr && (backBuffer->GetSize().width != wanted.width ||
                                  backBuffer->GetSize().height != wanted.height))
    {
        delete backBuffer;
        backBuffer = nullptr;
    }
    // Tested after the deletion above, so a widget shrunk to nothing also gives up its old bitmap.
    if (wanted.width <= 0 || wanted.height <= 0)
    {
        return nullptr;
    }
    if (backBuffer == nullptr)
    {
        backBuffer = new Graphics::CDIBBitmap(wanted, 24);
    }
    return backBuffer;
}

void CWidget::OnNativeDraw(COSXNativeDrawEvent& event)
{
    Graphics::I2DGraphics* graphics = GetContentGraphics();
    if (graphics == nullptr || view == nullptr)
    {
        ProcessNativeEvent(event);
        return;
    }
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    if (context == nullptr)
    {
        return;
    }
    // Each way out from here on has to restore this state, or the flip below would carry over to
    // whatever is drawn next in the same context.
    context->saveGraphicsState();
    CGContextRef port = static_cast<CGContextRef>(context->graphicsPort());
    if (view->isFlipped() == NO)
    {
        // A top-left origin with y growing downwards.
        CGContextSetTextMatrix(port, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
        // In a view 100 high, drawing at y = 10 is scaled to -10 and then moved to 90 in Cocoa's
        // upward coordinates, which is 10 below the top. The order of the two calls matters:
        // swapped, the same point would land at -110. The text matrix above mirrors the glyphs
        // once more, so that text stays upright.
        CGContextTranslateCTM(port, 0, view->bounds().size.height);
        CGContextScaleCTM(port, 1, -1);
    }
    Graphics::IDrawSurface* surface = Graphics::CreateDrawSurface(port);
    if (surface == nullptr)
    {
        context->restoreGraphicsState();
        return;
    }
    const NSRect* rects = nullptr;
    NSInteger count = 0;
    // These are the parts to repaint, finer than the single rectangle of drawRect:, which merely
    // encloses them. The array belongs to Cocoa and is not freed here.
    view->getRectsBeingDrawn_count(&rects, &count);
    Graphics::CSimple2DRegion region{Core::C2DRectangle()};
    for (NSInteger index = 0; index < count && rects != nullptr; ++index)
    {
        region.UnionWithRectangle(RectFromView(rects[index], view));
    }
    if (bufferingMode == 2)
    {
        Graphics::IBitmap* buffer = GetBackBuffer();
        if (buffer != nullptr)
        {
            // The buffer keeps its pixels between draws, so translucent content would pile up on
            // the previous picture if it were not cleared. An opaque widget paints over the old
            // pixels.
            if (IsTransparent())
            {
                buffer->Clear();
            }
            Graphics::IDrawSurface* bufferSurface = buffer->CreateDrawSurface();
            if (bufferSurface != nullptr)
            {
                graphics->Draw(*bufferSurface, &region);
                delete bufferSurface;
            }
            // Copies just the dirty rectangles, each from the same place in the buffer as in the
            // view: an area at (10, 20) of 30 by 40 is read from and written to (10, 20). What
            // lies between them stays untouched.
            for (NSInteger index = 0; index < count && rects != nullptr; ++index)
            {
                const Core::C2DRectangle area = RectFromView(rects[index], view);
                const Core::C2DPoint origin(area.x, area.y);
                surface->DrawBitmapWithAlpha(*buffer, origin, origin,
                                             Core::C2DSize(area.width, area.height), 255);
            }
        }
    }
    else
    {
        graphics->Draw(*surface, &region);
    }
    // The graphics port belongs to Cocoa's context and is still needed after this surface, so an
    // adapted surface is detached from it before being deleted.
    if (Graphics::IAdaptedDrawSurface* adapted =
            dynamic_cast<Graphics::IAdaptedDrawSurface*>(surface))
    {
        adapted->Detach();
    }
    delete surface;
    context->restoreGraphicsState();
}

Class CWidget::BuildNativeViewClass(Class superclass, const char* className)
{
    Class cls = CWidgetBase::BuildNativeViewClass(superclass, className);
    if (cls == nullptr)
    {
        return nullptr;
    }
    // class_addMethod overrides inherited methods but leaves alone one that the class itself
    // already has, so a selector added by the base class's build above would keep its body. In the
    // type strings the result comes first, then the argument: v is void, c a BOOL, q a 64-bit
    // integer and @ an object.
    class_addMethod(cls, OBJC_SEL("drawRect:"), objc_imp(&MethodDrawRect),
                    MakeMethodTypes("v", "{_NSRect={_NSPoint=ff}{_NSSize=ff}}").GetString());
    class_addMethod(cls, OBJC_SEL("isOpaque"), objc_imp(&MethodIsOpaque),
                    MakeMethodTypes("c", nullptr).GetString());
    class_addMethod(cls, OBJC_SEL("viewDidMoveToWindow"), objc_imp(&MethodViewDidMoveToWindow),
                    MakeMethodTypes("v", nullptr).GetString());
    class_addMethod(cls, OBJC_SEL("acceptsFirstMouse:"), objc_imp(&MethodAcceptsFirstMouse),
                    MakeMethodTypes("c", "@").GetString());
    class_addMethod(cls, OBJC_SEL("keyViewsInReadingOrder"),
                    objc_imp(&MethodKeyViewsInReadingOrder),
                    MakeMethodTypes("c", nullptr).GetString());
    class_addMethod(cls, OBJC_SEL("keyViewPartCount"), objc_imp(&MethodKeyViewPartCount),
                    MakeMethodTypes("q", nullptr).GetString());
    class_addMethod(cls, OBJC_SEL("keyViewPartFrame:"), objc_imp(&MethodKeyViewPartFrame),
                    MakeMethodTypes("{_NSRect={_NSPoint=ff}{_NSSize=ff}}", "q").GetString());
    class_addMethod(cls, OBJC_SEL("keyViewPart"), objc_imp(&MethodKeyViewPart),
                    MakeMethodTypes("q", nullptr).GetString());
    class_addMethod(cls, OBJC_SEL("selectKeyViewPart:"), objc_imp(&MethodSelectKeyViewPart),
                    MakeMethodTypes("v", "q").GetString());
    // The run-time accepts new instance variables only until a class is registered, so these must
    // be added while the class is still being built.
    AddOwnerInstanceVariable(cls, kWidgetOwnerVariable, "^{CWidgetBase=}");
    AddOwnerInstanceVariable(cls, kWidgetMemberVariable, "^{CWidget=}");
    return cls;
}

void CWidget::OnNativeHitTest(COSXNativeHitTestEvent& event)
{
    CWidgetBase::OnNativeHitTest(event);
    // Only a hit on this very view is refined. A subview found by the base class keeps its hit,
    // even where this widget's own shape has a hole.
    if (view == nullptr || event.GetResult() != view)
    {
        return;
    }
    const NSPoint point = *static_cast<const NSPoint*>(event.GetArgument());
    NSView* superview = view->superview();
    // Cocoa gives the hit-test point in the superview's coordinates, while ContainsPoint expects
    // the widget's own. Without a superview the point is converted from window coordinates, which
    // is what a null view means to Cocoa.
    const NSPoint inView = superview != nullptr ? superview->convertPoint_toView(point, view)
                                                : view->convertPoint_fromView(point, nullptr);
    if (!ContainsPoint(PointFromView(inView, view)))
    {
        // With a null result Cocoa goes on to the views beneath, so a click in a hole of the shape
        // reaches what lies there.
        event.SetResult(nullptr);
    }
}

void CWidget::OnNativeAcceptsFirstResponder(COSXNativeBoolReturnEvent& event)
{
    // Only a widget that takes keys takes the focus: a click on one that only takes the mouse
    // (the skin window's background, for its context menu) leaves the focus where it was.
    if (GetKeyboardTarget() != &keyboardTarget)
    {
        event.SetResult(YES);
        return;
    }
    CWidgetBase::OnNativeAcceptsFirstResponder(event);
}

void CWidget::OnNativeBecomeFirstResponder(COSXNativeBoolReturnEvent& event)
{
    CEvent focus(event);
    GetKeyboardTarget()->OnFocusGained(focus);
    // Here a replaced target of either kind is enough, while OnNativeAcceptsFirstResponder looks
    // at the keyboard target alone. With both embedded targets, the result stays as the event
    // holds it after OnFocusGained.
    if (GetKeyboardTarget() != &keyboardTarget || GetMouseTarget() != &mouseTarget)
    {
        event.SetResult(YES);
    }
}

void CWidget::OnNativeResignFirstResponder(COSXNativeBoolReturnEvent& event)
{
    CEvent focus(event);
    GetKeyboardTarget()->OnFocusLost(focus);
    if (GetKeyboardTarget() != &keyboardTarget || GetMouseTarget() != &mouseTarget)
    {
        event.SetResult(YES);
    }
}

void CWidget::OnNativeEnabledChanged(const COSXNativeBoolEvent& event)
{
    COSXEnableEvent enable(const_cast<COSXNativeBoolEvent&>(event));
    GetWidgetEventsHandler()->OnEnable(enable);
}

// Nothing is compared with the former frame, so both notifications go out each time, size first. A
// plain move also brings an OnSize with the unchanged size, which handlers must bear.
void CWidget::OnNativeFrameChanged()
{
    const Core::C2DPoint current = GetSize();
    COSXSizeEvent sizeEvent(Core::C2DSize(current.x, current.y));
    GetWidgetEventsHandler()->OnSize(sizeEvent);
    COSXPositionEvent positionEvent(GetPosition());
    GetWidgetEventsHandler()->OnMove(positionEvent);
}

void CWidget::OnNativeViewDestroyed(const INativeEvent& event)
{
    CEvent destroyedEvent(const_cast<INativeEvent&>(event));
    // The handler is told before the base class does its own part, so OnDestroy sees the widget as
    // it was until then.
    GetWidgetEventsHandler()->OnDestroy(destroyedEvent);
    CWidgetBase::OnNativeViewDestroyed(event);
}

void CWidget::OnNativeViewEvent(const INativeEvent& constEvent)
{
    INativeEvent& event = const_cast<INativeEvent&>(constEvent);
    NSEvent* nsEvent = event.GetNSEvent();
    if (nsEvent == nullptr)
    {
        ProcessNativeEvent(event);
        return;
    }
    IMouseTarget* mouse = GetMouseTarget();
    IKeyboardTarget* keyboard = GetKeyboardTarget();
    const NSInteger clicks = nsEvent->clickCount();
    switch (nsEvent->type())
    {
    case NSLeftMouseDown:
    {
        leftButtonDown = true;
        COSXMouseEvent mouseEvent(event, true, otherButtonDown, rightButtonDown);
        // A double click runs as follows: the first press gives OnLeftButtonDown, its release
        // OnLeftButtonUp and OnLeftClick; the second press gives nothing, its release
        // OnLeftButtonUp and OnLeftDoubleClick. Targets must therefore accept a button-up without
        // a button-down before it. From the third click on, only OnLeftButtonUp comes.
        if (clicks < 2)
        {
            mouse->OnLeftButtonDown(mouseEvent);
        }
        break;
    }
    case NSLeftMouseUp:
    {
        // Remembers whether the press came to this widget: a release that began elsewhere gives
        // the button-up but no click. The flag is cleared before the target is called, so events
        // raised from inside the handler already show the button as up.
        const bool was = leftButtonDown;
        leftButtonDown = false;
        COSXMouseEvent mouseEvent(event, false, otherButtonDown, rightButtonDown);
        mouse->OnLeftButtonUp(mouseEvent);
        if (was && clicks < 2)
        {
            mouse->OnLeftClick(mouseEvent);
        }
        else if (was && clicks == 2)
        {
            mouse->OnLeftDoubleClick(mouseEvent);
        }
        break;
    }
    case NSRightMouseDown:
    {
        // The event reports the right button as it was before the press.
        COSXMouseEvent mouseEvent(event, leftButtonDown, otherButtonDown, rightButtonDown);
        rightButtonDown = true;
        if (clicks < 2)
        {
            mouse->OnRightButtonDown(mouseEvent);
        }
        break;
    }
    case NSRightMouseUp:
    {
        const bool was = rightButtonDown;
        rightButtonDown = false;
        COSXMouseEvent mouseEvent(event, leftButtonDown, otherButtonDown, false);
        mouse->OnRightButtonUp(mouseEvent);
        if (was && clicks < 2)
        {
            mouse->OnRightClick(mouseEvent);
        }
        else if (was && clicks == 2)
        {
            mouse->OnRightDoubleClick(mouseEvent);
        }
        break;
    }
    // The three kinds of drag become one call, and the button flags passed along tell them apart.
    // Cocoa keeps sending drags to the view that took the press, so the position may lie outside
    // the widget.
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
    {
        COSXMouseEvent mouseEvent(event, leftButtonDown, otherButtonDown, rightButtonDown);
        mouse->OnMouseDrag(mouseEvent);
        break;
    }
    case NSKeyDown:
    {
        COSXKeyEvent key(event);
        // A wanted key ends here. One the target does not want goes on to native processing and is
        // not swallowed.
        if (keyboard->WantsKey(key))
        {
            keyboard->OnKeyDown(key);
        }
        else
        {
            ProcessNativeEvent(event);
        }
        break;
    }
    case NSKeyUp:
    {
        COSXKeyEvent key(event);
        if (keyboard->WantsKey(key))
        {
            keyboard->OnKeyUp(key);
        }
        else
        {
            ProcessNativeEvent(event);
        }
        break;
    }
    case NSFlagsChanged:
        // Unlike ordinary keys, modifiers go on to native processing even when the target has
        // taken them.
        OnFlagsChanged(event);
        ProcessNativeEvent(event);
        break;
    case NSScrollWheel:
    {
        COSXMouseWheelEvent wheel(event);
        mouse->OnMouseWheel(wheel);
        break;
    }
    default:
        if (view != nullptr)
        {
            ProcessNativeEvent(event);
        }
        break;
    }
}

void CWidget::OnFlagsChanged(const INativeEvent& constEvent)
{
    INativeEvent& event = const_cast<INativeEvent&>(constEvent);
    const uint32_t flags = static_cast<uint32_t>(event.GetNSEvent()->modifierFlags());
    IKeyboardTarget* keyboard = GetKeyboardTarget();
    // Option (bit 19) is the framework's Alt key, Shift (bit 17) its Shift key.
    const struct
    {
        uint32_t mask;
        int keyCode;
    } keys[] = {{NSAlternateKeyMask, 6}, {NSShiftKeyMask, 5}};
    for (const auto& key : keys)
    {
        // Cocoa reports the whole modifier state, so presses and releases are found by comparing
        // it with the last one. When Shift goes down, bit 17 changes from 0 to 1 and OnKeyDown
        // gets key 5; when it goes up, the bit falls back and OnKeyUp follows. Pressing Command
        // changes neither bit and reports nothing.
        if ((flags & key.mask) == (lastModifierFlags & key.mask))
        {
            continue;
        }
        COSXModifierKeyEvent modifier(event, key.keyCode);
        if (keyboard->WantsKey(modifier))
        {
            if (flags & key.mask)
            {
                keyboard->OnKeyDown(modifier);
            }
            else
            {
                keyboard->OnKeyUp(modifier);
            }
        }
    }
    // Stored even if the target wanted neither key, so that one change is not offered again at the
    // next event.
    lastModifierFlags = flags;
}

void CWidget::OnNativeTrackingEvent(const INativeEvent& constEvent)
{
    INativeEvent& event = const_cast<INativeEvent&>(constEvent);
    NSEvent* nsEvent = event.GetNSEvent();
    if (nsEvent == nullptr)
    {
        return;
    }
    IMouseTarget* mouse = GetMouseTarget();
    switch (nsEvent->type())
    {
    case NSMouseMoved:
    {
        COSXMouseEvent mouseEvent(event, leftButtonDown, otherButtonDown, rightButtonDown);
        // Entering and leaving follow the widget's shape and not the view's rectangle. On a round
        // widget, moving from a transparent corner to the centre gives OnMouseEnter and
        // OnMouseMove, and moving back to the corner gives OnMouseLeave. The native entered event
        // is ignored, as the first move inside the shape does its work.
        if (ContainsPoint(mouseEvent.GetPosition()))
        {
            if (!mouseOver)
            {
                // Set before the calls, so the target and the listeners of mouseOverChanged
                // already read the new state.
                mouseOver = true;
                mouse->OnMouseEnter(mouseEvent);
                mouseOverChanged.Notify();
            }
            mouse->OnMouseMove(mouseEvent);
        }
        else if (mouseOver)
        {
            mouseOver = false;
            mouse->OnMouseLeave(mouseEvent);
            mouseOverChanged.Notify();
        }
        break;
    }
    case NSMouseExited:
        // The mouse may have left the shape before it left the view; OnMouseLeave was then sent by
        // the move and must not come twice.
        if (mouseOver)
        {
            mouseOver = false;
            // This leave carries a plain event, while the one found by a move carries a mouse
            // event, so targets cannot count on a position in OnMouseLeave.
            CEvent left(event);
            mouse->OnMouseLeave(left);
            mouseOverChanged.Notify();
        }
        break;
    default:
        break;
    }
}

} // namespace GUI
} // namespace Orvex

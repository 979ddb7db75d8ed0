/*
 * Joins a native view, the widget behind it and one OpenGL context. CreateNativeInWidget makes the
 * view and stores the widget's address in a slot of the view object; the view's own lockFocus
 * reads it back and hands the message to OnLockFocusMessage, which attaches the context. The
 * context is made in OnNativeViewCreated and stays null when no pixel format is accepted, so the
 * later handlers test it and then skip their GL work.
 */
#include "gui/OpenGL/COpenGLWidgetBase.h"

#include "gui/Private/COSXNativeEvent.h"
#include "gui/RuntimeClasses.h"

#include <AppKit/NSOpenGL.h>
#include <AppKit/NSView.h>
#include <GL/gl.h>

namespace Orvex::GUI::OpenGL
{

namespace
{

constexpr const char* kWidgetMember = "m_COpenGLWidgetBaseMember";

// Gives null when the view's class lacks the slot, and also until CreateNativeInWidget has filled
// it, since the runtime zeroes new objects.
COpenGLWidgetBase* WidgetOfView(id view)
{
    Ivar ivar = class_getInstanceVariable(object_getClass(view), kWidgetMember);
    return ivar != nullptr
               ? static_cast<COpenGLWidgetBase*>(static_cast<void*>(object_getIvar(view, ivar)))
               : nullptr;
}

void MethodLockFocus(id self, SEL _cmd)
{
    COpenGLWidgetBase* widget = WidgetOfView(self);
    // Without a widget there is nobody to process the event, so the message goes straight to the
    // superclass implementation.
    if (widget == nullptr)
    {
        objc_super super{self, FindInstallerSuperclass(self, _cmd, objc_imp(&MethodLockFocus))};
        objc_msgSendSuper<void()>(&super, _cmd);
        return;
    }
    widget->OnLockFocusMessage(self, _cmd);
}

const char* TextOf(GLenum name)
{
    // glGetString answers null on failure, for instance with no current context; callers get an
    // empty text instead.
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

COpenGLWidgetBase::COpenGLWidgetBase() : context(nullptr) {}

COpenGLWidgetBase::~COpenGLWidgetBase()
{
    if (context != nullptr)
    {
        // Only this context is taken off the thread; another widget's current context is left
        // alone.
        if (NSOpenGLContext::currentContext() == context)
        {
            NSOpenGLContext::clearCurrentContext();
        }
        context->clearDrawable();
        context->release();
        context = nullptr;
    }
}

void COpenGLWidgetBase::MakeCurrentContext()
{
    if (context != nullptr)
    {
        context->makeCurrentContext();
    }
}

void COpenGLWidgetBase::ClearCurrentContext()
{
    NSOpenGLContext::clearCurrentContext();
}

Class COpenGLWidgetBase::BuildNativeViewClass(Class superclass, const char* className)
{
    Class cls = CWidget::BuildNativeViewClass(superclass, className);
    if (cls != nullptr)
    {
        class_addMethod(cls, OBJC_SEL("lockFocus"), objc_imp(&MethodLockFocus),
                        MakeMethodTypes("v", nullptr).GetString());
        // The runtime accepts new instance variables only before a class is registered, so the
        // slot is added while the class is being built.
        AddOwnerInstanceVariable(cls, kWidgetMember, "^v");
    }
    return cls;
}

bool COpenGLWidgetBase::CreateNativeInWidget(IWidget* parent)
{
    NSView* parentView = parent != nullptr ? parent->GetSystemHandle() : nullptr;
    if (!CreateNativeView(parentView, NSView::classObject(), "COpenGLWidgetBase"))
    {
        return false;
    }
    Ivar ivar =
        class_getInstanceVariable(object_getClass(reinterpret_cast<id>(view)), kWidgetMember);
    if (ivar != nullptr)
    {
        // The cast to id only satisfies the call: the slot holds a plain, unretained pointer to a
        // C++ object.
        object_setIvar(reinterpret_cast<id>(view), ivar, static_cast<id>(static_cast<void*>(this)));
    }
    return true;
}

bool COpenGLWidgetBase::OnNativeViewCreated(const IEvent& event)
{
    // Tried in order: 4 samples, 2 samples, then no multisampling and no NoRecovery demand. A 0
    // ends each list.
    static const NSOpenGLPixelFormatAttribute formats[3][12] = {
        {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFANoRecovery,
         NSOpenGLPFADepthSize, 32, NSOpenGLPFASampleBuffers, 1, NSOpenGLPFASamples, 4, 0},
        {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFANoRecovery,
         NSOpenGLPFADepthSize, 32, NSOpenGLPFASampleBuffers, 1, NSOpenGLPFASamples, 2, 0},
        {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFADepthSize, 32, 0}};
    if (context == nullptr)
    {
        NSOpenGLPixelFormat* format = nullptr;
        for (const NSOpenGLPixelFormatAttribute* attributes : formats)
        {
            format = NSOpenGLPixelFormat::alloc()->initWithAttributes(attributes);
            if (format != nullptr)
            {
                break;
            }
        }
        if (format != nullptr)
        {
            context = NSOpenGLContext::alloc()->initWithFormat_shareContext(format, nullptr);
            format->release();
        }
        if (context != nullptr)
        {
            // The texts can be read only while a context is current, so it is made current
            // briefly, before any view is attached.
            context->clearDrawable();
            context->makeCurrentContext();
            vendor = TextOf(GL_VENDOR);
            renderer = TextOf(GL_RENDERER);
            version = TextOf(GL_VERSION);
            ClearCurrentContext();
        }
    }
    return CWidget::OnNativeViewCreated(event);
}

void COpenGLWidgetBase::OnLockFocusMessage(id receiver, SEL selector)
{
    Private::COSXNativeEvent event(receiver, selector);
    // Comes before the null test so that the message is processed even without a context.
    ProcessNativeEvent(event);
    if (context == nullptr)
    {
        return;
    }
    // True at the first focus, or if the context was bound to another view; later focuses only
    // update it.
    if (reinterpret_cast<id>(context->view()) != receiver)
    {
        context->setView(reinterpret_cast<NSView*>(receiver));
        InitializeWithContext();
    }
    context->update();
}

// Runs again after each frame change, so InitializeGL in a subclass must tolerate repeated calls.
void COpenGLWidgetBase::InitializeWithContext()
{
    MakeCurrentContext();
    InitializeGL();
    ClearCurrentContext();
}

void COpenGLWidgetBase::OnNativeFrameChanged()
{
    CWidget::OnNativeFrameChanged();
    if (context != nullptr)
    {
        context->update();
        InitializeWithContext();
    }
}

void COpenGLWidgetBase::OnNativeMovedToWindow(const INativeEvent& event)
{
    CWidget::OnNativeMovedToWindow(event);
    if (context != nullptr)
    {
        context->update();
    }
}

void COpenGLWidgetBase::OnNativeDraw(Private::COSXNativeDrawEvent&)
{
    if (context == nullptr)
    {
        return;
    }
    MakeCurrentContext();
    RenderGL();
    // The formats are double-buffered: what RenderGL drew appears only with this swap.
    context->flushBuffer();
    ClearCurrentContext();
}

} // namespace Orvex::GUI::OpenGL

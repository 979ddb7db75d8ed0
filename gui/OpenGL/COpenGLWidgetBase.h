#pragma once

// A native widget whose view owns an OpenGL context: the context is made when the view exists
// (the first pixel format the renderer accepts of three, from 4-sample multisampling down to
// none), bound to the view when it first locks focus, and kept fitted to the view's frame.
// Subclasses set up the GL state in InitializeGL and draw a frame in RenderGL; every GL call
// happens with the context made current just before and cleared just after. Main (GUI) thread.

#include "core/Core/CCharString.h"
#include "gui/CWidget.h"

struct NSOpenGLContext;

namespace Orvex::GUI::OpenGL
{

class COpenGLWidgetBase : public CWidget
{
public:
    COpenGLWidgetBase();
    // clearDrawable, then the context is released.
    ~COpenGLWidgetBase() override;

    void MakeCurrentContext();
    static void ClearCurrentContext();
    // The renderer's texts, read when the context was made (empty before).
    const char* GetGLVendor() const { return vendor.GetString(); }
    const char* GetGLVersion() const { return version.GetString(); }
    const char* GetGLRenderer() const { return renderer.GetString(); }

    // Ours: the context (null until the view exists), and the lockFocus message of the view.
    NSOpenGLContext* GetOpenGLContext() const { return context; }
    void OnLockFocusMessage(id receiver, SEL selector);

    bool CreateNativeInWidget(IWidget* parent) override;

protected:
    virtual void InitializeGL() = 0;
    virtual void RenderGL() = 0;

    Class BuildNativeViewClass(Class superclass, const char* className) override;
    void OnNativeFrameChanged() override;
    bool OnNativeViewCreated(const IEvent& event) override;
    void OnNativeDraw(Private::COSXNativeDrawEvent& event) override;
    void OnNativeMovedToWindow(const INativeEvent& event) override;

private:
    // Runs InitializeGL with the context current.
    void InitializeWithContext();

    NSOpenGLContext* context; // owned
    Core::CCharString vendor;
    Core::CCharString version;
    Core::CCharString renderer;
};

} // namespace Orvex::GUI::OpenGL

/*
 * Tests OpenGL pixel formats, contexts and the path of a rendered frame into a window's bitmap.
 * The format test moves the sample limit and checks which attribute lists are accepted. The frame
 * test builds a view class at run time whose drawRect: renders through the shared glContextDrawn,
 * so that pointer must be set before the window is displayed. The test then reads the pixels back
 * from the window's backing store. The fixture gives each test its own autorelease pool and resets
 * the sample limit afterwards.
 */
#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// A flat list ended by 0, in which some attributes are followed by their value: depth size 32,
// sample buffers 1, samples 4.
const NSOpenGLPixelFormatAttribute multisampled[] = {NSOpenGLPFAAccelerated,
                                                     NSOpenGLPFADoubleBuffer,
                                                     NSOpenGLPFANoRecovery,
                                                     NSOpenGLPFADepthSize,
                                                     32,
                                                     NSOpenGLPFASampleBuffers,
                                                     1,
                                                     NSOpenGLPFASamples,
                                                     4,
                                                     0};
const NSOpenGLPixelFormatAttribute plain[] = {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer,
                                              NSOpenGLPFADepthSize, 32, 0};

// Global because the runtime passes drawRect: only the view, the selector and the rect. The frame
// test owns the context and sets this anew for each round.
NSOpenGLContext* glContextDrawn = nullptr;

// A view that renders with its context while it draws, as the toolkit's GL widget does: left
// bottom-left quarter red, the rest transparent.
void GLDrawRect(id, SEL, NSRect)
{
    glContextDrawn->makeCurrentContext();
    // Clearing to alpha 0 lets the test tell untouched pixels from the opaque red ones.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps the unit square onto the whole viewport, so the quad up to 0.5 covers a quarter at any
    // size: in an 80 by 20 view it is 40 by 10 pixels.
    glOrtho(0, 1, 0, 1, -1, 1);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(0.5f, 0);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(0, 0.5f);
    glEnd();
    glContextDrawn->flushBuffer();
    // Leaves no context current, which ContextIsCurrentOnlyBetweenMakeAndClear expects when it
    // starts.
    NSOpenGLContext::clearCurrentContext();
}

// Creates each of the two classes on first request and keeps it in a static slot, since a class
// name can be registered only once per process.
Class GLViewClass(bool flipped)
{
    static Class classes[2] = {};
    Class& cls = classes[flipped ? 1 : 0];
    if (cls == nullptr)
    {
        cls = objc_allocateClassPair(NSView::classObject(),
                                     flipped ? "OpenGLTest_FlippedView" : "OpenGLTest_View", 0);
        // The encoding describes a void method taking self, the selector and an NSRect made of two
        // structs of two floats each.
        class_addMethod(cls, OBJC_SEL("drawRect:"), objc_imp(&GLDrawRect),
                        "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        if (flipped)
        {
            // The unary plus turns the captureless lambda into a plain function pointer.
            class_addMethod(cls, OBJC_SEL("isFlipped"),
                            objc_imp(+[](id, SEL) -> BOOL { return YES; }), "c@:");
        }
        objc_registerClassPair(cls);
    }
    return cls;
}

class OpenGLTest : public ::testing::Test
{
protected:
    void SetUp() override { pool = NSAutoreleasePool::alloc()->init(); }
    void TearDown() override
    {
        // The limit is shared by the whole process. Resetting it here, rather than in the test,
        // also covers a test that a failed ASSERT ends early.
        OrvexSetOpenGLMaxSamples(-1);
        pool->drain();
    }
    NSAutoreleasePool* pool = nullptr;
};

TEST_F(OpenGLTest, FormatsAreAcceptedOrRefusedByTheirSamples)
{
    NSOpenGLPixelFormat* format = NSOpenGLPixelFormat::alloc()->initWithAttributes(multisampled);
    ASSERT_NE(format, nullptr) << "the renderer does 4 samples";
    EXPECT_EQ(format->orvexSamples(), 4);
    format->release();

    // With a limit of 0 the request for 4 samples must be refused outright, not granted with
    // fewer, while the list that asks for no samples still works.
    OrvexSetOpenGLMaxSamples(0);
    EXPECT_EQ(NSOpenGLPixelFormat::alloc()->initWithAttributes(multisampled), nullptr);
    format = NSOpenGLPixelFormat::alloc()->initWithAttributes(plain);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->orvexSamples(), 0);
    format->release();

    // A value-taking attribute cut off by the terminator makes the list invalid.
    const NSOpenGLPixelFormatAttribute cut[] = {NSOpenGLPFADepthSize, 0};
    EXPECT_EQ(NSOpenGLPixelFormat::alloc()->initWithAttributes(cut), nullptr);
}

TEST_F(OpenGLTest, ContextIsCurrentOnlyBetweenMakeAndClear)
{
    NSOpenGLPixelFormat* format = NSOpenGLPixelFormat::alloc()->initWithAttributes(plain);
    NSOpenGLContext* context =
        NSOpenGLContext::alloc()->initWithFormat_shareContext(format, nullptr);
    format->release();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(NSOpenGLContext::currentContext(), nullptr);
    context->makeCurrentContext();
    EXPECT_EQ(NSOpenGLContext::currentContext(), context);
    // glGetString needs a current context, but no view has been attached, so this shows that the
    // context works without a drawable.
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    ASSERT_NE(vendor, nullptr) << "GL answers without a drawable";
    EXPECT_GT(std::strlen(vendor), 0u);
    NSOpenGLContext::clearCurrentContext();
    EXPECT_EQ(NSOpenGLContext::currentContext(), nullptr);
    context->release();
}

// The frame lands in the window's bitmap upright, whether the view is flipped or not, and
// follows the view's size after update.
TEST_F(OpenGLTest, FlushedFrameLandsUprightInTheWindowBitmap)
{
    for (bool flipped : {false, true})
    {
        SCOPED_TRACE(flipped ? "flipped" : "unflipped");
        NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
            NSMakeRect(0, 0, 100, 60), NSBorderlessWindowMask, NSBackingStoreBuffered, YES);
        // Closing must not release the window, because the test holds the reference and drops it
        // itself at the end of the round.
        window->setReleasedWhenClosed(NO);
        NSView* view = static_cast<NSView*>(class_createInstance(GLViewClass(flipped), 0))
                           ->initWithFrame(NSMakeRect(10, 10, 40, 20));
        window->contentView()->addSubview(view);
        view->release();

        NSOpenGLPixelFormat* format = NSOpenGLPixelFormat::alloc()->initWithAttributes(plain);
        glContextDrawn = NSOpenGLContext::alloc()->initWithFormat_shareContext(format, nullptr);
        format->release();
        ASSERT_NE(glContextDrawn, nullptr);
        glContextDrawn->setView(view);
        EXPECT_EQ(glContextDrawn->view(), view);
        // The view grows from 40 to 80 wide after it was attached, and update tells the context to
        // follow the new size before anything is drawn.
        view->setFrame(NSMakeRect(10, 10, 80, 20));
        glContextDrawn->update();
        // displayIfNeeded draws only what is marked as needing it, and does so before returning,
        // so the bitmap can be read straight afterwards.
        view->setNeedsDisplay(YES);
        window->displayIfNeeded();

        void* data = nullptr;
        size_t width = 0, height = 0, bytesPerRow = 0;
        ASSERT_TRUE(OrvexWindowGetBackingStore(window, &data, &width, &height, &bytesPerRow));
        // Pixels are 4 bytes each, with red in byte 2 and alpha in byte 3, and rows run from the
        // top: (15, 45) starts at 45 * bytesPerRow + 60.
        auto pixel = [&](size_t x, size_t yFromTop)
        { return static_cast<const unsigned char*>(data) + yFromTop * bytesPerRow + x * 4; };
        // The view covers x 10..89 and, counted from the top, rows 30..49.
        EXPECT_EQ(pixel(15, 45)[2], 255) << "bottom-left quarter red";
        EXPECT_EQ(pixel(15, 45)[3], 255);
        // Red should fill x 10..49 in rows 40..49. An upside-down frame would put it in rows
        // 30..39 instead, turning this pixel opaque.
        EXPECT_EQ(pixel(15, 35)[3], 0) << "top-left quarter transparent: the frame is upright";
        EXPECT_EQ(pixel(85, 45)[3], 0) << "right half transparent: the buffer grew with the view";
        EXPECT_EQ(pixel(15, 20)[3], 0) << "above the view";

        // Detaches the context from the view while both are still alive; the window is released
        // only after the context.
        glContextDrawn->clearDrawable();
        EXPECT_EQ(glContextDrawn->view(), nullptr);
        glContextDrawn->release();
        glContextDrawn = nullptr;
        window->release();
    }
}

} // namespace

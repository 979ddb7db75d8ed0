/*
 * Drives windows, views, events, notifications, modal runs, colours and menus through AppKit's C++
 * interface and checks the results. Classes made at run time override NSView methods with plain
 * functions, which record their calls in the globals trace and drawnRects. The AppKitTest fixture
 * clears both before each test and supplies an autorelease pool and a borderless window. Ownership
 * is manual: what a test allocates it releases, and a view can be released once its superview
 * holds it. The colour and menu tests need no window and bring their own pool.
 */
#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFRunLoop.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Of the sanitizer's run-time: memory freed since becomes free for reuse at once.
extern "C" void __sanitizer_purge_allocator();
#endif

#include <string>
#include <vector>

namespace
{

// Global because the method implementations are plain functions with nowhere to carry a test's
// state.
std::vector<std::string> trace;
// Rectangles in the drawn view's own coordinates, added in step with the drawRect: entries of
// trace. A test that clears only trace keeps the earlier rectangles.
std::vector<NSRect> drawnRects;

// Fills the same 10 x 10 corner whatever rectangle it is asked for, so the pixel check knows which
// part of the view is red and which stays untouched.
void TracingDrawRect(id self, SEL, NSRect rect)
{
    trace.push_back(std::string("drawRect:") + object_getClassName(self));
    drawnRects.push_back(rect);
    // The current context is the one set up for this view while it draws, so the function is of
    // use only when called from a display pass.
    CGContextRef context =
        static_cast<CGContextRef>(NSGraphicsContext::currentContext()->graphicsPort());
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 10, 10));
}

void TracingMouseDown(id self, SEL _cmd, id event)
{
    trace.push_back(std::string("mouseDown:") + object_getClassName(self));
    // The lookup has to start at the superclass; starting at the object's own class would find
    // this function again and recurse without end. That relies on the method being registered on
    // the object's own class, since for an object of a further subclass the superclass would be
    // the traced class itself.
    objc_super super{self, class_getSuperclass(object_getClass(self))};
    objc_msgSendSuper<void(id)>(&super, _cmd, event); // unhandled: on to the next responder
}

BOOL Yes(id, SEL)
{
    return YES;
}

// A run-time subclass of NSView, as the toolkit makes them.
Class TracingViewClass()
{
    // The static runs the set-up once per process. A class name can be registered only once, so a
    // second objc_allocateClassPair with this name would give no class.
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "AppKitTest_TracingView", 0);
        // The type string has to agree with the C++ function: no result, then self, the selector
        // and a rectangle made of four floats.
        class_addMethod(made, OBJC_SEL("drawRect:"), objc_imp(&TracingDrawRect),
                        "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        class_addMethod(made, OBJC_SEL("mouseDown:"), objc_imp(&TracingMouseDown), "v@:@");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

Class FlippedViewClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "AppKitTest_FlippedView", 0);
        class_addMethod(made, OBJC_SEL("isFlipped"), objc_imp(&Yes), "c@:");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

// class_createInstance takes the place of alloc for a class known only at run time. The caller
// owns the returned view and must release it.
NSView* MakeView(Class cls, NSRect frame)
{
    return static_cast<NSView*>(class_createInstance(cls, 0))->initWithFrame(frame);
}

class AppKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trace.clear();
        drawnRects.clear();
        // The pool comes first so that whatever is autoreleased while the window is made lands in
        // it.
        pool = NSAutoreleasePool::alloc()->init();
        // Without a title bar the frame equals the content rectangle, so points in the content
        // view and in the window have the same coordinates.
        window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
            NSMakeRect(100, 100, 200, 100), NSBorderlessWindowMask, NSBackingStoreBuffered, YES);
        // Otherwise close would release the window, and the release in TearDown would be one too
        // many.
        window->setReleasedWhenClosed(NO);
    }
    void TearDown() override
    {
        // The window goes before the pool, so objects autoreleased during its destruction are
        // still collected by the drain.
        window->release();
        pool->drain();
    }

    // The location is in window coordinates, and the window number ties the event to the fixture's
    // window. The click count and pressure are 1, as for a single press.
    NSEvent* Mouse(NSEventType type, NSPoint location)
    {
        return NSEvent::
            mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                type, location, 0, 0, window->windowNumber(), nullptr, 0, 1, 1);
    }

    NSAutoreleasePool* pool = nullptr;
    NSWindow* window = nullptr;
};

} // namespace

TEST_F(AppKitTest, WindowDrawsMarkedViewsThroughTheirRuntimeOverride)
{
    NSView* view = MakeView(TracingViewClass(), NSMakeRect(20, 30, 40, 50));
    window->contentView()->addSubview(view);
    view->release();
    EXPECT_EQ(view->window(), window);
    window->displayIfNeeded(); // the content view was marked; its subview is drawn over it
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0], "drawRect:AppKitTest_TracingView");
    // The view sits at (20, 30) in the window, but drawRect: receives its own bounds, so the
    // origin is 0.
    EXPECT_TRUE(NSEqualRects(drawnRects[0], NSMakeRect(0, 0, 40, 50)));

    trace.clear();
    window->displayIfNeeded();
    EXPECT_TRUE(trace.empty()) << "nothing is marked any more";
    view->setNeedsDisplayInRect(NSMakeRect(5, 5, 10, 10));
    window->displayIfNeeded();
    // Only trace was cleared above, so the first rectangle is still there and the partial redraw
    // is the second.
    ASSERT_EQ(drawnRects.size(), 2u);
    EXPECT_TRUE(NSEqualRects(drawnRects[1], NSMakeRect(5, 5, 10, 10)));

    // The view filled its bottom-left 10 x 10 corner: rows counted from the top of the store.
    void* data = nullptr;
    size_t width = 0, height = 0, bytesPerRow = 0;
    ASSERT_TRUE(OrvexWindowGetBackingStore(window, &data, &width, &height, &bytesPerRow));
    EXPECT_EQ(width, 200u);
    EXPECT_EQ(height, 100u);
    // A pixel takes 4 bytes, and rows are stepped by bytesPerRow, which may be more than width
    // times 4.
    auto pixel = [&](size_t x, size_t yFromTop)
    { return static_cast<const unsigned char*>(data) + yFromTop * bytesPerRow + x * 4; };
    // The view's lower edge is 30 above the window's bottom, so row 100 - 30 - 5 = 65 is about 5
    // up inside it, and column 25 is 5 in from its left side. Both are within the red corner,
    // while row 55 below is about 15 up and beyond it.
    const unsigned char* inside = pixel(25, 100 - 30 - 5);
    EXPECT_EQ(inside[2], 255) << "red";
    EXPECT_EQ(inside[3], 255) << "opaque";
    EXPECT_EQ(pixel(25, 100 - 30 - 15)[3], 0) << "outside the filled corner";
}

TEST_F(AppKitTest, PressReachesTheViewUnderThePointerAndUnhandledPressesClimbTheChain)
{
    NSView* outer = MakeView(TracingViewClass(), NSMakeRect(10, 10, 100, 80));
    NSView* inner = MakeView(TracingViewClass(), NSMakeRect(10, 10, 20, 20));
    outer->addSubview(inner);
    window->contentView()->addSubview(outer);
    inner->release();
    outer->release();

    // The inner view starts at 10 + 10 = 20 in the content view and ends at 40, so (25, 25) hits
    // it. (50, 50) is in the outer view only, x = 150 is past that view's right edge at 110, and x
    // = 250 is outside the window.
    EXPECT_EQ(window->contentView()->hitTest(NSMakePoint(25, 25)), inner);
    EXPECT_EQ(window->contentView()->hitTest(NSMakePoint(50, 50)), outer);
    EXPECT_EQ(window->contentView()->hitTest(NSMakePoint(150, 50)), window->contentView());
    EXPECT_EQ(window->contentView()->hitTest(NSMakePoint(250, 50)), nullptr);

    window->sendEvent(Mouse(NSLeftMouseDown, NSMakePoint(25, 25)));
    // Two entries: the inner view records the press and passes it on, then the outer one does the
    // same. The content view is next but is not a traced class, so it adds nothing.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], "mouseDown:AppKitTest_TracingView");
    EXPECT_EQ(trace[1], "mouseDown:AppKitTest_TracingView") << "passed on to the superview";

    inner->setHidden(YES);
    EXPECT_EQ(window->contentView()->hitTest(NSMakePoint(25, 25)), outer);
}

TEST_F(AppKitTest, SwitchingAViewsClassMakesItAnswerWithTheNewClass)
{
    NSView* view = NSView::alloc()->initWithFrame(NSMakeRect(0, 0, 10, 10));
    window->contentView()->addSubview(view);
    view->release();
    window->displayIfNeeded();
    EXPECT_TRUE(trace.empty());
    // object_setClass returns the former class. The swap is possible because the traced class adds
    // methods but no instance variables, so the object's memory layout still fits.
    EXPECT_EQ(object_setClass(view, TracingViewClass()), NSView::classObject());
    // The earlier display cleared the mark, so without a new one the next pass would skip the view
    // and prove nothing about its class.
    view->setNeedsDisplay(YES);
    window->displayIfNeeded();
    EXPECT_EQ(trace.size(), 1u);
    object_setClass(view, NSView::classObject());
    view->setNeedsDisplay(YES);
    window->displayIfNeeded();
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(AppKitTest, PointsConvertThroughFlippedAndUnflippedViews)
{
    NSView* flipped = MakeView(FlippedViewClass(), NSMakeRect(10, 20, 100, 50));
    NSView* plain = NSView::alloc()->initWithFrame(NSMakeRect(5, 10, 20, 20));
    flipped->addSubview(plain);
    window->contentView()->addSubview(flipped);
    plain->release();
    flipped->release();
    struct Row
    {
        NSView* view;
        NSPoint local;
        NSPoint base;
    };
    // The flipped view covers y = 20 to 70 in the window, and its y runs down from 70. The plain
    // view lies 10 to 30 below that top, thus from 60 down to 40, and its own y runs up again from
    // 40.
    const Row rows[] = {
        {flipped, {0, 0}, {10, 70}},  // the top-left of a flipped view
        {flipped, {0, 50}, {10, 20}}, // its bottom-left
        {plain, {0, 0}, {15, 40}},    // bottom-left of a plain view placed 10 down in a flipped one
        {plain, {0, 20}, {15, 60}},
    };
    for (const Row& row : rows)
    {
        // A null view stands for the window's base coordinates, so the conversion passes through
        // every superview on the way.
        const NSPoint base = row.view->convertPoint_toView(row.local, nullptr);
        EXPECT_FLOAT_EQ(base.x, row.base.x);
        EXPECT_FLOAT_EQ(base.y, row.base.y);
        const NSPoint back = row.view->convertPoint_fromView(row.base, nullptr);
        EXPECT_FLOAT_EQ(back.x, row.local.x);
        EXPECT_FLOAT_EQ(back.y, row.local.y);
    }
}

namespace
{

int frameChanges = 0;

void CountFrameChange(id, SEL, id)
{
    ++frameChanges;
}

} // namespace

TEST_F(AppKitTest, FrameChangesPostTheirNotificationToTheViewsObservers)
{
    // The class is made and disposed of within the test, which frees its name for another run in
    // the same process.
    Class observerClass = objc_allocateClassPair(NSObject::classObject(), "AppKitTest_Observer", 0);
    class_addMethod(observerClass, OBJC_SEL("frameChanged:"), objc_imp(&CountFrameChange), "v@:@");
    objc_registerClassPair(observerClass);
    id observer = class_createInstance(observerClass, 0);
    NSView* view = NSView::alloc()->initWithFrame(NSMakeRect(0, 0, 10, 10));
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    // Passing the view as the object limits the observer to notifications from this view.
    center->addObserver_selector_name_object(observer, OBJC_SEL("frameChanged:"),
                                             NSViewFrameDidChangeNotification, view);
    frameChanges = 0;
    view->setFrameSize(NSMakeSize(20, 10));
    view->setFrameSize(NSMakeSize(20, 10));
    view->setFrameOrigin(NSMakePoint(1, 1));
    // The first size and the new origin count; setting the same size again does not.
    EXPECT_EQ(frameChanges, 2) << "only real changes post";
    view->setPostsFrameChangedNotifications(NO);
    view->setFrameOrigin(NSMakePoint(2, 2));
    EXPECT_EQ(frameChanges, 2);
    // The centre does not retain its observers, so this one must be removed before it is disposed
    // of below. Posting is then turned on again to show that the count stays at 2 because nobody
    // is listening.
    center->removeObserver(observer);
    view->setPostsFrameChangedNotifications(YES);
    view->setFrameOrigin(NSMakePoint(3, 3));
    EXPECT_EQ(frameChanges, 2);
    view->release();
    // The instance has to go before its class, as a class pair may not be disposed of while
    // instances exist.
    object_dispose(observer);
    objc_disposeClassPair(observerClass);
}

TEST_F(AppKitTest, ContentSizeKeepsTheTopEdgeAndResizesTheContentView)
{
    NSWindow* titled = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(100, 300, 400, 200), NSTitledWindowMask, NSBackingStoreBuffered, YES);
    EXPECT_TRUE(NSEqualRects(titled->frame(), NSMakeRect(100, 300, 400, 222)));
    titled->setContentSize(NSMakeSize(400, 250));
    // The title bar adds 22 to the content height. The top edge stays at 300 + 222 = 522, so the
    // new height of 272 moves the origin down to 522 - 272 = 250.
    EXPECT_TRUE(NSEqualRects(titled->frame(), NSMakeRect(100, 250, 400, 272)));
    EXPECT_TRUE(NSEqualRects(titled->contentView()->frame(), NSMakeRect(0, 0, 400, 250)));
    EXPECT_TRUE(titled->canBecomeKeyWindow());
    EXPECT_FALSE(window->canBecomeKeyWindow()) << "borderless";
    titled->makeKeyAndOrderFront(nil);
    EXPECT_TRUE(titled->isKeyWindow());
    EXPECT_EQ(NSApp->keyWindow(), titled);
    titled->close(); // released when closed: autoreleased into the test's pool
    EXPECT_EQ(NSApp->keyWindow(), nullptr);
}

// A window made key before it is shown (a field took the focus as it was built) stays key
// through an orderOut: while it is not on screen; once shown, orderOut: takes the key away, and
// so does closing one that never showed.
TEST_F(AppKitTest, OrderOutOfAWindowNotOnScreenKeepsItsKey)
{
    NSWindow* titled = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(100, 300, 200, 100), NSTitledWindowMask, NSBackingStoreBuffered, YES);
    titled->setReleasedWhenClosed(NO);
    titled->makeKeyWindow();
    EXPECT_TRUE(titled->isKeyWindow());
    titled->orderOut(nil);
    EXPECT_TRUE(titled->isKeyWindow()) << "ordered out while not on screen";
    titled->orderFront(nil);
    titled->orderOut(nil);
    EXPECT_FALSE(titled->isKeyWindow()) << "ordered out from the screen";
    // Makes the window key again while it is hidden, so that close has a key to take away from a
    // window that is not on screen.
    titled->makeKeyWindow();
    titled->close();
    EXPECT_EQ(NSApp->keyWindow(), nullptr) << "closed while hidden";
    titled->release();
}

namespace
{

void StopModal(id, SEL)
{
    NSApp->stopModalWithCode(7);
}

// The caller owns the window and must release it even after closing it, since close does not
// release it here.
NSWindow* MakeTitledWindow()
{
    NSWindow* made = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(100, 300, 200, 100), NSTitledWindowMask, NSBackingStoreBuffered, YES);
    made->setReleasedWhenClosed(NO);
    return made;
}

// Ends a modal run as soon as it starts (a call aimed at the main thread runs in it).
NSInteger RunModalThatEndsAtOnce(NSWindow* modal)
{
    static Class stopper = []()
    {
        Class made = objc_allocateClassPair(NSObject::classObject(), "AppKitTest_Stopper", 0);
        class_addMethod(made, OBJC_SEL("stop"), objc_imp(&StopModal), "v@:");
        objc_registerClassPair(made);
        return made;
    }();
    NSObject* object = static_cast<NSObject*>(class_createInstance(stopper, 0));
    // Not waiting matters: from the main thread a waiting call would run at once, before the modal
    // run exists, and the run below would then have nothing to end it. Queued, the call is carried
    // out by the modal run itself.
    object->performSelector_onThread_withObject_waitUntilDone(OBJC_SEL("stop"),
                                                              NSThread::mainThread(), nil, NO);
    const NSInteger response = NSApp->runModalForWindow(modal);
    object->release();
    return response;
}

// A zero timeout handles what is ready and returns without waiting.
void RunOnePass()
{
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
}

} // namespace

// Calls aimed at the main thread run during a modal run; the call that ends it ends it.
TEST_F(AppKitTest, ModalRunEndsWithTheCodeOfStopModal)
{
    EXPECT_EQ(RunModalThatEndsAtOnce(window), 7);
    EXPECT_EQ(NSApp->modalWindow(), nullptr);
}

// After a modal run the window the user worked in gets the keys back, once the modal window has
// gone; a window made later where that one was freed is another window and gets nothing.
TEST_F(AppKitTest, KeysGoBackAfterAModalRunOnlyToTheWindowThatRanIt)
{
    NSWindow* owner = MakeTitledWindow();
    owner->makeKeyAndOrderFront(nil);
    ASSERT_EQ(RunModalThatEndsAtOnce(window), 7);
    window->orderOut(nil);
    // The keys return in the run loop and not within orderOut:, so one pass is needed before
    // checking.
    RunOnePass();
    EXPECT_TRUE(owner->isKeyWindow()) << "the keys go back to the window that had them";

    ASSERT_EQ(RunModalThatEndsAtOnce(window), 7);
    window->orderOut(nil);
    // Only the address is kept, to compare with later windows; the object behind it must not be
    // used after the release below.
    const void* freed = owner;
    // No pass has run since the modal window went away, so the return of the keys is still
    // outstanding when the owner is destroyed.
    owner->close();
    owner->release();
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator(); // freed memory is held back from reuse otherwise
#endif
    // The allocator hands the freed memory to one of the next windows of its size.
    std::vector<NSWindow*> made;
    NSWindow* reused = nullptr;
    for (int i = 0; i < 64 && reused == nullptr; ++i)
    {
        // The windows are kept alive until the end, so each attempt takes a different block of
        // memory and the search moves on to the freed one.
        made.push_back(MakeTitledWindow());
        made.back()->orderFront(nil);
        reused = static_cast<const void*>(made.back()) == freed ? made.back() : nullptr;
    }
    if (reused != nullptr)
    {
        // The outstanding return of the keys is dealt with here, with a different window now
        // living at the owner's address.
        RunOnePass();
        EXPECT_FALSE(reused->isKeyWindow()) << "a new window where the owner was";
        EXPECT_EQ(NSApp->keyWindow(), nullptr);
    }
    for (NSWindow* other : made)
    {
        other->close();
        other->release();
    }
    // Comes after the clean-up loop because GTEST_SKIP leaves the function at once, and the
    // windows would otherwise be left open.
    if (reused == nullptr)
    {
        GTEST_SKIP() << "no window was made where the freed one was";
    }
}

TEST(CocoaColors, ConversionsFollowTheColourSpace)
{
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSColor* calibrated = NSColor::colorWithCalibratedRed_green_blue_alpha(0.2f, 0.4f, 0.6f, 1);
    // A colour already in the requested space comes back as the same object, hence the comparison
    // of pointers.
    EXPECT_EQ(calibrated->colorUsingColorSpaceName(NSCalibratedRGBColorSpace), calibrated);
    NSColor* device = calibrated->colorUsingColorSpaceName(NSDeviceRGBColorSpace);
    ASSERT_NE(device, nullptr);
    EXPECT_FLOAT_EQ(device->greenComponent(), 0.4f);
    EXPECT_NE(NSColor::textBackgroundColor()->colorUsingColorSpaceName(NSCalibratedRGBColorSpace),
              nullptr);
    // A pattern has no red, green and blue components, so there is no converted colour and the
    // result is null.
    EXPECT_EQ(NSColor::colorWithPatternImage(nil)->colorUsingColorSpaceName(NSDeviceRGBColorSpace),
              nullptr);
    pool->drain();
}

TEST(CocoaMenus, ItemsAreFoundByIndex)
{
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSMenu* menu = NSMenu::alloc()->initWithTitle(NSString::stringWithUTF8String("Menu"));
    NSMenuItem* first = NSMenuItem::alloc()->initWithTitle_action_keyEquivalent(
        NSString::stringWithUTF8String("One"), OBJC_SEL("one:"), NSString::string());
    NSMenuItem* second = NSMenuItem::alloc()->initWithTitle_action_keyEquivalent(
        NSString::stringWithUTF8String("Two"), nullptr, NSString::string());
    menu->addItem(first);
    // Inserting at 0 pushes the first item to index 1.
    menu->insertItem_atIndex(second, 0);
    EXPECT_EQ(menu->indexOfItem(first), 1);
    EXPECT_EQ(menu->indexOfItem(second), 0);
    EXPECT_EQ(first->menu(), menu);
    menu->removeItemAtIndex(0);
    // The test still holds its own reference from alloc, so the item can be asked for its menu
    // after the menu has let go of it.
    EXPECT_EQ(menu->indexOfItem(second), -1);
    EXPECT_EQ(second->menu(), nullptr);
    EXPECT_STREQ(menu->itemAtIndex(0)->title()->UTF8String(), "One");
    first->release();
    second->release();
    menu->release();
    pool->drain();
}

#include "platform/cocoa/src/AppKit/X11Display.h"

#include <AppKit/AppKit.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFRunLoop.h>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

// An Xvfb of our own for the whole program: the back end connects once per process.
struct Server
{
    pid_t pid = -1;
    std::string display;
    bool missing = false;
};

Server server;

void StartServer()
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        server.missing = true;
        return;
    }
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",       "-displayfd", fd,    "-screen", "0",
                                     "640x480x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& arg : args)
    {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int failed = posix_spawnp(&server.pid, "Xvfb", nullptr, nullptr, argv.data(), environ);
    close(fds[1]);
    if (failed != 0)
    {
        close(fds[0]);
        server.pid = -1;
        server.missing = true;
        return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
    {
        number += c;
    }
    close(fds[0]);
    if (number.empty())
    {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
        server.pid = -1;
        server.missing = true; // it could not start here
        return;
    }
    server.display = ":" + number;
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("ORVEX_DISPLAY", "x11", 1);
}

void StopServer()
{
    if (server.pid > 0)
    {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
        server.pid = -1;
    }
}

struct ServerEnvironment : ::testing::Environment
{
    void SetUp() override { StartServer(); }
    void TearDown() override { StopServer(); }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment());

struct Seen
{
    std::vector<NSInteger> clickCounts;
    int entered = 0;
    int exited = 0;
    NSUInteger flags = 0;
    int flagsChanges = 0;
    CGFloat blue = 1; // the paint view's colour
    int mouseDowns = 0;
    int mouseUps = 0;
    NSPoint downLocation = {-1, -1};
    std::string keys;
    NSPoint dragLocation = {-1, -1};
    CGFloat wheelY = 0;
};

Seen seen;

// Red in the bottom-left 20 x 20 corner, blue elsewhere.
void PaintDrawRect(id self, SEL, NSRect)
{
    CGContextRef context =
        static_cast<CGContextRef>(NSGraphicsContext::currentContext()->graphicsPort());
    const NSRect bounds = static_cast<NSView*>(self)->bounds();
    CGContextSetRGBFillColor(context, 0, 0, seen.blue, 1);
    CGContextFillRect(context, CGRectMake(0, 0, bounds.size.width, bounds.size.height));
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 20, 20));
}

void PaintMouseDown(id, SEL, id event)
{
    ++seen.mouseDowns;
    seen.clickCounts.push_back(static_cast<NSEvent*>(event)->clickCount());
    seen.downLocation = static_cast<NSEvent*>(event)->locationInWindow();
}

void PaintMouseUp(id, SEL, id)
{
    ++seen.mouseUps;
}

void PaintMouseDragged(id, SEL, id event)
{
    seen.dragLocation = static_cast<NSEvent*>(event)->locationInWindow();
}

void PaintScrollWheel(id, SEL, id event)
{
    seen.wheelY += static_cast<NSEvent*>(event)->deltaY();
}

void PaintKeyDown(id, SEL, id event)
{
    seen.keys += static_cast<NSEvent*>(event)->characters()->UTF8String();
}

void PaintMouseEntered(id, SEL, id)
{
    ++seen.entered;
}

void PaintMouseExited(id, SEL, id)
{
    ++seen.exited;
}

void PaintFlagsChanged(id, SEL, id event)
{
    ++seen.flagsChanges;
    seen.flags = static_cast<NSEvent*>(event)->modifierFlags();
}

BOOL Yes(id, SEL)
{
    return YES;
}

Class PaintViewClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "X11Test_PaintView", 0);
        class_addMethod(made, OBJC_SEL("drawRect:"), objc_imp(&PaintDrawRect),
                        "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        class_addMethod(made, OBJC_SEL("mouseDown:"), objc_imp(&PaintMouseDown), "v@:@");
        class_addMethod(made, OBJC_SEL("mouseUp:"), objc_imp(&PaintMouseUp), "v@:@");
        class_addMethod(made, OBJC_SEL("mouseDragged:"), objc_imp(&PaintMouseDragged), "v@:@");
        class_addMethod(made, OBJC_SEL("scrollWheel:"), objc_imp(&PaintScrollWheel), "v@:@");
        class_addMethod(made, OBJC_SEL("keyDown:"), objc_imp(&PaintKeyDown), "v@:@");
        class_addMethod(made, OBJC_SEL("acceptsFirstResponder"), objc_imp(&Yes), "c@:");
        class_addMethod(made, OBJC_SEL("mouseEntered:"), objc_imp(&PaintMouseEntered), "v@:@");
        class_addMethod(made, OBJC_SEL("mouseExited:"), objc_imp(&PaintMouseExited), "v@:@");
        class_addMethod(made, OBJC_SEL("flagsChanged:"), objc_imp(&PaintFlagsChanged), "v@:@");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

// Runs the main loop until the condition holds (at most a few seconds, or the time given).
bool RunUntil(const std::function<bool()>& condition, double seconds = 5)
{
    const CFAbsoluteTime end = CFAbsoluteTimeGetCurrent() + seconds;
    while (!condition())
    {
        if (CFAbsoluteTimeGetCurrent() > end)
        {
            return false;
        }
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.02, false);
    }
    return true;
}

class X11DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.missing)
        {
            GTEST_SKIP() << "Xvfb is not available";
        }
        NSApplicationLoad();
        seen = Seen();
        pool = NSAutoreleasePool::alloc()->init();
        connection = xcb_connect(server.display.c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(connection));
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

        window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
            NSMakeRect(100, 200, 200, 150), NSTitledWindowMask, NSBackingStoreBuffered, NO);
        window->setReleasedWhenClosed(NO);
        paintView = static_cast<NSView*>(class_createInstance(PaintViewClass(), 0))
                        ->initWithFrame(NSMakeRect(0, 0, 200, 150));
        window->setContentView(paintView);
    }

    void TearDown() override
    {
        if (window != nullptr)
        {
            window->release();
        }
        if (paintView != nullptr)
        {
            paintView->release();
        }
        if (pool != nullptr)
        {
            pool->drain();
        }
        if (connection != nullptr)
        {
            xcb_disconnect(connection);
        }
    }

    xcb_window_t Shown()
    {
        window->makeKeyAndOrderFront(nil);
        window->displayIfNeeded();
        xcb_window_t id = 0;
        RunUntil([&] { return (id = OrvexCocoa::X11WindowId(window)) != 0 && IsMapped(id); });
        return id;
    }

    bool IsMapped(xcb_window_t id)
    {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, id), nullptr);
        const bool mapped = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return mapped;
    }

    bool Exists(xcb_window_t id)
    {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
        free(reply);
        return reply != nullptr;
    }

    // The server's pixel (R, G, B) at a point of the X window (origin top left).
    std::vector<int> Pixel(xcb_window_t id, int16_t x, int16_t y)
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, x, y, 1, 1, ~0u),
            nullptr);
        std::vector<int> rgb;
        if (reply != nullptr && xcb_get_image_data_length(reply) >= 4)
        {
            const uint8_t* data = xcb_get_image_data(reply);
            rgb = {data[2], data[1], data[0]};
        }
        free(reply);
        return rgb;
    }

    // Moves the server's pointer to a point of the X window, as a user would.
    void MovePointer(xcb_window_t id, int16_t x, int16_t y)
    {
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, root, x, y), nullptr);
        ASSERT_NE(at, nullptr);
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, at->dst_x,
                            at->dst_y, 0);
        free(at);
        xcb_flush(connection);
    }

    void Fake(uint8_t type, uint8_t detail)
    {
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

    xcb_keycode_t KeycodeOf(xcb_keysym_t sym)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (reply != nullptr)
        {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int i = 0; i < count && found == 0; ++i)
            {
                if (syms[i * reply->keysyms_per_keycode] == sym)
                {
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
                }
            }
        }
        free(reply);
        return found;
    }

    std::string Title(xcb_window_t id)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256),
            nullptr);
        std::string title;
        if (reply != nullptr)
        {
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
        }
        free(reply);
        return title;
    }

    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }

    // What a window manager sends for its close button.
    void SendDelete(xcb_window_t id)
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        xcb_send_event(connection, 0, id, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }

    NSAutoreleasePool* pool = nullptr;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    NSWindow* window = nullptr;
    NSView* paintView = nullptr;
};

} // namespace

TEST_F(X11DisplayTest, ShownWindowPutsItsBackingStoreToAnXWindowOfItsContentSize)
{
    ASSERT_TRUE(OrvexCocoa::X11DisplayActive());
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xid), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->width, 200);
    EXPECT_EQ(geometry->height, 150);
    // Content at y 200..350 of a 480-high screen: its top is at 480 - 350 on the X screen.
    EXPECT_EQ(geometry->x, 100);
    EXPECT_EQ(geometry->y, 130);
    free(geometry);

    const std::vector<int> red = {255, 0, 0};
    const std::vector<int> blue = {0, 0, 255};
    EXPECT_TRUE(RunUntil([&] { return Pixel(xid, 5, 145) == red; })) << "bottom-left corner";
    EXPECT_EQ(Pixel(xid, 150, 10), blue);

    window->setFrameOrigin(NSMakePoint(40, 60)); // moved: the X window follows
    EXPECT_TRUE(RunUntil(
        [&]
        {
            xcb_get_geometry_reply_t* moved =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xid), nullptr);
            const bool there = moved != nullptr && moved->x == 40 && moved->y == 480 - 60 - 150;
            free(moved);
            return there;
        }));

    window->orderOut(nil);
    EXPECT_TRUE(RunUntil([&] { return !IsMapped(xid); })) << "hidden with its window";
    window->release();
    window = nullptr;
    pool->drain();
    pool = NSAutoreleasePool::alloc()->init();
    EXPECT_TRUE(RunUntil([&] { return !Exists(xid); })) << "destroyed with its window";
}

TEST_F(X11DisplayTest, PointerClickAndKeyFromTheServerReachTheViewInBaseCoordinates)
{
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    MovePointer(xid, 10, 140); // 10 above the bottom edge
    Fake(XCB_BUTTON_PRESS, 1);
    MovePointer(xid, 30, 100); // dragged with the button held
    Fake(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(RunUntil([] { return seen.mouseUps == 1; }));
    EXPECT_EQ(seen.mouseDowns, 1);
    EXPECT_FLOAT_EQ(seen.downLocation.x, 10);
    EXPECT_FLOAT_EQ(seen.downLocation.y, 10);
    EXPECT_FLOAT_EQ(seen.dragLocation.x, 30);
    EXPECT_FLOAT_EQ(seen.dragLocation.y, 50);

    Fake(XCB_BUTTON_PRESS, 4); // a wheel step up
    Fake(XCB_BUTTON_RELEASE, 4);
    EXPECT_TRUE(RunUntil([] { return seen.wheelY > 0; }));
    EXPECT_EQ(seen.mouseDowns, 1) << "wheel buttons are no clicks";
    EXPECT_EQ(static_cast<id>(window->firstResponder()), static_cast<id>(paintView))
        << "the click made the view first responder";

    const xcb_keycode_t a = KeycodeOf('a');
    ASSERT_NE(a, 0);
    Fake(XCB_KEY_PRESS, a);
    Fake(XCB_KEY_RELEASE, a);
    EXPECT_TRUE(RunUntil([] { return seen.keys == "a"; })) << seen.keys;
}

TEST_F(X11DisplayTest, RunLoopShowsWhatTheViewsInvalidateAndTheTitleAndScreenFollowTheServer)
{
    window->setTitle(NSString::stringWithUTF8String("First"));
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    EXPECT_EQ(Title(xid), "First");
    const NSRect screen = NSScreen::mainScreen()->frame();
    EXPECT_FLOAT_EQ(screen.size.width, 640);
    EXPECT_FLOAT_EQ(screen.size.height, 480);

    // Nobody calls display: the loop draws the invalidated view at the end of its pass.
    seen.blue = 0.5;
    paintView->setNeedsDisplay(YES);
    EXPECT_TRUE(RunUntil(
        [&]
        {
            const std::vector<int> pixel = Pixel(xid, 150, 10);
            return pixel.size() == 3 && pixel[2] > 100 && pixel[2] < 150;
        }));
    window->setTitle(NSString::stringWithUTF8String("Second"));
    EXPECT_TRUE(RunUntil([&] { return Title(xid) == "Second"; }));
}

TEST_F(X11DisplayTest, CrossingsModifierChangesAndClickCountsReachTheView)
{
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    NSTrackingArea* area = NSTrackingArea::alloc()->initWithRect_options_owner_userInfo(
        paintView->bounds(),
        NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways | NSTrackingInVisibleRect,
        paintView, nil);
    paintView->addTrackingArea(area);
    area->release();
    MovePointer(xid, 50, 50);
    EXPECT_TRUE(RunUntil([] { return seen.entered == 1; }));
    MovePointer(xid, 250, 50); // out of the X window: the server says it left
    EXPECT_TRUE(RunUntil([] { return seen.exited == 1; }));

    MovePointer(xid, 50, 50);
    Fake(XCB_BUTTON_PRESS, 1); // two presses in a row: a double click
    Fake(XCB_BUTTON_RELEASE, 1);
    Fake(XCB_BUTTON_PRESS, 1);
    MovePointer(xid, 80, 50); // the second press drags away
    Fake(XCB_BUTTON_RELEASE, 1);
    MovePointer(xid, 50, 50);
    Fake(XCB_BUTTON_PRESS, 1); // after a drag, a new first click
    Fake(XCB_BUTTON_RELEASE, 1);
    EXPECT_TRUE(RunUntil([] { return seen.mouseUps == 3; }));
    EXPECT_EQ(seen.clickCounts, (std::vector<NSInteger>{1, 2, 1}));

    const xcb_keycode_t shift = KeycodeOf(0xffe1);
    ASSERT_NE(shift, 0);
    Fake(XCB_KEY_PRESS, shift);
    EXPECT_TRUE(RunUntil([] { return seen.flagsChanges == 1; }));
    EXPECT_NE(seen.flags & NSShiftKeyMask, 0u);
    Fake(XCB_KEY_RELEASE, shift);
    EXPECT_TRUE(RunUntil([] { return seen.flagsChanges == 2; }));
    EXPECT_EQ(seen.flags & NSShiftKeyMask, 0u);
}

TEST_F(X11DisplayTest, WindowManagersCloseButtonIsTheCloseBox)
{
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    SendDelete(xid);
    RunUntil([] { return false; }, 0.3);
    EXPECT_TRUE(window->isVisible()) << "a window without a close box stays";

    NSWindow* closable = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(300, 200, 100, 100), NSTitledWindowMask | NSClosableWindowMask,
        NSBackingStoreBuffered, NO);
    closable->setReleasedWhenClosed(NO);
    closable->makeKeyAndOrderFront(nil);
    xcb_window_t other = 0;
    ASSERT_TRUE(RunUntil([&] { return (other = OrvexCocoa::X11WindowId(closable)) != 0; }));
    EXPECT_NE(other, xid) << "each window has an X window of its own";
    SendDelete(other);
    EXPECT_TRUE(RunUntil([&] { return !closable->isVisible() && !IsMapped(other); }));
    EXPECT_TRUE(window->isVisible());
    closable->release();
}

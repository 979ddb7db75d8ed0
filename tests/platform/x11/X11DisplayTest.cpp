#include "platform/cocoa/src/AppKit/X11Display.h"

#include "tests/live/XServerClient.h"

#include <AppKit/AppKit.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFRunLoop.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// An Xvfb of our own for the whole program: the back end connects once per process.
LiveTest::CXvfb server;
bool serverMissing = false;

struct ServerEnvironment : ::testing::Environment
{
    void SetUp() override
    {
        serverMissing = !LiveTest::CXvfb::IsInstalled();
        if (!serverMissing)
        {
            ASSERT_TRUE(server.Start("640x480x24")) << "Xvfb did not start";
            setenv("DISPLAY", server.GetDisplay().c_str(), 1);
            setenv("ORVEX_DISPLAY", "x11", 1);
        }
    }
    void TearDown() override { server.Stop(); }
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

// Runs the main loop until the condition holds (at most the time given, or a hang guard).
bool RunUntil(const std::function<bool()>& condition, double seconds = OrvexTest::kPatience)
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
        if (serverMissing)
        {
            GTEST_SKIP() << "Xvfb is not available";
        }
        NSApplicationLoad();
        seen = Seen();
        pool = NSAutoreleasePool::alloc()->init();
        ASSERT_TRUE(x.Connect(server.GetDisplay()));
        connection = x.Get();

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
        x.Disconnect();
    }

    xcb_window_t Shown()
    {
        window->makeKeyAndOrderFront(nil);
        window->displayIfNeeded();
        xcb_window_t id = 0;
        RunUntil([&] { return (id = OrvexCocoa::X11WindowId(window)) != 0 && x.IsMapped(id); });
        return id;
    }

    // The server's pixel (R, G, B) at a point of the X window (origin top left).
    std::vector<int> Pixel(xcb_window_t id, int16_t px, int16_t py)
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, px, py, 1, 1, ~0u),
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

    NSAutoreleasePool* pool = nullptr;
    LiveTest::CXClient x;
    xcb_connection_t* connection = nullptr;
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
    EXPECT_TRUE(RunUntil([&] { return !x.IsMapped(xid); })) << "hidden with its window";
    window->release();
    window = nullptr;
    pool->drain();
    pool = NSAutoreleasePool::alloc()->init();
    EXPECT_TRUE(RunUntil([&] { return !x.Exists(xid); })) << "destroyed with its window";
}

// What xprop says of a property of the window ("" when it cannot be run or says nothing).
std::string Xprop(xcb_window_t id, const char* property)
{
    const std::string command = "xprop -display " + server.GetDisplay() + " -id " +
                                std::to_string(id) + " " + property + " 2>/dev/null";
    std::string said;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char line[512];
        while (std::fgets(line, sizeof line, pipe) != nullptr)
        {
            said += line;
        }
        pclose(pipe);
    }
    return said;
}

// A window manager can tell which process on which machine shows the window (and offer to end
// one that hangs); so can a tool that lists the windows of the back end's connection, its own
// hidden ones included (its ids share the shown window's client part).
TEST_F(X11DisplayTest, EveryWindowSaysItsProcessAndMachine)
{
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const uint32_t client = ~xcb_get_setup(connection)->resource_id_mask;
    int ours = 0;
    for (const xcb_window_t each : x.Children(x.Root()))
    {
        if ((each & client) != (xid & client))
        {
            continue;
        }
        ++ours;
        EXPECT_EQ(x.Property32(each, "_NET_WM_PID"),
                  std::vector<uint32_t>{static_cast<uint32_t>(getpid())})
            << "window " << each;
        xcb_get_property_reply_t* machine =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, each, XCB_ATOM_WM_CLIENT_MACHINE,
                                                    XCB_ATOM_STRING, 0, 64),
                                   nullptr);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(xcb_get_property_value(machine)),
                              xcb_get_property_value_length(machine)),
                  host)
            << "window " << each;
        free(machine);
    }
    EXPECT_GE(ours, 3) << "the shown window, the wake window and the selection window";
    if (system("command -v xprop >/dev/null 2>&1") == 0)
    {
        EXPECT_EQ(Xprop(xid, "_NET_WM_PID"),
                  "_NET_WM_PID(CARDINAL) = " + std::to_string(getpid()) + "\n");
        EXPECT_EQ(Xprop(xid, "WM_CLIENT_MACHINE"),
                  "WM_CLIENT_MACHINE(STRING) = \"" + std::string(host) + "\"\n");
    }
}

TEST_F(X11DisplayTest, PointerClickAndKeyFromTheServerReachTheViewInBaseCoordinates)
{
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    x.MoveTo(xid, 10, 140); // 10 above the bottom edge
    x.Press(1);
    x.MoveTo(xid, 30, 100); // dragged with the button held
    x.Release(1);
    ASSERT_TRUE(RunUntil([] { return seen.mouseUps == 1; }));
    EXPECT_EQ(seen.mouseDowns, 1);
    EXPECT_FLOAT_EQ(seen.downLocation.x, 10);
    EXPECT_FLOAT_EQ(seen.downLocation.y, 10);
    EXPECT_FLOAT_EQ(seen.dragLocation.x, 30);
    EXPECT_FLOAT_EQ(seen.dragLocation.y, 50);

    x.Press(4); // a wheel step up
    x.Release(4);
    EXPECT_TRUE(RunUntil([] { return seen.wheelY > 0; }));
    EXPECT_EQ(seen.mouseDowns, 1) << "wheel buttons are no clicks";
    EXPECT_EQ(static_cast<id>(window->firstResponder()), static_cast<id>(paintView))
        << "the click made the view first responder";

    x.Key('a');
    EXPECT_TRUE(RunUntil([] { return seen.keys == "a"; })) << seen.keys;
}

TEST_F(X11DisplayTest, RunLoopShowsWhatTheViewsInvalidateAndTheTitleAndScreenFollowTheServer)
{
    window->setTitle(NSString::stringWithUTF8String("First"));
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    EXPECT_EQ(x.Title(xid), "First");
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
    EXPECT_TRUE(RunUntil([&] { return x.Title(xid) == "Second"; }));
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
    x.MoveTo(xid, 50, 50);
    EXPECT_TRUE(RunUntil([] { return seen.entered == 1; }));
    x.MoveTo(xid, 250, 50); // out of the X window: the server says it left
    EXPECT_TRUE(RunUntil([] { return seen.exited == 1; }));

    x.MoveTo(xid, 50, 50);
    x.Press(1); // two presses in a row: a double click
    x.Release(1);
    x.Press(1);
    x.MoveTo(xid, 80, 50); // the second press drags away
    x.Release(1);
    x.MoveTo(xid, 50, 50);
    x.Press(1); // after a drag, a new first click
    x.Release(1);
    EXPECT_TRUE(RunUntil([] { return seen.mouseUps == 3; }));
    EXPECT_EQ(seen.clickCounts, (std::vector<NSInteger>{1, 2, 1}));

    x.KeyDown(LiveTest::kSymShift);
    EXPECT_TRUE(RunUntil([] { return seen.flagsChanges == 1; }));
    EXPECT_NE(seen.flags & NSShiftKeyMask, 0u);
    x.KeyUp(LiveTest::kSymShift);
    EXPECT_TRUE(RunUntil([] { return seen.flagsChanges == 2; }));
    EXPECT_EQ(seen.flags & NSShiftKeyMask, 0u);
}

TEST_F(X11DisplayTest, WindowManagersCloseButtonIsTheCloseBox)
{
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    // A window without a close box stays: seen once a later request, to a window with one,
    // has closed that (the server delivers both in order).
    x.SendDelete(xid);

    NSWindow* closable = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(300, 200, 100, 100), NSTitledWindowMask | NSClosableWindowMask,
        NSBackingStoreBuffered, NO);
    closable->setReleasedWhenClosed(NO);
    closable->makeKeyAndOrderFront(nil);
    xcb_window_t other = 0;
    ASSERT_TRUE(RunUntil([&] { return (other = OrvexCocoa::X11WindowId(closable)) != 0; }));
    EXPECT_NE(other, xid) << "each window has an X window of its own";
    // A manager closes only a window the server shows: a request sent before the window reached
    // the server would be lost.
    ASSERT_TRUE(RunUntil([&] { return x.IsMapped(other); }));
    x.SendDelete(other);
    EXPECT_TRUE(RunUntil([&] { return !closable->isVisible() && !x.IsMapped(other); }));
    EXPECT_TRUE(window->isVisible()) << "a window without a close box went";
    closable->release();

    // Another client destroying the X window (xkill, say) closes the window.
    xcb_destroy_window(connection, xid);
    xcb_flush(connection);
    EXPECT_TRUE(RunUntil([&] { return !window->isVisible(); }));
}

// A window manager may give a window the focus while another grab holds the keys (a menu's):
// the window becomes key then, as the focus comes only once, and the grab's end brings no new
// one.
TEST_F(X11DisplayTest, FocusGivenWhileTheKeysAreGrabbedMakesTheWindowKey)
{
    const xcb_window_t xid = Shown();
    ASSERT_NE(xid, 0u);
    NSWindow* other = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(300, 200, 100, 100), NSTitledWindowMask, NSBackingStoreBuffered, NO);
    other->setReleasedWhenClosed(NO);
    other->makeKeyAndOrderFront(nil);
    xcb_window_t otherId = 0;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            return (otherId = OrvexCocoa::X11WindowId(other)) != 0 && x.IsMapped(otherId) &&
                   other->isKeyWindow();
        }));

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_grab_keyboard_reply_t* grab =
        xcb_grab_keyboard_reply(connection,
                                xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->status, XCB_GRAB_STATUS_SUCCESS);
    free(grab);
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xid, XCB_CURRENT_TIME);
    xcb_flush(connection);
    EXPECT_TRUE(RunUntil([&] { return window->isKeyWindow(); }))
        << "the window given the focus during the grab did not become key";
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    EXPECT_TRUE(RunUntil([&] { return window->isKeyWindow(); }));
    other->close();
    other->release();
}

namespace
{

// Another client asking for our selection on a connection of its own: each conversion goes to
// a property of one window of its, and a large one is read in pieces (INCR) as it comes.
class CRequestor
{
public:
    explicit CRequestor(const std::string& display)
    {
        connection = xcb_connect(display.c_str(), nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_flush(connection);
    }
    ~CRequestor() { xcb_disconnect(connection); }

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

    void Convert(xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property)
    {
        xcb_convert_selection(connection, window, selection, target, property, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }

    // Takes what the server has sent: answers, and new values of the window's properties.
    void Poll()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_NOTIFY)
            {
                answered.push_back(
                    reinterpret_cast<xcb_selection_notify_event_t*>(event)->property);
            }
            else if (type == XCB_PROPERTY_NOTIFY)
            {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                newValues[change->atom] += change->state == XCB_PROPERTY_NEW_VALUE ? 1 : 0;
            }
            free(event);
        }
    }

    bool Answered(xcb_atom_t property)
    {
        Poll();
        return std::find(answered.begin(), answered.end(), property) != answered.end();
    }

    // Reads the property and deletes it, which asks the owner of a transfer for the next piece.
    std::string Take(xcb_atom_t property, xcb_atom_t* type)
    {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 1, window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                   nullptr);
        std::string value;
        if (reply != nullptr)
        {
            const char* data = static_cast<const char*>(xcb_get_property_value(reply));
            value.assign(data, data + xcb_get_property_value_length(reply));
            *type = reply->type;
        }
        free(reply);
        xcb_flush(connection);
        return value;
    }

    // Waits (running the main loop, where the owner answers) for the next piece of a transfer.
    bool NextPiece(xcb_atom_t property, std::string* piece)
    {
        if (!RunUntil(
                [&]
                {
                    Poll();
                    return newValues[property] > 0;
                }))
        {
            return false;
        }
        --newValues[property];
        xcb_atom_t type = XCB_NONE;
        *piece = Take(property, &type);
        return true;
    }

    void ForgetNewValues(xcb_atom_t property)
    {
        Poll();
        newValues[property] = 0;
    }

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    std::vector<xcb_atom_t> answered;
    std::map<xcb_atom_t, int> newValues;
};

} // namespace

// Two large transfers of our selection to one window run at once: the end of one leaves the
// other going (each piece after it still asked for by the requestor's deletes).
TEST_F(X11DisplayTest, TwoTransfersInPiecesToOneWindowBothEnd)
{
    ASSERT_TRUE(OrvexCocoa::X11DisplayActive());
    std::string text;
    for (int line = 0; text.size() < 64 * 1024; ++line)
    {
        text += "line " + std::to_string(line) + " of a copy in pieces\n";
    }
    ASSERT_TRUE(OrvexCocoa::X11OwnSelection(OrvexCocoa::EX11Selection::Clipboard, text));
    CRequestor requestor(server.GetDisplay());
    const xcb_atom_t clipboard = requestor.Atom("CLIPBOARD");
    const xcb_atom_t utf8 = requestor.Atom("UTF8_STRING");
    const xcb_atom_t incr = requestor.Atom("INCR");
    const xcb_atom_t first = requestor.Atom("TEST_FIRST");
    const xcb_atom_t second = requestor.Atom("TEST_SECOND");
    requestor.Convert(clipboard, utf8, first);
    requestor.Convert(clipboard, utf8, second);
    ASSERT_TRUE(RunUntil([&] { return requestor.Answered(first) && requestor.Answered(second); }));
    requestor.ForgetNewValues(first);
    requestor.ForgetNewValues(second);
    xcb_atom_t type = XCB_NONE;
    requestor.Take(first, &type);
    ASSERT_EQ(type, incr) << "the first copy did not come in pieces";
    requestor.Take(second, &type);
    ASSERT_EQ(type, incr) << "the second copy did not come in pieces";

    // One piece of the first, then the whole second, then the rest of the first.
    std::string firstRead, secondRead, piece;
    ASSERT_TRUE(requestor.NextPiece(first, &piece)) << "no first piece of the first copy";
    firstRead += piece;
    bool secondEnded = false;
    while (!secondEnded && requestor.NextPiece(second, &piece))
    {
        secondRead += piece;
        secondEnded = piece.empty();
    }
    EXPECT_TRUE(secondEnded) << "the second copy stalled after " << secondRead.size();
    bool firstEnded = false;
    while (!firstEnded && requestor.NextPiece(first, &piece))
    {
        firstRead += piece;
        firstEnded = piece.empty();
    }
    EXPECT_TRUE(firstEnded) << "the first copy stalled after " << firstRead.size();
    EXPECT_TRUE(firstRead == text) << firstRead.size();
    EXPECT_TRUE(secondRead == text) << secondRead.size();
}

// Two and three clients, each with a window of its own, read a large selection of ours in pieces
// at once, a piece of each in turn: every one of them gets the whole text.
TEST_F(X11DisplayTest, TransfersInPiecesToSeveralClientsAtOnceAllEnd)
{
    ASSERT_TRUE(OrvexCocoa::X11DisplayActive());
    std::string text;
    for (int line = 0; text.size() < 300 * 1000; ++line)
    {
        text += "line " + std::to_string(line) + " of a copy read by several clients\n";
    }
    ASSERT_TRUE(OrvexCocoa::X11OwnSelection(OrvexCocoa::EX11Selection::Clipboard, text));
    for (size_t clients : {2u, 3u})
    {
        SCOPED_TRACE(std::to_string(clients) + " clients");
        std::vector<std::unique_ptr<CRequestor>> requestors;
        for (size_t i = 0; i < clients; ++i)
        {
            requestors.push_back(std::make_unique<CRequestor>(server.GetDisplay()));
        }
        const xcb_atom_t clipboard = requestors[0]->Atom("CLIPBOARD");
        const xcb_atom_t utf8 = requestors[0]->Atom("UTF8_STRING");
        const xcb_atom_t incr = requestors[0]->Atom("INCR");
        const xcb_atom_t property = requestors[0]->Atom("TEST_COPY");
        for (auto& requestor : requestors)
        {
            requestor->Convert(clipboard, utf8, property);
        }
        for (auto& requestor : requestors)
        {
            ASSERT_TRUE(RunUntil([&] { return requestor->Answered(property); }));
            requestor->ForgetNewValues(property);
            xcb_atom_t type = XCB_NONE;
            requestor->Take(property, &type);
            ASSERT_EQ(type, incr) << "a copy did not come in pieces";
        }
        std::vector<std::string> read(clients);
        std::vector<bool> ended(clients, false);
        for (size_t left = clients; left > 0;)
        {
            for (size_t i = 0; i < clients; ++i)
            {
                std::string piece;
                if (ended[i])
                {
                    continue;
                }
                ASSERT_TRUE(requestors[i]->NextPiece(property, &piece))
                    << "copy " << i << " stalled after " << read[i].size();
                read[i] += piece;
                if (piece.empty())
                {
                    ended[i] = true;
                    --left;
                }
            }
        }
        for (size_t i = 0; i < clients; ++i)
        {
            EXPECT_TRUE(read[i] == text) << "copy " << i << ": " << read[i].size();
        }
    }
}

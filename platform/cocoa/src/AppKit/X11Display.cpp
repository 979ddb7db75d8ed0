// The X11 display back end (see X11Display.h): the connection to the server, the thread that
// reads its events and the dispatch of each to the part of the back end it is for (the files
// X11Internal.h names). The windows stay what the offscreen back end makes them (a backing store
// each); the back end only mirrors them on an X server and turns the server's input back into
// events, so both back ends draw and dispatch exactly alike.

#include "X11Display.h"
#include "X11Internal.h"

#include "../CocoaInternal.h"

#include <AppKit/NSApplication.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFRunLoop.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

namespace OrvexX11
{

namespace
{

// A server event as the reader queued it, with the keyboard it read at once for a keyboard
// change (null for other events and for a change an earlier read already saw).
struct QueuedEvent
{
    xcb_generic_event_t* event = nullptr;
    std::unique_ptr<Keyboard> keyboard;
};

struct Connection
{
    bool tried = false;
    // Set when the connection broke while a window showed on it; cleared by the next connection.
    std::atomic<bool> lost{false};
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    // The reader thread and what it hands over. The wake window only carries the message that
    // stops the reader.
    xcb_window_t wakeWindow = 0;
    xcb_atom_t pidAtom = XCB_NONE;
    std::thread reader;
    std::mutex queueLock;
    std::deque<QueuedEvent> queue;  // under queueLock
    std::condition_variable queued; // notified with each event queued and when the reader ends
    bool readerEnded = false;       // under queueLock
    CFRunLoopSourceRef source = nullptr;
    LastInput input;
};

Connection& GetConnection()
{
    static Connection* link = new Connection();
    return *link;
}

// Waits for the server's events and queues them for the main thread, until the connection
// breaks or the stop message comes.
void ReadEvents(Connection* link, xcb_connection_t* connection)
{
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
    {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<xcb_client_message_event_t*>(event)->window == link->wakeWindow)
        {
            free(event);
            break;
        }
        // A changed keyboard is read at once, not when the main thread gets to the event: a
        // client that binds a spare key to a character, types it and unbinds it (as xdotool
        // does) has undone the change by then. The keys queued after the event use the new
        // keyboard. The read gets the server's keymap of the moment it is made: when a later
        // change came first (the reader behind under load), the keys between the two are read
        // with the later one, as the server keeps no earlier keymap. The core keyboard's own
        // events suffice: a key from another device that brings its keymap to the core keyboard
        // comes after the core keyboard's new keyboard event. Every event of a change is read
        // for: a change comes as several (XKB's and the core one, and the server's own when the
        // keys come from another device, as XTest's do), and a read between them may see only a
        // part. A read that fails is tried again.
        QueuedEvent queued;
        queued.event = event;
        for (int attempt = 0; attempt < 3 && ChangesKeyboard(event) && queued.keyboard == nullptr;
             ++attempt)
        {
            queued.keyboard = ReadServerKeyboard(connection);
        }
        {
            std::lock_guard<std::mutex> guard(link->queueLock);
            link->queue.push_back(std::move(queued));
        }
        link->queued.notify_all();
        CFRunLoopSourceSignal(link->source);
        CFRunLoopWakeUp(CFRunLoopGetMain());
    }
    {
        std::lock_guard<std::mutex> guard(link->queueLock);
        link->readerEnded = true;
    }
    link->queued.notify_all();
    // A broken connection is noticed by the main thread's next look.
    CFRunLoopSourceSignal(link->source);
    CFRunLoopWakeUp(CFRunLoopGetMain());
}

QueuedEvent NextEvent(Connection& link)
{
    std::lock_guard<std::mutex> guard(link.queueLock);
    if (link.queue.empty())
    {
        return QueuedEvent();
    }
    QueuedEvent next = std::move(link.queue.front());
    link.queue.pop_front();
    return next;
}

// Takes the first queued event that matches out of the queue (the others stay in order), waiting
// for it until the deadline; null when none came by then or the connection broke.
xcb_generic_event_t* WaitForQueued(Connection& link,
                                   const std::function<bool(const xcb_generic_event_t*)>& matches,
                                   std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> guard(link.queueLock);
    size_t looked = 0; // the events before this one have been looked at already
    for (;;)
    {
        for (; looked < link.queue.size(); ++looked)
        {
            xcb_generic_event_t* event = link.queue[looked].event;
            if (link.queue[looked].keyboard == nullptr && matches(event))
            {
                link.queue.erase(link.queue.begin() + static_cast<std::ptrdiff_t>(looked));
                return event;
            }
        }
        if (link.readerEnded || link.queued.wait_until(guard, deadline) == std::cv_status::timeout)
        {
            return nullptr;
        }
    }
}

void PerformEvents(void*)
{
    OrvexCocoa::X11DisplayPump();
}

void Disconnect(Connection& link)
{
    if (link.connection != nullptr && xcb_connection_has_error(link.connection) &&
        AnyWindowMapped())
    {
        link.lost.store(true);
    }
    if (link.reader.joinable())
    {
        if (!xcb_connection_has_error(link.connection))
        {
            xcb_client_message_event_t stop = {};
            stop.response_type = XCB_CLIENT_MESSAGE;
            stop.format = 32;
            stop.window = link.wakeWindow;
            xcb_send_event(link.connection, 0, link.wakeWindow, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&stop));
            xcb_flush(link.connection);
        }
        link.reader.join();
    }
    if (link.source != nullptr)
    {
        CFRunLoopSourceInvalidate(link.source);
        CFRelease(link.source);
        link.source = nullptr;
    }
    for (QueuedEvent next = NextEvent(link); next.event != nullptr; next = NextEvent(link))
    {
        free(next.event);
    }
    link.readerEnded = false;
    KeyboardDisconnected();
    SelectionsDisconnected();
    link.input.time = XCB_CURRENT_TIME;
    if (link.connection != nullptr)
    {
        xcb_disconnect(link.connection);
        link.connection = nullptr;
    }
    link.screen = nullptr;
    WindowsDisconnected();
    // What the pointer and the keys were doing on that server means nothing on the next.
    PointerDisconnected();
    link.input.flags = 0;
}

bool Connect(Connection& link)
{
    const char* choice = std::getenv("ORVEX_DISPLAY");
    if (choice == nullptr || std::strcmp(choice, "x11") != 0 || std::getenv("DISPLAY") == nullptr)
    {
        return false;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
    {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
    {
        xcb_screen_next(&screens);
    }
    // The backing stores are 32-bit B G R X words: they go to the server as they are on a
    // 24-bit true-colour screen.
    if (screens.rem == 0 || screens.data->root_depth != 24)
    {
        xcb_disconnect(connection);
        return false;
    }
    link.connection = connection;
    link.screen = screens.data;
    link.lost.store(false);
    link.pidAtom = InternAtom("_NET_WM_PID");
    WindowsConnected();
    KeyboardConnected();
    SelectionsConnected();
    PointerConnected();
    link.wakeWindow = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, link.wakeWindow, link.screen->root, 0, 0, 1,
                      1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    SayProcessAndMachine(link.wakeWindow);
    xcb_flush(connection);
    // Screen 0 is the X screen, so windows are placed and centred on what the user sees.
    OrvexDisplaySetScreenSize(link.screen->width_in_pixels, link.screen->height_in_pixels);
    CFRunLoopSourceContext context = {};
    context.perform = &PerformEvents;
    link.source = CFRunLoopSourceCreate(nullptr, 0, &context);
    CFRunLoopAddSource(CFRunLoopGetMain(), link.source, kCFRunLoopCommonModes);
    link.reader = std::thread(&ReadEvents, &link, connection);
    return true;
}

// A window is about to show while none does: the server of the last ones may have gone away
// since (before the reader saw it), and the environment may name another. A server that still
// answers is kept; otherwise the one named now is tried.
void ReconnectIfGone(Connection& link)
{
    if (link.connection != nullptr && !xcb_connection_has_error(link.connection))
    {
        free(xcb_get_input_focus_reply(link.connection, xcb_get_input_focus(link.connection),
                                       nullptr));
        if (!xcb_connection_has_error(link.connection))
        {
            return;
        }
    }
    Disconnect(link);
    Connect(link);
}

void Dispatch(QueuedEvent& queued)
{
    xcb_generic_event_t* event = queued.event;
    if (queued.keyboard != nullptr)
    {
        AdoptKeyboard(std::move(queued.keyboard));
    }
    if (IsKeyboardEvent(event))
    {
        FollowKeyboardState(event);
        return;
    }
    void* pool = objc_autoreleasePoolPush();
    switch (event->response_type & 0x7f)
    {
    case XCB_BUTTON_PRESS:
        ForgetRetakes();
        HandleButton(reinterpret_cast<xcb_button_press_event_t*>(event), true);
        break;
    case XCB_BUTTON_RELEASE:
        HandleButton(reinterpret_cast<xcb_button_press_event_t*>(event), false);
        break;
    case XCB_MOTION_NOTIFY:
        HandleMotion(reinterpret_cast<xcb_motion_notify_event_t*>(event));
        break;
    case XCB_ENTER_NOTIFY:
        HandleCrossing(reinterpret_cast<xcb_enter_notify_event_t*>(event), true);
        break;
    case XCB_LEAVE_NOTIFY:
        HandleCrossing(reinterpret_cast<xcb_enter_notify_event_t*>(event), false);
        break;
    case XCB_KEY_PRESS:
        ForgetRetakes();
        HandleKey(reinterpret_cast<xcb_key_press_event_t*>(event), true);
        break;
    case XCB_KEY_RELEASE:
        HandleKey(reinterpret_cast<xcb_key_press_event_t*>(event), false);
        break;
    case XCB_CLIENT_MESSAGE:
        HandleClientMessage(reinterpret_cast<xcb_client_message_event_t*>(event));
        break;
    case XCB_DESTROY_NOTIFY:
        HandleDestroy(reinterpret_cast<xcb_destroy_notify_event_t*>(event));
        break;
    case XCB_MAP_NOTIFY:
        HandleMap(reinterpret_cast<xcb_map_notify_event_t*>(event));
        break;
    case XCB_MAPPING_NOTIFY:
        break; // the keyboard it changed came with it (above)
    case XCB_SELECTION_REQUEST:
        AnswerSelectionRequest(reinterpret_cast<xcb_selection_request_event_t*>(event));
        break;
    case XCB_SELECTION_CLEAR:
        LoseSelection(reinterpret_cast<xcb_selection_clear_event_t*>(event));
        break;
    case XCB_PROPERTY_NOTIFY:
        if (!ContinueTransfer(reinterpret_cast<xcb_property_notify_event_t*>(event)))
        {
            HandleProperty(reinterpret_cast<xcb_property_notify_event_t*>(event));
        }
        break;
    case XCB_CONFIGURE_NOTIFY:
        HandleConfigure(reinterpret_cast<xcb_configure_notify_event_t*>(event),
                        (event->response_type & 0x80) != 0);
        break;
    case XCB_FOCUS_IN:
        HandleFocusIn(reinterpret_cast<xcb_focus_in_event_t*>(event));
        break;
    case XCB_FOCUS_OUT:
        HandleFocusOut(reinterpret_cast<xcb_focus_out_event_t*>(event));
        break;
    case XCB_EXPOSE:
        HandleExpose(reinterpret_cast<xcb_expose_event_t*>(event));
        break;
    default:
        break;
    }
    objc_autoreleasePoolPop(pool);
}

} // namespace

xcb_connection_t* Link()
{
    return GetConnection().connection;
}

xcb_screen_t* Screen()
{
    return GetConnection().screen;
}

bool ConnectionTried()
{
    return GetConnection().tried;
}

void ReconnectIfGone()
{
    ReconnectIfGone(GetConnection());
}

xcb_atom_t InternAtom(const char* name)
{
    xcb_connection_t* connection = Link();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
    free(reply);
    return atom;
}

xcb_generic_event_t* WaitForQueued(const std::function<bool(const xcb_generic_event_t*)>& matches,
                                   std::chrono::steady_clock::time_point deadline)
{
    return WaitForQueued(GetConnection(), matches, deadline);
}

void SayProcessAndMachine(xcb_window_t window)
{
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
    {
        xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE,
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(std::strlen(host)), host);
    }
    const uint32_t pid = static_cast<uint32_t>(getpid());
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, window, GetConnection().pidAtom,
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
}

LastInput& Input()
{
    return GetConnection().input;
}

void Send(NSEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    if (NSApp != nullptr)
    {
        NSApp->sendEvent(event);
    }
    else if (NSWindow* window = event->window(); window != nullptr)
    {
        window->sendEvent(event);
    }
}

} // namespace OrvexX11

namespace OrvexCocoa
{

using namespace OrvexX11;

bool X11DisplayActive()
{
    Connection& link = GetConnection();
    if (!link.tried)
    {
        link.tried = true;
        Connect(link);
    }
    if (link.connection != nullptr && xcb_connection_has_error(link.connection))
    {
        Disconnect(link); // the server went away: the windows stay offscreen
    }
    return link.connection != nullptr;
}

void X11DisplayPump()
{
    if (!X11DisplayActive())
    {
        return;
    }
    Connection& link = GetConnection();
    // One event at a time: a handler may run a nested loop that pumps again.
    while (link.connection != nullptr)
    {
        QueuedEvent next = NextEvent(link);
        if (next.event == nullptr)
        {
            break;
        }
        Dispatch(next);
        free(next.event);
    }
}

bool X11DisplayLost()
{
    if (GetConnection().tried)
    {
        X11DisplayActive(); // notices a broken connection before the reader's wake is sent
    }
    return GetConnection().lost.load();
}

} // namespace OrvexCocoa

BOOL OrvexDisplayLost(void)
{
    return OrvexCocoa::X11DisplayLost() ? YES : NO;
}

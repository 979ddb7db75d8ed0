#pragma once

// An X server of a test's own and the test's own connection to it, which acts as the user (XTest
// input), reads back what the server shows (xcb_get_image) and finds the windows. Everything
// waits by polling with a timeout, so a loaded machine makes the tests slower, not flaky. Main
// thread.

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace LiveTest
{

// Key syms of the keys the tests press.
enum : xcb_keysym_t
{
    kSymShift = 0xffe1,
    kSymControl = 0xffe3,
    kSymAlt = 0xffe9,
    kSymReturn = 0xff0d,
    kSymEscape = 0xff1b,
    kSymTab = 0xff09,
    kSymLeft = 0xff51,
    kSymUp = 0xff52,
    kSymRight = 0xff53,
    kSymDown = 0xff54,
    kSymPageUp = 0xff55,
    kSymPageDown = 0xff56
};

// Polls until the condition holds or the time runs out, calling pass in between (the in-process
// editor's loop) or sleeping a moment (see tests/support/WaitFor.h).
using OrvexTest::kPatience;
using OrvexTest::WaitFor;

// A program started with an argument list (never through a shell).
inline pid_t Spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t* actions)
{
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
    {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
    {
        return -1;
    }
    return pid;
}

// Waits for the process to end; its exit status, or -1 when it did not end in time (it is then
// killed).
inline int WaitForExit(pid_t pid, double seconds)
{
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An Xvfb of the caller's own, with one screen of the size at 24 bits, reachable only through its
// socket. The server picks the display number itself (-displayfd: it takes the first number whose
// lock file it can create, and tells it through a pipe), so suites, checkouts and developers
// starting servers at the same time never pick the same one. It is stopped with its owner: by
// Stop or the destructor, and by the kernel when the thread that started it ends some other way
// (a crash, an abort, a timeout's kill). Start it from a thread that outlives it.
class CXvfb
{
public:
    ~CXvfb() { Stop(); }

    // Whether an Xvfb is installed (on the PATH) at all.
    static bool IsInstalled()
    {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        for (size_t from = 0; from <= folders.size();)
        {
            const size_t to = std::min(folders.find(':', from), folders.size());
            const std::string program = folders.substr(from, to - from) + "/Xvfb";
            if (to > from && access(program.c_str(), X_OK) == 0)
            {
                return true;
            }
            from = to + 1;
        }
        return false;
    }

    // Starts the server and waits (at most the seconds) until it takes connections.
    bool Start(const char* screen = "1280x800x24", double seconds = kPatience)
    {
        Stop();
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
        {
            return false;
        }
        // Everything the child uses is made before the fork: after it, only calls that are safe
        // in a copy of a threaded process.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd,    "-screen", "0",
                                              screen, "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
        {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
            {
                _exit(127); // the owner is already gone
            }
            fcntl(fds[1], F_SETFD, 0);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
            {
                dup2(quiet, 1);
                dup2(quiet, 2);
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        char c = 0;
        while (pid > 0 && c != '\n')
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd wait{fds[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0 ||
                read(fds[0], &c, 1) != 1)
            {
                break;
            }
            if (c != '\n')
            {
                number += c;
            }
        }
        close(fds[0]);
        if (number.empty() || c != '\n')
        {
            Stop();
            return false;
        }
        display = ":" + number;
        return true;
    }

    // Ends the server (it removes its lock file and socket as it goes); killed if it does not.
    void Stop()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            WaitForExit(pid, kPatience);
            pid = -1;
        }
        display.clear();
    }

    const std::string& GetDisplay() const { return display; }

private:
    pid_t pid = -1;
    std::string display;
};

// The window manager the live tests run under, when the environment names one
// (ORVEX_LIVE_WM=openbox): started on the test's server once it runs, ready once it manages the
// screen (it names itself on the root window), stopped at the end. None by default: the bare
// server.
class CWindowManager
{
public:
    ~CWindowManager() { Stop(); }

    static const char* Wanted()
    {
        const char* name = std::getenv("ORVEX_LIVE_WM");
        return name != nullptr && name[0] != 0 ? name : nullptr;
    }

    // False when the manager cannot be started (not installed); waits for it otherwise.
    bool Start(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t check)
    {
        const char* name = Wanted();
        if (name == nullptr)
        {
            return true;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid = Spawn({name}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (pid <= 0)
        {
            return false;
        }
        bool ended = false;
        const bool managing = WaitFor(
            [&]
            {
                xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
                    nullptr);
                const bool named = reply != nullptr && xcb_get_property_value_length(reply) > 0;
                free(reply);
                ended = waitpid(pid, nullptr, WNOHANG) == pid;
                return named || ended;
            });
        if (ended)
        {
            pid = -1;
        }
        return managing && !ended && Manages(connection, root);
    }

    void Stop()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            WaitForExit(pid, kPatience); // killed should it not end
            pid = -1;
        }
    }

private:
    // A manager names itself before its loop reads what it is sent: a window mapped in between
    // may never be managed (openbox drops the request and leaves it unmapped for good). Ready is
    // when it has managed a window of ours, asked again until it does.
    static bool Manages(xcb_connection_t* connection, xcb_window_t root)
    {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, 8, "WM_STATE"), nullptr);
        const xcb_atom_t wmState = atom != nullptr ? atom->atom : XCB_ATOM_NONE;
        free(atom);
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        const bool managed = WaitFor(
            [&]
            {
                xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, probe, wmState, wmState, 0, 1),
                    nullptr);
                const bool has = reply != nullptr && xcb_get_property_value_length(reply) > 0;
                free(reply);
                if (!has)
                {
                    xcb_map_window(connection, probe);
                    xcb_flush(connection);
                }
                return has;
            });
        xcb_destroy_window(connection, probe);
        xcb_flush(connection);
        return managed;
    }

    pid_t pid = -1;
};

// What the server shows of a window: B G R X words, row 0 at the top.
struct CPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x] & 0xffffffu;
    }
    // Pixels of the rectangle unlike the colour.
    int CountUnlike(int left, int top, int w, int h, uint32_t color) const
    {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(top + h, height); ++y)
        {
            for (int x = std::max(left, 0); x < std::min(left + w, width); ++x)
            {
                count += At(x, y) != (color & 0xffffffu) ? 1 : 0;
            }
        }
        return count;
    }
    // Pixels of the rectangle that differ from the other picture's.
    int CountChanged(const CPicture& other, int left, int top, int w, int h) const
    {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(top + h, std::min(height, other.height)); ++y)
        {
            for (int x = std::max(left, 0); x < std::min(left + w, std::min(width, other.width));
                 ++x)
            {
                count += At(x, y) != other.At(x, y) ? 1 : 0;
            }
        }
        return count;
    }
    int CountUnlike(uint32_t color) const { return CountUnlike(0, 0, width, height, color); }
};

// The test's own connection to the server: the user's hands and eyes.
class CXClient
{
public:
    ~CXClient() { Disconnect(); }

    bool Connect(const std::string& display)
    {
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
        {
            Disconnect();
            return false;
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        return true;
    }

    void Disconnect()
    {
        if (connection != nullptr)
        {
            xcb_disconnect(connection);
            connection = nullptr;
        }
    }

    xcb_connection_t* Get() const { return connection; }
    xcb_window_t Root() const { return root; }

    // The top-level windows that are mapped, in stacking order (bottom first). Under a window
    // manager a managed window sits in the manager's frame: the window itself is answered (the
    // one with WM_STATE inside the frame), as tools that look for windows do.
    std::vector<xcb_window_t> MappedWindows()
    {
        std::vector<xcb_window_t> found;
        // A window manager's own window (it names itself there) is none of the program's.
        const std::vector<uint32_t> manager = Property32(root, "_NET_SUPPORTING_WM_CHECK");
        for (xcb_window_t child : Children(root))
        {
            if (!manager.empty() && child == manager.front())
            {
                continue;
            }
            if (IsMapped(child))
            {
                const xcb_window_t client = ClientIn(child, 3);
                found.push_back(client != 0 ? client : child);
            }
        }
        return found;
    }

    std::vector<xcb_window_t> Children(xcb_window_t window)
    {
        std::vector<xcb_window_t> children;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (tree != nullptr)
        {
            const xcb_window_t* list = xcb_query_tree_children(tree);
            children.assign(list, list + xcb_query_tree_children_length(tree));
        }
        free(tree);
        return children;
    }

    // The window, or a window below it (to the depth), that a window manager manages (it has
    // WM_STATE); 0 when none.
    xcb_window_t ClientIn(xcb_window_t window, int depth)
    {
        if (HasProperty(window, Atom("WM_STATE")))
        {
            return window;
        }
        if (depth > 0)
        {
            for (xcb_window_t child : Children(window))
            {
                if (const xcb_window_t client = ClientIn(child, depth - 1); client != 0)
                {
                    return client;
                }
            }
        }
        return 0;
    }

    bool HasProperty(xcb_window_t window, xcb_atom_t property)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr);
        const bool has = reply != nullptr && reply->type != XCB_NONE;
        free(reply);
        return has;
    }

    // A property of 32-bit values (atoms, windows, size hints); empty when it is not set.
    std::vector<uint32_t> Property32(xcb_window_t window, const char* name)
    {
        std::vector<uint32_t> values;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        if (reply != nullptr && reply->format == 32)
        {
            const uint32_t* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return values;
    }

    bool IsOverrideRedirect(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool over = reply != nullptr && reply->override_redirect != 0;
        free(reply);
        return over;
    }

    bool IsMapped(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool mapped = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE &&
                            reply->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        free(reply);
        return mapped;
    }

    bool Exists(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        free(reply);
        return reply != nullptr;
    }

    std::string Title(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024),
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

    // The first mapped top-level window with the title, 0 when there is none.
    xcb_window_t FindWindow(const std::string& title)
    {
        for (xcb_window_t window : MappedWindows())
        {
            if (Title(window) == title)
            {
                return window;
            }
        }
        return 0;
    }

    // The window that has the keyboard (XCB_NONE, or XCB_INPUT_FOCUS_POINTER_ROOT when the keys
    // go to whatever window is under the pointer). A window that was just shown may not have it
    // yet: keys typed before it does go elsewhere.
    xcb_window_t Focus()
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const xcb_window_t focus = reply != nullptr ? reply->focus : XCB_NONE;
        free(reply);
        return focus;
    }

    // From now on the top-level windows that the server maps are noted (see Mapped), however
    // briefly they stay.
    void WatchMaps()
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    // The windows mapped since WatchMaps, in order.
    const std::vector<xcb_window_t>& Mapped()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            {
                mapped.push_back(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
            }
            free(event);
        }
        return mapped;
    }

    // Position (on the root) and size of a window.
    bool Geometry(xcb_window_t window, int* x, int* y, int* width, int* height)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
        const bool known = geometry != nullptr && at != nullptr;
        if (known)
        {
            *x = at->dst_x;
            *y = at->dst_y;
            *width = geometry->width;
            *height = geometry->height;
        }
        free(geometry);
        free(at);
        return known;
    }

    // The window's top-level ancestor, the child of the root that holds it: a window manager's
    // frame round it, or the window itself on a bare server; 0 when it is gone.
    xcb_window_t FrameOf(xcb_window_t window)
    {
        while (window != 0)
        {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            const xcb_window_t parent = tree != nullptr ? tree->parent : 0;
            free(tree);
            if (parent == root || parent == 0)
            {
                return parent == root ? window : 0;
            }
            window = parent;
        }
        return 0;
    }

    // What the window manager leaves to windows (_NET_WORKAREA of the current desktop: x, y,
    // width, height), the whole screen when none says.
    std::vector<int> WorkArea()
    {
        const std::vector<uint32_t> areas = Property32(root, "_NET_WORKAREA");
        const std::vector<uint32_t> desktop = Property32(root, "_NET_CURRENT_DESKTOP");
        const size_t at = 4 * (desktop.empty() ? 0 : desktop.front());
        if (areas.size() >= at + 4)
        {
            return {static_cast<int>(areas[at]), static_cast<int>(areas[at + 1]),
                    static_cast<int>(areas[at + 2]), static_cast<int>(areas[at + 3])};
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    }

    // The window's pixels as the server shows them.
    CPicture Grab(xcb_window_t window)
    {
        CPicture picture;
        int x = 0;
        int y = 0;
        if (!Geometry(window, &x, &y, &picture.width, &picture.height))
        {
            return CPicture();
        }
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              static_cast<uint16_t>(picture.width),
                                              static_cast<uint16_t>(picture.height), ~0u),
                                nullptr);
        const size_t count = static_cast<size_t>(picture.width) * picture.height;
        if (reply == nullptr || static_cast<size_t>(xcb_get_image_data_length(reply)) < count * 4)
        {
            free(reply);
            return CPicture();
        }
        picture.pixels.resize(count);
        std::memcpy(picture.pixels.data(), xcb_get_image_data(reply), count * 4);
        free(reply);
        return picture;
    }

    // Moves the pointer to a point of the window (top-left coordinates).
    void MoveTo(xcb_window_t window, int x, int y)
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        if (Geometry(window, &left, &top, &width, &height))
        {
            MoveToScreen(left + x, top + y);
        }
    }

    void MoveToScreen(int x, int y)
    {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_flush(connection);
    }

    void MoveBy(int dx, int dy)
    {
        xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
        if (pointer != nullptr)
        {
            MoveToScreen(pointer->root_x + dx, pointer->root_y + dy);
        }
        free(pointer);
    }

    // A window manager grabs a press (to focus and raise the window it lands in), which freezes
    // the pointer until the manager lets the press through: moves sent meanwhile would all reach
    // the window at the pointer's last place, and two presses a few pixels apart could come as a
    // double click. Under a manager a press therefore returns once the manager has handled it.
    void Press(uint8_t button)
    {
        Fake(XCB_BUTTON_PRESS, button);
        SyncWithWindowManager();
    }
    void Release(uint8_t button) { Fake(XCB_BUTTON_RELEASE, button); }
    void Click(xcb_window_t window, int x, int y, uint8_t button = 1)
    {
        MoveTo(window, x, y);
        Press(button);
        Release(button);
    }
    void DoubleClick(xcb_window_t window, int x, int y)
    {
        Click(window, x, y);
        Click(window, x, y);
    }
    // A press at the point, steps moves of (dx, dy) each, a release; the keys (modifiers) are
    // held around it.
    void Drag(xcb_window_t window, int x, int y, int dx, int dy, int steps,
              const std::vector<xcb_keysym_t>& held = {})
    {
        for (xcb_keysym_t key : held)
        {
            KeyDown(key);
        }
        MoveTo(window, x, y);
        Press(1);
        // Each step to a point of its own, not relative to where the pointer is said to be: a
        // window manager holding the click back answers a pointer that has not moved yet.
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        Geometry(window, &left, &top, &width, &height);
        for (int i = 1; i <= steps; ++i)
        {
            MoveToScreen(left + x + dx * i, top + y + dy * i);
        }
        Release(1);
        for (auto key = held.rbegin(); key != held.rend(); ++key)
        {
            KeyUp(*key);
        }
    }
    // Wheel notches at the point: up (button 4) for a positive count, down (5) for a negative.
    void Wheel(xcb_window_t window, int x, int y, int notches)
    {
        MoveTo(window, x, y);
        const uint8_t button = notches > 0 ? 4 : 5;
        for (int i = 0; i < std::abs(notches); ++i)
        {
            Press(button);
            Release(button);
        }
    }

    void KeyDown(xcb_keysym_t sym) { Fake(XCB_KEY_PRESS, Keycode(sym)); }
    void KeyUp(xcb_keysym_t sym) { Fake(XCB_KEY_RELEASE, Keycode(sym)); }
    void Key(xcb_keysym_t sym)
    {
        KeyDown(sym);
        KeyUp(sym);
    }
    // Types text of letters, digits, space and / . - _ on a US keyboard, Shift held for capitals
    // and _.
    void Type(const std::string& text)
    {
        for (char c : text)
        {
            const bool shifted = std::isupper(static_cast<unsigned char>(c)) || c == '_';
            const char key = c == '_' ? '-' : static_cast<char>(std::tolower(c));
            if (shifted)
            {
                KeyDown(kSymShift);
            }
            Key(static_cast<xcb_keysym_t>(static_cast<unsigned char>(key)));
            if (shifted)
            {
                KeyUp(kSymShift);
            }
        }
    }

    // What a window manager sends when the user clicks the window's close button.
    void SendDelete(xcb_window_t window)
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }

    // Covers the window with a black window of the test's own and takes it away again, as
    // xrefresh does: the server asks the window's owner to draw what was covered (Expose).
    xcb_window_t Cover(xcb_window_t window)
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        Geometry(window, &x, &y, &width, &height);
        const xcb_window_t cover = xcb_generate_id(connection);
        const uint32_t values[] = {0, 1}; // black, override-redirect
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, root, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values);
        xcb_map_window(connection, cover);
        xcb_flush(connection);
        return cover;
    }
    void Uncover(xcb_window_t cover)
    {
        xcb_destroy_window(connection, cover);
        xcb_flush(connection);
    }

    // Whether a window manager runs on the server.
    bool UnderWindowManager() { return !Property32(root, "_NET_SUPPORTING_WM_CHECK").empty(); }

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

    xcb_keycode_t Keycode(xcb_keysym_t sym)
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
        EXPECT_NE(found, 0) << "no key types the key sym " << sym;
        return found;
    }

    // Asks the window manager, if one runs, for the frame extents of a window of the client's
    // own and waits for the answer: the manager handles its events in order, so it has handled
    // everything the server gave it before the request (a grabbed press, and letting it through).
    void SyncWithWindowManager()
    {
        if (Property32(root, "_NET_SUPPORTING_WM_CHECK").empty())
        {
            return;
        }
        if (probe == 0)
        {
            probe = xcb_generate_id(connection);
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, -10, -10, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
        xcb_delete_property(connection, probe, extents);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = probe;
        request.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection);
        EXPECT_TRUE(WaitFor([&] { return !Property32(probe, "_NET_FRAME_EXTENTS").empty(); }))
            << "the window manager never answered";
    }

private:
    void Fake(uint8_t type, uint8_t detail)
    {
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_window_t probe = 0; // made on the first wait for the window manager
    std::vector<xcb_window_t> mapped;
};

} // namespace LiveTest

#pragma once

// What the live tests share: an Xvfb of the test's own (XServerClient.h), the real stereo
// bundle's editor shown on it by the host tool's editor session (in this process) or by the host
// tool (in another), and where its controls are. Main thread.

#include "AAX_IEffectParameters.h"
#include "platform/aax/host/CHostInstance.h"
#include "platform/aax/host/CHostString.h"
#include "tests/live/XServerClient.h"
#include "tests/support/TestFolder.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/CEditorSession.h"

#include <CoreFoundation/CFRunLoop.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace LiveTest
{

// The editor of the default skin as a user sees it: the knobs' centres (the parameters P1 to
// P8 from left to right, Gain to Phase) and the switches' centres, in the window's top-left
// coordinates.
struct CKnobPlace
{
    const char* id;
    int x;
    int y;
};
const CKnobPlace kKnobs[] = {{"P1", 52, 96},  {"P2", 136, 96}, {"P3", 220, 96}, {"P4", 304, 96},
                             {"P5", 388, 96}, {"P6", 472, 96}, {"P7", 556, 96}, {"P9", 640, 96}};
const int kKnobRadius = 26;
const CKnobPlace kBypassSwitch = {"MasterBypassID", 437, 26};
const CKnobPlace kShapeSwitch = {"P8", 576, 26};
const char* const kEditorTitle = "Skarvel's Phaser (Stereo)";
// A point of the editor's background, away from the knobs, switches and the menu button.
const int kBackgroundX = 300;
const int kBackgroundY = 30;
// The round menu button at the top right.
const int kMenuButtonX = 665;
const int kMenuButtonY = 26;
// The colour of the ring the editor draws along the inside of the frame of a focused widget that
// takes keys and has no focus picture of its own.
const uint32_t kFocusRing = 0x3b85f2;
// The rows of an open menu (as the stand-in draws them).
const int kMenuPadding = 4;
const int kMenuRow = 20;

// The knob of a parameter (a failure when the default skin has none).
inline const CKnobPlace& Knob(const char* id)
{
    for (const CKnobPlace& knob : kKnobs)
    {
        if (std::strcmp(knob.id, id) == 0)
        {
            return knob;
        }
    }
    ADD_FAILURE() << "no knob " << id;
    return kKnobs[0];
}

// The global settings file the editor keeps in the test's configuration folder; empty while
// there is none.
inline std::string GlobalSettingsFile()
{
    const char* home = std::getenv("XDG_CONFIG_HOME");
    std::error_code error;
    if (home == nullptr || !std::filesystem::is_directory(home, error))
    {
        return "";
    }
    for (auto it = std::filesystem::recursive_directory_iterator(home, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        if (it->path().filename() == "global.pref")
        {
            return it->path().string();
        }
    }
    return "";
}

// After the last test, waits (a few seconds at most) until the process's other threads have
// ended. The leak checker stops every thread at exit and reads their stacks and thread storage,
// which a thread still on its way out may no longer have: its tracer crashed after a test that
// had passed, at a time when a second thread still ran a moment before the process ended.
class CThreadsEndedEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (ThreadCount() > 1 && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    static int ThreadCount()
    {
        std::error_code error;
        int count = 0;
        for (std::filesystem::directory_iterator it("/proc/self/task", error), last;
             !error && it != last; it.increment(error))
        {
            ++count;
        }
        return count;
    }
};

inline ::testing::Environment* const threadsEndedEnvironment =
    ::testing::AddGlobalTestEnvironment(new CThreadsEndedEnvironment);

// The base of the live tests: an Xvfb of the test's own and the test's connection to it. The
// environment is set for the display back end before anything connects; a machine without Xvfb
// skips the test.
class LiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!CXvfb::IsInstalled())
        {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        SeedFontCache();
        ASSERT_TRUE(server.Start(Screen())) << "Xvfb did not start";
        setenv("DISPLAY", server.GetDisplay().c_str(), 1);
        setenv("ORVEX_DISPLAY", "x11", 1);
        // The settings folder (XDG_CONFIG_HOME) is the test's own already (tests/support).
        ASSERT_TRUE(x.Connect(server.GetDisplay()));
        // The same tests again under a window manager, when the environment asks for one.
        if (!windowManager.Start(x.Get(), x.Root(), x.Atom("_NET_SUPPORTING_WM_CHECK")))
        {
            GTEST_SKIP() << CWindowManager::Wanted() << " is not available";
        }
    }

    void TearDown() override
    {
        windowManager.Stop();
        x.Disconnect();
    }

    // The window's picture in the test's folder, for a look at what was tested (PPM: no
    // library needed).
    void SaveShot(xcb_window_t shown, const std::string& name)
    {
        const CPicture picture = x.Grab(shown);
        if (picture.pixels.empty())
        {
            return;
        }
        std::ofstream out(OrvexTest::TestFolder() + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
        for (uint32_t pixel : picture.pixels)
        {
            const char rgb[] = {static_cast<char>((pixel >> 16) & 0xff),
                                static_cast<char>((pixel >> 8) & 0xff),
                                static_cast<char>(pixel & 0xff)};
            out.write(rgb, 3);
        }
    }

    // The server's screen: width x height x depth.
    virtual const char* Screen() const { return "1280x800x24"; }

    CXvfb server;
    CXClient x;
    CWindowManager windowManager;

private:
    // The process's font cache (its own, under XDG_CACHE_HOME) starts as a copy of the one built
    // with the tests: the editor's dialogs draw with the system's fonts, and finding them
    // without a cache reads every font file, a second or more per test when many run at once.
    static void SeedFontCache()
    {
#ifdef ORVEX_LIVE_FONT_CACHE
        static bool seeded = false;
        const char* cache = std::getenv("XDG_CACHE_HOME");
        if (seeded || cache == nullptr)
        {
            return;
        }
        seeded = true;
        const std::filesystem::path from = std::filesystem::path(ORVEX_LIVE_FONT_CACHE);
        const std::filesystem::path to = std::filesystem::path(cache) / "orvex-fontconfig";
        std::error_code error;
        if (std::filesystem::is_directory(from, error) && !std::filesystem::exists(to, error) &&
            std::filesystem::create_directories(to, error))
        {
            std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
        }
#endif
    }
};

// The host tool's editor session over the real stereo bundle, in this process: the test runs its
// loop while it waits, and reads the plug-in's parameters.
class LiveEditorTest : public LiveTest
{
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        SetUpDesktop();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        std::string error;
        ASSERT_TRUE(OpenEditor(error)) << error;
        // The editor's loop runs meanwhile: whatever its window still waits for is done.
        ASSERT_TRUE(WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; }, kPatience,
                            [&] { RunEditor(0.01); }))
            << "the editor's window never showed";
    }

    // The host the editor runs in: the host tool's editor session here. A test of another
    // host's ways gives its own, with its own loop and instance.
    virtual bool OpenEditor(std::string& error)
    {
        PhaserHost::CCommandLine line;
        return line.Parse({"editor", Bundle()}, error) && editor.Open(line, error);
    }
    virtual void RunEditor(double seconds) { editor.Run(seconds); }
    virtual AAXHost::CHostInstance& Instance() { return editor.GetInstance(); }

    // The bundle whose editor the test opens.
    virtual const char* Bundle() const { return ORVEX_STEREO_BUNDLE; }
    // What the desktop shows before the editor opens (windows of the test's own, such as a
    // panel, noted in desktopWindows).
    virtual void SetUpDesktop() {}

    void TearDown() override
    {
        std::string error;
        EXPECT_TRUE(editor.Close(error)) << error;
        LiveTest::TearDown();
    }

    // Runs the editor's loop until the condition holds (at most the time).
    bool RunUntil(const std::function<bool()>& condition, double seconds = kPatience)
    {
        return WaitFor(condition, seconds, [&] { RunEditor(0.01); });
    }
    // Runs the editor's loop for the time, so that what the test sent has been seen.
    void RunFor(double seconds)
    {
        RunUntil([] { return false; }, seconds);
    }

    // Runs the editor's loop until a timer of the test's own, due the seconds from now, has
    // fired, and the loop's pass with it has ended: the loop fires its timers in the order they
    // fall due, and each pass then performs what was posted to it. A wait for the loop's time,
    // not the machine's.
    void RunPast(double seconds)
    {
        bool fired = false;
        CFRunLoopTimerContext context = {0, &fired, nullptr, nullptr, nullptr};
        CFRunLoopTimerRef witness = CFRunLoopTimerCreate(
            nullptr, CFAbsoluteTimeGetCurrent() + seconds, 0, 0, 0,
            [](CFRunLoopTimerRef, void* info) { *static_cast<bool*>(info) = true; }, &context);
        CFRunLoopAddTimer(CFRunLoopGetMain(), witness, kCFRunLoopCommonModes);
        EXPECT_TRUE(RunUntil([&] { return fired; }, seconds + kPatience))
            << "the test's timer never fired";
        CFRunLoopTimerInvalidate(witness);
        CFRelease(witness);
    }
    // What the editor posted before has run.
    void RunPosted() { RunPast(0); }
    // A tooltip whose wait (the platform's delay, 1 s) began before has shown, or never will.
    void RunPastTheTooltipDelay() { RunPast(1.2); }

    // The mapped windows other than the editor's and the desktop's.
    std::vector<xcb_window_t> Others()
    {
        std::vector<xcb_window_t> others;
        for (xcb_window_t shown : x.MappedWindows())
        {
            if (shown != window && std::find(desktopWindows.begin(), desktopWindows.end(), shown) ==
                                       desktopWindows.end())
            {
                others.push_back(shown);
            }
        }
        return others;
    }

    // The mapped windows other than the editor's, once there are count of them (user's thread).
    std::vector<xcb_window_t> WaitForOthers(size_t count, double seconds = kPatience)
    {
        std::vector<xcb_window_t> others;
        WaitFor(
            [&]
            {
                others = Others();
                return others.size() >= count;
            },
            seconds);
        return others;
    }

    bool WaitForNoOthers(double seconds = kPatience)
    {
        return WaitFor([&] { return Others().empty(); }, seconds);
    }

    // Whether the window shows something besides its background colour.
    bool ShowsMoreThanItsBackground(xcb_window_t shown)
    {
        const CPicture picture = x.Grab(shown);
        return !picture.pixels.empty() && picture.CountUnlike(picture.At(1, 1)) > 100;
    }
    bool WaitForDrawn(xcb_window_t shown, double seconds = kPatience)
    {
        return WaitFor([&] { return ShowsMoreThanItsBackground(shown); }, seconds);
    }

    // The first mapped window whose title starts with the text, 0 when none.
    xcb_window_t FindTitled(const std::string& start)
    {
        for (xcb_window_t shown : x.MappedWindows())
        {
            if (x.Title(shown).rfind(start, 0) == 0)
            {
                return shown;
            }
        }
        return 0;
    }

    // The user's steps on a thread of their own while the editor's loop runs here (a menu or a
    // modal window runs its own loop inside the editor's), until they are done (at most the
    // time); whatever they leave open is dismissed, so the editor's loop comes back.
    bool RunUser(const std::function<void()>& steps, double seconds = 3 * kPatience)
    {
        std::atomic<bool> done{false};
        std::thread user(
            [&]
            {
                steps();
                for (int i = 0; i < 3 && !WaitFor([&] { return Others().empty(); }, 2); ++i)
                {
                    x.Key(kSymEscape);
                }
                // A window the keys do not reach is closed as its manager would: a modal run
                // left going would keep the editor's loop, and the test, from ever coming back.
                for (int i = 0; i < 3 && !Others().empty(); ++i)
                {
                    for (const xcb_window_t other : Others())
                    {
                        x.SendDelete(other);
                    }
                    WaitFor([&] { return Others().empty(); }, 2);
                }
                done = true;
            });
        const bool finished = RunUntil([&] { return done.load(); }, seconds);
        user.join();
        return finished;
    }

    double Normalized(const char* id)
    {
        double value = -1;
        Instance().GetParameters()->GetParameterNormalizedValue(id, &value);
        return value;
    }
    std::string ValueText(const char* id)
    {
        AAXHost::CHostString text;
        Instance().GetParameters()->GetParameterValueString(id, &text, 32);
        return text.Str();
    }
    // Runs the loop until the parameter moved away from the value; its new value. The first
    // change is all there is only after a single input event (a click, a key, one notch, a drag
    // of one move): after several, wait for the value they make (RunUntilValue), or for each.
    double RunUntilMoved(const char* id, double from, double seconds = kPatience)
    {
        RunUntil([&] { return Normalized(id) != from; }, seconds);
        return Normalized(id);
    }
    // Runs the loop until the parameter has the value (within the tolerance); whether it did.
    bool RunUntilValue(const char* id, double expected, double tolerance = 1e-6,
                       double seconds = kPatience)
    {
        return RunUntil([&] { return std::abs(Normalized(id) - expected) <= tolerance; }, seconds);
    }
    // Turns the wheel over the knob by the notches (up for a positive count), one notch at a
    // time, each waited for until it has moved the value (a notch steps to the next place of
    // the knob's own grid, so the steps need not be equal). The value then; a failure when a
    // notch did not move it.
    double Turn(const CKnobPlace& knob, int notches)
    {
        double value = Normalized(knob.id);
        for (int i = 0; i < std::abs(notches); ++i)
        {
            x.Wheel(window, knob.x, knob.y, notches > 0 ? 1 : -1);
            const double moved = RunUntilMoved(knob.id, value);
            if (moved == value)
            {
                ADD_FAILURE() << knob.id << ": notch " << i + 1 << " of " << notches
                              << " did not move it from " << value;
                break;
            }
            value = moved;
        }
        return value;
    }

    CPicture Grab() { return x.Grab(window); }
    // The knob's picture square.
    static int KnobPixelsChanged(const CPicture& before, const CPicture& after,
                                 const CKnobPlace& knob)
    {
        return after.CountChanged(before, knob.x - kKnobRadius, knob.y - kKnobRadius,
                                  2 * kKnobRadius, 2 * kKnobRadius);
    }
    // The pixels of the knob's square unlike the editor's background: its picture.
    static int KnobPicturePixels(const CPicture& picture, const CKnobPlace& knob)
    {
        return picture.CountUnlike(knob.x - kKnobRadius, knob.y - kKnobRadius, 2 * kKnobRadius,
                                   2 * kKnobRadius, Background(picture));
    }
    // The colour of the top-left corner.
    static uint32_t Background(const CPicture& picture)
    {
        return picture.pixels.empty() ? 0 : picture.At(2, 2);
    }

    // The centre of a menu row (window top-left coordinates), rows counted from the top with
    // the separators as given (9 pixels each) before it.
    static int RowCentre(int index, int separatorsBefore)
    {
        return kMenuPadding + (index - separatorsBefore) * kMenuRow + separatorsBefore * 9 +
               kMenuRow / 2;
    }

    // Waits until the dialog has the keyboard (user's thread): a modal window takes it once it
    // is shown, and keys typed before then reach the window behind it, which ignores them.
    bool WaitForKeys(xcb_window_t dialog)
    {
        return WaitFor([&] { return x.Focus() == dialog; });
    }

    // Points at the row of the open menu (the point in its top-left coordinates) and waits
    // until the menu shows the row highlighted, so that it has seen the pointer there; then
    // presses and releases over it (user's thread). Whether the row showed highlighted.
    bool ChooseRow(xcb_window_t menu, int x0, int y)
    {
        const CPicture before = x.Grab(menu);
        x.MoveTo(menu, x0, y);
        const bool highlighted = WaitFor(
            [&] {
                return x.Grab(menu).CountChanged(before, 0, y - kMenuRow / 2, before.width,
                                                 kMenuRow) > 50;
            });
        x.Press(1);
        x.Release(1);
        return highlighted;
    }

    // Chooses a row of the main menu (counted after its three separators) and waits for the
    // window it opens (titled so, or else the one other window) until it is drawn and has the
    // keyboard (user's thread); 0 when none showed.
    xcb_window_t OpenFromMainMenu(int row, const char* title = nullptr)
    {
        x.Click(window, kMenuButtonX, kMenuButtonY);
        const std::vector<xcb_window_t> menus = WaitForOthers(1);
        if (menus.empty())
        {
            return 0;
        }
        EXPECT_TRUE(ChooseRow(menus.front(), 40, RowCentre(row, 3)));
        xcb_window_t shown = 0;
        const bool opened = WaitFor(
            [&]
            {
                if (title != nullptr)
                {
                    shown = FindTitled(title);
                    return shown != 0;
                }
                const std::vector<xcb_window_t> others = Others();
                shown = others.size() == 1 && others.front() != menus.front() ? others.front() : 0;
                return shown != 0;
            });
        if (!opened)
        {
            return 0;
        }
        WaitForDrawn(shown);
        EXPECT_TRUE(WaitForKeys(shown))
            << (title != nullptr ? title : "the window") << " never had the keyboard";
        return shown;
    }

    // The save panel, from the main menu, and its size (user's thread); 0 when none showed.
    xcb_window_t OpenSavePanel(int* width, int* height)
    {
        const xcb_window_t panel = OpenFromMainMenu(9, "Save Preset");
        int left = 0, top = 0;
        if (panel != 0)
        {
            x.Geometry(panel, &left, &top, width, height);
        }
        return panel;
    }

    // The about box, the last row of the context menu (user's thread); 0 when none showed.
    xcb_window_t OpenAboutBox()
    {
        x.Click(window, kBackgroundX, kBackgroundY, 3);
        const std::vector<xcb_window_t> menus = WaitForOthers(1);
        if (menus.empty())
        {
            return 0;
        }
        int left = 0, top = 0, width = 0, height = 0;
        x.Geometry(menus.front(), &left, &top, &width, &height);
        ChooseRow(menus.front(), width / 2, height - kMenuPadding - kMenuRow / 2);
        xcb_window_t about = 0;
        WaitFor(
            [&]
            {
                const std::vector<xcb_window_t> others = Others();
                about = others.size() == 1 && others.front() != menus.front() ? others.front() : 0;
                return about != 0;
            });
        if (about != 0)
        {
            EXPECT_TRUE(WaitForKeys(about)) << "the about box never had the keyboard";
        }
        return about;
    }

    PhaserHost::CEditorSession editor;
    xcb_window_t window = 0;
    std::vector<xcb_window_t> desktopWindows;
};

// When the global preferences file was last written (0 when there is none): a file of the
// test's settings folder that holds them.
inline int64_t GlobalSettingsWritten()
{
    struct stat info;
    const std::string file = GlobalSettingsFile();
    return !file.empty() && stat(file.c_str(), &info) == 0
               ? static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec
               : 0;
}

// The editor of a user whose settings folder exists (the test's XDG_CONFIG_HOME), as a user's
// does: the plug-in saves its global settings in a folder it makes there.
class LiveSettingsEditorTest : public LiveEditorTest
{
protected:
    void SetUp() override
    {
        if (const char* home = std::getenv("XDG_CONFIG_HOME"))
        {
            std::error_code error;
            std::filesystem::create_directories(home, error);
        }
        LiveEditorTest::SetUp();
    }
};

} // namespace LiveTest

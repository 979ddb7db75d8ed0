/*
 * Tests the toolkit's platform services, from the preferences folder and opening files to message
 * boxes, cursors, coordinates, window opacity and view parents. PlatformServicesTest provides a
 * window on a simulated screen, while ShellOpenTest puts a script in place of the system's opener
 * and learns from the files it writes what it was given. Opacity and parent changes work in two
 * ways: plain AppKit objects are handled directly, and those whose owner variable leads to a
 * toolkit object go through that object. The run-time classes and recording objects in the second
 * half tell the two apart.
 */
#include "gui/PlatformServices.h"
#include "graphics/CFontManager.h"
#include "gui/CWindowRoot.h"
#include "gui/Private/NativeServices.h"
#include "gui/Private/NativeWindowOperations.h"
#include "tests/gui/native/CTestWidget.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WaitFor.h"

#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <gtest/gtest.h>
#include <objc/runtime.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Orvex;
using namespace Orvex::GUI;

namespace
{

class PlatformServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
        OrvexDisplaySetScreenSize(1440, 900);
        window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
            NSMakeRect(100, 100, 300, 200), NSTitledWindowMask, NSBackingStoreBuffered, YES);
        // Closing must not release the window, because TearDown releases it itself.
        window->setReleasedWhenClosed(NO);
    }

    void TearDown() override
    {
        window->orderOut(nullptr);
        window->release();
        pool->release();
    }

    NSView* AddView(NSView* superview, NSRect frame, Class cls = NSView::classObject())
    {
        NSView* view = static_cast<NSView*>(class_createInstance(cls, 0))->initWithFrame(frame);
        superview->addSubview(view);
        // The superview keeps the view alive from here on; the returned pointer is borrowed, so a
        // test that takes the view out should retain it first.
        view->release();
        return view;
    }

    NSAutoreleasePool* pool = nullptr;
    NSWindow* window = nullptr;
};

// Sets an environment variable for the scope of a test and puts the old value back.
class CScopedEnvironment
{
public:
    CScopedEnvironment(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        // Tells a variable that was unset from one that was empty, so that the destructor removes
        // the first and sets the second to "" again.
        hadValue = old != nullptr;
        oldValue = old != nullptr ? old : "";
        Set(value);
    }
    ~CScopedEnvironment() { Set(hadValue ? oldValue.c_str() : nullptr); }

private:
    void Set(const char* value)
    {
        if (value != nullptr)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }

    const char* name;
    bool hadValue;
    std::string oldValue;
};

std::string PreferencesFolder()
{
    // Starts from a pointer that is neither null nor valid, so a null result proves that the
    // function wrote it. The array it returns belongs to the caller.
    char* out = reinterpret_cast<char*>(1);
    GetUserPreferencesFolder(out);
    std::unique_ptr<char[]> owned(out);
    return out != nullptr ? std::string(out) : std::string("<null>");
}

TEST_F(PlatformServicesTest, PreferencesFolderIsInTheUserLibraryFolder)
{
    // An absolute XDG_CONFIG_HOME wins, and a slash at its end is not doubled; unset, empty or
    // relative, it gives way to HOME with /.config. HOME has to be absolute too, so "" with "~"
    // leaves no folder and the result is null.
    const struct
    {
        const char* config;
        const char* home;
        const char* expected;
    } cases[] = {{"/tmp/orvex-config", "/home/user", "/tmp/orvex-config/Preferences"},
                 {"/tmp/orvex-config/", "/home/user", "/tmp/orvex-config/Preferences"},
                 {nullptr, "/home/user", "/home/user/.config/Preferences"},
                 {"relative", "/home/user", "/home/user/.config/Preferences"},
                 {nullptr, nullptr, "<null>"},
                 {"", "~", "<null>"}};
    for (const auto& c : cases)
    {
        CScopedEnvironment config("XDG_CONFIG_HOME", c.config);
        CScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(PreferencesFolder(), c.expected) << "config " << (c.config ? c.config : "unset")
                                                   << ", home " << (c.home ? c.home : "unset");
    }
}

// A fake opener first in PATH that notes each run in a file of runs, waits while the file named
// by ORVEX_OPEN_GATE is missing (a minute at most, so that a failed test leaves nothing running),
// writes each argument it gets on a line of its own (the whole log appears at once) and exits
// with the status in ORVEX_OPEN_STATUS.
class ShellOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = OrvexTest::TestFolder();
        log = folder + "/arguments";
        runs = folder + "/runs";
        const std::string opener = folder + "/xdg-open";
        std::ofstream script(opener);
        // The gate is polled up to 600 times, 0.1 s apart. Arguments go to a .part file first, and
        // the mv within one folder is a rename, so a reader does not find a half-written log.
        script << "#!/bin/sh\necho run >> '" << runs
               << "'\nn=0\nwhile [ -n \"$ORVEX_OPEN_GATE\" ] && [ ! -e \"$ORVEX_OPEN_GATE\" ] "
                  "&& [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
               << log << ".part'; done\nmv '" << log << ".part' '" << log
               << "'\nexit ${ORVEX_OPEN_STATUS:-0}\n";
        script.close();
        chmod(opener.c_str(), 0700);
        const char* oldPath = std::getenv("PATH");
        // The old PATH stays behind the folder because the script needs commands such as sleep and
        // mv.
        path.reset(new CScopedEnvironment(
            "PATH", (folder + ":" + (oldPath ? oldPath : "/usr/bin:/bin")).c_str()));
    }

    void TearDown() override { path.reset(); }

    // What the opener was given, once it has run (it runs on its own, after ShellOpen returns);
    // "" when it did not run.
    std::string Arguments()
    {
        OrvexTest::WaitFor([&] { return access(log.c_str(), F_OK) == 0; });
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Removed so that the next call waits for its own run instead of reading this one's log.
        std::remove(log.c_str());
        return text;
    }
    // How many times the opener started.
    int Runs()
    {
        std::ifstream in(runs);
        int count = 0;
        for (std::string line; std::getline(in, line);)
        {
            ++count;
        }
        return count;
    }

    std::string folder;
    std::string log;
    std::string runs;
    std::unique_ptr<CScopedEnvironment> path;
};

TEST_F(ShellOpenTest, TheTargetReachesTheOpenerAsOneArgumentWithoutAShell)
{
    // The file an injected command would make: in the test's own folder, which nothing else
    // writes to.
    const std::string pwned = folder + "/pwned";
    // In a shell command with the target in double quotes, the quote after the x would end the
    // string and touch would run. The target has to arrive unchanged instead: only quotes around
    // the whole target are taken off, as in the manual.pdf case, and this one begins with x.
    const std::string injection = "x\"; touch " + pwned + "; \"";
    const struct
    {
        std::string target;
        std::string arguments;
    } cases[] = {{"a/b.pdf", "a/b.pdf\n"},
                 {"\"/tmp/my manual.pdf\"", "/tmp/my manual.pdf\n"},
                 {"https://example.org/skins", "https://example.org/skins\n"},
                 {injection, injection + "\n"},
                 {"$(id) `id` * ~", "$(id) `id` * ~\n"}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(ShellOpen(c.target.c_str())) << c.target;
        EXPECT_EQ(Arguments(), c.arguments) << c.target;
    }
    EXPECT_NE(access(pwned.c_str(), F_OK), 0);
    std::remove(pwned.c_str());
}

TEST_F(ShellOpenTest, AMissingOpenerOrATargetTakenAsAnOptionIsRefused)
{
    // Refused are targets that begin with a dash, also behind quotes, that are empty once the
    // quotes are off, or that hold a control character: newline, escape or 0x7f.
    const char* const refused[] = {"-x",   "--help", "\"-x\"",   "",
                                   "\"\"", "a\nb",   "a\x1b[2J", "a\x7f"};
    for (const char* target : refused)
    {
        EXPECT_FALSE(ShellOpen(target)) << target;
    }
    EXPECT_FALSE(ShellOpen(nullptr));
    {
        CScopedEnvironment empty("PATH", "/nonexistent");
        EXPECT_FALSE(ShellOpen("a/b.pdf"));
    }
    // The opener's own status is not waited for.
    CScopedEnvironment status("ORVEX_OPEN_STATUS", "3");
    // The dash is not the first character here, so the target is taken. The opener exits with 3
    // and the call still answers true, whereas an opener that cannot be found, as above, answers
    // false.
    EXPECT_TRUE(ShellOpen("a/-b.pdf"));
    EXPECT_EQ(Arguments(), "a/-b.pdf\n");
    // The runs file is not cleared between calls, so a start by a refused target would be counted
    // too.
    EXPECT_EQ(Runs(), 1) << "a refused target started the opener";
}

TEST_F(ShellOpenTest, TheCallNeitherWaitsForTheOpenerNorLeavesAChildBehind)
{
    // The opener is held until the test opens the gate: a call that waited for it would come
    // back only when it gave up waiting, with its log written.
    const std::string gate = folder + "/gate";
    CScopedEnvironment held("ORVEX_OPEN_GATE", gate.c_str());
    EXPECT_TRUE(ShellOpen("https://example.org/manual"));
    EXPECT_NE(access(log.c_str(), F_OK), 0) << "the call waited for the opener";
    // No child of ours is left to reap, running or ended.
    int status = 0;
    errno = 0;
    // ECHILD means the process has no children at all. Leaving the opener unwaited would not be
    // enough, since a running or ended child would still be found here.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    std::ofstream(gate).close();
    EXPECT_EQ(Arguments(), "https://example.org/manual\n");
}

struct CAlertRecord
{
    std::string text;
    std::string caption;
    // 99 is none of the values the test expects, so a field that was not filled makes the check
    // fail.
    NSAlertStyle style = 99;
    NSUInteger buttons = 99;
};

// Answers in place of the user: it notes what the alert shows in the record given as context and
// returns as if the first button was pressed.
NSInteger RecordAlert(NSAlert* alert, void* context)
{
    CAlertRecord& record = *static_cast<CAlertRecord*>(context);
    record.text = alert->informativeText()->UTF8String();
    record.caption = alert->messageText()->UTF8String();
    record.style = alert->alertStyle();
    record.buttons = alert->buttonTitles()->count();
    return NSAlertFirstButtonReturn;
}

TEST_F(PlatformServicesTest, MessageBoxesShowTheTextUnderTheCaptionInTheirStyle)
{
    const struct
    {
        void (*show)(id, const char*, const char*);
        NSAlertStyle style;
    } cases[] = {{&ShowErrorMessage, NSCriticalAlertStyle},
                 {&ShowWarningMessage, NSWarningAlertStyle},
                 {&ShowInformationMessage, NSInformationalAlertStyle}};
    for (const auto& c : cases)
    {
        CAlertRecord record;
        // The responder holds the address of this pass's record, so it is taken away again before
        // the record goes out of scope.
        OrvexDisplaySetAlertResponder(&RecordAlert, &record);
        c.show(window, "Could not save preset file. \xc3\xa9", "Save Preset Error");
        OrvexDisplaySetAlertResponder(nullptr, nullptr);
        EXPECT_EQ(record.text, "Could not save preset file. \xc3\xa9");
        EXPECT_EQ(record.caption, "Save Preset Error");
        EXPECT_EQ(record.style, c.style);
        EXPECT_EQ(record.buttons, 0u) << "the platform's single default button";
    }
}

TEST_F(PlatformServicesTest, SystemColoursByKind)
{
    // Kinds 1 and 2 share a colour, and a number outside 0 to 2, such as 3 or -1, gives black.
    EXPECT_EQ(GetSystemColor(2), GetSystemColor(1));
    EXPECT_EQ(GetSystemColor(3), Graphics::CColor(0, 0, 0));
    EXPECT_EQ(GetSystemColor(-1), Graphics::CColor(0, 0, 0));
    EXPECT_EQ(GetSystemColor(0), Private::GetSystemColor(0));
}

TEST_F(PlatformServicesTest, OnlyCursorsBecomeTheCurrentCursor)
{
    id cross = Private::CreateStandardNativeCursor(2);
    SetSystemCursor(cross);
    EXPECT_EQ(GetCurrentSystemCursor(), cross);
    SetSystemCursor(window);
    SetSystemCursor(nil);
    EXPECT_EQ(GetCurrentSystemCursor(), cross);
    SetSystemCursor(Private::GetStandardNativeCursor(0));
    EXPECT_EQ(GetCurrentSystemCursor(), Private::GetStandardNativeCursor(0));
    // The Create function hands over a reference that has to be released; the cursor from Get is
    // borrowed.
    static_cast<NSObject*>(cross)->release();
}

TEST_F(PlatformServicesTest, ScreenToClientNeedsAViewInAWindow)
{
    NSView* view = AddView(window->contentView(), NSMakeRect(10, 20, 50, 40));
    Core::C2DPoint point(100, 100);
    const Core::C2DPoint screenPoint = point;
    ASSERT_TRUE(ScreenToClient(view, point));
    EXPECT_FALSE(point.IsEqual(screenPoint));

    // This view has no window, so there is nothing to convert against. A failed call, here and for
    // the window object and nil below, leaves the point as it was.
    NSView* loose = static_cast<NSView*>(NSView::alloc()->initWithFrame(NSMakeRect(0, 0, 5, 5)));
    Core::C2DPoint unchanged(7, 9);
    EXPECT_FALSE(ScreenToClient(loose, unchanged));
    EXPECT_TRUE(unchanged.IsEqual(Core::C2DPoint(7, 9)));
    EXPECT_FALSE(ScreenToClient(window, unchanged));
    EXPECT_FALSE(ScreenToClient(nil, unchanged));
    EXPECT_TRUE(unchanged.IsEqual(Core::C2DPoint(7, 9)));
    loose->release();
}

TEST_F(PlatformServicesTest, MousePositionIsInTopLeftScreenCoordinates)
{
    // AppKit counts y up from the bottom; on the 900 high screen 899 is the topmost row, which is
    // 0 when counted from the top.
    OrvexDisplaySetMouseLocation(NSMakePoint(10.0f, 899.0f));
    EXPECT_TRUE(GetMousePosition(nil).IsEqual(Core::C2DPoint(10, 0)));
}

TEST_F(PlatformServicesTest, APlainWindowsOpacityIsItsAlphaValue)
{
    EXPECT_TRUE(IsSystemWindowOpaque(window));
    SetSystemWindowOpacity(window, 0.5f);
    EXPECT_FALSE(IsSystemWindowOpaque(window));
    SetSystemWindowOpacity(window, 1.0f);
    EXPECT_TRUE(IsSystemWindowOpaque(window));
}

TEST_F(PlatformServicesTest, APlainViewMovesUnderItsNewParentKeepingItsPosition)
{
    NSView* first = AddView(window->contentView(), NSMakeRect(0, 0, 200, 150));
    NSView* second = AddView(window->contentView(), NSMakeRect(10, 10, 200, 150));
    NSView* child = AddView(first, NSMakeRect(5, 6, 20, 20));
    // Keeps the child alive between leaving the first parent and joining the second, and through
    // the checks after it.
    child->retain();
    SetSystemParent(child, second);
    EXPECT_EQ(child->superview(), second);
    EXPECT_EQ(first->subviews()->count(), 0u);
    child->release();
}

// A view class as the toolkit makes them: with the variable that links a view to its widget.
Class ToolkitViewClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "GUIServicesTest_View", 0);
        // The alignment is given as a power of two: 3 means 8 bytes. The variable has to be added
        // before the class is registered.
        class_addIvar(made, Private::kWidgetOwnerVariable, sizeof(void*), 3, "^v");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

// A toolkit widget that records the parent it is given.
class CParentRecordingWidget : public GUITest::CTestWidget
{
public:
    void SetParent(IWidget* parent) override
    {
        given = parent;
        // Forwarded so that the view still moves; the test checks both the call and the new
        // superview.
        CTestWidget::SetParent(parent);
    }

    IWidget* given = nullptr;
};

TEST_F(PlatformServicesTest, AToolkitViewMovesThroughItsWidget)
{
    NSView* first = AddView(window->contentView(), NSMakeRect(0, 0, 200, 150));
    NSView* second =
        AddView(window->contentView(), NSMakeRect(10, 10, 200, 150), ToolkitViewClass());
    NSView* child = AddView(first, NSMakeRect(5, 6, 20, 20), ToolkitViewClass());
    CParentRecordingWidget childWidget;
    GUITest::CTestWidget parentWidget;
    childWidget.Attach(child);
    parentWidget.Attach(second);

    // Both views lead to a widget, so the move goes through the child widget, which is given the
    // parent's widget.
    SetSystemParent(child, second);
    EXPECT_EQ(childWidget.given, &parentWidget);
    EXPECT_EQ(child->superview(), second);

    // A plain parent view: the child widget is not asked.
    childWidget.given = nullptr;
    SetSystemParent(child, first);
    EXPECT_EQ(childWidget.given, nullptr);
    EXPECT_EQ(child->superview(), first);
    // Cuts the link from the views, which live on in the window, before the widgets are destroyed.
    childWidget.Attach(nullptr);
    parentWidget.Attach(nullptr);
}

// A toolkit window that answers its transparency itself and records the opacity it is given.
class CRecordingWindow : public CWindowRoot
{
public:
    explicit CRecordingWindow(NSWindow* native) : native(native)
    {
        // Lets the service functions find this object from the native window; the destructor
        // clears the link because the window outlives the object.
        Private::SetNativeWindowOwner(native, this);
    }
    ~CRecordingWindow() override { Private::SetNativeWindowOwner(native, nullptr); }

    bool IsTransparent() const override { return transparent; }
    // Records without touching the native window, whose alpha therefore stays at 1.
    void SetOpacity(float opacity) override { given = opacity; }
    IWidget* GetContentWidget() override { return nullptr; }
    void SetContentWidget(IWidget*, int) override {}
    System::ITimerProvider& GetTimerProvider() override { return timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return invoker; }
    void ProcessNativeEvent(INativeEvent&) override {}

    bool transparent = true;
    float given = -1.0f;

private:
    NSWindow* native;
    GUITest::CNoTimers timers;
    GUITest::CNoInvoker invoker;
};

Class ToolkitWindowClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSWindow::classObject(), "GUIServicesTest_Window", 0);
        class_addIvar(made, Private::kWindowOwnerVariable, sizeof(void*), 3, "^v");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

TEST_F(PlatformServicesTest, AToolkitWindowsOpacityGoesThroughItsObject)
{
    NSWindow* native =
        static_cast<NSWindow*>(class_createInstance(ToolkitWindowClass(), 0))
            ->initWithContentRect_styleMask_backing_defer(
                NSMakeRect(0, 0, 50, 50), NSTitledWindowMask, NSBackingStoreBuffered, YES);
    {
        // The inner scope destroys the object before the release below, since its destructor still
        // writes to the native window.
        CRecordingWindow object(native);
        EXPECT_FALSE(IsSystemWindowOpaque(native)) << "its alpha is 1, but it says transparent";
        object.transparent = false;
        EXPECT_TRUE(IsSystemWindowOpaque(native));
        SetSystemWindowOpacity(native, 0.25f);
        EXPECT_EQ(object.given, 0.25f);
        EXPECT_TRUE(IsSystemWindowOpaque(native)) << "the native alpha is left to the object";
    }
    native->release();
}

TEST_F(PlatformServicesTest, TheFontManagerIsTheProcessWideOne)
{
    // Addresses are compared, so an equal copy would not pass.
    EXPECT_EQ(&GetFontManager(), &Graphics::CFontManager::GetInstance());
}

} // namespace

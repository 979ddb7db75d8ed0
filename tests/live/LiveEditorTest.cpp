// The editor as a user meets it: the real stereo bundle's editor on an X server, driven by the
// server's own input and checked by what the server shows and by the plug-in's parameters.

#include "tests/live/LiveFixture.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <signal.h>
#include <sys/resource.h>

namespace LiveTest
{
namespace
{

// Most of the window is drawn: not the black of an X window nobody drew into.
bool IsDrawn(const CPicture& picture)
{
    return !picture.pixels.empty() && picture.CountUnlike(0) > picture.width * picture.height / 2;
}

TEST_F(LiveEditorTest, WindowIsNamedAfterThePlugInAndDrawnAtOnceAndAgainAfterAnExpose)
{
    EXPECT_EQ(x.Title(window), kEditorTitle);
    // Drawn by itself once mapped, before any input or Expose.
    EXPECT_TRUE(RunUntil([&] { return IsDrawn(Grab()); })) << "never drawn";
    const CPicture shown = Grab();
    EXPECT_GT(KnobPicturePixels(shown, Knob("P1")), kKnobRadius * kKnobRadius);

    // The server lost the covered part; the window draws it again from its backing store.
    const xcb_window_t cover = x.Cover(window);
    EXPECT_TRUE(RunUntil([&] { return Grab().CountUnlike(0) == 0; })) << "not covered";
    x.Uncover(cover);
    EXPECT_TRUE(RunUntil([&] { return Grab().CountChanged(shown, 0, 0, 692, 155) == 0; }))
        << "not drawn again after the Expose";
}

TEST_F(LiveEditorTest, KnobDraggedUpMovesItsParameterAndItsPictureAndShiftMovesItLess)
{
    const CKnobPlace& wet = Knob("P3");
    RunUntil([&] { return IsDrawn(Grab()); });
    const CPicture before = Grab();
    const double start = Normalized(wet.id);
    // One move of 20 pixels up: the value changes once, so its first change is the drag's.
    x.Drag(window, wet.x, wet.y, 0, -20, 1);
    const double plain = RunUntilMoved(wet.id, start);
    EXPECT_GT(plain, start) << "up raises the value";
    EXPECT_TRUE(RunUntil([&] { return KnobPixelsChanged(before, Grab(), wet) > 20; }))
        << "the knob's picture did not turn";

    // The same 20 pixels back down with Shift held: a finer step.
    x.Drag(window, wet.x, wet.y, 0, 20, 1, {kSymShift});
    const double fine = RunUntilMoved(wet.id, plain);
    EXPECT_LT(fine, plain) << "down lowers the value";
    EXPECT_LT(plain - fine, (plain - start) * 0.75) << "Shift makes the drag finer";
    EXPECT_GT(fine, start);

    // A long drag up goes to the top of the range, and the value text below the knob shows it.
    const CKnobPlace& gain = Knob("P1");
    const CPicture untouched = Grab();
    x.Drag(window, gain.x, gain.y, 0, -10, 20); // 200 pixels: a whole turn
    EXPECT_TRUE(RunUntil([&] { return Normalized(gain.id) == 1.0; })) << Normalized(gain.id);
    EXPECT_TRUE(RunUntil([&] { return ValueText(gain.id).find("20") != std::string::npos; }))
        << ValueText(gain.id);
    EXPECT_TRUE(RunUntil(
        [&] { return Grab().CountChanged(untouched, gain.x - 30, gain.y + 28, 60, 16) > 10; }))
        << "the value text did not change";
}

TEST_F(LiveEditorTest, WheelStepsTheKnobUnderThePointer)
{
    const CKnobPlace& depth = Knob("P6");
    const double start = Normalized(depth.id);
    const double up = Turn(depth, 3);
    EXPECT_GT(up, start);
    const double down = Turn(depth, -6);
    EXPECT_LT(down, start) << "six notches down pass the start";
    EXPECT_NEAR(Normalized("P5"), 4.0 / 32.0, 1e-3) << "the other knobs stay";
}

TEST_F(LiveEditorTest, ArrowAndPageKeysMoveTheKnobThatWasClicked)
{
    const CKnobPlace& feedback = Knob("P4");
    // The click gives the knob the keys and leaves its value; the keys reach it after the click.
    const double start = Normalized(feedback.id);
    x.Click(window, feedback.x, feedback.y);
    x.Key(kSymUp);
    const double up = RunUntilMoved(feedback.id, start);
    EXPECT_GT(up, start);
    x.Key(kSymDown);
    const double down = RunUntilMoved(feedback.id, up);
    EXPECT_LT(down, up);
    x.Key(kSymPageUp);
    const double page = RunUntilMoved(feedback.id, down);
    EXPECT_GT(page - down, up - start) << "a page is a bigger step than an arrow";
    x.Key(kSymPageDown);
    EXPECT_LT(RunUntilMoved(feedback.id, page), page);
}

TEST_F(LiveEditorTest, DoubleClickOnAKnobOpensTheFineEditWindow)
{
    x.WatchMaps();
    const CKnobPlace& rate = Knob("P7");
    x.DoubleClick(window, rate.x, rate.y);
    EXPECT_TRUE(RunUntil(
        [&]
        {
            const std::vector<xcb_window_t>& mapped = x.Mapped();
            return std::find_if(mapped.begin(), mapped.end(),
                                [&](xcb_window_t w) { return w != window; }) != mapped.end();
        }))
        << "no window of its own";
    EXPECT_TRUE(x.IsMapped(window)) << "the editor stays";
    // It opens where the user clicked, not at the click's place in the editor taken as a place
    // on the screen: its frame's corner is there, its content below its title bar.
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(x.Geometry(window, &left, &top, &width, &height));
    for (xcb_window_t w : x.MappedWindows())
    {
        int dx = 0, dy = 0, dw = 0, dh = 0;
        if (w == window || !x.Geometry(w, &dx, &dy, &dw, &dh))
        {
            continue;
        }
        EXPECT_NEAR(left + rate.x, dx, 2);
        EXPECT_GE(dy, top + rate.y - 2);
        EXPECT_LE(dy, top + rate.y + 30);
    }
}

// The fine-edit window of a knob: opened by a double click with the value's text selected, so
// that what is typed replaces it.
class LiveFineEditTest : public LiveEditorTest
{
protected:
    // Opens the knob's fine-edit window and waits until it has the keyboard; false when none
    // showed, or it went again by itself while being shown.
    bool Open(const CKnobPlace& knob)
    {
        // Past the double-click interval, so that the clicks before count for nothing.
        RunFor(0.6);
        x.DoubleClick(window, knob.x, knob.y);
        xcb_window_t box = 0;
        if (!RunUntil(
                [&]
                {
                    const std::vector<xcb_window_t> others = Others();
                    box = others.size() == 1 ? others.front() : 0;
                    return box != 0;
                }))
        {
            return false;
        }
        return RunUntil([&] { return x.Focus() == box || !x.IsMapped(box); }) && x.IsMapped(box);
    }
    bool RunUntilClosed()
    {
        return RunUntil([&] { return x.MappedWindows().size() == 1; });
    }
};

const xcb_keysym_t kSymBackSpace = 0xff08;
const xcb_keysym_t kSymDelete = 0xffff;
const xcb_keysym_t kSymHome = 0xff50;
const xcb_keysym_t kSymEnd = 0xff57;

TEST_F(LiveFineEditTest, ReturnSetsTheTypedValueAndEscapeLeavesTheParameter)
{
    const CKnobPlace& gain = Knob("P1");
    const double start = Normalized(gain.id);
    ASSERT_TRUE(Open(gain)) << "no fine-edit window stayed open";
    x.Type("6");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntilClosed()) << "Return left the window open";
    const double six = RunUntilMoved(gain.id, start);
    EXPECT_NEAR(six, 26.0 / 40.0, 1e-3) << ValueText(gain.id);
    EXPECT_EQ(ValueText(gain.id), "+6.0");

    ASSERT_TRUE(Open(gain));
    x.Type("12");
    x.Key(kSymEscape);
    EXPECT_TRUE(RunUntilClosed()) << "Escape left the window open";
    EXPECT_EQ(Normalized(gain.id), six) << "Escape set the typed value";
    // The editor takes input again: the wheel turns the knob two notches from where Escape left
    // it (a typed value set after all would be where they start: 12 dB or more).
    const double turned = Turn(gain, 2);
    EXPECT_GT(turned, six);
    EXPECT_LT(turned, 32.0 / 40.0) << "Escape set the typed value";
}

TEST_F(LiveFineEditTest, BackSpaceDeleteAndASelectionEditTheTypedText)
{
    const CKnobPlace& gain = Knob("P1");
    ASSERT_TRUE(Open(gain));
    // "135", BackSpace: "13"; Home, Delete: "3"; "-" before it: "-3"; End, Shift+Left selects
    // the "3" and "7" replaces it: "-7".
    x.Type("135");
    x.Key(kSymBackSpace);
    x.Key(kSymHome);
    x.Key(kSymDelete);
    x.Type("-");
    x.Key(kSymEnd);
    x.KeyDown(kSymShift);
    x.Key(kSymLeft);
    x.KeyUp(kSymShift);
    x.Type("7");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntilClosed());
    EXPECT_TRUE(RunUntil([&] { return std::abs(Normalized(gain.id) - 13.0 / 40.0) < 1e-3; }))
        << ValueText(gain.id);
}

TEST_F(LiveEditorTest, SwitchesToggleTheirParametersAndTheirPictures)
{
    RunUntil([&] { return IsDrawn(Grab()); });
    for (const CKnobPlace* control : {&kBypassSwitch, &kShapeSwitch})
    {
        const CPicture before = Grab();
        const double start = Normalized(control->id);
        x.Click(window, control->x, control->y);
        const double toggled = RunUntilMoved(control->id, start);
        EXPECT_NEAR(std::abs(toggled - start), 1.0, 1e-6) << control->id;
        EXPECT_TRUE(RunUntil(
            [&]
            { return Grab().CountChanged(before, control->x - 18, control->y - 9, 36, 18) > 20; }))
            << control->id << "'s picture did not change";
        x.Click(window, control->x, control->y);
        EXPECT_NEAR(RunUntilMoved(control->id, toggled), start, 1e-6) << control->id;
    }
}

TEST_F(LiveEditorTest, HoveringKeepsEveryKnobsPicture)
{
    RunUntil([&] { return IsDrawn(Grab()); });
    const CPicture before = Grab();
    // A knob has seen the pointer once it shows the focus it takes under it; it has seen the
    // pointer leave once the next knob shows the focus.
    const auto hovered = [&](const CKnobPlace& knob)
    { return RunUntil([&] { return KnobPixelsChanged(before, Grab(), knob) > 20; }); };
    const CKnobPlace* left = nullptr;
    for (const CKnobPlace& knob : kKnobs)
    {
        x.MoveTo(window, knob.x, knob.y);
        EXPECT_TRUE(hovered(knob)) << knob.id << " never saw the pointer";
        const CPicture now = Grab();
        EXPECT_GE(KnobPicturePixels(now, knob), KnobPicturePixels(before, knob) * 9 / 10)
            << knob.id << " under the pointer";
        if (left != nullptr)
        {
            EXPECT_GE(KnobPicturePixels(now, *left), KnobPicturePixels(before, *left) * 9 / 10)
                << left->id << " left again";
        }
        x.MoveTo(window, knob.x, 150);
        left = &knob;
    }
    // Moving and hovering change no parameter, and a knob under the pointer still takes a click.
    const CKnobPlace& stages = Knob("P5");
    x.MoveTo(window, stages.x, stages.y);
    EXPECT_TRUE(hovered(stages));
    EXPECT_GE(KnobPicturePixels(Grab(), *left), KnobPicturePixels(before, *left) * 9 / 10)
        << left->id << " left again";
    EXPECT_NEAR(Normalized("P5"), 4.0 / 32.0, 1e-3);
    x.Drag(window, stages.x, stages.y, 0, -5, 2);
    EXPECT_GT(RunUntilMoved(stages.id, 4.0 / 32.0), 4.0 / 32.0);
}

TEST_F(LiveEditorTest, ClosingTheWindowThroughTheWindowManagerEndsTheSession)
{
    x.SendDelete(window);
    EXPECT_TRUE(WaitFor([&] { return !editor.Run(0.01); })) << "the session goes on";
    EXPECT_TRUE(WaitFor([&] { return x.FindWindow(kEditorTitle) == 0; }));
}

// An editor in which nothing moves sleeps: a few wakes for what the server or the window manager
// sends, where polling at 20 per second would give about 40 in the 2 s.
const long kIdleWakes = 10;

// The times the calling thread gave way (slept) so far.
long ThreadSleeps()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

TEST_F(LiveEditorTest, IdleEditorSleepsAndStillShowsTheHostsChangesAtOnce)
{
    const CKnobPlace& wet = Knob("P3");
    EXPECT_TRUE(RunUntil([&] { return IsDrawn(Grab()); })) << "never drawn";
    RunPastTheTooltipDelay();
    const long before = ThreadSleeps();
    editor.Run(2.0);
    EXPECT_LE(ThreadSleeps() - before, kIdleWakes) << "the idle editor's loop was woken";

    // The host moves a parameter: its knob turns on screen, without any input.
    const CPicture shown = Grab();
    const double start = Normalized(wet.id);
    editor.GetInstance().GetParameters()->SetParameterNormalizedValue(wet.id,
                                                                      start > 0.5 ? 0.1 : 0.9);
    EXPECT_TRUE(RunUntil([&] { return KnobPixelsChanged(shown, Grab(), wet) > 20; }))
        << "the host's change did not reach the knob";

    // Once it is drawn the editor sleeps again.
    RunFor(0.2);
    const long after = ThreadSleeps();
    editor.Run(2.0);
    EXPECT_LE(ThreadSleeps() - after, kIdleWakes) << "the editor kept waking after the change";
}

// The times a process's main thread gave way (slept) so far, -1 when it is gone.
long ProcessSleeps(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

// The host tool's own loop sleeps too, and an interrupt still ends it.
TEST_F(LiveTest, HostToolEditorSleepsWhileIdleAndEndsOnAnInterrupt)
{
    const pid_t tool = Spawn({ORVEX_HOST_TOOL, "editor", ORVEX_STEREO_BUNDLE}, nullptr);
    ASSERT_GT(tool, 0);
    xcb_window_t window = 0;
    const bool shown = WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; });
    EXPECT_TRUE(shown) << "the tool's window never showed";
    if (shown)
    {
        // Settled: drawn, and past the tooltip's delay.
        WaitFor([&] { return IsDrawn(x.Grab(window)); });
        WaitFor([] { return false; }, 1.5);
        const long before = ProcessSleeps(tool);
        WaitFor([] { return false; }, 2.0);
        EXPECT_LE(ProcessSleeps(tool) - before, kIdleWakes) << "the idle tool's loop was woken";
    }
    kill(tool, SIGINT);
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(tool, &status, WNOHANG) == tool; });
    EXPECT_TRUE(ended) << "the interrupt did not end the tool";
    if (ended)
    {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    }
    else
    {
        WaitForExit(tool, 0);
    }
}

// The host tool itself, as the README runs it: closing its window ends it, with its chunk saved.
TEST_F(LiveTest, HostToolEditorEndsWhenItsWindowIsClosed)
{
    const std::string chunk = OrvexTest::TestFolder() + "/closed.chunk";
    const pid_t tool = Spawn(
        {ORVEX_HOST_TOOL, "editor", ORVEX_STEREO_BUNDLE, "--set", "Gain=6", "--save-chunk", chunk},
        nullptr);
    ASSERT_GT(tool, 0);
    xcb_window_t window = 0;
    const bool shown = WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; });
    EXPECT_TRUE(shown) << "the tool's window never showed";
    if (shown)
    {
        x.SendDelete(window);
    }
    EXPECT_EQ(WaitForExit(tool, shown ? kPatience : 0), 0) << "the tool did not end cleanly";
    std::ifstream saved(chunk, std::ios::binary);
    EXPECT_TRUE(saved.good() && saved.peek() != EOF) << "no chunk saved";
}

} // namespace
} // namespace LiveTest

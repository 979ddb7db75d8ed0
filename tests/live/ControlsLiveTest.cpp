// The editor's controls under a user's hands: clicks that must change nothing, the keys that
// step a knob (and come back), Control-click, Tab and the focus ring, the switches' keys. The
// real stereo bundle's editor on an X server of the test's own, read back from the plug-in's
// parameters and the server's pixels.

#include "tests/live/LiveFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace LiveTest
{
namespace
{

const xcb_keysym_t kSymKeypadPlus = 0xffab;
const xcb_keysym_t kSymKeypadMinus = 0xffad;

// A point of the editor's background below the knobs' texts: hovering it hovers nothing.
const int kAwayX = 300;
const int kAwayY = 150;

class LiveControlsTest : public LiveEditorTest
{
protected:
    // Sets the parameter as a host would and waits until the editor shows it (the knob's
    // picture changed).
    void SetFromHost(const CKnobPlace& knob, double normalized)
    {
        RunUntil([&] { return KnobPicturePixels(Grab(), knob) > 0; });
        const CPicture before = Grab();
        editor.GetInstance().GetParameters()->SetParameterNormalizedValue(knob.id, normalized);
        ASSERT_TRUE(RunUntil([&] { return KnobPixelsChanged(before, Grab(), knob) > 0; }))
            << knob.id << " never showed the value set";
    }

    // Every event sent before has been handled once a wheel notch on the witness has moved it
    // (the server delivers in order): what the earlier gestures did is then final.
    void Settle(const CKnobPlace& witness)
    {
        const double start = Normalized(witness.id);
        x.Wheel(window, witness.x, witness.y, start < 0.5 ? 1 : -1);
        ASSERT_NE(RunUntilMoved(witness.id, start), start) << "the witness never moved";
    }

    void ShiftKey(xcb_keysym_t sym)
    {
        x.KeyDown(kSymShift);
        x.Key(sym);
        x.KeyUp(kSymShift);
    }

    bool RunUntilAt(const char* id, double value)
    {
        return RunUntil([&] { return std::abs(Normalized(id) - value) < 1e-6; });
    }

    // The values the plug-in asked the host to set the parameter to, and how often a gesture on
    // it ended (a key on a switch ends one whether it changed the value or not), so far.
    std::vector<double> SetRequests(const char* id)
    {
        std::vector<double> values;
        for (const AAXHost::CAutomationEvent& event : editor.GetInstance().GetAutomationEvents())
        {
            if (event.kind == AAXHost::CAutomationEvent::SetRequest && event.id == id)
            {
                values.push_back(event.value);
            }
        }
        return values;
    }
    size_t Releases(const char* id)
    {
        size_t count = 0;
        for (const AAXHost::CAutomationEvent& event : editor.GetInstance().GetAutomationEvents())
        {
            count += event.kind == AAXHost::CAutomationEvent::ReleaseRequest && event.id == id;
        }
        return count;
    }
    // Presses and releases the key and waits until the switch has handled it; the values it
    // set meanwhile.
    std::vector<double> SwitchKey(const char* id, xcb_keysym_t sym)
    {
        const size_t released = Releases(id);
        const size_t set = SetRequests(id).size();
        x.Key(sym);
        EXPECT_TRUE(RunUntil([&] { return Releases(id) > released; }))
            << id << " did not take the key " << sym;
        const std::vector<double> all = SetRequests(id);
        return std::vector<double>(all.begin() + long(std::min(set, all.size())), all.end());
    }

    // Waits until the knob shows that it has the focus: its picture is unlike the one without.
    bool RunUntilFocusShown(const CKnobPlace& knob, const CPicture& unfocused)
    {
        return RunUntil([&] { return KnobPixelsChanged(unfocused, Grab(), knob) > 20; });
    }
};

// A press and release that wobble a pixel or two, sideways or up and back, are clicks: they
// change nothing, also for values between the knob's positions. A drag that comes back to where
// it began ends on the value it began with.
TEST_F(LiveControlsTest, ClicksThatWobbleAndDragsThatComeBackChangeNothing)
{
    // Rate 0.48 Hz, Phase 13.7 %, Gain -3.3 dB: none on a position of its knob.
    const struct
    {
        const char* id;
        double value;
    } cases[] = {{"P7", 0.024}, {"P9", 0.137}, {"P1", 0.4175}};
    for (const auto& row : cases)
    {
        const CKnobPlace& knob = Knob(row.id);
        SetFromHost(knob, row.value);
        const double before = Normalized(row.id);
        // Each move to a point of its own, not relative to where the pointer is said to be: a
        // window manager holding the click back answers a pointer that has not moved yet.
        // The gestures lie 8 pixels apart, so that no two of them make a double click (which
        // opens the fine-edit box over the knob).
        int atX = knob.x - 8;
        const auto moveTo = [&](int dx, int dy) { x.MoveTo(window, atX + dx, knob.y + dy); };
        // Sideways by one, then back: no vertical travel.
        moveTo(0, 0);
        x.Press(1);
        moveTo(1, 0);
        moveTo(0, 0);
        x.Release(1);
        // Two pixels up and down again, within the drag threshold.
        atX = knob.x;
        moveTo(0, 0);
        x.Press(1);
        moveTo(0, -2);
        moveTo(1, 0);
        x.Release(1);
        // A real drag, up ten pixels and back down to where it began.
        atX = knob.x + 8;
        moveTo(0, 0);
        x.Press(1);
        moveTo(0, -5);
        moveTo(0, -10);
        moveTo(0, -5);
        moveTo(0, 0);
        x.Release(1);
        Settle(Knob("P6"));
        EXPECT_EQ(Normalized(row.id), before) << row.id << ": " << ValueText(row.id);
    }
}

// The keys a knob takes: + (Shift and = here) and - take the same step, so they come back; the
// keypad's + and - step too; the arrows take a whole stage on Stages.
TEST_F(LiveControlsTest, PlusAndMinusFromBothKeyboardsStepEvenlyAndComeBack)
{
    const CKnobPlace& stages = Knob("P5");
    const double start = Normalized(stages.id);
    ASSERT_NEAR(start, 4.0 / 32.0, 1e-6);
    const CPicture unfocused = Grab();
    x.MoveTo(window, stages.x, stages.y);
    ASSERT_TRUE(RunUntilFocusShown(stages, unfocused))
        << "the knob under the pointer took no focus";
    for (int i = 0; i < 3; ++i)
    {
        ShiftKey('=');
    }
    EXPECT_TRUE(RunUntilAt(stages.id, 7.0 / 32.0)) << ValueText(stages.id);
    for (int i = 0; i < 3; ++i)
    {
        x.Key('-');
    }
    EXPECT_TRUE(RunUntilAt(stages.id, start)) << "+ + + - - - did not come back";
    x.Key(kSymKeypadPlus);
    x.Key(kSymKeypadPlus);
    EXPECT_TRUE(RunUntilAt(stages.id, 6.0 / 32.0)) << "the keypad's +: " << ValueText(stages.id);
    x.Key(kSymKeypadMinus);
    x.Key(kSymUp);
    EXPECT_TRUE(RunUntilAt(stages.id, 6.0 / 32.0)) << ValueText(stages.id);
    EXPECT_EQ(ValueText(stages.id), "6");
}

// Rate steps by 0.1 Hz (the value texts here are without the unit) and reaches its default,
// 0.40 Hz, again; Shift steps ten times finer.
TEST_F(LiveControlsTest, RateStepsReturnToItsDefaultAndShiftStepsFiner)
{
    const CKnobPlace& rate = Knob("P7");
    const double start = Normalized(rate.id);
    const CPicture unfocused = Grab();
    x.MoveTo(window, rate.x, rate.y);
    ASSERT_TRUE(RunUntilFocusShown(rate, unfocused)) << "the knob under the pointer took no focus";
    x.Key(kSymUp);
    EXPECT_TRUE(RunUntil([&] { return ValueText(rate.id) == "0.50"; })) << ValueText(rate.id);
    x.Key(kSymDown);
    EXPECT_TRUE(RunUntilAt(rate.id, start)) << ValueText(rate.id);
    ShiftKey(kSymUp);
    EXPECT_TRUE(RunUntil([&] { return ValueText(rate.id) == "0.41"; })) << ValueText(rate.id);
    x.Wheel(window, rate.x, rate.y, -1);
    EXPECT_TRUE(RunUntil([&] { return ValueText(rate.id) == "0.30"; }))
        << "a plain wheel notch from a fine value lands on a whole step: " << ValueText(rate.id);
}

// Control-click is a right click: on a knob it sets the default.
TEST_F(LiveControlsTest, ControlClickOnAKnobSetsItsDefault)
{
    const CKnobPlace& wet = Knob("P3");
    const double start = Normalized(wet.id);
    x.Wheel(window, wet.x, wet.y, 5);
    const double moved = RunUntilMoved(wet.id, start);
    ASSERT_NE(moved, start);
    x.KeyDown(kSymControl);
    x.Click(window, wet.x, wet.y);
    x.KeyUp(kSymControl);
    EXPECT_EQ(RunUntilMoved(wet.id, moved), start) << "Control-click did not reset the knob";
    // Once what followed the click has been handled too, a menu would be open.
    Settle(Knob("P6"));
    EXPECT_EQ(x.MappedWindows().size(), 1u) << "a knob's Control-click opens no menu";
}

// Tab moves the focus from knob to knob and shows it with a ring; Shift-Tab goes back; past the
// last knob it comes round to the Bypass switch, whose Up and Down keys set it on and off.
TEST_F(LiveControlsTest, TabMovesTheFocusWhichTheKnobsShowAndTheKeysFollow)
{
    const CKnobPlace& dry = Knob("P2");
    const CKnobPlace& wet = Knob("P3");
    const CPicture unfocused = Grab();
    x.Click(window, dry.x, dry.y);
    x.MoveTo(window, kAwayX, kAwayY);
    ASSERT_TRUE(RunUntilFocusShown(dry, unfocused)) << "Dry shows no focus after a click";
    const CPicture dryFocused = Grab();
    // The knobs' own focus pictures show the focus: no ring is drawn over them.
    const auto ringPixels = [](const CPicture& p)
    { return p.width * p.height - p.CountUnlike(kFocusRing); };
    EXPECT_EQ(ringPixels(dryFocused), 0) << "a focus ring over Dry's focus picture";
    x.Key(kSymTab);
    EXPECT_TRUE(RunUntil([&] { return KnobPixelsChanged(dryFocused, Grab(), wet) > 20; }))
        << "Wet shows no focus";
    EXPECT_TRUE(RunUntil([&] { return KnobPixelsChanged(dryFocused, Grab(), dry) > 20; }))
        << "Dry still shows the focus";
    EXPECT_EQ(ringPixels(Grab()), 0) << "a focus ring over Wet's focus picture";
    const double dryValue = Normalized(dry.id);
    const double wetValue = Normalized(wet.id);
    x.Key(kSymUp);
    EXPECT_GT(RunUntilMoved(wet.id, wetValue), wetValue) << "the keys did not follow the focus";
    EXPECT_EQ(Normalized(dry.id), dryValue);
    ShiftKey(kSymTab);
    x.Key(kSymDown);
    EXPECT_LT(RunUntilMoved(dry.id, dryValue), dryValue) << "Shift-Tab did not go back";

    // Round from the last knob to the first control: the Bypass switch.
    const CKnobPlace& phase = Knob("P9");
    const CPicture phaseUnfocused = Grab();
    x.Click(window, phase.x, phase.y);
    x.MoveTo(window, kAwayX, kAwayY);
    ASSERT_TRUE(RunUntilFocusShown(phase, phaseUnfocused)) << "Phase shows no focus after a click";
    x.Key(kSymTab);
    const char* bypass = kBypassSwitch.id;
    ASSERT_EQ(Normalized(bypass), 0.0);
    // Each key's result before the next: Up sets On and stays there, Down sets Off and stays.
    EXPECT_EQ(SwitchKey(bypass, kSymUp), std::vector<double>{1.0})
        << "Tab did not come round to Bypass, or Up did not set it on";
    EXPECT_EQ(SwitchKey(bypass, kSymUp), std::vector<double>{}) << "Up on On changed the switch";
    EXPECT_EQ(SwitchKey(bypass, kSymDown), std::vector<double>{0.0}) << "Down did not set it off";
    EXPECT_EQ(SwitchKey(bypass, kSymDown), std::vector<double>{})
        << "Down on Off changed the switch";
    EXPECT_EQ(Normalized(bypass), 0.0);
}

} // namespace
} // namespace LiveTest

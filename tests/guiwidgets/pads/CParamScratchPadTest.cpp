/*
 * Drives the scratch pad with simulated presses, drags, wheel turns and keys, then reads the
 * results from three test parameters. A drag changes x and y, the wheel and the plus and minus
 * keys change z, and a reset returns all three to their defaults. The begin and end counters on
 * each parameter show where a capture opens and closes. Each test builds its own fixture, so the
 * counters start at zero, but they add up within a test and the order of its gestures matters.
 */
#include "guiwidgets/CParamScratchPad.h"

#include "guiwidgets/GraphCaptureValueWrapperInstances.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::DataModel::GUIWidgets;
using Tests::CGestures;
using Tests::CKeyEvent;
using Tests::CMouseEvent;
using Tests::CTestParam;

namespace
{

// A pad over x and y from 0 to 1 (at 0.25 and 0.5) and z from 0 to 4 (at 2).
struct PadFixture
{
    // The initialisers follow the declaration order of the members: the parameters come first
    // because the pad is built on them, and the gestures last because they are built on the pad.
    PadFixture()
        : x(0.0f, 1.0f, 0.25f), y(0.0f, 1.0f, 0.5f), z(0.0f, 4.0f, 2.0f),
          pad(x.param, y.param, z.param), gestures(pad)
    {
        pad.GetEmptyGraphics().SetSize(Core::C2DPoint(100, 100));
    }

    CTestParam x;
    CTestParam y;
    CTestParam z;
    CParamScratchPad pad;
    CGestures gestures;
};

} // namespace

// With the pixel range left alone, 40 pixels cover a whole range. 20 pixels right add 20 / 40 to
// x, 0.25 to 0.75, and 10 pixels down take 10 / 40 from y, 0.5 to 0.25.
TEST(CParamScratchPadTest, ADragMovesXAndYByTheTravelOverTheRangesFromWhereItBegan)
{
    PadFixture f;
    f.gestures.Press(10, 10);
    EXPECT_EQ(f.x.begins.count, 1);
    EXPECT_EQ(f.y.begins.count, 1);
    // z takes no part in a drag, so no capture is opened on it.
    EXPECT_EQ(f.z.begins.count, 0);
    f.gestures.Drag(30, 20); // 20 right, 10 down
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(f.y.param.GetValue(), 0.25f);
    f.gestures.Drag(10, 10); // back where it began
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.y.param.GetValue(), 0.5f);
    f.gestures.Release(10, 10);
    EXPECT_EQ(f.x.ends.count, 1);
    EXPECT_EQ(f.y.ends.count, 1);
    // Nothing moves after the release.
    f.gestures.Drag(90, 90);
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f);
}

TEST(CParamScratchPadTest, ShiftDuringADragContinuesAtATenthOfTheSpeedWithoutAJump)
{
    PadFixture f;
    f.gestures.Press(0, 50);
    f.gestures.Drag(10, 50);
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.5f);
    // Shift scales only the travel made while it is held: 20 / 40 * 0.1 adds 0.05 to the 0.5
    // already reached. Rescaling the whole travel from the press would make the value jump.
    f.gestures.Drag(30, 50, true);
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.55f);
    // The 10 pixels since the last event count in full again: 0.55 + 10 / 40 = 0.8.
    f.gestures.Drag(40, 50, false); // released: full speed again from here
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.8f);
    f.gestures.Release(40, 50);
    EXPECT_FALSE(f.pad.GetXControl().IsFineMode());
}

TEST(CParamScratchPadTest, PixelRangesOfZeroStopAnAxisAndGettersRound)
{
    PadFixture f;
    f.pad.SetXPixelRange(0);
    f.pad.SetYPixelRange(80);
    f.gestures.Press(0, 50);
    // Both axes travel 40 pixels. x has a range of zero and keeps 0.25, with no division by zero;
    // y rises by 40 / 80 from 0.5 to 1.
    f.gestures.Drag(40, 10);
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.y.param.GetValue(), 1.0f);
    f.gestures.Release(40, 10);
    EXPECT_EQ(f.pad.GetXPixelRange(), 0);
    EXPECT_EQ(f.pad.GetYPixelRange(), 80);
    EXPECT_EQ(f.pad.GetZPixelRange(), 40);

    CParamScratchPadIntCaptureValueWrapper range(&f.pad, &CParamScratchPad::GetZPixelRange,
                                                 &CParamScratchPad::SetZPixelRange, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
    // The wrapper carries floats over an integer property, and the fraction is dropped, not
    // rounded to nearest: 25.7 is stored as 25.
    range.SetValue(25.7f);
    EXPECT_EQ(f.pad.GetZPixelRange(), 25);
    EXPECT_EQ(range.GetValue(), 25.0f);
}

TEST(CParamScratchPadTest, TheWheelStepsZByOnePositionOrByTheRangeInOneCapture)
{
    PadFixture f;
    // Five positions over 0 to 4 lie 1 apart, so one notch takes z from 2 to 3.
    f.pad.GetZControl().SetPositionsCount(5);
    f.gestures.Wheel(1);
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 3.0f);
    EXPECT_EQ(f.z.begins.count, 1);
    EXPECT_EQ(f.z.ends.count, 1);
    // Fine mode divides each of the 4 steps by ten, which gives 4 * 10 + 1 = 41 positions and a
    // step of 0.1. It applies to this one event and is off again afterwards.
    f.gestures.Wheel(1, true); // fine: 41 positions
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 3.1f);
    EXPECT_FALSE(f.pad.GetZControl().IsFineMode());
    f.gestures.Wheel(0);
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 3.1f);

    f.pad.GetZControl().SetPositionsCount(-1);
    // Without positions a notch is one pixel of the 40-pixel range: 4 / 40 of 4 is 0.4, from 3.1
    // down to 2.7.
    f.gestures.Wheel(-4); // continuous: 4 / 40 of the range
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 2.7f);

    f.pad.GetZControl().SetPositionsCount(1); // no defined step
    f.gestures.Wheel(1);
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 2.7f);
}

TEST(CParamScratchPadTest, OptionClickAndTheRightButtonResetAllThreeInOneCaptureEach)
{
    PadFixture f;
    f.x.param.SetValue(1.0f);
    f.y.param.SetValue(1.0f);
    f.z.param.SetValue(4.0f);
    // The last argument holds the option key. The reset opens and closes its capture within the
    // press, so the release that follows must not add a second end.
    f.gestures.Press(5, 5, false, true);
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.y.param.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 2.0f);
    EXPECT_EQ(f.z.begins.count, 1);
    EXPECT_EQ(f.z.ends.count, 1);
    f.gestures.Release(5, 5);
    EXPECT_EQ(f.x.ends.count, 1); // no drag was begun

    f.x.param.SetValue(0.0f);
    // The right button resets on the press but keeps the capture open until its release, hence two
    // begins against one end at this point.
    f.gestures.mouse.OnRightButtonDown(CMouseEvent(5, 5));
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f);
    EXPECT_EQ(f.x.begins.count, 2);
    EXPECT_EQ(f.x.ends.count, 1);
    f.gestures.mouse.OnRightButtonUp(CMouseEvent(5, 5));
    EXPECT_EQ(f.x.ends.count, 2);
    EXPECT_EQ(f.z.ends.count, 2);
}

TEST(CParamScratchPadTest, ArrowAndPageKeysStepXAndY)
{
    PadFixture f;
    f.gestures.Key(CKeyEvent(GUI::kKeyUp));
    EXPECT_FLOAT_EQ(f.y.param.GetValue(), 0.5f + 1.0f / 40.0f);
    EXPECT_EQ(f.y.begins.count, 1);
    EXPECT_EQ(f.y.ends.count, 1);
    // A page key moves five arrow steps, so with the arrow before it y stands 6 / 40 above its
    // default.
    f.gestures.Key(CKeyEvent(GUI::kKeyPageUp));
    EXPECT_FLOAT_EQ(f.y.param.GetValue(), 0.5f + 6.0f / 40.0f);
    f.gestures.Key(CKeyEvent(GUI::kKeyPageDown));
    f.gestures.Key(CKeyEvent(GUI::kKeyDown));
    EXPECT_FLOAT_EQ(f.y.param.GetValue(), 0.5f);
    f.gestures.Key(CKeyEvent(GUI::kKeyRight, true)); // fine: a tenth
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f + 0.1f / 40.0f);
    f.gestures.Key(CKeyEvent(GUI::kKeyLeft));
    f.gestures.Key(CKeyEvent(GUI::kKeyLeft));
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f + 0.1f / 40.0f - 2.0f / 40.0f);
}

TEST(CParamScratchPadTest, PlusAlwaysRaisesZAndDResetsEverything)
{
    PadFixture f;
    f.pad.GetZControl().SetPositionsCount(5);
    f.gestures.Key(CKeyEvent::Char('+'));
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 3.0f);
    // Reversing z does not turn the plus and minus keys round: plus still goes from 3 to 4 and
    // minus back to 3.
    f.pad.GetZControl().SetReverse(true);
    f.gestures.Key(CKeyEvent::Char('+'));
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 4.0f);
    f.gestures.Key(CKeyEvent::Char('-'));
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 3.0f);
    f.x.param.SetValue(0.9f);
    f.gestures.Key(CKeyEvent::Char('d'));
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.z.param.GetValue(), 2.0f);
}

TEST(CParamScratchPadTest, ThePadWantsItsOwnKeysAndTakesTheFocusOnMouseOver)
{
    PadFixture f;
    GUI::IKeyboardTarget& keys = *f.pad.GetKeyboardControl();
    struct Case
    {
        CKeyEvent event;
        bool wanted;
    } cases[] = {
        {CKeyEvent::Char('+'), true},        {CKeyEvent::Char('-'), true},
        {CKeyEvent::Char('E'), true},        {CKeyEvent::Char('e'), true},
        {CKeyEvent::Char('D'), true},        {CKeyEvent::Char('x'), false},
        {CKeyEvent(GUI::kKeyUp), true},      {CKeyEvent(GUI::kKeyPageDown), true},
        {CKeyEvent(GUI::kKeyReturn), false}, {CKeyEvent(GUI::kKeySpace), false},
    };
    for (const Case& c : cases)
    {
        // The streamed code and character identify the failing row, since the loop carries on
        // after a failed expectation.
        EXPECT_EQ(keys.WantsKey(c.event), c.wanted) << c.event.code << " " << c.event.character;
    }
    // An unwanted key's release ends no capture.
    f.gestures.Key(CKeyEvent::Char('x'));
    EXPECT_EQ(f.x.ends.count, 0);
    EXPECT_TRUE(f.pad.IsFocusOnMouseOver());
    EXPECT_TRUE(f.pad.HitTest(Core::C2DPoint(50, 50)));
    // The pad is transparent to drawing and yet takes hits over its area.
    EXPECT_TRUE(f.pad.GetEmptyGraphics().IsTransparent());
}

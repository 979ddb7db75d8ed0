/*
 * Checks how an image knob turns mouse, wheel and key input into parameter values, and values into
 * film strip frames. Most tests build the small fixture below, send gestures through the widget's
 * own dispatchers, then read back the parameter, the drawn frame and the capture state. The begin
 * and end counts show that one gesture opens and closes one touch on the parameter. A full turn
 * takes 60 pixels unless a test sets another range, and the expected drag values rest on that
 * number.
 */
#include "guiwidgets/CGUIImageParamKnob.h"

#include "tests/graphics/images/TestImages.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::GUI::kKeyDown;
using Orvex::GUI::kKeyPageDown;
using Orvex::GUI::kKeyPageUp;
using Orvex::GUI::kKeyReturn;
using Orvex::GUI::kKeySpace;
using Orvex::GUI::kKeyUp;

namespace
{

// A knob over a parameter from 0 to 10 (default 5) at its minimum.
struct CKnob
{
    explicit CKnob(int images = 2) : param(0.0f, 10.0f, 5.0f), knob(param.param), gestures(knob)
    {
        // Two is the knob's own default, so the setter is skipped for it and the default itself
        // stays under test.
        if (images != 2)
            knob.GetGraphics().SetImagesCount(images);
        // CTestParam starts at its default of 5, so the value is moved to the minimum here.
        // Setting it directly opens no touch, which lets the tests expect a begin count of 1 after
        // one gesture.
        param.param.SetValue(0.0f);
    }
    float Value() const { return param.param.GetValue(); }
    int Frame() { return knob.GetGraphics().GetDrawer().GetCurrentFrame(); }
    bool Captured() const { return param.param.IsCaptured(); }

    // The order of these members matters: the knob is built from the parameter and the gestures
    // from the knob's dispatchers, so each must exist before the next, and they are destroyed in
    // reverse.
    CTestParam param;
    CGUIImageParamKnob knob;
    CGestures gestures;
};

} // namespace

TEST(ImageKnobTest, DefaultKnobHasTwoFramesAndSnapsToTheEnds)
{
    CKnob k;
    EXPECT_EQ(2, k.knob.GetGraphics().GetImagesCount());
    EXPECT_EQ(2, k.knob.GetParamControl().GetPositionsCount());
    // With two positions the value snaps to the nearer end: 20 of 60 pixels give 0.33, which
    // rounds to the minimum, and 40 of 60 give 0.67, which rounds to the maximum.
    k.gestures.Press(5, 100);
    k.gestures.Drag(5, 80); // a third of the range
    EXPECT_FLOAT_EQ(0.0f, k.Value());
    EXPECT_EQ(0, k.Frame());
    k.gestures.Drag(5, 60); // two thirds
    EXPECT_FLOAT_EQ(10.0f, k.Value());
    EXPECT_EQ(1, k.Frame());
    k.gestures.Release(5, 60);
}

// Five images also mean five positions, at 0, 2.5, 5, 7.5 and 10. Fifteen of 60 pixels are a
// quarter of the range, which falls exactly on the second position, so snapping does not alter the
// result.
TEST(ImageKnobTest, DragUpFifteenPixelsOnFiveFramesGivesAQuarterAndFrameOne)
{
    CKnob k(5);
    k.gestures.Press(10, 50);
    EXPECT_TRUE(k.Captured());
    EXPECT_TRUE(k.knob.GetKnobMouseControl().IsPressed());
    EXPECT_EQ(PushableWidget::Pushed, k.knob.GetPushableState().GetValue());
    EXPECT_EQ(PushableWidget::Pushed, k.knob.GetGraphics().GetDrawer().GetCurrentStrip());
    k.gestures.Drag(10, 35);
    EXPECT_FLOAT_EQ(2.5f, k.Value());
    EXPECT_EQ(1, k.Frame());
    k.gestures.Release(10, 35);
    EXPECT_FALSE(k.Captured());
    EXPECT_FALSE(k.knob.GetKnobMouseControl().IsPressed());
    // The test asks just that the pushed state is over and leaves open which state follows.
    EXPECT_NE(PushableWidget::Pushed, k.knob.GetPushableState().GetValue());
    EXPECT_EQ(1, k.param.begins.count);
    EXPECT_EQ(1, k.param.ends.count);
}

TEST(ImageKnobTest, ShiftDuringADragSlowsDownFromWhereItIsWithoutAJump)
{
    CKnob k;
    // A count of -1 makes the mapping continuous, so small movements show up in the value instead
    // of being snapped to an end.
    k.knob.GetParamControl().SetPositionsCount(-1);
    k.gestures.Press(0, 100);
    // Six of 60 pixels are a tenth of the range, so the value becomes 1. With shift the same six
    // pixels count as 0.6 and add 0.1.
    k.gestures.Drag(0, 94);
    EXPECT_NEAR(1.0f, k.Value(), 1e-4);
    // The pointer stays where it was and just the modifier changes. If the drag were still
    // measured from the press point at the finer rate, the value would fall from 1 to 0.1 here.
    k.gestures.Drag(0, 94, true); // shift pressed: restart here, ten times finer
    EXPECT_NEAR(1.0f, k.Value(), 1e-4);
    k.gestures.Drag(0, 88, true);
    EXPECT_NEAR(1.1f, k.Value(), 1e-4);
    k.gestures.Drag(0, 88); // shift released: full speed again from here
    EXPECT_NEAR(1.1f, k.Value(), 1e-4);
    k.gestures.Drag(0, 82);
    EXPECT_NEAR(2.1f, k.Value(), 1e-4);
    k.gestures.Release(0, 82);
}

// The reset is a complete touch of its own: begin and end have both been counted by the time the
// press returns. The later drag and release must therefore find no gesture in progress, and the
// release must not add a second end.
TEST(ImageKnobTest, OptionClickResetsAndStartsNoDrag)
{
    CKnob k;
    k.knob.GetParamControl().SetPositionsCount(-1);
    k.gestures.Press(0, 100, false, true);
    EXPECT_FLOAT_EQ(5.0f, k.Value());
    EXPECT_FALSE(k.Captured());
    EXPECT_EQ(1, k.param.begins.count);
    EXPECT_EQ(1, k.param.ends.count);
    EXPECT_FALSE(k.knob.GetKnobMouseControl().IsPressed());
    // Sixty pixels up would reach the maximum if a drag had started.
    k.gestures.Drag(0, 40);
    EXPECT_FLOAT_EQ(5.0f, k.Value());
    k.gestures.Release(0, 40);
    EXPECT_EQ(1, k.param.ends.count);
}

// Each row moves the pointer once from (50,50). The share of the range is the distance along the
// active axis divided by the pixel range, so 30 of 60 pixels give 5 and 30 of 120 give 2.5. A
// range of zero must leave the value alone instead of dividing by it.
TEST(ImageKnobTest, DirectionFollowsOrientationAndThePixelRangeSign)
{
    struct CCase
    {
        const char* name;
        bool horizontal;
        int pixelRange;
        // Offsets from the press point. Y grows downwards, so a negative dy means up.
        int dx, dy;
        float start, expected;
    } cases[] = {
        {"up increases", false, 60, 0, -30, 0.0f, 5.0f},
        {"right does nothing on a vertical knob", false, 60, 30, 0, 0.0f, 0.0f},
        {"horizontal: right increases", true, 60, 30, 0, 0.0f, 5.0f},
        {"horizontal: up does nothing", true, 60, 0, -30, 0.0f, 0.0f},
        {"negative range turns the other way", false, -60, 0, 30, 0.0f, 5.0f},
        {"zero range changes nothing", false, 0, 0, -30, 0.0f, 0.0f},
        {"double range halves the speed", false, 120, 0, -30, 0.0f, 2.5f},
    };
    for (const CCase& c : cases)
    {
        // A new knob for each row keeps orientation, range and value from leaking into the next.
        CKnob k;
        k.knob.GetParamControl().SetPositionsCount(-1);
        k.knob.SetHorizontal(c.horizontal);
        k.knob.SetPixelRange(c.pixelRange);
        k.param.param.SetValue(c.start);
        k.gestures.Press(50, 50);
        k.gestures.Drag(50 + c.dx, 50 + c.dy);
        k.gestures.Release(50 + c.dx, 50 + c.dy);
        EXPECT_NEAR(c.expected, k.Value(), 1e-4) << c.name;
    }
}

// A drag begins once the pointer is 3 pixels from the press, along either axis; from then on every
// pixel from the press point counts, also back inside the threshold. Below it nothing changes,
// not even a value between the knob's positions.
TEST(ImageKnobTest, ADragBeginsThreePixelsFromThePressAndCountsFromThePressPoint)
{
    struct CMove
    {
        // Pointer position in widget coordinates, not an offset; the press is at (50,50).
        int x, y;
        // One pixel is worth 10/60 of the parameter's range, so three pixels up give 0.5 and one
        // gives 1/6.
        float expected;
    };
    const struct
    {
        const char* name;
        int positions; // -1: continuous
        float start;
        // The moves of one row belong to a single drag, so what is expected at a point depends on
        // whether an earlier move has already passed the threshold. At (50,49) the value is
        // untouched before that and 1/6 after it.
        std::vector<CMove> moves;
    } cases[] = {
        {"wobbles within two pixels", -1, 0.0f, {{50, 48, 0.0f}, {52, 50, 0.0f}, {48, 52, 0.0f}}},
        {"three up begins, back in still counts",
         -1,
         0.0f,
         {{50, 48, 0.0f}, {50, 47, 0.5f}, {50, 49, 1.0f / 6.0f}, {50, 50, 0.0f}}},
        {"three sideways begin a vertical knob's drag",
         -1,
         0.0f,
         {{53, 50, 0.0f}, {53, 49, 1.0f / 6.0f}}},
        {"three down begin at the bottom end", -1, 1.0f, {{50, 52, 1.0f}, {50, 53, 0.5f}}},
        {"an unsnapped value stays through a wobble and comes back after a drag",
         5,
         3.0f,
         {{50, 49, 3.0f}, {50, 48, 3.0f}, {50, 40, 5.0f}, {50, 50, 3.0f}}},
    };
    for (const auto& c : cases)
    {
        CKnob k;
        // With five positions and a start of 3, ten pixels up add 1.67; 4.67 then snaps to 5.
        // Returning to the press point gives 3 again and not the snapped 2.5, so the start value
        // must be kept unsnapped.
        k.knob.GetParamControl().SetPositionsCount(c.positions);
        k.param.param.SetValue(c.start);
        k.gestures.Press(50, 50);
        for (const CMove& move : c.moves)
        {
            k.gestures.Drag(move.x, move.y);
            EXPECT_NEAR(move.expected, k.Value(), 1e-5)
                << c.name << ", at " << move.x << "," << move.y;
        }
        k.gestures.Release(c.moves.back().x, c.moves.back().y);
        EXPECT_NEAR(c.moves.back().expected, k.Value(), 1e-5) << c.name;
        // The press itself opens the touch, so even the row that never leaves the threshold counts
        // one begin and one end.
        EXPECT_EQ(1, k.param.begins.count) << c.name;
        EXPECT_EQ(1, k.param.ends.count) << c.name;
    }
}

// Eleven images give eleven positions, so one step is worth exactly 1 on the range from 0 to 10.
// From the middle, the page keys land on the two ends.
TEST(ImageKnobTest, WheelArrowsPlusAndPageKeysStepPositions)
{
    struct CCase
    {
        const char* name;
        // Selects the kind of input together with wheel: a wheel amount other than zero wins, then
        // a code of 0 means the character is sent, and other codes are sent as keys. The -1 in the
        // wheel rows is never sent.
        int code;
        char character;
        int wheel;
        float expected;
    } cases[] = {
        {"wheel up", -1, 0, 1, 6.0f},
        {"wheel down two", -1, 0, -2, 3.0f},
        {"up arrow", kKeyUp, 0, 0, 6.0f},
        {"down arrow", kKeyDown, 0, 0, 4.0f},
        {"plus", 0, '+', 0, 6.0f},
        {"minus", 0, '-', 0, 4.0f},
        {"page up", kKeyPageUp, 0, 0, 10.0f},
        {"page down", kKeyPageDown, 0, 0, 0.0f},
    };
    for (const CCase& c : cases)
    {
        CKnob k(11);
        k.param.param.SetValue(5.0f);
        if (c.wheel != 0)
            k.gestures.Wheel(c.wheel);
        else if (c.code == 0)
            k.gestures.Key(CKeyEvent::Char(c.character));
        else
            k.gestures.Key(CKeyEvent(c.code));
        EXPECT_NEAR(c.expected, k.Value(), 1e-4) << c.name;
        EXPECT_FALSE(k.Captured()) << c.name;
        // Two wheel notches arrive in one event and so count as one touch, not two.
        EXPECT_EQ(1, k.param.begins.count) << c.name;
        EXPECT_EQ(1, k.param.ends.count) << c.name;
        EXPECT_FALSE(k.knob.GetParamControl().IsFineMode()) << c.name;
    }
}

// Arrows follow the knob's positions, which run against the value once the mapping is reversed,
// while plus and minus follow the value itself. Keep the two apart when changing the key handling.
TEST(ImageKnobTest, OnAReversedMappingPlusRaisesTheValueWhileUpLowersIt)
{
    CKnob k(11);
    k.knob.GetParamControl().SetReverse(true);
    k.param.param.SetValue(5.0f);
    k.gestures.Key(CKeyEvent::Char('+'));
    EXPECT_NEAR(6.0f, k.Value(), 1e-4);
    k.gestures.Key(CKeyEvent::Char('-'));
    EXPECT_NEAR(5.0f, k.Value(), 1e-4);
    k.gestures.Key(CKeyEvent(kKeyUp));
    EXPECT_NEAR(4.0f, k.Value(), 1e-4);
}

// Without positions there is no natural step, so a key moves by the range divided by the pixel
// range: 10 / 100 = 0.1. Shift makes that 0.01, and three wheel notches with shift add 0.03.
TEST(ImageKnobTest, ContinuousKeyStepIsOnePixelOfTheRangeAndFinerWithShift)
{
    CKnob k;
    k.knob.GetParamControl().SetPositionsCount(-1);
    k.knob.SetPixelRange(100);
    k.gestures.Key(CKeyEvent(kKeyUp));
    EXPECT_NEAR(0.1f, k.Value(), 1e-4);
    k.gestures.Key(CKeyEvent(kKeyUp, true));
    EXPECT_NEAR(0.11f, k.Value(), 1e-4);
    k.gestures.Wheel(3, true);
    EXPECT_NEAR(0.14f, k.Value(), 1e-4);
}

TEST(ImageKnobTest, AHeldKeyKeepsTheParameterCapturedAndUnwantedKeysChangeNothing)
{
    CKnob k(11);
    Orvex::GUI::IKeyboardTarget& keys = *k.knob.GetKeyboardDispatcher();
    // Two key downs without a key up, as a held key repeats. Both move the value, but they share
    // one touch, so begin is counted once at the end.
    keys.OnKeyDown(CKeyEvent(kKeyUp));
    keys.OnKeyDown(CKeyEvent(kKeyUp));
    EXPECT_TRUE(k.Captured());
    EXPECT_NEAR(2.0f, k.Value(), 1e-4);
    // Releasing a key the knob does not want leaves the capture alone.
    EXPECT_FALSE(keys.WantsKey(CKeyEvent(kKeySpace)));
    keys.OnKeyUp(CKeyEvent(kKeySpace));
    keys.OnKeyUp(CKeyEvent(kKeyReturn));
    EXPECT_TRUE(k.Captured());
    keys.OnKeyUp(CKeyEvent(kKeyUp));
    EXPECT_FALSE(k.Captured());
    EXPECT_EQ(1, k.param.begins.count);
    EXPECT_EQ(1, k.param.ends.count);
}

TEST(ImageKnobTest, WantsShiftArrowsPageKeysAndItsCharacters)
{
    CKnob k;
    Orvex::GUI::IKeyboardTarget& keys = *k.knob.GetKeyboardDispatcher();
    // These are plain numbers instead of the kKey names used elsewhere in the tests, so the lists
    // have to be kept in step with the key codes.
    for (int code : {5, 7, 8, 9, 10, 11, 12})
        EXPECT_TRUE(keys.WantsKey(CKeyEvent(code))) << code;
    for (int code : {1, 2, 4})
        EXPECT_FALSE(keys.WantsKey(CKeyEvent(code))) << code;
    for (char c : {'+', '-', 'd', 'D', 'e', 'E'})
        EXPECT_TRUE(keys.WantsKey(CKeyEvent::Char(c))) << c;
    // The equals sign is refused although it shares a key with plus on many keyboards: the
    // character counts, not the key.
    for (char c : {'x', 'f', '='})
        EXPECT_FALSE(keys.WantsKey(CKeyEvent::Char(c))) << c;
}

// The two ways to reset differ in their capture. The key sets the default without opening a touch,
// while the right button holds the parameter from button down to button up.
TEST(ImageKnobTest, DKeyAndRightButtonResetToTheDefault)
{
    CKnob k;
    k.knob.GetParamControl().SetPositionsCount(-1);
    k.param.param.SetValue(1.0f);
    k.gestures.Key(CKeyEvent::Char('D'));
    EXPECT_FLOAT_EQ(5.0f, k.Value());
    EXPECT_EQ(0, k.param.begins.count);

    k.param.param.SetValue(1.0f);
    k.knob.GetMouseDispatcher()->OnRightButtonDown(CMouseEvent(1, 1));
    EXPECT_FLOAT_EQ(5.0f, k.Value());
    EXPECT_TRUE(k.Captured());
    k.knob.GetMouseDispatcher()->OnRightButtonUp(CMouseEvent(1, 1));
    EXPECT_FALSE(k.Captured());
}

// With a single position there is nowhere to step to. The value of 3 must survive as it is,
// neither snapped nor pushed to an end, and no touch may stay open.
TEST(ImageKnobTest, OnASinglePositionKeysAndTheWheelLeaveTheValueUnchanged)
{
    CKnob k;
    k.knob.GetParamControl().SetPositionsCount(1);
    k.param.param.SetValue(3.0f);
    k.gestures.Wheel(1);
    k.gestures.Key(CKeyEvent(kKeyUp));
    k.gestures.Key(CKeyEvent::Char('+'));
    k.gestures.Key(CKeyEvent(kKeyPageUp));
    EXPECT_FLOAT_EQ(3.0f, k.Value());
    EXPECT_FALSE(k.Captured());
}

// With shift, one notch moves a tenth of a position, here 0.1 instead of 1. The finer grid must
// not remain afterwards, so the positions count is read again and has to be 11.
TEST(ImageKnobTest, ShiftOnAStepMappingWheelsByFinePositions)
{
    CKnob k(11);
    k.param.param.SetValue(5.0f);
    k.gestures.Wheel(1, true);
    EXPECT_NEAR(5.1f, k.Value(), 1e-4);
    EXPECT_EQ(11, k.knob.GetParamControl().GetPositionsCount());
}

// Three frames sit at 0, 5 and 10, so the picture changes at 2.5 and 7.5. The value 2.4 is nearer
// to frame 0 and 2.6 nearer to frame 1.
TEST(ImageKnobTest, FrameFollowsPositionWithHalfwaySwitching)
{
    CKnob k(3);
    k.knob.GetParamControl().SetPositionsCount(-1);
    k.param.param.SetValue(2.4f);
    EXPECT_EQ(0, k.Frame());
    k.param.param.SetValue(2.6f);
    EXPECT_EQ(1, k.Frame());
    k.param.param.SetValue(10.0f);
    EXPECT_EQ(2, k.Frame());
}

// The value is set before the knob exists and does not change afterwards, so the new frame has to
// come from SetImagesCount itself. At the maximum the last frame is shown: 1 of two images, then 4
// of five.
TEST(ImageKnobTest, ChangingTheImagesCountShowsTheFrameOfTheNewCount)
{
    CTestParam param(0.0f, 10.0f, 5.0f);
    param.param.SetValue(10.0f);
    CGUIImageParamKnob knob(param.param);
    EXPECT_EQ(1, knob.GetGraphics().GetDrawer().GetCurrentFrame());
    knob.GetGraphics().SetImagesCount(5);
    EXPECT_EQ(4, knob.GetGraphics().GetDrawer().GetCurrentFrame());
    EXPECT_EQ(5, knob.GetGraphics().GetDrawer().GetImagesCount());
}

TEST(ImageKnobTest, DisabledControlIgnoresDragsAndResets)
{
    CKnob k;
    k.knob.GetParamControl().SetPositionsCount(-1);
    // This disables the parameter control, not the widget. Otherwise the 30-pixel drag and the
    // reset key would both end at 5, so a value of 0 rules out either one.
    k.knob.GetParamControl().SetEnabled(false);
    k.gestures.Press(0, 100);
    k.gestures.Drag(0, 70);
    k.gestures.Release(0, 70);
    k.gestures.Key(CKeyEvent::Char('d'));
    EXPECT_FLOAT_EQ(0.0f, k.Value());
    EXPECT_FALSE(k.Captured());
}

// And only a knob whose skin gave a focus picture shows the focus itself (the editor rings the
// others while they have the focus).
TEST(ImageKnobTest, StatesWithoutAPictureOfTheirOwnShowTheNormalOne)
{
    // One strip serves all states and rows. It is owned here, outside the loop, and so outlives
    // the knobs that receive its bare pointer.
    std::unique_ptr<Orvex::Graphics::CSharedImage> strip(
        Orvex::Graphics::Tests::CreateTestImage(10, 20));
    const struct
    {
        const char* skin;
        std::vector<int> pictures; // the states the skin gives a picture for
        int hover;                 // the strip shown under the pointer
        // A missing pushed picture falls back to the normal one, even where a hover picture
        // exists. With no normal picture either there is nothing to fall back to, and the state's
        // own strip index stays.
        int pushed;                // and while pressed
        bool showsFocus;           // a focus picture of its own
    } cases[] = {
        {"normal only",
         {PushableWidget::Normal},
         PushableWidget::Normal,
         PushableWidget::Normal,
         false},
        {"normal and hover",
         {PushableWidget::Normal, PushableWidget::Hover},
         PushableWidget::Hover,
         PushableWidget::Normal,
         false},
        {"every state", {0, 1, 2, 3, 4}, PushableWidget::Hover, PushableWidget::Pushed, true},
        {"no pictures at all", {}, PushableWidget::Hover, PushableWidget::Pushed, false},
    };
    for (const auto& c : cases)
    {
        CKnob k;
        k.gestures.Enter(); // before the pictures: they apply to the state the knob is in
        for (int state : c.pictures)
            k.knob.GetGraphics().SetImage(state, strip.get(), nullptr);
        k.knob.GetGraphics().FitSizeToImages();
        EXPECT_EQ(c.showsFocus, k.knob.ShowsFocus()) << c.skin;
        const Orvex::Graphics::CMultiFilmStripDrawer& drawer = k.knob.GetGraphics().GetDrawer();
        EXPECT_EQ(c.hover, drawer.GetCurrentStrip()) << c.skin;
        // The pointer is already inside, so this press moves the knob from hover to pushed and
        // tests the second choice of strip.
        k.gestures.Press(5, 5);
        EXPECT_EQ(c.pushed, drawer.GetCurrentStrip()) << c.skin;
        k.gestures.Release(5, 5);
        k.gestures.Leave();
        // Without pictures there is no image size to fit the knob to, so the hit test is left out
        // for that row.
        if (!c.pictures.empty())
        {
            EXPECT_TRUE(k.knob.GetGraphics().HitTest(Orvex::Core::C2DPoint(5, 5))) << c.skin;
        }
    }
}

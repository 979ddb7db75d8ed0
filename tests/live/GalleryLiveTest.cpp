// Every widget kind of the skin language as a user meets it: the gallery skin (gallery/) in the
// real stereo bundle's editor on an X server of the test's own, dragged, clicked, double-clicked,
// turned with the wheel and the keys and hovered over for its tooltip; the results read back as
// the plug-in's parameters and as what the server shows.

#include "tests/live/LiveFixture.h"

#include <xcb/shape.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

namespace LiveTest
{
namespace
{

// Where the gallery's widgets are (the window's top-left coordinates): the centres of the
// interactive ones, the rectangles of those that only show.
struct CPlace
{
    int x;
    int y;
};
struct CArea
{
    int left;
    int top;
    int width;
    int height;
};
// The slider's track (the thumb rides on its middle row).
const CArea kSliderTrack = {166, 26, 120, 8};
const CArea kSliderArea = {159, 19, 134, 22};
const CPlace kShapeButton = {392, 30};
const CPlace kMomentarySwitch = {440, 30};
const CPlace kInvisibleButton = {488, 30};
const CPlace kInvisibleSwitch = {536, 30};
const CPlace kStagesMenu = {584, 30};
const CPlace kInvisibleMenu = {632, 30};
const CPlace kInvisibleAction = {680, 30};
const CPlace kRateText = {178, 71};
const CArea kRateTextArea = {138, 61, 80, 20};
const CPlace kDryEditBox = {276, 71};
const CPlace kTitleEditBox = {384, 71};
const CPlace kTitleField = {492, 71};
const CArea kDryEditBoxArea = {226, 58, 100, 26};
const CArea kTitleEditBoxArea = {334, 58, 100, 26};
const CArea kTitleText = {550, 58, 100, 26};
const CArea kZoomText = {658, 58, 60, 26};
const CPlace kScratchPad = {162, 132};
const CArea kJoystick = {220, 92, 100, 80};
const CPlace kXYPad = {378, 132};
const CArea kZoomPad = {436, 92, 100, 80};
const CArea kGroupBox = {544, 92, 200, 80};
const CArea kMeter = {10, 196, 60, 12};
const CArea kDisabledMeter = {10, 212, 60, 12};
const CArea kLinearMeter = {78, 180, 140, 60};
const CArea kCurveGraph = {226, 180, 120, 60};
const CArea kXYCurves = {354, 180, 80, 60};
const CArea kSurfaceMap = {442, 180, 80, 60};
const CArea kScales = {530, 180, 120, 60};
const CArea kGrid = {658, 180, 80, 60};
const CArea kView3D = {746, 180, 100, 60};
const CPlace kBackground = {60, 30};
// The width of the focus ring (kFocusRing).
const int kFocusRingWidth = 2;
// The 3D view clears to black.
const uint32_t kView3DBackground = 0x000000;

// The host's identifiers of the parameters the gallery binds.
const char* const kBypass = "MasterBypassID";
const char* const kGain = "P1";
const char* const kDry = "P2";
const char* const kWet = "P3";
const char* const kFeedback = "P4";
const char* const kStages = "P5";
const char* const kDepth = "P6";
const char* const kRate = "P7";
const char* const kShape = "P8";
const char* const kPhase = "P9";

class GalleryLiveTest : public LiveEditorTest
{
protected:
    const char* Bundle() const override { return ORVEX_GALLERY_BUNDLE; }

    void SetUp() override
    {
        LiveEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        ASSERT_TRUE(RunUntil([&] { return Pixels(Grab(), kGroupBox) > 1000; }))
            << "the gallery was not drawn";
    }

    // The pixels of the area unlike the editor's background.
    static int Pixels(const CPicture& picture, const CArea& area)
    {
        return picture.CountUnlike(area.left, area.top, area.width, area.height,
                                   Background(picture));
    }
    // The same, leaving out the pixels of another area (a window over it).
    static int PixelsOutside(const CPicture& picture, const CArea& area, const CArea& other)
    {
        const int left = std::max(area.left, other.left);
        const int top = std::max(area.top, other.top);
        const int right = std::min(area.left + area.width, other.left + other.width);
        const int bottom = std::min(area.top + area.height, other.top + other.height);
        const int covered =
            right > left && bottom > top
                ? picture.CountUnlike(left, top, right - left, bottom - top, Background(picture))
                : 0;
        return Pixels(picture, area) - covered;
    }
    int Changed(const CPicture& before, const CArea& area)
    {
        return Grab().CountChanged(before, area.left, area.top, area.width, area.height);
    }
    static CPlace Centre(const CArea& area)
    {
        return {area.left + area.width / 2, area.top + area.height / 2};
    }

    // The mapped top-level windows besides the editor's (and, under a window manager, besides
    // the frame it put the editor in).
    std::vector<xcb_window_t> Others()
    {
        std::vector<xcb_window_t> editor;
        for (xcb_window_t w = window; w != 0;)
        {
            editor.push_back(w);
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(x.Get(), xcb_query_tree(x.Get(), w), nullptr);
            w = tree != nullptr && tree->parent != tree->root ? tree->parent : 0;
            free(tree);
        }
        std::vector<xcb_window_t> others;
        for (xcb_window_t shown : x.MappedWindows())
        {
            if (std::find(editor.begin(), editor.end(), shown) == editor.end())
            {
                others.push_back(shown);
            }
        }
        return others;
    }
    // The last of them, 0 when there is none.
    xcb_window_t LastOther()
    {
        const std::vector<xcb_window_t> others = Others();
        return others.empty() ? 0 : others.back();
    }
    xcb_window_t RunUntilOther(double seconds = kPatience)
    {
        xcb_window_t other = 0;
        RunUntil([&] { return (other = LastOther()) != 0; }, seconds);
        return other;
    }
    bool RunUntilNoOthers(double seconds = kPatience)
    {
        return RunUntil([&] { return Others().empty(); }, seconds);
    }
    // The window besides the editor's once it has the keyboard (keys typed before then go to the
    // window behind it); 0 when none showed or it never got the keyboard.
    xcb_window_t RunUntilKeys()
    {
        const xcb_window_t other = RunUntilOther();
        return other != 0 && RunUntil([&] { return x.Focus() == other; }) ? other : 0;
    }
    // How often a gesture on the parameter ended, as the host was told.
    size_t Releases(const char* id)
    {
        size_t count = 0;
        for (const AAXHost::CAutomationEvent& event : editor.GetInstance().GetAutomationEvents())
        {
            count += event.kind == AAXHost::CAutomationEvent::ReleaseRequest && event.id == id;
        }
        return count;
    }
    // Every event sent before has been handled once a wheel notch on the rate text has moved
    // its value (the server delivers in order, and an open menu would have taken the notch).
    // The user's thread, or the main one when no menu can open.
    bool Settled()
    {
        const double rate = Normalized(kRate);
        // A hand moves on: the first move into a light widget only enters it.
        x.MoveTo(window, kRateText.x - 1, kRateText.y);
        x.Wheel(window, kRateText.x, kRateText.y, rate < 0.5 ? 1 : -1);
        return WaitFor([&] { return Normalized(kRate) != rate; });
    }

    // Runs the user's steps on a thread of their own while the editor's loop runs here (a menu
    // runs a loop of its own inside the editor's), until they are done.
    bool RunUser(const std::function<void()>& steps, double seconds = 3 * kPatience)
    {
        std::atomic<bool> done{false};
        std::thread user(
            [&]
            {
                steps();
                done = true;
            });
        const bool finished = RunUntil([&] { return done.load(); }, seconds);
        user.join();
        return finished;
    }
    // The user's thread: waits for a window besides the editor's.
    xcb_window_t WaitForOther(double seconds = kPatience)
    {
        xcb_window_t other = 0;
        WaitFor([&] { return (other = LastOther()) != 0; }, seconds);
        return other;
    }
    void SetNormalized(const char* id, double value)
    {
        editor.GetInstance().SetParameterNormalized(id, value);
    }
    // The number of rectangles of a window's bounding shape: 1 for a plain rectangle.
    int ShapeRectangles(xcb_window_t shown)
    {
        xcb_shape_get_rectangles_reply_t* reply = xcb_shape_get_rectangles_reply(
            x.Get(), xcb_shape_get_rectangles(x.Get(), shown, XCB_SHAPE_SK_BOUNDING), nullptr);
        const int count = reply != nullptr ? xcb_shape_get_rectangles_rectangles_length(reply) : -1;
        free(reply);
        return count;
    }
};

// The position of the slider's thumb: the middle of the thumb's columns on the track's row above
// it (the thumb is light, the track dark).
int ThumbX(const CPicture& picture)
{
    int sum = 0;
    int count = 0;
    for (int x = kSliderArea.left; x < kSliderArea.left + kSliderArea.width; ++x)
    {
        const uint32_t pixel = picture.At(x, kSliderTrack.top - 4) & 0xffffff;
        if (((pixel >> 16) & 0xff) > 0xc0 && ((pixel >> 8) & 0xff) > 0xc0)
        {
            sum += x;
            ++count;
        }
    }
    return count == 0 ? -1 : sum / count;
}

TEST_F(GalleryLiveTest, SliderKeepsItsPicturesUnderThePointerAndFollowsDragClickWheelAndKeys)
{
    const CPicture idle = Grab();
    const int drawn = Pixels(idle, kSliderArea);
    ASSERT_GT(drawn, 1000) << "the slider is not drawn";
    const int thumb = ThumbX(idle);
    ASSERT_GT(thumb, kSliderTrack.left) << "no thumb";

    // Under the pointer (and with the focus it then takes) the skin gives the slider no picture
    // of its own: it keeps the normal ones, and stays hit-testable. The slider has seen the
    // pointer once its tooltip shows; what the tooltip covers is left out.
    x.MoveTo(window, thumb, kSliderTrack.top + 4);
    const xcb_window_t tip = RunUntilOther();
    ASSERT_NE(tip, 0u) << "the slider showed no tooltip: it never saw the pointer";
    int tipX = 0, tipY = 0, tipWidth = 0, tipHeight = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    ASSERT_TRUE(x.Geometry(tip, &tipX, &tipY, &tipWidth, &tipHeight));
    ASSERT_TRUE(x.Geometry(window, &wx, &wy, &ww, &wh));
    const CArea covered = {tipX - wx, tipY - wy, tipWidth, tipHeight};
    EXPECT_GT(PixelsOutside(Grab(), kSliderArea, covered),
              PixelsOutside(idle, kSliderArea, covered) * 9 / 10)
        << "the slider vanished on hover";
    // Away again, so that no tooltip lies over the slider.
    x.MoveTo(window, kBackground.x, kBackground.y);
    ASSERT_TRUE(RunUntilNoOthers());

    // A drag of the thumb moves the value as far as the pointer went along the track.
    const double start = Normalized(kDepth);
    x.Drag(window, thumb, kSliderTrack.top + 4, 5, 0, 6);
    const double dragged = RunUntilMoved(kDepth, start);
    EXPECT_NEAR(dragged - start, 30.0 / 119.0, 0.03);
    EXPECT_TRUE(RunUntil([&] { return ThumbX(Grab()) >= thumb + 25; })) << ThumbX(Grab());

    // A click on the track beside the thumb jumps there.
    x.Click(window, kSliderTrack.left + 12, kSliderTrack.top + 4);
    const double jumped = RunUntilMoved(kDepth, dragged);
    EXPECT_NEAR(jumped, 12.0 / 120.0, 0.03);

    // The wheel and the arrow keys step it.
    x.Wheel(window, kSliderTrack.left + 60, kSliderTrack.top + 4, 3);
    const double wheeled = RunUntilMoved(kDepth, jumped);
    EXPECT_GT(wheeled, jumped);
    x.Key(kSymDown);
    EXPECT_LT(RunUntilMoved(kDepth, wheeled), wheeled);

    // A double click opens its fine-edit window; the typed value is set.
    RunFor(0.6);
    x.DoubleClick(window, kSliderTrack.left + 60, kSliderTrack.top + 4);
    ASSERT_NE(RunUntilKeys(), 0u) << "no fine-edit window with the keyboard";
    x.Type("25");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntilNoOthers()) << "Return left the fine-edit window open";
    EXPECT_TRUE(RunUntil([&] { return ValueText(kDepth).find("25") != std::string::npos; }))
        << ValueText(kDepth);

    // A right click sets the default (70 %) and opens no menu. (From the background, so that
    // no tooltip of the slider shows.)
    x.MoveTo(window, kBackground.x, kBackground.y);
    ASSERT_TRUE(RunUntilNoOthers());
    bool reset = false;
    bool settled = false;
    bool menu = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Click(window, kSliderTrack.left + 60, kSliderTrack.top + 4, 3);
            reset = WaitFor([&] { return std::abs(Normalized(kDepth) - 0.7) < 1e-3; });
            // Once the click has been handled, and what follows it too: a menu would be open.
            settled = Settled();
            menu = LastOther() != 0;
            for (int i = 0; i < 3 && LastOther() != 0; ++i)
            {
                x.Key(kSymEscape);
                WaitFor([&] { return LastOther() == 0; }, 2);
            }
        }));
    EXPECT_TRUE(reset) << Normalized(kDepth);
    EXPECT_TRUE(settled) << "the wheel after the right click was not handled";
    EXPECT_FALSE(menu) << "a right click on the slider opened a menu";
}

TEST_F(GalleryLiveTest, ButtonsAndSwitchesSetTheirParametersAndMenuButtonsChooseAValue)
{
    // The picture button and the invisible button toggle the shape.
    const double sine = Normalized(kShape);
    x.Click(window, kShapeButton.x, kShapeButton.y);
    const double triangle = RunUntilMoved(kShape, sine);
    EXPECT_NE(triangle, sine);
    RunFor(0.6); // not a double click
    x.Click(window, kInvisibleButton.x, kInvisibleButton.y);
    EXPECT_EQ(RunUntilMoved(kShape, triangle), sine);

    // The toggle switches hold the bypass on while pressed, and only then.
    for (const CPlace& place : {kMomentarySwitch, kInvisibleSwitch})
    {
        RunFor(0.6);
        ASSERT_EQ(Normalized(kBypass), 0.0);
        x.MoveTo(window, place.x, place.y);
        x.Press(1);
        EXPECT_TRUE(RunUntil([&] { return Normalized(kBypass) == 1.0; }))
            << "not on while held at " << place.x;
        x.Release(1);
        EXPECT_TRUE(RunUntil([&] { return Normalized(kBypass) == 0.0; }))
            << "not off after the release at " << place.x;
    }

    // After a click, an arrow key held on the switch holds the bypass on too.
    RunFor(0.6);
    x.Click(window, kMomentarySwitch.x, kMomentarySwitch.y);
    EXPECT_TRUE(RunUntil([&] { return Normalized(kBypass) == 0.0; }));
    x.KeyDown(kSymUp);
    EXPECT_TRUE(RunUntil([&] { return Normalized(kBypass) == 1.0; })) << "not on while Up is held";
    x.KeyUp(kSymUp);
    EXPECT_TRUE(RunUntil([&] { return Normalized(kBypass) == 0.0; })) << "not off after Up";

    // The menu button lists the stages; Down and Return choose the next one.
    const double stages = Normalized(kStages);
    const std::string before = ValueText(kStages);
    xcb_window_t menu = 0;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Click(window, kStagesMenu.x, kStagesMenu.y);
            menu = WaitForOther();
            if (menu != 0)
            {
                x.Key(kSymDown);
                x.Key(kSymReturn);
            }
        }));
    ASSERT_NE(menu, 0u) << "the menu button opened no menu";
    EXPECT_NE(RunUntilMoved(kStages, stages), stages) << before;
    EXPECT_TRUE(RunUntilNoOthers());

    // The invisible menu button opens its menu too; Escape leaves the shape alone. The invisible
    // action button opens the editor's main menu.
    for (const CPlace& place : {kInvisibleMenu, kInvisibleAction})
    {
        RunFor(0.6);
        const double shape = Normalized(kShape);
        menu = 0;
        ASSERT_TRUE(RunUser(
            [&]
            {
                x.Click(window, place.x, place.y);
                menu = WaitForOther();
                x.Key(kSymEscape);
            }));
        EXPECT_NE(menu, 0u) << "no menu at " << place.x;
        EXPECT_TRUE(RunUntilNoOthers());
        EXPECT_EQ(Normalized(kShape), shape);
    }
}

TEST_F(GalleryLiveTest, TextControlsEditTheirParametersAndTheStringTheTextShows)
{
    // The parameter text control drags like a knob and opens the fine-edit window.
    const double rate = Normalized(kRate);
    x.Drag(window, kRateText.x, kRateText.y, 0, -5, 4);
    const double dragged = RunUntilMoved(kRate, rate);
    EXPECT_GT(dragged, rate);
    RunFor(0.6);
    x.DoubleClick(window, kRateText.x, kRateText.y);
    ASSERT_NE(RunUntilKeys(), 0u) << "no fine-edit window with the keyboard";
    x.Type("2");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntilNoOthers());
    EXPECT_TRUE(RunUntil([&] { return ValueText(kRate).find("2.0") == 0; })) << ValueText(kRate);

    // The parameter's text edit box: the click selects its text (the keys go there once it
    // shows it so), what is typed replaces it.
    RunFor(0.6);
    const CPicture unselected = Grab();
    x.Click(window, kDryEditBox.x, kDryEditBox.y);
    ASSERT_TRUE(RunUntil([&] { return Changed(unselected, kDryEditBoxArea) > 20; }))
        << "the click did not select the text";
    x.Type("25");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntil([&] { return ValueText(kDry).find("25") == 0; })) << ValueText(kDry);

    // The string's text edit box changes the string the text shows.
    const CPicture shown = Grab();
    RunFor(0.6);
    x.Click(window, kTitleEditBox.x, kTitleEditBox.y);
    ASSERT_TRUE(RunUntil([&] { return Changed(shown, kTitleEditBoxArea) > 20; }))
        << "the click did not select the text";
    x.Type("live");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntil([&] { return Changed(shown, kTitleText) > 20; }))
        << "the text did not follow its string";

    // The text field opens the string's fine-edit window.
    const CPicture edited = Grab();
    RunFor(0.6);
    x.Click(window, kTitleField.x, kTitleField.y);
    ASSERT_NE(RunUntilKeys(), 0u) << "no string fine-edit window with the keyboard";
    x.Type("other title");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntilNoOthers());
    EXPECT_TRUE(RunUntil([&] { return Changed(edited, kTitleText) > 20; }))
        << "the text did not follow its string";
}

// The middle of the joystick's handle: the pixels of its area unlike the background and the
// focus ring (the joystick has the focus once dragged); (-1, -1) when there are too few.
CPlace JoystickHandle(const CPicture& picture)
{
    int sumX = 0, sumY = 0, count = 0;
    for (int y = kJoystick.top; y < kJoystick.top + kJoystick.height; ++y)
    {
        for (int x = kJoystick.left; x < kJoystick.left + kJoystick.width; ++x)
        {
            if (picture.At(x, y) != picture.At(2, 2) && picture.At(x, y) != kFocusRing)
            {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    return count < 20 ? CPlace{-1, -1} : CPlace{sumX / count, sumY / count};
}

TEST_F(GalleryLiveTest, PadsMoveTheirParametersByDragAndThePadsZByWheelAndDoubleClick)
{
    // The scratch pad: a drag moves x and y relative to where it began.
    const double depth = Normalized(kDepth);
    const double feedback = Normalized(kFeedback);
    const size_t gestures = Releases(kFeedback);
    x.Drag(window, kScratchPad.x, kScratchPad.y, 4, -4, 5);
    EXPECT_GT(RunUntilMoved(kDepth, depth), depth);
    EXPECT_GT(RunUntilMoved(kFeedback, feedback), feedback);
    // The keys move it too (it takes the focus under the pointer, before the keys that follow
    // the moves): Down lowers y (the drag took it to the top), Page Down more. From where the
    // whole drag left it.
    ASSERT_TRUE(RunUntil([&] { return Releases(kFeedback) > gestures; }))
        << "the host was never told that the drag ended";
    const double before = Normalized(kFeedback);
    x.MoveTo(window, kScratchPad.x, kScratchPad.y);
    x.MoveTo(window, kScratchPad.x + 1, kScratchPad.y);
    x.Key(kSymDown);
    const double down = RunUntilMoved(kFeedback, before);
    EXPECT_LT(down, before);
    x.Key(kSymPageDown);
    EXPECT_GT(down - RunUntilMoved(kFeedback, down), before - down) << "a page is a bigger step";
    // Its z: the wheel, and a double click opens z's fine-edit window.
    const double rate = Normalized(kRate);
    x.Wheel(window, kScratchPad.x, kScratchPad.y, 3);
    EXPECT_GT(RunUntilMoved(kRate, rate), rate);
    RunFor(0.6);
    x.DoubleClick(window, kScratchPad.x, kScratchPad.y);
    ASSERT_NE(RunUntilKeys(), 0u) << "no fine-edit window for z with the keyboard";
    x.Key(kSymEscape);
    EXPECT_TRUE(RunUntilNoOthers());

    // The joystick: its handle dragged moves x and y; the wheel over the handle moves z. The
    // fine-edit window may have covered it: it is looked for once the editor has drawn it again
    // (alike in two looks a moment apart; on a loaded machine the first may be before the
    // editor's loop got to the exposure).
    CPicture picture = Grab();
    EXPECT_TRUE(RunUntil(
        [&]
        {
            RunFor(0.3);
            CPicture again = Grab();
            const bool still = again.CountChanged(picture, kJoystick.left, kJoystick.top,
                                                  kJoystick.width, kJoystick.height) == 0;
            picture = std::move(again);
            return still;
        }))
        << "the joystick was never drawn still";
    const CPlace handle = JoystickHandle(picture);
    ASSERT_GT(handle.x, 0) << "no joystick handle";
    const double phase = Normalized(kPhase);
    const double wet = Normalized(kWet);
    RunFor(0.6);
    x.Drag(window, handle.x, handle.y, 4, 4, 5);
    EXPECT_NE(RunUntilMoved(kPhase, phase), phase);
    EXPECT_NE(RunUntilMoved(kWet, wet), wet);
    EXPECT_TRUE(RunUntil([&] { return Changed(picture, kJoystick) > 20; })) << "the handle stayed";
    // The handle where the drag left it: found alike in two looks a moment apart (the first
    // change drawn may be an early step of the drag, and the wheel there would miss it).
    CPlace moved = JoystickHandle(Grab());
    EXPECT_TRUE(RunUntil(
        [&]
        {
            RunFor(0.3);
            const CPlace now = JoystickHandle(Grab());
            const bool still = now.x == moved.x && now.y == moved.y;
            moved = now;
            return still;
        }))
        << "the handle never stood still";
    const double dry = Normalized(kDry);
    x.Wheel(window, moved.x, moved.y, -2);
    EXPECT_NE(RunUntilMoved(kDry, dry), dry);

    // The XY pad follows the pointer, no button held: x from the left, y from the bottom.
    // (A hand moves in small steps: the first move into the pad only enters it.)
    x.MoveTo(window, kXYPad.x - 40, kXYPad.y + 30);
    x.MoveTo(window, kXYPad.x - 39, kXYPad.y + 30);
    x.MoveTo(window, kXYPad.x - 40, kXYPad.y + 30);
    EXPECT_TRUE(RunUntil([&] { return Normalized(kGain) < 0.2 && Normalized(kDry) < 0.2; }))
        << Normalized(kGain) << " " << Normalized(kDry);
    x.MoveTo(window, kXYPad.x + 40, kXYPad.y - 30);
    EXPECT_TRUE(RunUntil([&] { return Normalized(kGain) > 0.8 && Normalized(kDry) > 0.8; }))
        << Normalized(kGain) << " " << Normalized(kDry);

    // The zoom selector shows the rectangle being drawn.
    const CPicture unzoomed = Grab();
    const CPlace corner = {kZoomPad.left + 20, kZoomPad.top + 15};
    x.MoveTo(window, corner.x, corner.y);
    x.Press(1);
    // Each move to a point of its own: a window manager holding the press back answers a
    // pointer query with where the pointer was.
    for (int i = 1; i <= 6; ++i)
    {
        x.MoveTo(window, corner.x + 8 * i, corner.y + 6 * i);
    }
    EXPECT_TRUE(RunUntil([&] { return Changed(unzoomed, kZoomPad) > 40; }))
        << "no selection rectangle";
    // The release zooms in on the rectangle: the x zoom's text changes, the outline goes.
    x.Release(1);
    EXPECT_TRUE(RunUntil([&] { return Changed(unzoomed, kZoomText) > 10; })) << "the x zoom stayed";
    EXPECT_TRUE(RunUntil([&] { return Changed(unzoomed, kZoomPad) == 0; })) << "the outline stayed";
}

TEST_F(GalleryLiveTest, MetersPlotsAndViewsAreDrawnAndFollowTheirParameters)
{
    const CPicture picture = Grab();
    const struct
    {
        const char* what;
        CArea area;
        int least; // pixels unlike the background
    } shown[] = {
        {"meter", kMeter, 600},
        {"disabled meter without a disabled strip", kDisabledMeter, 600},
        {"linear meter", kLinearMeter, 1000},
        {"curve graph", kCurveGraph, 200},
        {"xy curves", kXYCurves, 60},
        {"surface map", kSurfaceMap, 2000},
        {"scales", kScales, 1000},
        {"grid", kGrid, 60},
        {"3D view", kView3D, 2000},
        {"group box", kGroupBox, 10000},
    };
    for (const auto& s : shown)
    {
        EXPECT_GT(Pixels(picture, s.area), s.least) << s.what;
    }
    // The scales' labels (below the colour scale) stand whole inside them: none reaches an edge.
    const int labelsTop = kScales.top + 14;
    const int labelsHeight = kScales.height - 14;
    EXPECT_EQ(Pixels(picture, {kScales.left, labelsTop, 3, labelsHeight}), 0)
        << "a scale's label reaches its left edge";
    EXPECT_EQ(Pixels(picture, {kScales.left + kScales.width - 3, labelsTop, 3, labelsHeight}), 0)
        << "a scale's label reaches its right edge";

    // The meters follow the depth that the host sets.
    SetNormalized(kDepth, 0.0);
    EXPECT_TRUE(RunUntil([&] { return Changed(picture, kMeter) > 200; })) << "the meter stayed";
    EXPECT_TRUE(RunUntil([&] { return Changed(picture, kLinearMeter) > 200; }))
        << "the linear meter stayed";
}

TEST_F(GalleryLiveTest, TooltipsShowAfterTheDelayFollowTheValueAndHideOnLeavePressKeyAndWheel)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point since)
    { return std::chrono::duration<double>(Clock::now() - since).count(); };
    ASSERT_TRUE(RunUntilNoOthers());

    // The slider's value tooltip: a balloon near the pointer after the pointer rested.
    const int thumb = ThumbX(Grab());
    const CPlace rest = {thumb, kSliderTrack.top + 4};
    x.MoveTo(window, rest.x, rest.y);
    const Clock::time_point moved = Clock::now();
    const xcb_window_t tip = RunUntilOther();
    ASSERT_NE(tip, 0u) << "no tooltip";
    EXPECT_GE(seconds(moved), 0.9) << "shown before the pointer rested";
    int left = 0, top = 0, width = 0, height = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    ASSERT_TRUE(x.Geometry(tip, &left, &top, &width, &height));
    ASSERT_TRUE(x.Geometry(window, &wx, &wy, &ww, &wh));
    EXPECT_NEAR(left, wx + rest.x - 10, 3) << "the balloon's tail is not at the pointer";
    EXPECT_GE(top, wy + rest.y);
    EXPECT_LE(top, wy + rest.y + 10);
    EXPECT_GT(ShapeRectangles(tip), 1) << "not shaped as a balloon";
    EXPECT_TRUE(RunUntil([&] { return x.Grab(tip).CountUnlike(0) > width * height / 2; }))
        << "the tooltip is not drawn";
    const CPicture seventy = x.Grab(tip);
    EXPECT_GT(seventy.CountUnlike(seventy.At(width / 2, height - 3)), 20) << "no text";

    // While it shows it follows the value.
    SetNormalized(kDepth, 0.2);
    EXPECT_TRUE(RunUntil(
        [&]
        {
            const CPicture now = x.Grab(tip);
            return now.width == seventy.width &&
                   now.CountChanged(seventy, 0, 0, width, height) > 10;
        }))
        << "the tooltip kept the old value";
    EXPECT_TRUE(x.IsMapped(tip));

    // Leaving the slider hides it.
    x.MoveTo(window, kBackground.x, kBackground.y);
    EXPECT_TRUE(RunUntilNoOthers()) << "the tooltip stayed after the pointer left";

    // The picture button's plain tooltip, wider (a longer text); a press hides it and it does not
    // come back while the pointer stays.
    x.MoveTo(window, kShapeButton.x, kShapeButton.y);
    const xcb_window_t plain = RunUntilOther();
    ASSERT_NE(plain, 0u) << "no tooltip on the button";
    EXPECT_EQ(ShapeRectangles(plain), 1);
    int pw = 0, ph = 0;
    ASSERT_TRUE(x.Geometry(plain, &left, &top, &pw, &ph));
    EXPECT_GT(pw, width) << "the text is longer than the value's";
    const double shape = Normalized(kShape);
    x.Press(1);
    EXPECT_TRUE(RunUntilNoOthers()) << "a press left the tooltip";
    x.Release(1);
    RunUntilMoved(kShape, shape);
    RunPastTheTooltipDelay();
    EXPECT_TRUE(Others().empty()) << "the tooltip came back after the press";

    // The text's string tooltip: a key hides it; the slider's: the wheel hides it.
    x.MoveTo(window, Centre(kTitleText).x, Centre(kTitleText).y);
    ASSERT_NE(RunUntilOther(), 0u) << "no tooltip on the text";
    x.Key('x');
    EXPECT_TRUE(RunUntilNoOthers()) << "a key left the tooltip";
    x.MoveTo(window, rest.x - 20, rest.y);
    ASSERT_NE(RunUntilOther(), 0u) << "no tooltip on the slider";
    x.Wheel(window, rest.x - 20, rest.y, 1);
    EXPECT_TRUE(RunUntilNoOthers()) << "the wheel left the tooltip";
}

// The server's current cursor as XFixes sees it: its size and hot spot.
struct CCursorShape
{
    int width = 0;
    int height = 0;
    int xhot = 0;
    int yhot = 0;
    bool operator==(const CCursorShape& o) const
    {
        return width == o.width && height == o.height && xhot == o.xhot && yhot == o.yhot;
    }
};

TEST_F(GalleryLiveTest, TextBoxesShowTheTextCursorASkinsWidgetItsCursorAndTheRestTheArrow)
{
    xcb_xfixes_query_version_reply_t* version =
        xcb_xfixes_query_version_reply(x.Get(), xcb_xfixes_query_version(x.Get(), 4, 0), nullptr);
    ASSERT_NE(version, nullptr) << "no XFixes";
    free(version);
    const auto current = [&]
    {
        CCursorShape shape;
        xcb_xfixes_get_cursor_image_reply_t* image = xcb_xfixes_get_cursor_image_reply(
            x.Get(), xcb_xfixes_get_cursor_image(x.Get()), nullptr);
        if (image != nullptr)
        {
            shape = {image->width, image->height, image->xhot, image->yhot};
        }
        free(image);
        return shape;
    };
    // Each shape is read once the editor has shown it: a change from the one before, which
    // the editor alone makes while the pointer stays in its window.
    const CCursorShape before = current();

    // Over a text edit box: the I-beam, its hot spot in its middle (the arrow's is at its tip;
    // the server may show the window's last cursor a moment before the editor sets its own).
    x.MoveTo(window, kTitleEditBox.x, kTitleEditBox.y);
    CCursorShape beam;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            beam = current();
            return !(beam == before) && beam.yhot > beam.height / 4;
        }))
        << "the cursor did not change over the text box";

    // Back over the background: the arrow, no narrower than the I-beam.
    x.MoveTo(window, kBackground.x, kBackground.y);
    CCursorShape arrow;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            arrow = current();
            return !(arrow == beam);
        }))
        << "the I-beam stayed";
    ASSERT_GT(arrow.width, 0);
    EXPECT_LT(beam.width, arrow.width + 1);
    EXPECT_LE(arrow.yhot, arrow.height / 4) << "the arrow's hot spot is not at its tip";

    // A skin's cursor for a widget: the pointing hand over the shape button, the arrow after.
    // (The first move into a light widget is the one that enters it: a hand moves on.)
    x.MoveTo(window, kShapeButton.x, kShapeButton.y);
    x.MoveTo(window, kShapeButton.x + 1, kShapeButton.y);
    CCursorShape hand;
    EXPECT_TRUE(RunUntil(
        [&]
        {
            hand = current();
            return !(hand == arrow);
        }))
        << "the skin's cursor did not show";
    EXPECT_FALSE(hand == beam);
    x.MoveTo(window, kBackground.x, kBackground.y);
    EXPECT_TRUE(RunUntil([&] { return current() == arrow; })) << "the hand stayed";
}

// The bounding box of the pixels of the area unlike the colour; an empty area when there are
// none.
CArea BoundsUnlike(const CPicture& picture, const CArea& area, uint32_t colour)
{
    int left = area.left + area.width, top = area.top + area.height, right = area.left - 1,
        bottom = area.top - 1;
    for (int y = area.top; y < area.top + area.height; ++y)
    {
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            if (picture.At(x, y) != colour)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < left ? CArea{0, 0, 0, 0} : CArea{left, top, right - left + 1, bottom - top + 1};
}

// The pixels of the area (inside the picture) of exactly the colour.
int CountLike(const CPicture& picture, const CArea& area, uint32_t colour)
{
    return area.width * area.height -
           picture.CountUnlike(area.left, area.top, area.width, area.height, colour);
}

// The pixels of the ring's colour in the whole picture.
int RingPixels(const CPicture& picture)
{
    return CountLike(picture, {0, 0, picture.width, picture.height}, kFocusRing);
}

// The focus ring the picture shows, as the frame it runs along: the whole picture holds exactly
// one 2-pixel ring of its colour (a full border of its bounding box and nothing else of that
// colour); an empty area when it shows none, or anything else.
CArea FocusRing(const CPicture& picture)
{
    const int pixels = RingPixels(picture);
    if (pixels == 0)
    {
        return {0, 0, 0, 0};
    }
    // The bounding box of the ring's pixels.
    CArea box = {picture.width, picture.height, 0, 0};
    int right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            if (picture.At(x, y) == kFocusRing)
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    box.width = right - box.left + 1;
    box.height = bottom - box.top + 1;
    const int edge = kFocusRingWidth;
    const auto full = [&](int left, int top, int w, int h)
    { return picture.CountUnlike(left, top, w, h, kFocusRing) == 0; };
    const bool ring = box.width > 2 * edge && box.height > 2 * edge &&
                      full(box.left, box.top, box.width, edge) &&
                      full(box.left, bottom + 1 - edge, box.width, edge) &&
                      full(box.left, box.top, edge, box.height) &&
                      full(right + 1 - edge, box.top, edge, box.height) &&
                      pixels == 2 * edge * (box.width + box.height) - 4 * edge * edge;
    return ring ? box : CArea{0, 0, 0, 0};
}

bool Contains(const CArea& area, const CPlace& place)
{
    return place.x >= area.left && place.x < area.left + area.width && place.y >= area.top &&
           place.y < area.top + area.height;
}

std::string Text(const CArea& area)
{
    return std::to_string(area.width) + "x" + std::to_string(area.height) + " at " +
           std::to_string(area.left) + "," + std::to_string(area.top);
}

// Tab and Shift-Tab move the keyboard focus over the gallery's widgets, none of which has a
// focus picture: each one that has the focus shows a ring along its frame, and only it (the ring
// of the one before is gone). The text control shows the focus in its own colour and gets no
// ring; a native edit box with the focus leaves no ring anywhere.
TEST_F(GalleryLiveTest, TabAndShiftTabMoveAFocusRingOverWidgetsWithoutAFocusPictureOfTheirOwn)
{
    ASSERT_EQ(RingPixels(Grab()), 0) << "a ring before anything had the focus";
    const int thumb = ThumbX(Grab());
    ASSERT_GT(thumb, kSliderTrack.left) << "no thumb";
    const CPlace slider = {thumb, kSliderTrack.top + 4};
    const CPlace none = {-1, -1};
    const struct
    {
        const char* what;
        xcb_keysym_t key; // 0: a click on the slider's thumb, then away
        bool back;
        CPlace ringed;          // none: no ring
        bool whiteText = false; // the rate text control's focus colour shows instead
    } steps[] = {
        {"the slider, clicked", 0, false, slider},
        {"the shape button", kSymTab, false, kShapeButton},
        {"the momentary switch", kSymTab, false, kMomentarySwitch},
        {"the invisible button", kSymTab, false, kInvisibleButton},
        {"the invisible switch", kSymTab, false, kInvisibleSwitch},
        {"the stages menu button", kSymTab, false, kStagesMenu},
        {"the invisible menu button", kSymTab, false, kInvisibleMenu},
        {"the invisible action button", kSymTab, false, kInvisibleAction},
        {"the rate text control", kSymTab, false, none, true},
        {"the scratch pad", kSymTab, false, kScratchPad},
        {"the joystick", kSymTab, false, Centre(kJoystick)},
        {"the dry edit box", kSymTab, false, none},
        {"back to the joystick", kSymTab, true, Centre(kJoystick)},
        {"back to the scratch pad", kSymTab, true, kScratchPad},
        {"back to the rate text control", kSymTab, true, none, true},
        {"back to the invisible action button", kSymTab, true, kInvisibleAction},
        {"back to the invisible menu button", kSymTab, true, kInvisibleMenu},
    };
    CArea before = {0, 0, 0, 0};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        const CPicture last = Grab();
        if (step.key == 0)
        {
            x.Click(window, step.ringed.x, step.ringed.y);
            x.MoveTo(window, kBackground.x, kBackground.y);
        }
        else if (step.back)
        {
            x.KeyDown(kSymShift);
            x.Key(step.key);
            x.KeyUp(kSymShift);
        }
        else
        {
            x.Key(step.key);
        }
        CArea ring = {0, 0, 0, 0};
        if (step.ringed.x >= 0)
        {
            ASSERT_TRUE(RunUntil(
                [&]
                {
                    ring = FocusRing(Grab());
                    return Contains(ring, step.ringed);
                }))
                << "no ring round it; the window shows " << RingPixels(Grab())
                << " pixels of the ring's colour, as one ring " << Text(FocusRing(Grab()));
            // Along the widget's frame: no larger than its cell.
            EXPECT_LE(ring.width, 140);
            EXPECT_LE(ring.height, 80);
        }
        else
        {
            // Once the focus left the widget before, its ring is gone with it.
            ASSERT_TRUE(RunUntil([&] { return RingPixels(Grab()) == 0; }))
                << "a ring stayed: " << Text(FocusRing(Grab()));
            if (step.whiteText)
            {
                EXPECT_EQ(CountLike(last, kRateTextArea, 0xffffff), 0) << "white before";
                EXPECT_TRUE(
                    RunUntil([&] { return CountLike(Grab(), kRateTextArea, 0xffffff) > 10; }))
                    << "the rate text control shows no focus";
            }
        }
        // The ring of the widget before has gone from its frame.
        if (before.width > 0 && !(ring.left == before.left && ring.top == before.top))
        {
            EXPECT_EQ(CountLike(Grab(), before, kFocusRing), 0)
                << "the ring stayed round " << Text(before);
        }
        before = ring;
    }
}

// The 3D view opens with its data whole and in the middle of the view: the pixels it draws lie
// inside its cell, clear of the edges, around the cell's centre.
TEST_F(GalleryLiveTest, View3DOpensWithItsContentWholeAndCentred)
{
    CArea content = {0, 0, 0, 0};
    ASSERT_TRUE(RunUntil(
        [&]
        {
            const CPicture picture = Grab();
            return picture.CountUnlike(kView3D.left, kView3D.top, kView3D.width, kView3D.height,
                                       kView3DBackground) > 500;
        }))
        << "the 3D view drew nothing";
    const CPicture picture = Grab();
    content = BoundsUnlike(picture, kView3D, kView3DBackground);
    SCOPED_TRACE("content " + Text(content) + " in the view " + Text(kView3D));
    // Whole: no edge of the view cuts it.
    EXPECT_GT(content.left, kView3D.left + 1);
    EXPECT_GT(content.top, kView3D.top + 1);
    EXPECT_LT(content.left + content.width, kView3D.left + kView3D.width - 1);
    EXPECT_LT(content.top + content.height, kView3D.top + kView3D.height - 1);
    // In the middle: the data's own shape (the near corner of the surface drawn larger) leaves
    // its box a little off the centre.
    const CPlace middle = Centre(content);
    const CPlace centre = Centre(kView3D);
    EXPECT_LE(std::abs(middle.x - centre.x), kView3D.width / 8);
    EXPECT_LE(std::abs(middle.y - centre.y), kView3D.height / 8);
    // And large enough to be the data seen from its viewpoint, not a speck.
    EXPECT_GT(content.width, kView3D.width / 4);
    EXPECT_GT(content.height, kView3D.height / 2);
}

} // namespace
} // namespace LiveTest

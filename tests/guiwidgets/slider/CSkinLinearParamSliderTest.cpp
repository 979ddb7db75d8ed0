/*
 * Checks how a linear slider turns a parameter value into a thumb place and mouse gestures back
 * into values. CSlider builds the parameter, the widget and its pictures, and fits the sizes from
 * the inside out: drawers first, then the graphics that hold them. From there a test either sets
 * the parameter and reads offsets, positions and image indices from the graphics, or sends
 * gestures and reads the value and the capture counts. The last two tests build a bare slider
 * themselves, because they need missing pictures. Most expected numbers come from a 110 pixel
 * track with margins of 5, which leaves 100 pixels for the whole range.
 */
#include "guiwidgets/CSkinLinearParamSlider.h"

#include "tests/graphics/images/TestImages.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::Graphics::CDIBBitmap;
using Orvex::Graphics::CSharedImage;
using Orvex::Graphics::Tests::CreateGreyMask;
using Orvex::Graphics::Tests::CreateTestImage;

namespace
{

// Points are compared as text, so a failed check prints both coordinates at once.
std::string Text(const C2DPoint& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// A slider over a continuous parameter from 0 to 10 (default 5) at 0, with one track of the
// given size and one thumb in every state, fitted to its images.
struct CSlider
{
    CSlider(bool horizontal, int trackW, int trackH, int thumbW, int thumbH, int start, int end)
        : param(0.0f, 10.0f, 5.0f), slider(param.param), gestures(slider),
          track(CreateTestImage(trackW, trackH)), thumb(CreateTestImage(thumbW, thumbH))
    {
        param.param.SetValue(0.0f);
        slider.SetHorizontal(horizontal);
        CSkinParamLinearSliderGraphics& g = slider.GetGraphics();
        g.GetTrackDrawer().SetStartMargin(start);
        g.GetTrackDrawer().SetEndMargin(end);
        // Every state gets a picture, so an image index read later is the state's own and not a
        // fallback.
        for (int i = 0; i < 4; ++i)
        {
            g.GetTrackDrawer().GetUnselectedCatalog().SetImage(i, track.get(), nullptr);
            g.GetTrackDrawer().GetSelectedCatalog().SetImage(i, track.get(), nullptr);
            g.GetThumbDrawer().GetCatalog().SetImage(i, thumb.get(), nullptr);
        }
        // The order matters: the drawers take their sizes from the pictures, the fitting size is
        // worked out from the drawers, and SetSize then gives the track the length that the pixel
        // range follows.
        g.GetTrackDrawer().FitSizeToImages();
        g.GetThumbDrawer().FitSizeToImages();
        g.SetSize(g.GetFittingSize());
    }
    float Value() const { return param.param.GetValue(); }

    // Declared first because the slider is built on this parameter and the gestures on the slider;
    // members are initialised in this order.
    CTestParam param;
    CSkinLinearParamSlider slider;
    CGestures gestures;
    std::unique_ptr<CSharedImage> track;
    std::unique_ptr<CSharedImage> thumb;
};

} // namespace

TEST(ImageSliderTest, HorizontalThumbRunsFromTheFirstToTheLastPixelBetweenTheMargins)
{
    CSlider s(true, 110, 10, 11, 20, 5, 5);
    CSkinParamLinearSliderGraphics& g = s.slider.GetGraphics();
    // 110 pixels of track less the margins of 5 and 5.
    EXPECT_FLOAT_EQ(100.0f, s.slider.GetSliderMouseControl().GetPixelRange());
    EXPECT_FLOAT_EQ(100.0f, s.slider.GetSliderKeyboardControl().GetPixelRange());
    // The thumb reaches 5 pixels to either side of its middle, which the margins absorb, so the
    // width stays that of the track; the height is that of the taller thumb.
    EXPECT_EQ("(110,20)", Text(g.GetFittingSize()));
    EXPECT_EQ("(110,20)", Text(s.slider.GetSize()));
    // The 10 pixel track is centred in the height of 20: (20 - 10) / 2 = 5.
    EXPECT_EQ("(0,5)", Text(g.GetTrackOffset()));
    EXPECT_EQ("(0,0)", Text(g.GetThumbOffset()));
    s.param.param.SetValue(10.0f);
    // The last pixel between the margins is 110 - 5 - 1 = 104, and the thumb's middle lies 5
    // pixels in, so it starts at 99. The thumb therefore travels 99 pixels although the pixel
    // range is 100.
    EXPECT_EQ("(99,0)", Text(g.GetThumbOffset()));
    s.param.param.SetValue(5.0f);
    EXPECT_FLOAT_EQ(0.5f, g.GetTrackDrawer().GetPosition());
    // Half of the 99 pixels is 49.5, which rounds up to 50.
    EXPECT_EQ("(50,0)", Text(g.GetThumbOffset()));
}

TEST(ImageSliderTest, VerticalThumbAnchorMeetsTheEndMarginAtOneAndTheStartMarginAtZero)
{
    CSlider s(false, 10, 110, 20, 11, 5, 5);
    CSkinParamLinearSliderGraphics& g = s.slider.GetGraphics();
    EXPECT_FLOAT_EQ(100.0f, s.slider.GetSliderMouseControl().GetPixelRange());
    const C2DPoint track = g.GetTrackOffset();
    // The anchor is the thumb's pixel that marks the value; adding it to the thumb offset gives
    // the marked pixel of the track.
    const int anchorY = g.GetThumbAnchor().y;
    s.param.param.SetValue(10.0f);
    EXPECT_EQ(track.y + 5, g.GetThumbOffset().y + anchorY); // first pixel below the top margin
    s.param.param.SetValue(0.0f);
    // 110 - 5 - 1 = 104. The maximum is at the top and the minimum at the bottom, the reverse of
    // how y grows.
    EXPECT_EQ(track.y + 104, g.GetThumbOffset().y + anchorY); // last pixel above the bottom one
}

TEST(ImageSliderTest, PressBesideTheThumbJumpsThereAndContinuesAsADrag)
{
    CSlider s(true, 110, 10, 11, 20, 5, 5);
    // At value 0 the thumb covers x 0 to 10, so this press misses it and jumps: (55 - 5) / 100 of
    // the range is 5.0.
    s.gestures.Press(55, 10);
    EXPECT_NEAR(5.0f, s.Value(), 1e-4);
    // Ten more pixels are a tenth of the range, added to the value the jump left.
    s.gestures.Drag(65, 10);
    EXPECT_NEAR(6.0f, s.Value(), 1e-4);
    s.gestures.Release(65, 10);
    // The jump and the drag share one capture, so there is one begin and one end for the whole
    // gesture.
    EXPECT_EQ(1, s.param.begins.count);
    EXPECT_EQ(1, s.param.ends.count);
    EXPECT_FALSE(s.param.param.IsCaptured());
}

TEST(ImageSliderTest, PressOnTheThumbOnlyStartsARelativeDrag)
{
    CSlider s(true, 110, 10, 11, 20, 5, 5);
    s.gestures.Press(3, 10);
    EXPECT_FLOAT_EQ(0.0f, s.Value());
    s.gestures.Drag(23, 10);
    // The 20 pixels moved since the press give 2.0. Reading the pointer's place instead would give
    // (23 - 5) / 100, that is 1.8.
    EXPECT_NEAR(2.0f, s.Value(), 1e-4);
    s.gestures.Release(23, 10);
}

TEST(ImageSliderTest, PressOnATransparentPixelOfTheThumbJumps)
{
    CSlider s(true, 110, 10, 11, 20, 5, 5);
    // A mouse mask that is black everywhere: no pixel of the thumb takes the mouse.
    std::unique_ptr<CDIBBitmap> mask(CreateGreyMask(11, 20, 0));
    for (int i = 0; i < 4; ++i)
        s.slider.GetGraphics().GetThumbDrawer().GetCatalog().SetImage(i, s.thumb.get(), mask.get());
    s.param.param.SetValue(5.0f);
    s.gestures.Press(52, 10); // inside the thumb's rectangle (50 to 60)
    // (52 - 5) / 100 of the range is 4.7. Had the press taken hold of the thumb, the value would
    // still be 5.0.
    EXPECT_NEAR(4.7f, s.Value(), 1e-4);
    s.gestures.Release(52, 10);
}

TEST(ImageSliderTest, VerticalPressMapsFromTheTop)
{
    CSlider s(false, 10, 110, 20, 11, 5, 5);
    const C2DPoint track = s.slider.GetGraphics().GetTrackOffset();
    s.gestures.Press(track.x + 2, track.y + 5 + 25);
    // The press is 25 pixels below the top margin, and the top stands for the maximum: 1 - 25 /
    // 100 = 0.75, so 7.5.
    EXPECT_NEAR(7.5f, s.Value(), 1e-4);
    s.gestures.Release(track.x + 2, track.y + 30);
}

TEST(ImageSliderTest, OptionClickBesideTheThumbResetsWithoutJumpingFirst)
{
    CSlider s(true, 110, 10, 11, 20, 5, 5);
    // Counts from here on, after the fixture has set its starting value.
    CCounter changes(s.param.param.GetValueChangedEventProvider());
    s.gestures.Press(85, 10, false, true);
    EXPECT_FLOAT_EQ(5.0f, s.Value());
    // A jump to (85 - 5) / 100, that is 8.0, before the reset to the default would have made two
    // changes.
    EXPECT_EQ(1, changes.count);
    EXPECT_FALSE(s.param.param.IsCaptured());
}

TEST(ImageSliderTest, PixelRangeFollowsTheTrackSizeOnlyWhenItChanges)
{
    CSlider s(true, 110, 10, 11, 20, 5, 5);
    CSkinParamLinearSliderGraphics& g = s.slider.GetGraphics();
    // A range set by hand holds until the track gets another size.
    s.slider.SetPixelRange(300);
    EXPECT_FLOAT_EQ(300.0f, s.slider.GetSliderMouseControl().GetPixelRange());
    g.SetSize(C2DPoint(130, 20));
    // The track grows to 130, and 130 - 5 - 5 = 120 replaces the 300 set by hand.
    EXPECT_FLOAT_EQ(120.0f, s.slider.GetSliderMouseControl().GetPixelRange());
    // Turning the slider keeps the old range until the track's size changes again.
    s.slider.SetHorizontal(false);
    EXPECT_FLOAT_EQ(120.0f, s.slider.GetSliderMouseControl().GetPixelRange());
}

TEST(ImageSliderTest, ThumbOverhangShortensTheTrackAndMakesItTransparent)
{
    CSlider s(true, 110, 10, 11, 20, 0, 0);
    CSkinParamLinearSliderGraphics& g = s.slider.GetGraphics();
    // Without margins the thumb hangs 5 pixels over either end of the track, so the graphics need
    // 110 + 5 + 5.
    EXPECT_EQ("(120,20)", Text(g.GetFittingSize()));
    EXPECT_EQ("(110,10)", Text(g.GetTrackDrawer().GetSize()));
    EXPECT_EQ("(5,5)", Text(g.GetTrackOffset()));
    EXPECT_TRUE(g.IsTransparent());
    g.SetSize(C2DPoint(60, 20));
    // The overhang is kept and the track gives way: 60 - 10 = 50.
    EXPECT_EQ("(50,10)", Text(g.GetTrackDrawer().GetSize()));
    g.SetSize(C2DPoint(4, 20));
    // 4 - 10 would be negative, so the track's length stops at 0.
    EXPECT_EQ("(0,10)", Text(g.GetTrackDrawer().GetSize()));
}

TEST(ImageSliderTest, ImagesFollowTheWidgetStateAndTheTrackTheReverseFlag)
{
    CSlider s(true, 110, 10, 11, 20, 5, 5);
    CSkinParamLinearSliderGraphics& g = s.slider.GetGraphics();
    EXPECT_EQ(1, g.GetTrackDrawer().GetImageIndex());
    EXPECT_EQ(1, g.GetThumbDrawer().GetCurrentImage());
    s.slider.SetEnabled(false);
    EXPECT_EQ(0, g.GetTrackDrawer().GetImageIndex());
    EXPECT_EQ(0, g.GetThumbDrawer().GetCurrentImage());
    // The pointer comes in while the slider is disabled. It is still remembered, so enabling goes
    // straight to the hover picture, index 3, and not to the normal one, index 1.
    s.gestures.Enter();
    s.slider.SetEnabled(true);
    EXPECT_EQ(3, g.GetTrackDrawer().GetImageIndex());
    s.slider.GetParamControl().SetReverse(true);
    EXPECT_TRUE(g.GetTrackDrawer().IsReversed());
    // The value is still 0; the reversed mapping turns it into position 1.
    EXPECT_FLOAT_EQ(1.0f, g.GetTrackDrawer().GetPosition());
}

TEST(ImageSliderTest, TransparentTrackPixelsAndEmptyImagesTakeNoMouse)
{
    CTestParam param(0.0f, 1.0f, 0.0f);
    CSkinLinearParamSlider slider(param.param);
    CSkinParamLinearSliderGraphics& g = slider.GetGraphics();
    // The graphics have an area but no pictures, so the point tested below lies inside the
    // rectangle and still hits nothing.
    g.SetSize(C2DPoint(20, 20));
    EXPECT_EQ("(0,0)", Text(g.GetThumbAnchor()));
    EXPECT_FALSE(g.HitTest(C2DPoint(5, 5)));
    EXPECT_TRUE(g.IsTransparent());
}

TEST(ImageSliderTest, StatesWithoutPicturesOfTheirOwnShowTheNormalTrackAndThumb)
{
    // A skin that gives only the normal pictures (no _hover, _focus or _disabled files).
    CTestParam param(0.0f, 1.0f, 0.0f);
    CSkinLinearParamSlider slider(param.param);
    CGestures gestures(slider);
    std::unique_ptr<CSharedImage> track(CreateTestImage(40, 6));
    std::unique_ptr<CSharedImage> thumb(CreateTestImage(8, 12));
    CSkinParamLinearSliderGraphics& g = slider.GetGraphics();
    gestures.Enter(); // before the pictures: they apply to the state the slider is in
    g.GetTrackDrawer().GetUnselectedCatalog().SetImage(1, track.get(), nullptr);
    g.GetThumbDrawer().GetCatalog().SetImage(1, thumb.get(), nullptr);
    g.GetTrackDrawer().FitSizeToImages();
    g.GetThumbDrawer().FitSizeToImages();
    // The hover state was entered while the catalogs were empty, so the pictures are chosen again
    // now that there is one to fall back on.
    g.UpdateImages();
    g.SetSize(g.GetFittingSize());
    const struct
    {
        const char* state;
        std::function<void()> enter;
    } cases[] = {
        {"under the pointer", [] {}},
        {"with the focus", [&] { gestures.Leave(); }},
        {"disabled", [&] { slider.SetEnabled(false); }},
    };
    // The cases share one slider and run in order, each starting from the state the one before
    // left. The first does nothing because the pointer is already inside.
    for (const auto& c : cases)
    {
        c.enter();
        EXPECT_EQ(1, g.GetTrackDrawer().GetImageIndex()) << c.state;
        EXPECT_EQ(1, g.GetThumbDrawer().GetCurrentImage()) << c.state;
        // The middle of the 8 x 12 thumb, and below it the middle of the 40 x 6 track: the
        // borrowed picture must take the mouse too, not just be shown.
        EXPECT_TRUE(g.IsOnThumb(C2DPoint(g.GetThumbOffset()).Add(C2DPoint(4, 6)))) << c.state;
        EXPECT_TRUE(g.HitTest(C2DPoint(g.GetTrackOffset()).Add(C2DPoint(20, 3)))) << c.state;
    }

    // A picture of the state's own is still shown.
    slider.SetEnabled(true);
    // Only the thumb gets a hover picture, so track and thumb must choose their pictures
    // separately.
    g.GetThumbDrawer().GetCatalog().SetImage(3, thumb.get(), nullptr);
    gestures.Enter();
    EXPECT_EQ(3, g.GetThumbDrawer().GetCurrentImage());
    EXPECT_EQ(1, g.GetTrackDrawer().GetImageIndex());
}

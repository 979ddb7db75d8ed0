/*
 * Exercises CPushableImageWidgetGraphics, which picks its picture from an observed state value.
 * The fixture owns the state and five pictures of different sizes; a test builds the graphics over
 * the state, hands over pictures, changes the state and reads back draw calls, redraw areas, hit
 * tests and transparency. The graphics are locals of the tests, so they are gone before the state
 * and pictures they refer to.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Core/TValue.h"
#include "graphics/CSimple2DRegion.h"
#include "guiwidgets/CPushableImageWidgetGraphics.h"
#include "tests/graphics/images/TestImages.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

using Calls = std::vector<std::string>;
using DataModel::GUIWidgets::CPushableImageWidgetGraphics;
namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;

struct PushableGraphicsTest : ::testing::Test
{
    PushableGraphicsTest()
    {
        for (int i = 0; i < 5; ++i)
        {
            // Picture i is 10 + i wide and 20 - i high, so a recorded size alone tells which one
            // was drawn: 13x17 is picture 3.
            images.emplace_back(CreateTestImage(10 + i, 20 - i));
        }
    }

    Calls Draw(CPushableImageWidgetGraphics& graphics)
    {
        // A fresh surface per call keeps the record to this one draw.
        CRecordingDrawSurface surface;
        for (int i = 0; i < 5; ++i)
        {
            surface.Name(*images[i], "state" + std::to_string(i));
        }
        graphics.Draw(surface, nullptr);
        return surface.calls;
    }

    Core::TValue<PushableWidget::EStateValue> state{PushableWidget::Normal};
    std::vector<std::unique_ptr<CSharedImage>> images;
};

TEST_F(PushableGraphicsTest, ShowsThePictureOfTheStateItStartsIn)
{
    // The state is set before the graphics exist and does not change afterwards, so the
    // constructor has to read the value itself.
    state.SetValue(PushableWidget::Hover);
    CPushableImageWidgetGraphics graphics(state);
    for (int i = 0; i < 5; ++i)
    {
        graphics.SetImage(i, images[i].get(), nullptr);
    }
    graphics.FitSizeToImages();
    // The largest width (14) and the largest height (20).
    EXPECT_TRUE(graphics.GetSize().IsEqual(Core::C2DPoint(14, 20)));
    EXPECT_EQ(Draw(graphics), (Calls{"DrawImage(state3 0,0 0,0 13x17)"}));
}

TEST_F(PushableGraphicsTest, FollowsTheStateWithOneWholeAreaRedrawPerChange)
{
    CPushableImageWidgetGraphics graphics(state);
    for (int i = 0; i < 5; ++i)
    {
        graphics.SetImage(i, images[i].get(), nullptr);
    }
    graphics.FitSizeToImages();
    CRedrawRecorder redraws(graphics.GetRedrawEventProvider());

    // Normal repeats the starting value and the second Focus repeats the first, so four
    // assignments make two changes.
    for (PushableWidget::EStateValue value : {PushableWidget::Normal, PushableWidget::Focus,
                                              PushableWidget::Focus, PushableWidget::Pushed})
    {
        state.SetValue(value);
    }
    EXPECT_EQ(redraws.rects, (Calls{"(0,0,14,20)", "(0,0,14,20)"}));
    EXPECT_EQ(Draw(graphics), (Calls{"DrawImage(state4 0,0 0,0 14x16)"}));
}

TEST_F(PushableGraphicsTest, DrawsHitTestsAndIsTransparentAsThePictureOfTheState)
{
    std::unique_ptr<CDIBBitmap> mask(CreateGreyMask(12, 18, 0));
    // The mask is 0 but for this pixel, so (3, 4) hits and its neighbour (4, 4) misses.
    SetMaskPixel(*mask, 3, 4, 200);
    CPushableImageWidgetGraphics graphics(state);
    graphics.SetImage(PushableWidget::Normal, images[1].get(), mask.get());
    graphics.SetAlphaImage(PushableWidget::Pushed, images[4].get(), nullptr, 60);
    graphics.FitSizeToImages();

    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(3, 4)));
    EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(4, 4)));
    EXPECT_FALSE(graphics.IsTransparent());

    state.SetValue(PushableWidget::Pushed);
    // The pushed picture has no mask, so the point that missed before now hits; its alpha of 60
    // makes the graphics transparent.
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(4, 4)));
    EXPECT_TRUE(graphics.IsTransparent());
    CRecordingDrawSurface surface;
    surface.Name(*images[4], "pushed");
    CSimple2DRegion region(Core::C2DRectangle(2, 2, 3, 3));
    graphics.Draw(surface, &region);
    EXPECT_EQ(surface.calls, (Calls{"DrawImageWithAlpha(pushed 2,2 2,2 3x3 60)"}));

    // A state without a picture of its own shows, hits and covers as the normal one.
    state.SetValue(PushableWidget::Disabled);
    EXPECT_EQ(Draw(graphics), (Calls{"DrawImage(state1 0,0 0,0 11x19)"}));
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(3, 4)));
    EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(4, 4)));
    EXPECT_FALSE(graphics.IsTransparent());

    // Without a normal picture either, there is nothing to show.
    CPushableImageWidgetGraphics bare(state);
    // The state is still Disabled here, so the Pushed picture must not be used in its stead.
    bare.SetImage(PushableWidget::Pushed, images[4].get(), nullptr);
    EXPECT_TRUE(Draw(bare).empty());
    EXPECT_TRUE(bare.IsTransparent());
}

TEST_F(PushableGraphicsTest, StopsListeningWhenDestroyed)
{
    {
        CPushableImageWidgetGraphics graphics(state);
    }
    // Would reach the destroyed graphics if it still listened.
    state.SetValue(PushableWidget::Pushed);
    SUCCEED();
}

} // namespace
} // namespace Orvex::Graphics::Tests

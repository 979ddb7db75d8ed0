/*
 * Checks the size and redraw handling that drawers inherit from their base class. A minimal
 * subclass makes the base usable, a counting command listens for size changes, and a redraw
 * recorder is attached where announced rectangles matter. Size changes and redraw requests are
 * separate events, and setting a size raises only the first.
 */
#include <gtest/gtest.h>

#include "core/Core/ICommand.h"
#include "graphics/C2DGraphicsBase.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

// The smallest concrete drawer: the overrides do nothing of interest, and the using declaration
// makes RequestRedraw callable from the tests.
class CPlainGraphics : public C2DGraphicsBase
{
public:
    void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
    bool HitTest(const Core::C2DPoint&) const override { return false; }
    bool IsTransparent() const override { return true; }
    using C2DGraphicsBase::RequestRedraw;
};

class CCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

struct GraphicsBaseTest : ::testing::Test
{
    GraphicsBaseTest() { graphics.GetSizeChangedEventProvider().AddListener(&sizeChanges); }
    ~GraphicsBaseTest() override
    {
        // The provider was given the counter's address, and the counter is destroyed before the
        // drawer because it is declared after it. Removing it here keeps the provider from holding
        // a dead pointer.
        graphics.GetSizeChangedEventProvider().RemoveListener(&sizeChanges);
    }

    CPlainGraphics graphics;
    CCounter sizeChanges;
};

TEST_F(GraphicsBaseTest, StartsEmptyAndStoresANewSizeWithOneNotification)
{
    EXPECT_TRUE(graphics.GetSize().IsEqual(Core::C2DPoint(0, 0)));
    graphics.SetSize(Core::C2DPoint(30, 20));
    EXPECT_TRUE(graphics.GetSize().IsEqual(Core::C2DPoint(30, 20)));
    EXPECT_EQ(sizeChanges.count, 1);
}

TEST_F(GraphicsBaseTest, TheCurrentSizeChangesNothing)
{
    graphics.SetSize(Core::C2DPoint(30, 20));
    graphics.SetSize(Core::C2DPoint(30, 20));
    // Only the first call counts; the second passes the size already stored.
    EXPECT_EQ(sizeChanges.count, 1);
}

TEST_F(GraphicsBaseTest, NegativeSidesAreStoredAsZeroButComparedBeforeClamping)
{
    graphics.SetSize(Core::C2DPoint(-5, 10));
    EXPECT_TRUE(graphics.GetSize().IsEqual(Core::C2DPoint(0, 10)));
    EXPECT_EQ(sizeChanges.count, 1);

    // (-7, 10) differs from the stored (0, 10): nothing new is stored, yet listeners hear of it.
    graphics.SetSize(Core::C2DPoint(-7, 10));
    EXPECT_TRUE(graphics.GetSize().IsEqual(Core::C2DPoint(0, 10)));
    EXPECT_EQ(sizeChanges.count, 2);
}

TEST_F(GraphicsBaseTest, ResizingRequestsNoRedraw)
{
    CRedrawRecorder redraws(graphics.GetRedrawEventProvider());
    graphics.SetSize(Core::C2DPoint(8, 9));
    EXPECT_TRUE(redraws.rects.empty());
}

TEST_F(GraphicsBaseTest, AWholeAreaRedrawAnnouncesTheCurrentSize)
{
    CRedrawRecorder redraws(graphics.GetRedrawEventProvider());
    graphics.SetSize(Core::C2DPoint(8, 9));
    graphics.RequestRedraw();
    graphics.RequestRedraw(Core::C2DRectangle(1, 2, 3, 4));
    // Without an argument the rectangle is built from the current size at the origin; a given
    // rectangle is announced unchanged.
    EXPECT_EQ(redraws.rects, (std::vector<std::string>{"(0,0,8,9)", "(1,2,3,4)"}));
}

} // namespace
} // namespace Orvex::Graphics::Tests

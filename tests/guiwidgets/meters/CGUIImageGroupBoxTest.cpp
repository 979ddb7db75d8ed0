/*
 * Checks how a group box made of nine images lays out its parts, answers hit tests and decides
 * whether it is transparent. The fixture fills all nine places with small test images, and the
 * tests set a size and read back each part's rectangle as text. Corners keep their image size,
 * while the edges and the centre are tiled over what remains between them.
 */
#include "guiwidgets/CGUIImageGroupBox.h"

#include "tests/graphics/images/TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvex::DataModel::GUIWidgets;
using Orvex::Core::C2DPoint;
using Orvex::Graphics::CSharedImage;
using Orvex::Graphics::Tests::CreateTestImage;

namespace
{

// 10 x 10 corners, edges 10 pixels across with 4-pixel tiles along, and a 4 x 4 centre tile.
struct CBox
{
    CBox()
        : corner(CreateTestImage(10, 10)), horizontal(CreateTestImage(4, 10)),
          vertical(CreateTestImage(10, 4)), center(CreateTestImage(4, 4))
    {
        CImageGroupBoxGraphics& g = box.GetGraphics();
        // The first four indices are the corners, which share one image. Edges and centre follow
        // by name.
        for (int i = 0; i < 4; ++i)
            g.SetImage(i, corner.get(), nullptr);
        g.SetImage(CImageGroupBoxGraphics::Top, horizontal.get(), nullptr);
        g.SetImage(CImageGroupBoxGraphics::Bottom, horizontal.get(), nullptr);
        g.SetImage(CImageGroupBoxGraphics::Left, vertical.get(), nullptr);
        g.SetImage(CImageGroupBoxGraphics::Right, vertical.get(), nullptr);
        g.SetImage(CImageGroupBoxGraphics::Center, center.get(), nullptr);
    }
    // Gives position and size as one string, such as "(90,0 10x10)", so a failed comparison shows
    // the whole rectangle.
    std::string Part(int i)
    {
        const C2DPoint p = box.GetGraphics().GetElementPosition(i);
        const Orvex::Core::C2DSize s = box.GetGraphics().GetElementSize(i);
        return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
               std::to_string(s.width) + "x" + std::to_string(s.height) + ")";
    }

    // The box is handed bare pointers to these images. They are declared before it, so they are
    // destroyed after it.
    std::unique_ptr<CSharedImage> corner, horizontal, vertical, center;
    CGUIImageGroupBox box;
};

} // namespace

TEST(ImageGroupBoxTest, CornersKeepTheirSizeAndEdgesAndCentreFillTheRest)
{
    CBox b;
    b.box.GetGraphics().SetSize(C2DPoint(100, 60));
    EXPECT_EQ("(100,60)", "(" + std::to_string(b.box.GetSize().x) + "," +
                              std::to_string(b.box.GetSize().y) + ")");
    // In index order: top left, top right, bottom left, bottom right, top, left, right, bottom,
    // centre. Two corners of 10 leave 100 - 20 = 80 across and 60 - 20 = 40 down.
    const char* expected[] = {"(0,0 10x10)",   "(90,0 10x10)",  "(0,50 10x10)",
                              "(90,50 10x10)", "(10,0 80x10)",  "(0,10 10x40)",
                              "(90,10 10x40)", "(10,50 80x10)", "(10,10 80x40)"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], b.Part(i)) << i;
    EXPECT_FALSE(b.box.GetGraphics().IsTransparent());
}

// At 15 pixels the right corner starts at 15 - 10 = 5 and overlaps the left one by 5. The space
// between them would be 15 - 20 = -5, which must become an empty size and not a negative one.
TEST(ImageGroupBoxTest, BoxSmallerThanItsCornersHasEmptyEdgesAndOverlappingCorners)
{
    CBox b;
    b.box.GetGraphics().SetSize(C2DPoint(15, 15));
    EXPECT_EQ("(5,0 10x10)", b.Part(CImageGroupBoxGraphics::TopRight));
    EXPECT_EQ("(10,0 0x10)", b.Part(CImageGroupBoxGraphics::Top));
    EXPECT_EQ("(10,10 0x0)", b.Part(CImageGroupBoxGraphics::Center));
}

TEST(ImageGroupBoxTest, HitsOnlyInsideItsPartsAndTakesNoMouse)
{
    CBox b;
    b.box.GetGraphics().SetSize(C2DPoint(100, 60));
    EXPECT_FALSE(b.box.IsMouseSensitive());
    // The centre tile is just 4 x 4, so a hit this far in shows that the whole tiled rectangle
    // counts, not the first tile.
    EXPECT_TRUE(b.box.GetGraphics().HitTest(C2DPoint(50, 30)));
    EXPECT_TRUE(b.box.GetGraphics().HitTest(C2DPoint(50, 2)));
    // The tiled parts do not reach beyond their rectangles.
    EXPECT_FALSE(b.box.GetGraphics().HitTest(C2DPoint(200, 2)));
    EXPECT_FALSE(b.box.GetGraphics().HitTest(C2DPoint(50, 100)));
}

TEST(ImageGroupBoxTest, AnyMissingImageMakesItTransparent)
{
    CBox b;
    // The other eight images stay in place, so a single gap is enough to change the answer.
    b.box.GetGraphics().SetImage(CImageGroupBoxGraphics::Center, nullptr, nullptr);
    EXPECT_TRUE(b.box.GetGraphics().IsTransparent());
    CGUIImageGroupBox empty;
    EXPECT_TRUE(empty.GetGraphics().IsTransparent());
}

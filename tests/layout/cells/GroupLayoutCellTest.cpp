/*
 * Checks how a group cell measures, places, resizes and owns its children as a row, a column or a
 * stack of layers. Updates are off in a new group, so the tests either call SetArea, which
 * measures and arranges at once, or switch updates on and let every later change lay the group out
 * again. CGroupUnderTest adds fake leaves and reads their positions and sizes by index; the spy
 * group counts arrangements. The later tests cover the insert position, who deletes a child, and
 * which setters cause a new layout.
 */
#include "core/Core/C2DRectangle.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/layout/LayoutTestCells.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <vector>

using Orvex::Core::C2DPoint;
using Orvex::Core::C2DRectangle;
using Orvex::Core::C2DSize;
using Orvex::Layout::CGroupLayoutCell;
using Orvex::Layout::CLayoutCell;
using Orvex::Layout::CLayoutOptions;
using Orvex::Layout::ILayoutOptions;
using Orvex::Layout::kColumnLayout;
using Orvex::Layout::kLayerStackLayout;
using Orvex::Layout::kRowLayout;
using Orvex::Layout::Tests::CFakeLayoutCell;
using Orvex::Layout::Tests::CSpyGroupLayoutCell;
using Orvex::Layout::Tests::MakeOptions;

namespace
{

// A group whose owned leaves are reached by index.
struct CGroupUnderTest
{
    // The leading zeros are the group's own width and height, which count only once fitting to the
    // content is switched off.
    CGroupUnderTest(int hMargin, int vMargin, int spacing, int layoutType)
        : group(0, 0, hMargin, vMargin, spacing, layoutType)
    {
    }

    CFakeLayoutCell& Add(int width, int height, const CLayoutOptions& options = MakeOptions(0, 0))
    {
        CFakeLayoutCell* leaf = new CFakeLayoutCell(width, height);
        // Ownership 1 lets the group delete the leaf; the vector below merely borrows it.
        group.AddCell(leaf, options, 1);
        leaves.push_back(leaf);
        return *leaf;
    }

    // A group of a fixed size, for alignment and flex.
    void FixSize(int width, int height)
    {
        group.SetPreferredSize(C2DSize(width, height));
        // While fitting is on, the content decides the size and the preferred size has no effect.
        group.SetFitContent(false);
    }

    // Only the corner is given. The group's size comes from its content or its preferred size, not
    // from the area.
    void LayOutAt(int x, int y) { group.SetArea(C2DRectangle(x, y, 0, 0)); }

    C2DPoint Position(int index) const { return leaves[index]->GetPosition(); }
    C2DPoint Size(int index) const { return leaves[index]->GetSize(); }

    CSpyGroupLayoutCell group;
    std::vector<CFakeLayoutCell*> leaves;
};

CLayoutOptions FlexOptions(float flex)
{
    CLayoutOptions options = MakeOptions(0, 0);
    options.SetFlex(flex);
    return options;
}

} // namespace

TEST(GroupLayoutCellTest, EmptyGroupsNeedOnlyTheirMargins)
{
    struct Case
    {
        int layoutType;
        int width;
        int height;
    };
    // A row counts its two side margins, 5 + 5, a column its top and bottom ones, 3 + 3, and a
    // stack none. The unknown type 7 ends at one margin each way.
    const Case cases[] = {
        {kRowLayout, 10, 0}, {kColumnLayout, 0, 6}, {kLayerStackLayout, 0, 0}, {7, 5, 3}};
    for (const Case& c : cases)
    {
        CGroupLayoutCell group(0, 0, 5, 3, 2, c.layoutType);
        group.SetArea(C2DRectangle());
        EXPECT_EQ(group.GetSize().x, c.width) << "layout type " << c.layoutType;
        EXPECT_EQ(group.GetSize().y, c.height) << "layout type " << c.layoutType;
    }
}

TEST(GroupLayoutCellTest, RowPlacesChildrenLeftToRightAndAlignsThemVertically)
{
    struct Case
    {
        int vAlign;
        int y;
    };
    // ay 200, vm 3, row height 30, child height 8.
    const Case cases[] = {{0, 203}, {1, 211}, {2, 219}, {9, 203}};
    // Inside the margins 30 - 3 - 3 = 24 pixels are left, so centring adds (24 - 8) / 2 = 8 to
    // 203, and the bottom is 200 + 30 - 3 - 8 = 219. The unknown value 9 behaves like 0.
    for (const Case& c : cases)
    {
        CGroupUnderTest row(5, 3, 2, kRowLayout);
        row.Add(10, 8, MakeOptions(0, c.vAlign));
        row.Add(20, 4);
        row.Add(30, 6);
        row.LayOutAt(100, 200);
        // 5 + 10 + 2 + 20 + 2 + 30 + 5 = 74, with spacing between children but not at the ends.
        // The height is the tallest child with both margins, 3 + 8 + 3.
        EXPECT_EQ(row.group.GetContentSize().width, 74);
        EXPECT_EQ(row.group.GetContentSize().height, 14);
        row.group.SetPreferredSize(C2DSize(0, 30));
        // Only the height is taken from the preferred size; the width still fits the children.
        row.group.SetFitHeight(false);
        row.LayOutAt(100, 200);
        EXPECT_EQ(row.Position(0).x, 105) << "v align " << c.vAlign;
        EXPECT_EQ(row.Position(0).y, c.y) << "v align " << c.vAlign;
        // 105 + 10 + 2 = 117, and the next child is at 117 + 20 + 2 = 139.
        EXPECT_EQ(row.Position(1).x, 117);
        EXPECT_EQ(row.Position(2).x, 139);
        EXPECT_EQ(row.Position(2).y, 203);
    }
}

TEST(GroupLayoutCellTest, ColumnPlacesChildrenTopToBottomAndAlignsThemHorizontally)
{
    struct Case
    {
        int hAlign;
        int x;
    };
    // ax 100, hm 3, column width 40, child width 8.
    const Case cases[] = {{0, 103}, {1, 116}, {2, 129}};
    // Inside the margins 40 - 3 - 3 = 34 pixels are left, so centring adds (34 - 8) / 2 = 13 to
    // 103, and the right side is 100 + 40 - 3 - 8 = 129.
    for (const Case& c : cases)
    {
        CGroupUnderTest column(3, 5, 2, kColumnLayout);
        column.Add(8, 10, MakeOptions(c.hAlign, 0));
        column.Add(4, 20);
        column.Add(6, 30);
        column.LayOutAt(100, 200);
        EXPECT_EQ(column.group.GetContentSize().width, 14);
        // The same sum as in the row, turned: 5 + 10 + 2 + 20 + 2 + 30 + 5.
        EXPECT_EQ(column.group.GetContentSize().height, 74);
        column.group.SetPreferredSize(C2DSize(40, 0));
        column.group.SetFitWidth(false);
        column.LayOutAt(100, 200);
        EXPECT_EQ(column.Position(0).x, c.x) << "h align " << c.hAlign;
        EXPECT_EQ(column.Position(0).y, 205);
        EXPECT_EQ(column.Position(1).y, 217);
        EXPECT_EQ(column.Position(2).y, 239);
    }
}

TEST(GroupLayoutCellTest, InternalAlignmentMovesTheWholeRunOfChildren)
{
    struct Case
    {
        int layoutType;
        int hAlign;
        int vAlign;
        int x;
        int y;
    };
    // Content 20 x 10 (one child, no margins) in a group of 100 x 50 at (0, 0).
    const Case cases[] = {
        {kRowLayout, 0, 0, 0, 0},
        {kRowLayout, 1, 0, 40, 0},
        {kRowLayout, 2, 0, 80, 0},
        {kColumnLayout, 0, 1, 0, 20},
        {kColumnLayout, 0, 2, 0, 40},
        // A stack has no run to align.
        {kLayerStackLayout, 2, 2, 0, 0},
    };
    // The free space is 100 - 20 = 80 in a row and 50 - 10 = 40 in a column; centring moves the
    // run by half of it and the far end by all of it.
    for (const Case& c : cases)
    {
        CGroupUnderTest group(0, 0, 0, c.layoutType);
        group.Add(20, 10);
        group.FixSize(100, 50);
        group.group.SetInternalAlignment(c.hAlign, c.vAlign);
        group.LayOutAt(0, 0);
        EXPECT_EQ(group.Position(0).x, c.x)
            << "type " << c.layoutType << " align " << c.hAlign << "," << c.vAlign;
        EXPECT_EQ(group.Position(0).y, c.y)
            << "type " << c.layoutType << " align " << c.hAlign << "," << c.vAlign;
    }
}

TEST(GroupLayoutCellTest, PositionedChildResetsTheRunningPositionOfARow)
{
    CGroupUnderTest row(5, 3, 2, kRowLayout);
    row.Add(10, 4);
    CLayoutOptions positioned = MakeOptions(0, 0);
    // A position counts from the group's corner without the margin, so this child lands at 1000 +
    // 100 and 2000 + 7.
    positioned.SetHPosition(100);
    positioned.SetVPosition(7);
    row.Add(20, 4, positioned);
    row.Add(30, 4);
    row.LayOutAt(1000, 2000);
    // The first child ends at 15 and no longer matters: the run starts again at 100, and the third
    // child follows the positioned one with the usual spacing.
    EXPECT_EQ(row.group.GetContentSize().width, 100 + 20 + 2 + 30 + 5);
    // The positioned child sets the height, with its own offset, one margin and its 4 pixels.
    EXPECT_EQ(row.group.GetContentSize().height, 7 + 3 + 4);
    EXPECT_EQ(row.Position(0).x, 1005);
    EXPECT_EQ(row.Position(1).x, 1100);
    EXPECT_EQ(row.Position(1).y, 2007);
    // 1000 + 100 + 20 + 2.
    EXPECT_EQ(row.Position(2).x, 1122);
}

TEST(GroupLayoutCellTest, PositionedChildInAColumnAndAStackIgnoresAlignmentAndMargins)
{
    CLayoutOptions positioned = MakeOptions(2, 2);
    positioned.SetHPosition(4);
    positioned.SetVPosition(6);
    for (int layoutType : {kColumnLayout, kLayerStackLayout})
    {
        CGroupUnderTest group(3, 3, 0, layoutType);
        group.Add(10, 10, positioned);
        group.LayOutAt(50, 60);
        // The margin of 3 enters the measured size once on each axis, but not the place: the child
        // sits at 50 + 4 and 60 + 6, and its alignment of 2 is ignored.
        EXPECT_EQ(group.group.GetContentSize().width, 4 + 3 + 10) << "type " << layoutType;
        EXPECT_EQ(group.group.GetContentSize().height, 6 + 10 + 3) << "type " << layoutType;
        EXPECT_EQ(group.Position(0).x, 54) << "type " << layoutType;
        EXPECT_EQ(group.Position(0).y, 66) << "type " << layoutType;
    }
}

TEST(GroupLayoutCellTest, FlexSharesTheFreeSpaceCarryingTheRoundingOn)
{
    CGroupUnderTest row(0, 0, 0, kRowLayout);
    row.Add(0, 5, FlexOptions(1.0f));
    row.Add(0, 5, FlexOptions(1.0f));
    row.Add(0, 5, FlexOptions(1.0f));
    row.FixSize(10, 5);
    row.LayOutAt(0, 0);
    // Each share is 3.33. The edges are rounded from the running sum, 3.33, 6.67 and 10 giving 3,
    // 7 and 10, so the widths 3, 4 and 3 fill the row exactly. Rounding each share alone would
    // lose a pixel.
    EXPECT_EQ(row.Size(0).x, 3);
    EXPECT_EQ(row.Size(1).x, 4);
    EXPECT_EQ(row.Size(2).x, 3);
    EXPECT_EQ(row.Position(1).x, 3);
    EXPECT_EQ(row.Position(2).x, 7);
}

TEST(GroupLayoutCellTest, FlexShrinksChildrenWhenTheContentDoesNotFit)
{
    CGroupUnderTest column(0, 0, 0, kColumnLayout);
    column.Add(5, 10);
    column.Add(5, 15, FlexOptions(1.0f));
    column.FixSize(5, 20);
    column.LayOutAt(0, 0);
    // The content needs 25 of the 20 pixels. The free space of -5 goes to the flexible child, 15 -
    // 5 = 10, while the rigid one keeps its 10.
    EXPECT_EQ(column.Size(1).y, 10);
    EXPECT_EQ(column.Size(1).x, 5);
    EXPECT_EQ(column.Position(1).y, 10);
}

TEST(GroupLayoutCellTest, FlexIsSharedByWeightAndSkipsHiddenAndRigidChildren)
{
    CGroupUnderTest row(0, 0, 0, kRowLayout);
    row.Add(10, 5);
    row.Add(0, 5, FlexOptions(1.0f));
    CFakeLayoutCell& hidden = row.Add(0, 5, FlexOptions(5.0f));
    hidden.SetVisible(false);
    row.Add(0, 5, FlexOptions(3.0f));
    row.FixSize(50, 5);
    row.LayOutAt(0, 0);
    EXPECT_EQ(row.Size(0).x, 10);
    // The rigid child leaves 50 - 10 = 40 pixels, shared 1 to 3 as 10 and 30. The hidden child's
    // weight of 5 must not enter the sum, or the visible ones would not fill the row.
    EXPECT_EQ(row.Size(1).x, 10);
    EXPECT_EQ(row.Size(2).x, 0);
    EXPECT_EQ(row.Size(3).x, 30);
}

TEST(GroupLayoutCellTest, LayerStackIgnoresFlexButSizesRelativeChildren)
{
    CGroupUnderTest stack(10, 5, 0, kLayerStackLayout);
    CLayoutOptions options = FlexOptions(1.0f);
    options.SetHAlign(1);
    options.SetVAlign(1);
    options.SetRelativeWidth(0.5f);
    stack.Add(10, 10, options);
    stack.FixSize(100, 60);
    stack.LayOutAt(0, 0);
    // Half of the 100 - 10 - 10 = 80 pixels inside the margins. The height has no relative size
    // and stays at 10, as flex has no effect here.
    EXPECT_EQ(stack.Size(0).x, 40);
    EXPECT_EQ(stack.Size(0).y, 10);
    // Centred with the new width, not the old one: 10 + (80 - 40) / 2 = 30, and vertically 5 + (50
    // - 10) / 2 = 25.
    EXPECT_EQ(stack.Position(0).x, 30);
    EXPECT_EQ(stack.Position(0).y, 25);
}

TEST(GroupLayoutCellTest, RelativeSizeIsAShareOfTheRoomInsideTheMargins)
{
    CGroupUnderTest row(10, 10, 0, kRowLayout);
    CLayoutOptions options = MakeOptions(0, 0);
    options.SetRelativeWidth(0.5f);
    options.SetRelativeHeight(0.25f);
    row.Add(7, 7, options);
    row.FixSize(100, 60);
    row.LayOutAt(0, 0);
    // (100 - 20) / 2 = 40, and a quarter of 60 - 20 is 10; the child's own 7 x 7 is replaced.
    EXPECT_EQ(row.Size(0).x, 40);
    EXPECT_EQ(row.Size(0).y, 10);
}

TEST(GroupLayoutCellTest, RelativeSizesFromHugeOrEndlessRatiosStayInTheIntRange)
{
    CGroupUnderTest row(0, 0, 0, kRowLayout);
    CLayoutOptions options = MakeOptions(0, 0);
    // Converting a float beyond the int range to int is undefined in C++, so the product has to be
    // limited to MaxSide before it becomes a side. The endless ratio below takes the same path.
    options.SetRelativeWidth(1e30f);
    options.SetRelativeHeight(std::numeric_limits<float>::infinity());
    row.Add(7, 7, options);
    row.FixSize(100, 60);
    row.LayOutAt(0, 0);
    EXPECT_EQ(row.Size(0).x, CLayoutCell::MaxSide);
    EXPECT_EQ(row.Size(0).y, CLayoutCell::MaxSide);
}

// A child whose own size already equals its relative share still occupies that share: the
// free space handed out by flex, and the room alignment works with, leave it out.
TEST(GroupLayoutCellTest, RelativeChildAlreadyAtItsShareStillCountsAgainstTheFreeSpace)
{
    CGroupUnderTest row(0, 0, 0, kRowLayout);
    CLayoutOptions half = MakeOptions(0, 0);
    half.SetRelativeWidth(0.5f);
    // Its own width of 50 is already half of 100, so setting the relative size changes nothing,
    // yet the 50 pixels must be taken off the free space.
    row.Add(50, 5, half);
    row.Add(10, 5, FlexOptions(1.0f));
    row.FixSize(100, 5);
    row.LayOutAt(0, 0);
    EXPECT_EQ(row.Size(0).x, 50);
    // 100 - 50 - 10 leaves 40 free pixels, which are added to the child's own 10.
    EXPECT_EQ(row.Size(1).x, 50);
    EXPECT_EQ(row.Position(1).x, 50);

    // And a re-layout finds the same arrangement.
    row.group.SetSpacing(1);
    // The spacing is back at 0, so the expected places are the same although the group has been
    // changed in between.
    row.group.SetSpacing(0);
    row.LayOutAt(0, 0);
    EXPECT_EQ(row.Size(1).x, 50);
}

TEST(GroupLayoutCellTest, HiddenChildTakesNeitherRoomNorSpacing)
{
    CGroupUnderTest row(5, 0, 2, kRowLayout);
    row.Add(10, 4);
    row.Add(20, 4).SetVisible(false);
    row.Add(30, 4);
    row.LayOutAt(100, 100);
    // One spacing, not two: the hidden child drops out together with the gap next to it.
    EXPECT_EQ(row.group.GetContentSize().width, 5 + 10 + 2 + 30 + 5);
    // The hidden child is not arranged in a row, so it keeps the position it was created with.
    EXPECT_EQ(row.Position(1).x, 0);
    EXPECT_EQ(row.Position(1).y, 0);
    // 100 + 5 + 10 + 2, as if the third child followed the first directly.
    EXPECT_EQ(row.Position(2).x, 117);
}

TEST(GroupLayoutCellTest, HiddenChildOfAStackIsStillPlacedButNotMeasured)
{
    CGroupUnderTest stack(0, 0, 0, kLayerStackLayout);
    stack.Add(10, 10);
    stack.Add(40, 40, MakeOptions(2, 2)).SetVisible(false);
    stack.LayOutAt(100, 100);
    EXPECT_EQ(stack.group.GetContentSize().width, 10);
    EXPECT_EQ(stack.group.GetContentSize().height, 10);
    // The stack measures 10 x 10 from its visible child. Aligning the hidden 40 pixel child to the
    // far side puts it at 70, sticking out of the stack.
    EXPECT_EQ(stack.Position(1).x, 100 + 10 - 40);
    EXPECT_EQ(stack.Position(1).y, 100 + 10 - 40);
}

TEST(GroupLayoutCellTest, AddCellAnswersTheGroupsCopyOfTheOptions)
{
    CSpyGroupLayoutCell column(40, 0, 0, 0, 0, kColumnLayout);
    column.SetFitWidth(false);
    // Without a cell nothing is added and there are no options to answer.
    EXPECT_EQ(column.AddCell(nullptr, CLayoutOptions(), 1), nullptr);
    EXPECT_EQ(column.GetChildCount(), 0);

    CLayoutOptions given = MakeOptions(0, 0);
    CFakeLayoutCell* leaf = new CFakeLayoutCell(10, 10);
    ILayoutOptions* copy = column.AddCell(leaf, given, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, static_cast<ILayoutOptions*>(&given));
    EXPECT_EQ(leaf->GetParent(), &column);
    // Switching updates on lays the column out, so the positions can be read without a call to
    // SetArea.
    column.SetUpdatesEnabled(true);
    EXPECT_EQ(leaf->GetPosition().x, 0);

    // Taken after that first layout, so the differences below come from the option changes alone.
    const int arranged = column.arrangeCount;
    copy->SetHAlign(2);
    // A change to the group's own copy arranges it once, and the leaf moves to the right side at
    // 40 - 10 = 30.
    EXPECT_EQ(column.arrangeCount, arranged + 1);
    EXPECT_EQ(leaf->GetPosition().x, 30);
    given.SetHAlign(1); // the caller's options are not the group's
    EXPECT_EQ(column.arrangeCount, arranged + 1);
}

TEST(GroupLayoutCellTest, InsertPositionPlacesNewChildrenAfterTheGivenChild)
{
    CGroupUnderTest row(0, 0, 0, kRowLayout);
    // Every child has a different width, so each position read at the end tells which children
    // stand before it.
    CFakeLayoutCell& first = row.Add(1, 1);
    CFakeLayoutCell& last = row.Add(100, 1);
    // After a plain add, the newest child is the insert position.
    EXPECT_EQ(row.group.GetInsertPosition(), &last);

    row.group.SetInsertPosition(&first);
    EXPECT_EQ(row.group.GetInsertPosition(), &first);
    CFakeLayoutCell& second = row.Add(10, 1);
    CFakeLayoutCell& third = row.Add(20, 1);
    // Each new child becomes the insert position itself, which keeps children added one after
    // another in their order.
    EXPECT_EQ(row.group.GetInsertPosition(), &third);
    // Null means before the first child, not at the end.
    row.group.SetInsertPosition(nullptr);
    EXPECT_EQ(row.group.GetInsertPosition(), nullptr);
    CFakeLayoutCell& zeroth = row.Add(1000, 1);
    row.LayOutAt(0, 0);
    EXPECT_EQ(zeroth.GetPosition().x, 0);
    EXPECT_EQ(first.GetPosition().x, 1000);
    EXPECT_EQ(second.GetPosition().x, 1001);
    EXPECT_EQ(third.GetPosition().x, 1011);
    // 1000 + 1 + 10 + 20: the child added second ends up last.
    EXPECT_EQ(last.GetPosition().x, 1031);

    // A stranger puts new children at the end.
    CFakeLayoutCell stranger(1, 1);
    row.group.SetInsertPosition(&stranger);
    // A cell that is not a child falls back to the last child, unlike null, which goes to the
    // front.
    EXPECT_EQ(row.group.GetInsertPosition(), &last);
}

TEST(GroupLayoutCellTest, EmptyGroupHasNoInsertPosition)
{
    CGroupLayoutCell group(0, 0, 0, 0, 0, kRowLayout);
    EXPECT_EQ(group.GetInsertPosition(), nullptr);
    group.SetInsertPosition(nullptr);
    // Without children, setting null leaves the answer at null.
    EXPECT_EQ(group.GetInsertPosition(), nullptr);
}

TEST(GroupLayoutCellTest, RemovingAStrangerOnlyResetsTheInsertPosition)
{
    CGroupUnderTest row(0, 0, 0, kRowLayout);
    CFakeLayoutCell& first = row.Add(1, 1);
    CFakeLayoutCell& last = row.Add(1, 1);
    row.group.SetUpdatesEnabled(true);
    row.group.SetInsertPosition(&first);
    // Updates are already on, so a removal that really changed the group would raise this count.
    const int arranged = row.group.arrangeCount;
    CFakeLayoutCell stranger(1, 1);
    // Deletion is asked for, but the stranger lives on the stack and must not be deleted, since it
    // is no child of the row.
    row.group.RemoveCell(&stranger, true);
    EXPECT_EQ(row.group.GetInsertPosition(), &last);
    EXPECT_EQ(row.group.arrangeCount, arranged);
    EXPECT_EQ(row.group.GetChildCount(), 2);
}

TEST(GroupLayoutCellTest, RemoveCellDeletesOnlyOwnedChildrenWhenAsked)
{
    struct Case
    {
        int ownership;
        bool deleteOwned;
        bool deleted;
    };
    // The child is deleted only when both the ownership is 1 and deletion is asked for; an
    // ownership of 2 counts as not owned.
    const Case cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {2, true, false}};
    for (const Case& c : cases)
    {
        bool destroyed = false;
        // Made outside the block, so that a leaf the row does not delete outlives the row and can
        // be inspected afterwards.
        CFakeLayoutCell* leaf = new CFakeLayoutCell(10, 10, &destroyed);
        {
            CSpyGroupLayoutCell row(0, 0, 0, 0, 0, kRowLayout);
            row.AddCell(leaf, CLayoutOptions(), c.ownership);
            row.SetUpdatesEnabled(true);
            const int arranged = row.arrangeCount;
            row.RemoveCell(leaf, c.deleteOwned);
            EXPECT_EQ(destroyed, c.deleted) << "ownership " << c.ownership;
            EXPECT_EQ(row.GetChildCount(), 0);
            // One removal causes one arrangement, whether or not the child is deleted.
            EXPECT_EQ(row.arrangeCount, arranged + 1);
            EXPECT_EQ(row.GetSize().x, 0);
        }
        if (!destroyed)
        {
            EXPECT_TRUE(leaf->HasParent()) << "the parent is left for DetachFromParent";
            // The row has let go of this leaf, so the test has to free it.
            delete leaf;
        }
    }
}

TEST(GroupLayoutCellTest, ReleaseChildCellsReleasesTheSubtreeAndDeletesOwnedChildren)
{
    bool ownedDestroyed = false;
    bool borrowedDestroyed = false;
    CFakeLayoutCell borrowed(5, 5, &borrowedDestroyed);
    CGroupUnderTest row(2, 2, 0, kRowLayout);
    CFakeLayoutCell* owned = new CFakeLayoutCell(5, 5, &ownedDestroyed);
    row.group.AddCell(owned, CLayoutOptions(), 1);
    row.group.AddCell(&borrowed, CLayoutOptions(), 0);
    row.group.SetUpdatesEnabled(true);
    // The children's 5 + 5 pixels with the margins of 2 on both sides.
    EXPECT_EQ(row.group.GetSize().x, 14);

    row.group.ReleaseChildCells();
    EXPECT_TRUE(ownedDestroyed);
    EXPECT_FALSE(borrowedDestroyed);
    // The borrowed child is told to release its own children although it is not deleted itself.
    EXPECT_EQ(borrowed.releaseCount, 1);
    EXPECT_EQ(row.group.GetChildCount(), 0);
    // Only the margins, 2 + 2, are left.
    EXPECT_EQ(row.group.GetSize().x, 4);
    EXPECT_EQ(row.group.GetInsertPosition(), nullptr);
}

// Releasing a nested tree whose groups change size while they release their own children
// updates the parents on the way; no parent may then measure a child already deleted.
TEST(GroupLayoutCellTest, ReleasingANestedTreeWithUpdatesEnabledMeasuresNoDeletedChild)
{
    CGroupLayoutCell root(0, 0, 0, 0, 0, kRowLayout);
    for (int i = 0; i < 3; ++i)
    {
        CGroupLayoutCell* inner = new CGroupLayoutCell(0, 0, 0, 0, 0, kColumnLayout);
        inner->AddCell(new CFakeLayoutCell(10, 10), CLayoutOptions(), 1);
        inner->AddCell(new CFakeLayoutCell(10, 10), CLayoutOptions(), 1);
        root.AddCell(inner, CLayoutOptions(), 1);
    }
    root.SetUpdatesEnabled(true);
    // Three columns of 10 pixels side by side. This is an assertion that ends the test, because
    // without a finished layout the release below would prove nothing.
    ASSERT_EQ(root.GetSize().x, 30);
    root.ReleaseChildCells();
    EXPECT_EQ(root.GetSize().x, 0);
    EXPECT_EQ(root.GetChildCount(), 0);
}

TEST(GroupLayoutCellTest, DestructionDeletesOwnedChildrenOnly)
{
    bool ownedDestroyed = false;
    bool borrowedDestroyed = false;
    // Declared outside the block so that it outlives the row, which holds it without owning it.
    CFakeLayoutCell borrowed(5, 5, &borrowedDestroyed);
    {
        CGroupLayoutCell row(0, 0, 0, 0, 0, kRowLayout);
        row.AddCell(new CFakeLayoutCell(5, 5, &ownedDestroyed), CLayoutOptions(), 1);
        row.AddCell(&borrowed, CLayoutOptions(), 0);
        row.SetUpdatesEnabled(true);
    }
    EXPECT_TRUE(ownedDestroyed);
    EXPECT_FALSE(borrowedDestroyed);
    // Destroying the group leaves a borrowed child's subtree alone, whereas ReleaseChildCells
    // passes the release on to it.
    EXPECT_EQ(borrowed.releaseCount, 0);
}

TEST(GroupLayoutCellTest, SettersRelayOutOnlyWhenTheyChangeAValue)
{
    struct Case
    {
        const char* name;
        std::function<void(CGroupLayoutCell&)> set;
        int arrangements;
    };
    // The last field is the number of arrangements expected. Two setters that both change
    // something arrange twice, as with the new margins, while one call that covers both axes
    // arranges once, as with the internal alignment pair or the fit to the content.
    const Case cases[] = {
        {"same spacing", [](CGroupLayoutCell& g) { g.SetSpacing(2); }, 0},
        {"new spacing", [](CGroupLayoutCell& g) { g.SetSpacing(3); }, 1},
        {"same layout type", [](CGroupLayoutCell& g) { g.SetLayoutType(kRowLayout); }, 0},
        {"new layout type", [](CGroupLayoutCell& g) { g.SetLayoutType(kColumnLayout); }, 1},
        {"same margins", [](CGroupLayoutCell& g) { g.SetHMargin(1), g.SetVMargin(1); }, 0},
        {"new margins", [](CGroupLayoutCell& g) { g.SetHMargin(4), g.SetVMargin(4); }, 2},
        {"same fit", [](CGroupLayoutCell& g) { g.SetFitContent(true), g.SetFitWidth(true); }, 0},
        {"fit height off", [](CGroupLayoutCell& g) { g.SetFitHeight(false); }, 1},
        {"fit content off", [](CGroupLayoutCell& g) { g.SetFitContent(false); }, 1},
        {"same preferred size", [](CGroupLayoutCell& g) { g.SetPreferredSize(C2DSize(0, 0)); }, 0},
        {"new preferred size", [](CGroupLayoutCell& g) { g.SetPreferredSize(C2DSize(0, 1)); }, 1},
        {"same internal alignment", [](CGroupLayoutCell& g) { g.SetInternalAlignment(0, 0); }, 0},
        {"one half of the alignment", [](CGroupLayoutCell& g) { g.SetInternalAlignment(0, 2); }, 1},
        {"internal aligns",
         [](CGroupLayoutCell& g) { g.SetInternalHAlign(1), g.SetInternalVAlign(1); }, 2},
    };
    for (const Case& c : cases)
    {
        // Margins of 1, a spacing of 2 and a row are the values that the "same" cases set again.
        CSpyGroupLayoutCell row(0, 0, 1, 1, 2, kRowLayout);
        row.AddCell(new CFakeLayoutCell(5, 5), CLayoutOptions(), 1);
        row.SetUpdatesEnabled(true);
        // Switching updates on has already laid the row out, so the count is compared with this
        // start.
        const int arranged = row.arrangeCount;
        c.set(row);
        EXPECT_EQ(row.arrangeCount - arranged, c.arrangements) << c.name;
    }
}

namespace
{

// Records whether its parent already had updates enabled when its own were switched.
class CSwitchOrderCell : public CFakeLayoutCell
{
public:
    CSwitchOrderCell() : CFakeLayoutCell(1, 1) {}
    void SetUpdatesEnabled(bool enabled) override
    {
        // Read before the call goes on to the base class, at the moment the group reaches this
        // child. A parent must exist by then, so the cell has to be added first.
        parentWasEnabled = GetParent()->AreUpdatesEnabled();
        CFakeLayoutCell::SetUpdatesEnabled(enabled);
    }
    // Starts as true so that the check for false also fails when the group never switches this
    // child.
    bool parentWasEnabled = true;
};

} // namespace

TEST(GroupLayoutCellTest, GroupSwitchesItsChildrenBeforeItself)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, kRowLayout);
    CSwitchOrderCell* child = new CSwitchOrderCell;
    row.AddCell(child, CLayoutOptions(), 1);
    row.SetUpdatesEnabled(true);
    // The row's own flag was still off when it switched the child, which shows that children come
    // first.
    EXPECT_FALSE(child->parentWasEnabled);
    EXPECT_TRUE(child->AreUpdatesEnabled());
}

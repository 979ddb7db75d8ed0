/*
 * Exercises layout cells alone, in small row groups and in a three-level tree, using fake cells
 * that count how often they are measured and arranged. A new cell is dirty and has updates
 * disabled, so the tests first build a tree and then enable updates or call SetArea to get a
 * layout. Checks on further work compare with a count read after that first layout. The tree tests
 * share one fixture and watch how far up from a changed leaf the rearranging goes.
 */
#include "core/Core/C2DRectangle.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/layout/LayoutTestCells.h"

#include <gtest/gtest.h>

using Orvex::Core::C2DPoint;
using Orvex::Core::C2DRectangle;
using Orvex::Core::C2DSize;
using Orvex::Layout::CGroupLayoutCell;
using Orvex::Layout::CLayoutCell;
using Orvex::Layout::CLayoutOptions;
using Orvex::Layout::kRowLayout;
using Orvex::Layout::Tests::CFakeLayoutCell;
using Orvex::Layout::Tests::CNotifyCounter;
using Orvex::Layout::Tests::CSpyGroupLayoutCell;

namespace
{

// The label goes into both checks because a failure is reported at these lines, not at the caller,
// and would otherwise not say which step it belongs to.
void ExpectPosition(const Orvex::Layout::CLayoutCell& cell, int x, int y, const char* what)
{
    EXPECT_EQ(cell.GetPosition().x, x) << what;
    EXPECT_EQ(cell.GetPosition().y, y) << what;
}

void ExpectSize(const Orvex::Layout::CLayoutCell& cell, int width, int height, const char* what)
{
    EXPECT_EQ(cell.GetSize().x, width) << what;
    EXPECT_EQ(cell.GetSize().y, height) << what;
}

} // namespace

TEST(LayoutCellTest, NewCellIsDirtyVisibleAndWaitsForUpdates)
{
    CFakeLayoutCell cell(0, 0);
    EXPECT_TRUE(cell.IsDirty());
    EXPECT_TRUE(cell.IsVisible());
    EXPECT_TRUE(cell.IsVisibleInParents());
    EXPECT_FALSE(cell.AreUpdatesEnabled());
    EXPECT_FALSE(cell.HasParent());
    ExpectPosition(cell, 0, 0, "new cell");
}

TEST(LayoutCellTest, OnlyARealSizeChangeMarksAndNotifies)
{
    CFakeLayoutCell cell(10, 20);
    // A new cell is already dirty. Measuring it once clears the mark, so the later checks can tell
    // whether SetSize set it.
    cell.RecomputeSize();
    ASSERT_FALSE(cell.IsDirty());
    CNotifyCounter changed(cell.GetSizeChangedEventProvider());
    cell.SetSize(C2DPoint(10, 20));
    EXPECT_EQ(changed.count, 0);
    EXPECT_FALSE(cell.IsDirty());
    // One side differing by a single unit is enough to notify and mark.
    cell.SetSize(C2DPoint(10, 21));
    EXPECT_EQ(changed.count, 1);
    EXPECT_TRUE(cell.IsDirty());
    ExpectSize(cell, 10, 21, "after the change");
}

// Sizes come from skins: a side beyond what a screen shows is cut to the bound, so that no
// widget or drawing surface follows a cell of gigabytes.
TEST(LayoutCellTest, ASideBeyondTheBoundIsCutToIt)
{
    CFakeLayoutCell cell(10, 20);
    cell.SetSize(C2DPoint(100000, 2147483647));
    ExpectSize(cell, CLayoutCell::MaxSide, CLayoutCell::MaxSide, "cut to the bound");
    // Sides are bounded separately: the width stays at the bound while the height of 30 passes
    // unchanged.
    cell.SetSize(C2DPoint(CLayoutCell::MaxSide, 30));
    ExpectSize(cell, CLayoutCell::MaxSide, 30, "the bound itself is kept");
}

TEST(LayoutCellTest, UpdatesWhileDisabledOnlyMarkAndEnablingRunsOneUpdate)
{
    CFakeLayoutCell cell(10, 20);
    cell.RecomputeSize();
    // The explicit RecomputeSize above may already be counted, so later checks are relative to
    // this value.
    const int recomputed = cell.recomputeCount;
    cell.Update();
    cell.Update();
    EXPECT_TRUE(cell.IsDirty());
    EXPECT_EQ(cell.recomputeCount, recomputed);
    EXPECT_EQ(cell.arrangeCount, 0);

    // The two updates asked for while disabled collapse into one measuring and one arranging.
    cell.SetUpdatesEnabled(true);
    EXPECT_EQ(cell.recomputeCount, recomputed + 1);
    EXPECT_EQ(cell.arrangeCount, 1);
    EXPECT_FALSE(cell.IsDirty());

    // Enabling a clean cell again does no work.
    cell.SetUpdatesEnabled(true);
    EXPECT_EQ(cell.arrangeCount, 1);
}

TEST(LayoutCellTest, FreshTreeDoesNoLayoutUntilUpdatesAreEnabled)
{
    CSpyGroupLayoutCell row(0, 0, 5, 3, 2, kRowLayout);
    CFakeLayoutCell* first = new CFakeLayoutCell(10, 8);
    CFakeLayoutCell* second = new CFakeLayoutCell(20, 4);
    row.AddCell(first, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
    row.AddCell(second, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
    EXPECT_EQ(row.arrangeCount, 0);
    EXPECT_EQ(first->arrangeCount, 0);
    EXPECT_EQ(first->recomputeCount, 0);

    // Enabling the row also enables its children, and the whole tree is laid out in one pass.
    row.SetUpdatesEnabled(true);
    EXPECT_TRUE(first->AreUpdatesEnabled());
    EXPECT_EQ(row.arrangeCount, 1);
    // Width is margin 5, cell 10, spacing 2, cell 20, margin 5, so 42. Height is the taller cell,
    // 8, plus 3 above and below, so 14. The second cell starts at 5 + 10 + 2 = 17.
    ExpectSize(row, 5 + 10 + 2 + 20 + 5, 8 + 2 * 3, "row");
    ExpectPosition(*first, 5, 3, "first");
    ExpectPosition(*second, 17, 3, "second");
}

TEST(LayoutCellTest, VisibilityChangeOfARootRearrangesItInPlace)
{
    CSpyGroupLayoutCell root(0, 0, 0, 0, 0, kRowLayout);
    root.SetArea(C2DRectangle(5, 6, 100, 100));
    root.SetUpdatesEnabled(true);
    // Read after SetArea and enabling, so that only the visibility calls below count.
    const int arranged = root.arrangeCount;

    root.SetVisible(true);
    EXPECT_EQ(root.arrangeCount, arranged);
    root.SetVisible(false);
    EXPECT_EQ(root.arrangeCount, arranged + 1);
    // The root has no parent to place it again, so it must keep the origin that SetArea gave it.
    ExpectPosition(root, 5, 6, "root");
    EXPECT_FALSE(root.IsVisible());
    root.SetVisible(false);
    EXPECT_EQ(root.arrangeCount, arranged + 1);
}

// root (row, fixed 100 x 50) holds inner (row) then a leaf; inner holds one leaf.
class LayoutTreeTest : public ::testing::Test
{
protected:
    // Only the root has its size fixed. The inner group still fits its content, so its given 40 x
    // 20 shrinks to the leaf's 10 x 10 in the first layout. The empty area sets only the origin,
    // and the root stays 100 x 50.
    LayoutTreeTest()
        : root(new CSpyGroupLayoutCell(100, 50, 0, 0, 0, kRowLayout)),
          inner(new CSpyGroupLayoutCell(40, 20, 0, 0, 0, kRowLayout)),
          innerLeaf(new CFakeLayoutCell(10, 10)), sibling(new CFakeLayoutCell(5, 5))
    {
        root->SetFitContent(false);
        inner->AddCell(innerLeaf, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
        root->AddCell(inner, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
        root->AddCell(sibling, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
        root->SetArea(C2DRectangle(0, 0, 0, 0));
        root->SetUpdatesEnabled(true);
    }
    // Deleting the root is enough: the other cells were added with 1 as the last argument, which
    // hands them to their group.
    ~LayoutTreeTest() override { delete root; }

    CSpyGroupLayoutCell* root;
    CSpyGroupLayoutCell* inner;
    CFakeLayoutCell* innerLeaf;
    CFakeLayoutCell* sibling;
};

TEST_F(LayoutTreeTest, ChildWhoseSizeStaysRearrangesOnlyItsOwnSubtree)
{
    inner->SetFitContent(false); // inner keeps its preferred 40 x 20 from now on
    // Updates are on, so inner returns from the fitted 10 x 10 to 40 x 20 at once. The counts
    // below must be read after this step, as it may arrange the root too.
    ExpectSize(*inner, 40, 20, "inner");
    const int rootArranged = root->arrangeCount;
    const int innerArranged = inner->arrangeCount;

    // Inner is arranged again but stays 40 x 20, so the change stops there and the sibling remains
    // at x 40.
    innerLeaf->SetOwnSize(15, 12);
    EXPECT_EQ(root->arrangeCount, rootArranged);
    EXPECT_EQ(inner->arrangeCount, innerArranged + 1);
    ExpectSize(*innerLeaf, 15, 12, "inner leaf");
    ExpectPosition(*inner, 0, 0, "inner");
    ExpectPosition(*sibling, 40, 0, "sibling");
}

TEST_F(LayoutTreeTest, SizeChangeClimbsToTheFirstAncestorWhoseSizeStays)
{
    ExpectSize(*inner, 10, 10, "inner fits its leaf");
    ExpectPosition(*sibling, 10, 0, "sibling before");
    const int rootArranged = root->arrangeCount;

    // Inner grows from 10 to 30 wide, so the change passes on to the root. The root's size is
    // fixed, so it arranges its children once and the sibling moves from 10 to 30.
    innerLeaf->SetOwnSize(30, 10);
    ExpectSize(*inner, 30, 10, "inner grew");
    ExpectSize(*root, 100, 50, "root keeps its size");
    EXPECT_EQ(root->arrangeCount, rootArranged + 1);
    ExpectPosition(*sibling, 30, 0, "sibling moved by the root");
}

TEST_F(LayoutTreeTest, HidingAChildGivesItsRoomBack)
{
    inner->SetVisible(false);
    ExpectPosition(*sibling, 0, 0, "sibling takes the room");
    // Being visible in parents depends on the ancestors as well, while the leaf's own flag is
    // untouched by hiding inner.
    EXPECT_FALSE(innerLeaf->IsVisibleInParents());
    EXPECT_TRUE(innerLeaf->IsVisible());
    inner->SetVisible(true);
    ExpectPosition(*sibling, 10, 0, "sibling back");
    EXPECT_TRUE(innerLeaf->IsVisibleInParents());
}

TEST_F(LayoutTreeTest, ChangesWhileUpdatesAreDisabledWaitForTheirEnabling)
{
    root->SetUpdatesEnabled(false);
    innerLeaf->SetOwnSize(30, 10);
    ExpectPosition(*sibling, 10, 0, "nothing moved yet");
    root->SetUpdatesEnabled(true);
    ExpectPosition(*sibling, 30, 0, "laid out on enabling");
}

TEST_F(LayoutTreeTest, DetachLeavesTheParentWithoutDeletingTheCell)
{
    bool destroyed = false;
    CFakeLayoutCell* leaf = new CFakeLayoutCell(7, 7, &destroyed);
    root->AddCell(leaf, CLayoutOptions(), 1);
    ASSERT_TRUE(leaf->HasParent());
    leaf->DetachFromParent();
    EXPECT_FALSE(leaf->HasParent());
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(root->GetChildCount(), 2);
    leaf->DetachFromParent(); // a root: nothing happens
    // Once detached, the leaf is no longer deleted by the root, so the test has to do it.
    delete leaf;
    EXPECT_TRUE(destroyed);
}

TEST(LayoutCellTest, SetAreaComputesTheSizeAndPlacesAtTheAreaOrigin)
{
    CGroupLayoutCell row(0, 0, 1, 1, 0, kRowLayout);
    CFakeLayoutCell* leaf = new CFakeLayoutCell(10, 10);
    row.AddCell(leaf, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
    // Only the origin of the area counts here: the row fits its leaf and becomes 1 + 10 + 1 = 12
    // on each side, not 999.
    row.SetArea(C2DRectangle(10, 20, 999, 999));
    ExpectPosition(row, 10, 20, "row");
    ExpectSize(row, 12, 12, "row keeps its own size");
    ExpectPosition(*leaf, 11, 21, "leaf");

    // Relayout: the same with the cell's own rectangle, after changes that only marked.
    leaf->SetOwnSize(20, 10);
    row.SetHMargin(2);
    row.Relayout();
    ExpectPosition(row, 10, 20, "row after relayout");
    // Width is 2 + 20 + 2 = 24, and height is still 1 + 10 + 1 = 12. The leaf starts at 10 + 2 =
    // 12.
    ExpectSize(row, 24, 12, "row after relayout");
    ExpectPosition(*leaf, 12, 21, "leaf after relayout");
}

/*
 * Exercises the table cell: how it sizes columns and rows, where it places cells, and how rows and
 * cells are added, chosen and removed. A row has to exist and be current before a cell can be
 * added, and new cells go in after the insert position. Column widths are shared by all rows,
 * while each row has its own height. Most tests fill a helper that owns the table and remembers
 * its leaves, then lay it out through SetArea or by enabling updates and compare plain
 * coordinates.
 */
#include "core/Core/C2DRectangle.h"
#include "layout/CTableLayoutCell.h"
#include "tests/layout/LayoutTestCells.h"

#include <gtest/gtest.h>

#include <vector>

using Orvex::Core::C2DPoint;
using Orvex::Core::C2DRectangle;
using Orvex::Core::C2DSize;
using Orvex::Layout::CLayoutOptions;
using Orvex::Layout::CTableLayoutCell;
using Orvex::Layout::ITableLayoutRow;
using Orvex::Layout::Tests::CFakeLayoutCell;
using Orvex::Layout::Tests::MakeOptions;

namespace
{

// The two values are passed to AddRow together when a row has neither a relative nor a fixed
// height, so that its cells decide.
const float kAutomatic = -1.0f;
const int kNoFixedHeight = -1;

// A table whose owned leaves are reached in the order they were added.
struct CTableUnderTest
{
    CTableUnderTest(int hMargin, int vMargin, int horizontalSpacing, int verticalSpacing)
        : table(0, 0, hMargin, vMargin, horizontalSpacing, verticalSpacing)
    {
    }

    // The table owns the new leaf, so the returned reference and the pointer in leaves hold only
    // until the table deletes it. Indexes run on across rows: after three cells in the first row,
    // index 3 is the first cell of the second.
    CFakeLayoutCell& Add(int width, int height, const CLayoutOptions& options = MakeOptions(0, 0))
    {
        CFakeLayoutCell* leaf = new CFakeLayoutCell(width, height);
        EXPECT_NE(table.AddCell(leaf, options, 1), nullptr);
        leaves.push_back(leaf);
        return *leaf;
    }

    // With content fitting off, the table keeps this size whatever its cells need, which gives
    // relative sizes and inner alignment a known room to work with.
    void FixSize(int width, int height)
    {
        table.SetPreferredSize(C2DSize(width, height));
        table.SetFitContent(false);
    }

    // The area has no size, so the table's size comes from its content or from FixSize.
    void LayOutAt(int x, int y) { table.SetArea(C2DRectangle(x, y, 0, 0)); }

    C2DPoint Position(int index) const { return leaves[index]->GetPosition(); }

    CTableLayoutCell table;
    // Does not own the cells. A test that has the table delete some of them must drop their
    // entries before using Position again.
    std::vector<CFakeLayoutCell*> leaves;
};

} // namespace

TEST(TableLayoutCellTest, TableWithRowsButNoCellsKeepsItsContentSizeAndPlacesNothing)
{
    CTableLayoutCell table(0, 0, 3, 3, 2, 2);
    table.AddRow(kAutomatic, 40);
    table.AddRow(kAutomatic, kNoFixedHeight);
    table.SetUpdatesEnabled(true);
    // Without cells, neither the margins of 3, the spacing of 2 nor the fixed row height of 40
    // adds to the size given at construction.
    EXPECT_EQ(table.GetSize().x, 0);
    EXPECT_EQ(table.GetSize().y, 0);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 0);
}

TEST(TableLayoutCellTest, CellsNeedARow)
{
    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    // Added with 0 as the last argument, so the table does not delete this cell, which lives on
    // the stack.
    CFakeLayoutCell leaf(1, 1);
    EXPECT_EQ(table.AddCell(&leaf, CLayoutOptions(), 0), nullptr);
    EXPECT_FALSE(leaf.HasParent());
    table.AddRow(kAutomatic, kNoFixedHeight);
    EXPECT_EQ(table.AddCell(nullptr, CLayoutOptions(), 0), nullptr);
    EXPECT_NE(table.AddCell(&leaf, CLayoutOptions(), 0), nullptr);
    EXPECT_EQ(leaf.GetParent(), &table);
    // The leaf is declared after the table and so is destroyed first. The table has to let go of
    // it before that.
    table.RemoveCell(&leaf, false);
}

TEST(TableLayoutCellTest, ColumnsAreAsWideAsTheirWidestCellAcrossRows)
{
    CTableUnderTest grid(0, 0, 0, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(10, 5);
    grid.Add(30, 8);
    grid.Add(5, 5);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(20, 6);
    grid.Add(10, 6);
    grid.LayOutAt(0, 0);
    EXPECT_EQ(grid.table.GetColumnCount(), 3);
    // Column 0 takes the larger of 10 and 20, column 1 the larger of 30 and 10, and column 2 has
    // just the 5. Together they make 55, and the row heights 8 and 6 make 14.
    EXPECT_EQ(grid.table.GetColumnWidth(0), 20);
    EXPECT_EQ(grid.table.GetColumnWidth(1), 30);
    EXPECT_EQ(grid.table.GetColumnWidth(2), 5);
    EXPECT_EQ(grid.table.GetRowHeight(0), 8);
    EXPECT_EQ(grid.table.GetRowHeight(1), 6);
    EXPECT_EQ(grid.table.GetSize().x, 55);
    EXPECT_EQ(grid.table.GetSize().y, 14);
    EXPECT_EQ(grid.Position(3).x, 0);
    EXPECT_EQ(grid.Position(3).y, 8);
    EXPECT_EQ(grid.Position(4).x, 20);
    EXPECT_EQ(grid.Position(2).x, 50);
}

TEST(TableLayoutCellTest, HiddenCellGivesItsColumnToTheNextCell)
{
    CTableUnderTest grid(0, 0, 1, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(10, 5);
    grid.Add(30, 5);
    grid.Add(10, 5);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(15, 5).SetVisible(false);
    grid.Add(4, 5);
    grid.LayOutAt(100, 100);
    // The hidden cell is not placed and stays at its initial position. Its neighbour moves into
    // column 0, whose width is 10 from the visible cells, not 15.
    EXPECT_EQ(grid.Position(3).x, 0);
    EXPECT_EQ(grid.Position(3).y, 0);
    EXPECT_EQ(grid.Position(4).x, 100);
    EXPECT_EQ(grid.Position(4).y, 105);
    EXPECT_EQ(grid.table.GetColumnWidth(0), 10);
}

TEST(TableLayoutCellTest, ContentWidthAddsSpacingAndMarginsAndCellsAlignInTheirBox)
{
    struct Case
    {
        int hAlign;
        int vAlign;
        int x;
        int y;
    };
    // Second column at x 2 + 30 + 4 = 36, 50 wide; row 0 at y 1, 12 tall; the cell is 20 x 6.
    const Case cases[] = {{0, 0, 36, 1}, {1, 1, 51, 4}, {2, 2, 66, 7}};
    for (const Case& c : cases)
    {
        CTableUnderTest grid(2, 1, 4, 0);
        grid.table.AddRow(kAutomatic, kNoFixedHeight);
        grid.Add(30, 12);
        grid.Add(20, 6, MakeOptions(c.hAlign, c.vAlign));
        // This row exists to widen the second column to 50, so the 20 wide cell above has room to
        // be aligned in.
        grid.table.AddRow(kAutomatic, kNoFixedHeight);
        grid.Add(10, 5);
        grid.Add(50, 5);
        grid.LayOutAt(0, 0);
        // 2 + 30 + 4 + 50 + 2 = 88. Inside its box the cell is centred at 36 + (50 - 20) / 2 = 51
        // and 1 + (12 - 6) / 2 = 4, and ends flush at 36 + 30 = 66 and 1 + 6 = 7.
        EXPECT_EQ(grid.table.GetContentSize().width, 88);
        EXPECT_EQ(grid.Position(1).x, c.x) << "align " << c.hAlign << "," << c.vAlign;
        EXPECT_EQ(grid.Position(1).y, c.y) << "align " << c.hAlign << "," << c.vAlign;
    }
}

TEST(TableLayoutCellTest, RowHeightsFollowTheirRule)
{
    CTableUnderTest grid(0, 5, 0, 0);
    grid.table.AddRow(kAutomatic, 40);
    grid.Add(10, 90);
    grid.table.AddRow(0.5f, kNoFixedHeight);
    CLayoutOptions halfHeight = MakeOptions(0, 0);
    halfHeight.SetRelativeHeight(0.5f);
    grid.Add(10, 3, halfHeight);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(10, 7);
    grid.FixSize(10, 110);
    grid.LayOutAt(0, 0);
    // The fixed 40 wins over the 90 tall cell. The relative row gets half of the 110 less two
    // margins of 5, so 50, and its cell gets half of that row, 25. The last row takes its cell's
    // 7. Rows therefore start at 5, 45 and 95.
    EXPECT_EQ(grid.table.GetRowHeight(0), 40);
    EXPECT_EQ(grid.table.GetRowHeight(1), 50);
    EXPECT_EQ(grid.table.GetRowHeight(2), 7);
    EXPECT_EQ(grid.leaves[1]->GetSize().y, 25);
    EXPECT_EQ(grid.Position(1).y, 45);
    EXPECT_EQ(grid.Position(2).y, 95);
    EXPECT_EQ(grid.table.GetContentSize().height, 5 + 40 + 50 + 7 + 5);
}

TEST(TableLayoutCellTest, RelativeWidthIsAShareOfTheTableInsideItsMargins)
{
    CTableUnderTest grid(10, 0, 0, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    CLayoutOptions half = MakeOptions(0, 0);
    half.SetRelativeWidth(0.5f);
    grid.Add(3, 3, half);
    grid.Add(20, 3);
    grid.FixSize(100, 3);
    grid.LayOutAt(0, 0);
    // The margins leave 100 - 2 * 10 = 80, half of which is 40 and replaces the leaf's own 3. The
    // next column starts at 10 + 40 = 50.
    EXPECT_EQ(grid.leaves[0]->GetSize().x, 40);
    EXPECT_EQ(grid.Position(1).x, 50);
}

// A cell whose own width already equals its relative share still fills its column: the content
// width that alignment works with leaves it out otherwise.
TEST(TableLayoutCellTest, RelativeCellAlreadyAtItsShareStillWidensItsColumn)
{
    CTableUnderTest grid(0, 0, 0, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    CLayoutOptions half = MakeOptions(0, 0);
    half.SetRelativeWidth(0.5f);
    grid.Add(50, 5, half);
    grid.Add(10, 5);
    grid.FixSize(100, 5);
    grid.table.SetInternalHAlign(2);
    grid.LayOutAt(0, 0);
    // The content is 50 + 10 = 60, so right alignment shifts the grid by 100 - 60 = 40. Had the
    // first column been left out, the content would be 10 and the shift 90.
    EXPECT_EQ(grid.table.GetContentSize().width, 60);
    EXPECT_EQ(grid.Position(0).x, 40);
    EXPECT_EQ(grid.Position(1).x, 90);
}

TEST(TableLayoutCellTest, InternalAlignmentMovesTheGrid)
{
    CTableUnderTest grid(0, 0, 0, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(20, 10);
    grid.FixSize(100, 50);
    // Centred across, (100 - 20) / 2 = 40, and at the bottom, 50 - 10 = 40.
    grid.table.SetInternalAlignment(1, 2);
    grid.LayOutAt(0, 0);
    EXPECT_EQ(grid.Position(0).x, 40);
    EXPECT_EQ(grid.Position(0).y, 40);
}

TEST(TableLayoutCellTest, RowAddedWithoutCurrentRowGoesFirst)
{
    CTableUnderTest grid(0, 0, 0, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(10, 10);
    ITableLayoutRow* first = grid.table.GetCurrentRow();
    ASSERT_NE(first, nullptr);
    // With no current row the table refuses cells, as the orphan below shows, and the next row is
    // inserted ahead of the others.
    grid.table.SetCurrentRow(nullptr);
    EXPECT_EQ(grid.table.GetCurrentRow(), nullptr);
    CFakeLayoutCell orphan(1, 1);
    EXPECT_EQ(grid.table.AddCell(&orphan, CLayoutOptions(), 0), nullptr);

    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    EXPECT_NE(grid.table.GetCurrentRow(), first);
    grid.Add(10, 20);
    grid.LayOutAt(0, 0);
    // The later row is on top and 20 tall, which pushes the earlier one down to 20.
    EXPECT_EQ(grid.Position(1).y, 0);
    EXPECT_EQ(grid.Position(0).y, 20);
}

TEST(TableLayoutCellTest, CurrentRowAndInsertPositionChooseWhereCellsGo)
{
    CTableUnderTest grid(0, 0, 0, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    ITableLayoutRow* top = grid.table.GetCurrentRow();
    CFakeLayoutCell& a = grid.Add(10, 10);
    CFakeLayoutCell& b = grid.Add(20, 10);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    CFakeLayoutCell& c = grid.Add(30, 10);
    EXPECT_EQ(grid.table.GetInsertPosition(), &c);

    // After a cell of the first row: that row becomes current.
    grid.table.SetInsertPosition(&a);
    EXPECT_EQ(grid.table.GetCurrentRow(), top);
    EXPECT_EQ(grid.table.GetInsertPosition(), &a);
    CFakeLayoutCell& ab = grid.Add(5, 10);
    // At the beginning of the current row.
    grid.table.SetInsertPosition(nullptr);
    EXPECT_EQ(grid.table.GetInsertPosition(), nullptr);
    CFakeLayoutCell& first = grid.Add(1, 10);
    // The top row now runs first, a, ab, b. Column 0 is 30 wide because of c in the second row, so
    // a starts at 30 although the cell before it is only 1 wide; ab follows at 40 and b at 45.
    grid.LayOutAt(0, 0);
    EXPECT_EQ(first.GetPosition().x, 0);
    EXPECT_EQ(a.GetPosition().x, 30);
    EXPECT_EQ(ab.GetPosition().x, 40);
    EXPECT_EQ(b.GetPosition().x, 45);
    EXPECT_EQ(c.GetPosition().y, 10);

    // A stranger: the end of the last row.
    CFakeLayoutCell stranger(1, 1);
    grid.table.SetInsertPosition(&stranger);
    EXPECT_EQ(grid.table.GetInsertPosition(), &c);
    EXPECT_NE(grid.table.GetCurrentRow(), top);
    // A current row chosen again starts at its end.
    grid.table.SetCurrentRow(top);
    // The end is b, the last cell in the row, not the one most recently added to it.
    EXPECT_EQ(grid.table.GetInsertPosition(), &b);
}

TEST(TableLayoutCellTest, RemovingTheWidestRowLowersTheColumnCount)
{
    CTableUnderTest grid(0, 0, 0, 3);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(1, 10);
    grid.Add(1, 10);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    ITableLayoutRow* widest = grid.table.GetCurrentRow();
    grid.Add(1, 10);
    grid.Add(1, 10);
    grid.Add(1, 10);
    grid.Add(1, 10);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    CFakeLayoutCell& last = grid.Add(1, 10);
    grid.table.SetUpdatesEnabled(true);
    EXPECT_EQ(grid.table.GetColumnCount(), 4);
    // Three rows of 10 and two gaps of 3.
    EXPECT_EQ(grid.table.GetSize().y, 36);

    widest->Remove();
    // Removing the row deleted its four cells, so their pointers must go. The last leaf's entry
    // goes too, but that cell is alive and still reached through its reference.
    grid.leaves.resize(2);
    EXPECT_EQ(grid.table.GetColumnCount(), 2);
    EXPECT_EQ(grid.table.GetRowCount(), 2);
    // No vertical spacing is kept for the removed row.
    EXPECT_EQ(grid.table.GetSize().y, 23);
    // 10 for the remaining row above plus one gap of 3.
    EXPECT_EQ(last.GetPosition().y, 13);
    // The last row is current again, at its end.
    EXPECT_EQ(grid.table.GetInsertPosition(), &last);

    // Removing a stranger only moves to the end of the last row.
    grid.table.SetCurrentRow(nullptr);
    // Null matches no row, so none is removed, but a current row is chosen again.
    grid.table.RemoveRow(nullptr);
    EXPECT_EQ(grid.table.GetRowCount(), 2);
    EXPECT_EQ(grid.table.GetInsertPosition(), &last);
}

TEST(TableLayoutCellTest, RemoveCellDeletesOwnedCellsWhenAskedAndKeepsTheColumnCount)
{
    bool destroyed = false;
    CTableUnderTest grid(0, 0, 0, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    CFakeLayoutCell* owned = new CFakeLayoutCell(10, 10, &destroyed);
    grid.table.AddCell(owned, CLayoutOptions(), 1);
    CFakeLayoutCell& kept = grid.Add(20, 10);
    grid.table.SetUpdatesEnabled(true);
    ASSERT_EQ(grid.table.GetSize().x, 30);

    grid.table.RemoveCell(owned, true);
    EXPECT_TRUE(destroyed);
    // The emptied column still counts but has no width, so the table shrinks from 30 to 20 and the
    // kept cell moves to 0.
    EXPECT_EQ(grid.table.GetColumnCount(), 2);
    EXPECT_EQ(grid.table.GetSize().x, 20);
    EXPECT_EQ(kept.GetPosition().x, 0);
    EXPECT_EQ(grid.table.GetInsertPosition(), &kept);

    CFakeLayoutCell stranger(1, 1);
    // Deletion is asked for, but this cell is not in the table and lives on the stack, so the call
    // must leave it alone.
    grid.table.RemoveCell(&stranger, true);
    EXPECT_EQ(grid.table.GetSize().x, 20);
}

TEST(TableLayoutCellTest, ReleaseChildCellsDeletesRowsAndOwnedCells)
{
    bool ownedDestroyed = false;
    bool borrowedDestroyed = false;
    // Declared before the table, so it outlives it; the table holds it without owning it.
    CFakeLayoutCell borrowed(5, 5, &borrowedDestroyed);
    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    table.AddRow(kAutomatic, kNoFixedHeight);
    table.AddCell(new CFakeLayoutCell(5, 5, &ownedDestroyed), CLayoutOptions(), 1);
    table.AddCell(&borrowed, CLayoutOptions(), 0);
    table.SetUpdatesEnabled(true);
    table.ReleaseChildCells();
    EXPECT_TRUE(ownedDestroyed);
    EXPECT_FALSE(borrowedDestroyed);
    EXPECT_EQ(borrowed.releaseCount, 0);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 0);
    EXPECT_EQ(table.GetCurrentRow(), nullptr);
    // With no cell left the content size stays as it was.
    EXPECT_EQ(table.GetSize().x, 10);
    CFakeLayoutCell orphan(1, 1);
    EXPECT_EQ(table.AddCell(&orphan, CLayoutOptions(), 0), nullptr);
}

TEST(TableLayoutCellTest, OptionsChangesOfACellRelayTheTableOut)
{
    CTableUnderTest grid(0, 0, 0, 0);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    grid.Add(40, 10);
    grid.table.AddRow(kAutomatic, kNoFixedHeight);
    CFakeLayoutCell* leaf = new CFakeLayoutCell(10, 10);
    // Later changes have to go through the returned options. The ones passed in are a temporary
    // that is gone after this statement.
    Orvex::Layout::ILayoutOptions* options = grid.table.AddCell(leaf, MakeOptions(0, 0), 1);
    grid.table.SetUpdatesEnabled(true);
    EXPECT_EQ(leaf->GetPosition().x, 0);
    options->SetHAlign(2);
    // The first row makes the column 40 wide, so the right-aligned cell starts at 40 - 10 = 30.
    EXPECT_EQ(leaf->GetPosition().x, 30);
    leaf->SetOwnSize(60, 10);
    // The leaf, now 60 wide, replaces the 40 wide cell as the widest in the column, and the table
    // grows with it.
    EXPECT_EQ(grid.table.GetSize().x, 60);
}

namespace
{

// Notes, at the moment it is switched itself, whether its parent already had updates enabled. It
// reads the parent without a check, so it must be in a table before it is switched.
class CSwitchOrderCell : public CFakeLayoutCell
{
public:
    CSwitchOrderCell() : CFakeLayoutCell(1, 1) {}
    void SetUpdatesEnabled(bool enabled) override
    {
        parentWasEnabled = GetParent()->AreUpdatesEnabled();
        CFakeLayoutCell::SetUpdatesEnabled(enabled);
    }
    // Overwritten on each switch, so a test sees the state at the latest one.
    bool parentWasEnabled = false;
};

} // namespace

TEST(TableLayoutCellTest, TableSwitchesItselfBeforeItsCells)
{
    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    table.AddRow(kAutomatic, kNoFixedHeight);
    CSwitchOrderCell* cell = new CSwitchOrderCell;
    table.AddCell(cell, CLayoutOptions(), 1);
    table.SetUpdatesEnabled(true);
    // The flag starts out false, so this also fails if the table never passes the switch on to its
    // cell.
    EXPECT_TRUE(cell->parentWasEnabled);
    EXPECT_TRUE(cell->AreUpdatesEnabled());
}

/*
 * Keeps a grid as a list of rows, each with its own child entries, and lays it out in two steps.
 * Computing the content size measures the visible cells into one width per column and one height
 * per row; arranging resolves relative sizes against the table's actual size, computes the content
 * size again if there were any, and places the cells. Two list iterators steer editing: the
 * current row is the one before the row position, and new cells go before the cell position, which
 * has meaning only while there is a current row.
 */
#include "layout/CTableLayoutCell.h"

#include "layout/LayoutArithmetic.h"
#include "layout/LayoutStepCheck.h"

#include <algorithm>
#include <iterator>

namespace Orvex::Layout
{

namespace
{

// A cell's coordinate along an axis inside its grid box; unknown alignments act as the first.
int AlignInBox(int align, int origin, int box, int size)
{
    // With origin 10, box 100 and size 40 the cases give 40, 70 and 10. A cell larger than its box
    // gets a negative offset: size 60 centred in a box of 40 starts 10 before the origin.
    switch (align)
    {
    case 1:
        return origin + (box - size) / 2;
    case 2:
        return origin + box - size;
    default:
        return origin;
    }
}

} // namespace

CTableLayoutCell::CRow::CRow(CTableLayoutCell& table, float relativeHeight, int fixedHeight)
    : relativeHeight(relativeHeight), fixedHeight(fixedHeight), cellCount(0), table(table)
{
}

CTableLayoutCell::CRow::~CRow()
{
    // The entries leave the row before they are released, so a cell that reaches back while it is
    // being deleted meets an empty list.
    std::list<CChildEntry> released;
    released.swap(cells);
    for (CChildEntry& entry : released)
    {
        table.ReleaseEntry(entry, true);
    }
}

void CTableLayoutCell::CRow::Remove()
{
    table.RemoveRow(this);
}

// The row position starts at the end of an empty list, which is also its beginning: there is no
// current row, and AddCell adds nothing until AddRow has run.
CTableLayoutCell::CTableLayoutCell(int preferredWidth, int preferredHeight, int hMargin,
                                   int vMargin, int horizontalSpacing, int verticalSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), horizontalSpacing(horizontalSpacing),
      verticalSpacing(verticalSpacing), columnCount(0), rowCount(0), rowPosition(rows.end())
{
    preferredSize = Core::C2DSize(preferredWidth, preferredHeight);
}

CTableLayoutCell::~CTableLayoutCell()
{
    // Updates go off for the table and its cells before anything is released, so that changes made
    // on the way only mark cells and start no layout in a table being torn down.
    CLayoutCell::SetUpdatesEnabled(false);
    for (CRow* row : rows)
    {
        for (CChildEntry& entry : row->cells)
        {
            entry.cell->SetUpdatesEnabled(false);
        }
    }
    // Each row's destructor calls back into the table to release its cells, so the rows must go
    // here, while the table's members and base still exist.
    CRowList released;
    released.swap(rows);
    for (CRow* row : released)
    {
        delete row;
    }
}

CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow() const
{
    if (rowPosition == rows.begin())
    {
        return nullptr;
    }
    return *std::prev(CRowList::const_iterator(rowPosition));
}

// Callers put the row position at the end of the list first, so that the last row is the current
// one and both positions agree.
void CTableLayoutCell::MoveToEndOfLastRow()
{
    if (!rows.empty())
    {
        cellPosition = rows.back()->cells.end();
    }
}

void CTableLayoutCell::AddRow(float relativeHeight, int fixedHeight)
{
    CRow* row = new CRow(*this, relativeHeight, fixedHeight);
    // The insertion leaves rowPosition on the same element, so the new row stands right before it
    // and is current: with rows A and B and A current, the order becomes A, new, B. The cell
    // position still belongs to the former row and has to follow.
    rows.insert(rowPosition, row);
    cellPosition = row->cells.end();
    ++rowCount;
    Update();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
    const CRowList::iterator found =
        std::find_if(rows.begin(), rows.end(),
                     [row](const CRow* candidate)
                     { return static_cast<const ITableLayoutRow*>(candidate) == row; });
    if (found == rows.end())
    {
        rowPosition = rows.end();
        MoveToEndOfLastRow();
        return;
    }
    CRow* removed = *found;
    rows.erase(found);
    // The row count follows the rows, so that no vertical spacing is kept for a removed row.
    --rowCount;
    // Only a row that reached the maximum can lower it: with counts 4, 2 and 3, removing the row
    // of 4 leaves 3 columns, while removing the row of 2 needs no search.
    if (removed->cellCount >= columnCount)
    {
        columnCount = 0;
        for (const CRow* remaining : rows)
        {
            columnCount = std::max(columnCount, remaining->cellCount);
        }
    }
    // The positions move before the row goes, so that none is left inside its cells.
    rowPosition = rows.end();
    MoveToEndOfLastRow();
    delete removed;
    Update();
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row)
{
    if (row == GetCurrentRow())
    {
        return;
    }
    const CRowList::iterator found =
        std::find_if(rows.begin(), rows.end(),
                     [row](const CRow* candidate)
                     { return static_cast<const ITableLayoutRow*>(candidate) == row; });
    if (found == rows.end())
    {
        rowPosition = rows.begin();
        return;
    }
    rowPosition = std::next(found);
    cellPosition = (*found)->cells.end();
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() const
{
    return CurrentRow();
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options,
                                          int ownership)
{
    CRow* row = CurrentRow();
    // Without a current row the cell is refused before its parent is set, and it stays the
    // caller's.
    if (!cell || !row)
    {
        return nullptr;
    }
    // In front of the cell position, which stays on the entry after the new one.
    const CCellPosition added = row->cells.emplace(cellPosition, cell, options, ownership);
    cell->SetParent(this);
    ++row->cellCount;
    columnCount = std::max(columnCount, row->cellCount);
    Update();
    // List nodes do not move, so the listened event and the returned pointer stay valid until this
    // entry is removed, whatever is added around it.
    added->options.GetOptionsChangedEventProvider().AddListener(&optionsListener);
    return &added->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteOwned)
{
    for (CRow* row : rows)
    {
        const CCellPosition found =
            std::find_if(row->cells.begin(), row->cells.end(),
                         [cell](const CChildEntry& entry) { return entry.cell == cell; });
        if (found == row->cells.end())
        {
            continue;
        }
        ReleaseEntry(*found, deleteOwned);
        row->cells.erase(found);
        // The cell position may have stood on the erased entry and would then dangle. It only ever
        // points into the current row, so other rows need no correction.
        if (row == CurrentRow())
        {
            cellPosition = row->cells.end();
        }
        Update();
        return;
    }
}

void CTableLayoutCell::SetInsertPosition(ILayoutCell* after)
{
    if (after == GetInsertPosition())
    {
        return;
    }
    // Null concerns the current row alone and does nothing without one, whereas a given cell is
    // looked for in every row and makes its row current.
    if (!after)
    {
        if (CRow* current = CurrentRow())
        {
            cellPosition = current->cells.begin();
        }
        return;
    }
    for (CRowList::iterator rowIt = rows.begin(); rowIt != rows.end(); ++rowIt)
    {
        std::list<CChildEntry>& cells = (*rowIt)->cells;
        const CCellPosition found =
            std::find_if(cells.begin(), cells.end(),
                         [after](const CChildEntry& entry) { return entry.cell == after; });
        if (found != cells.end())
        {
            rowPosition = std::next(rowIt);
            cellPosition = std::next(found);
            return;
        }
    }
    rowPosition = rows.end();
    MoveToEndOfLastRow();
}

ILayoutCell* CTableLayoutCell::GetInsertPosition() const
{
    const CRow* current = CurrentRow();
    if (!current || cellPosition == current->cells.begin())
    {
        return nullptr;
    }
    return std::prev(std::list<CChildEntry>::const_iterator(cellPosition))->cell;
}

int CTableLayoutCell::GetColumnWidth(int column) const
{
    return column >= 0 && column < columnWidths.count ? columnWidths.data[column] : 0;
}

int CTableLayoutCell::GetRowHeight(int row) const
{
    return row >= 0 && row < rowHeights.count ? rowHeights.data[row] : 0;
}

void CTableLayoutCell::ComputeContentSize(bool recurse)
{
    if (columnCount == 0)
    {
        return;
    }
    columnWidths.SetSize(columnCount, false);
    std::fill(columnWidths.data, columnWidths.data + columnWidths.count, 0);
    // Unlike the widths, the heights are not cleared: when Arrange calls this with recurse false,
    // relative rows must keep the heights that ApplyRelativeSizes has just written.
    rowHeights.SetSize(rowCount, false);
    int i = 0;
    for (const CRow* row : rows)
    {
        if (i >= rowHeights.count)
        {
            break;
        }
        int& height = rowHeights.data[i++];
        if (row->IsAutomatic())
        {
            height = 0;
        }
        int column = 0;
        for (const CChildEntry& entry : row->cells)
        {
            // A hidden cell takes no column: in a row of A, hidden B and C, C counts for column 1.
            // PlaceCells has to count the same way.
            if (!entry.cell->IsVisible())
            {
                continue;
            }
            const Core::C2DPoint size = MeasureChild(entry, recurse);
            if (column < columnWidths.count)
            {
                columnWidths.data[column] = std::max(columnWidths.data[column], size.x);
            }
            if (row->IsAutomatic())
            {
                height = std::max(height, size.y);
            }
            ++column;
        }
        if (row->IsFixed())
        {
            height = row->fixedHeight;
        }
        else if (recurse && row->IsRelative())
        {
            // The table gives a relative row its height when it arranges the rows.
            height = 0;
        }
    }
    // Spacing lies only between columns, the margin on both sides: widths 40, 60 and 50 with
    // spacing 5 and margin 10 give 150 + 10 + 20 = 180.
    int width = (columnCount - 1) * horizontalSpacing + 2 * hMargin;
    for (int k = 0; k < columnWidths.count; ++k)
    {
        width += columnWidths.data[k];
    }
    int height = (rowCount - 1) * verticalSpacing + 2 * vMargin;
    for (int k = 0; k < rowHeights.count; ++k)
    {
        height += rowHeights.data[k];
    }
    contentSize = Core::C2DSize(width, height);
}

void CTableLayoutCell::Arrange(const Core::C2DRectangle& area)
{
    SetPosition(area.x, area.y);
    // After rows or cells are added, the counts can run ahead of the vectors until the content is
    // computed again. The later steps index the row heights without a check, so they need this
    // match.
    if (!MayTakeLayoutStep() || columnCount != columnWidths.count || rowCount != rowHeights.count)
    {
        return;
    }
    if (ApplyRelativeSizes())
    {
        ComputeContentSize(false);
    }
    PlaceCells(area.x, area.y);
}

// Gives relative rows their share of the table's height and relatively sized cells their share
// of the table's width or of their row's height. Answers whether the content size must be
// computed again: when anything is relative, since the content size computed from the cells'
// own sizes counted relative rows and dimensions as 0.
bool CTableLayoutCell::ApplyRelativeSizes()
{
    using LayoutArithmetic::TruncateToInt;
    const Core::C2DPoint size = GetSize();
    const float roomWidth = static_cast<float>(size.x - 2 * hMargin);
    const float roomHeight = static_cast<float>(size.y - 2 * vMargin);
    bool recompute = false;
    int i = 0;
    for (CRow* row : rows)
    {
        int& rowHeight = rowHeights.data[i++];
        if (row->IsRelative())
        {
            // A table 220 high with a vertical margin of 10 offers 200, so a ratio of 0.25 gives
            // 50. The row comes before its cells because their relative heights are fractions of
            // it: 0.5 then gives 25.
            rowHeight = TruncateToInt(roomHeight * row->relativeHeight);
            recompute = true;
        }
        for (CChildEntry& entry : row->cells)
        {
            if (!entry.cell->IsVisible())
            {
                continue;
            }
            const CLayoutOptions& options = entry.options;
            const Core::C2DPoint cellSize = entry.cell->GetSize();
            Core::C2DPoint wanted = cellSize;
            if (options.HasRelativeWidth())
            {
                // The fraction is of the table's width inside its margins, not of the column: 320
                // wide with a margin of 10, a ratio of 0.5 gives 150.
                wanted.x = TruncateToInt(roomWidth * options.GetRelativeWidth());
                recompute = true;
            }
            if (options.HasRelativeHeight())
            {
                wanted.y =
                    TruncateToInt(static_cast<float>(rowHeight) * options.GetRelativeHeight());
                recompute = true;
            }
            if (wanted.IsDifferent(cellSize))
            {
                entry.cell->SetSize(wanted);
            }
        }
    }
    return recompute;
}

void CTableLayoutCell::PlaceCells(int ax, int ay)
{
    const Core::C2DPoint size = GetSize();
    // The content size includes the margins, as the table's size does, so the difference is spare
    // room alone: 300 against 200, centred, shifts the grid by 50.
    const int x0 = ax + hMargin +
                   LayoutArithmetic::InternalAlignOffset(internalHAlign, size.x, contentSize.width);
    int y = ay + vMargin +
            LayoutArithmetic::InternalAlignOffset(internalVAlign, size.y, contentSize.height);
    int i = 0;
    for (CRow* row : rows)
    {
        const int rowHeight = rowHeights.data[i++];
        int x = x0;
        int column = 0;
        for (CChildEntry& entry : row->cells)
        {
            const Core::C2DPoint cellSize = entry.cell->GetSize();
            if (!entry.cell->IsVisible())
            {
                // A hidden cell is still arranged, at 0, 0 with its own size, but it advances
                // neither x nor the column.
                entry.cell->Arrange(Core::C2DRectangle(0, 0, cellSize.x, cellSize.y));
                continue;
            }
            const int columnWidth = GetColumnWidth(column);
            const CLayoutOptions& options = entry.options;
            const int cellX = AlignInBox(options.GetHAlign(), x, columnWidth, cellSize.x);
            const int cellY = AlignInBox(options.GetVAlign(), y, rowHeight, cellSize.y);
            entry.cell->Arrange(Core::C2DRectangle(cellX, cellY, cellSize.x, cellSize.y));
            x += columnWidth + horizontalSpacing;
            ++column;
        }
        y += rowHeight + verticalSpacing;
    }
}

void CTableLayoutCell::ReleaseChildCells()
{
    // The table is empty before any cell goes, so that a cell reaching back to it while it is
    // deleted finds nothing of what is being deleted.
    CRowList released;
    released.swap(rows);
    // The swap carried the elements away, so the old iterator no longer belongs to this list. With
    // no current row left, the cell position is not read and needs no reset.
    rowPosition = rows.end();
    columnCount = 0;
    rowCount = 0;
    columnWidths.SetSize(0, false);
    rowHeights.SetSize(0, false);
    for (CRow* row : released)
    {
        delete row;
    }
    Update();
}

void CTableLayoutCell::SetUpdatesEnabled(bool enabled)
{
    CBaseGroupLayoutCell::SetUpdatesEnabled(enabled);
    for (CRow* row : rows)
    {
        for (CChildEntry& entry : row->cells)
        {
            entry.cell->SetUpdatesEnabled(enabled);
        }
    }
}

} // namespace Orvex::Layout

#pragma once

#include "core/Core/TDynamicVector.h"
#include "layout/CBaseGroupLayoutCell.h"
#include "layout/ITableLayoutRow.h"

#include <list>

namespace Orvex::Layout
{

// A grid of cells: cells belong to rows, the n-th visible cell of every row lies in column n,
// each column is as wide as its widest cell and each row as tall as its rule says (a fixed
// height, a fraction of the table's height, or its tallest visible cell). Cells are added to
// the current row in front of the cell position. The table owns its rows; owned cells are
// deleted with their row. Positions and flex in the cells' options are not used. Main thread.
class CTableLayoutCell : public CBaseGroupLayoutCell
{
public:
    CTableLayoutCell(int preferredWidth, int preferredHeight, int hMargin, int vMargin,
                     int horizontalSpacing, int verticalSpacing);
    ~CTableLayoutCell() override;

    void ReleaseChildCells() override;
    void Arrange(const Core::C2DRectangle& area) override;
    // The table first, then every cell of every row.
    void SetUpdatesEnabled(bool enabled) override;
    void ComputeContentSize(bool recurse) override;

    // Deletes the row when it belongs to the table; the last row becomes current in any case.
    virtual void RemoveRow(ITableLayoutRow* row);
    // A row of the table becomes current; null or a stranger leaves no current row, so that
    // the next AddRow inserts its row first.
    virtual void SetCurrentRow(ITableLayoutRow* row);
    virtual ITableLayoutRow* GetCurrentRow() const;

    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options,
                            int ownership) override;
    void RemoveCell(ILayoutCell* cell, bool deleteOwned) override;
    void SetInsertPosition(ILayoutCell* after) override;
    ILayoutCell* GetInsertPosition() const override;

    // Inserts a row in front of the row position and makes it current. A fixed height of 0 or
    // more is the row's height; otherwise a relative height of 0 or more is a fraction of the
    // table's height inside its margins; otherwise the row is as tall as its tallest cell.
    void AddRow(float relativeHeight, int fixedHeight);

    int GetColumnCount() const { return columnCount; }
    int GetRowCount() const { return rowCount; }
    // As sized by the last content computation; 0 out of range.
    int GetColumnWidth(int column) const;
    int GetRowHeight(int row) const;

private:
    class CRow : public ITableLayoutRow
    {
    public:
        CRow(CTableLayoutCell& table, float relativeHeight, int fixedHeight);
        ~CRow() override;

        CRow(const CRow&) = delete;
        CRow& operator=(const CRow&) = delete;

        void Remove() override;

        bool IsFixed() const { return fixedHeight >= 0; }
        bool IsRelative() const { return fixedHeight < 0 && relativeHeight >= 0.0f; }
        bool IsAutomatic() const { return fixedHeight < 0 && relativeHeight < 0.0f; }

        std::list<CChildEntry> cells;
        float relativeHeight;
        int fixedHeight;
        int cellCount; // cells ever added, hidden ones included
        CTableLayoutCell& table;
    };

    typedef std::list<CRow*> CRowList;
    typedef std::list<CChildEntry>::iterator CCellPosition;

    CRow* CurrentRow() const;
    void MoveToEndOfLastRow();
    bool ApplyRelativeSizes();
    void PlaceCells(int ax, int ay);

    int horizontalSpacing;
    int verticalSpacing;
    int columnCount; // the most cells counted in one row
    int rowCount;
    Core::TDynamicVector<int> columnWidths;
    Core::TDynamicVector<int> rowHeights;
    CRowList rows;
    CRowList::iterator rowPosition; // new rows go in front of it; the current row is before it
    CCellPosition cellPosition;     // in the current row: new cells go in front of it
};

} // namespace Orvex::Layout

#pragma once

#include "layout/CBaseGroupLayoutCell.h"
#include "layout/ELayoutType.h"

#include <list>

namespace Orvex::Layout
{

// A group of child cells in display order, placed as a row (left to right), a column (top to
// bottom) or a layer stack (on top of each other). Rows and columns share their free space out
// by the children's flex and separate the children by the spacing. Owned children are deleted
// with the group. The base of the widget layout cells. Main thread.
class CGroupLayoutCell : public CBaseGroupLayoutCell
{
public:
    CGroupLayoutCell(int preferredWidth, int preferredHeight, int hMargin, int vMargin, int spacing,
                     int layoutType);
    ~CGroupLayoutCell() override;

    void ReleaseChildCells() override;
    void Arrange(const Core::C2DRectangle& area) override;
    // The children first, then the group: a subtree lays itself out from the leaves up.
    void SetUpdatesEnabled(bool enabled) override;
    void ComputeContentSize(bool recurse) override;

    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options,
                            int ownership) override;
    void RemoveCell(ILayoutCell* cell, bool deleteOwned) override;
    void SetInsertPosition(ILayoutCell* after) override;
    ILayoutCell* GetInsertPosition() const override;

    void SetSpacing(int newSpacing);
    int GetSpacing() const { return spacing; }
    void SetLayoutType(int newLayoutType);
    ELayoutType GetLayoutType() const { return static_cast<ELayoutType>(layoutType); }

    int GetChildCount() const { return static_cast<int>(children.size()); }

private:
    typedef std::list<CChildEntry> CChildList;

    CChildList::iterator FindChild(const ILayoutCell* cell);
    bool ApplyRelativeSizes(float& flexTotal);
    bool ApplyFlex(float flexTotal);
    void PlaceRow(int ax, int ay, int width, int height);
    void PlaceColumn(int ax, int ay, int width, int height);
    void PlaceLayerStack(int ax, int ay, int width, int height);
    static void ArrangeChild(ILayoutCell& child, int x, int y);

    CChildList children;
    CChildList::iterator insertPoint; // new children go in front of it
    int spacing;
    int layoutType;
};

} // namespace Orvex::Layout

/*
 * Sizes and places the children of a row, column or layer stack. On the way up, RecomputeSize
 * calls ComputeContentSize to learn how much room the visible children need; on the way down,
 * Arrange hands out relative sizes, then flex, and finally places the children by their options. A
 * hand-out that changes sizes is followed by a new content size, because the next step reads it.
 * The children live in a std::list, so the options pointers given out by AddCell stay valid while
 * other entries come and go.
 */
#include "layout/CGroupLayoutCell.h"

#include "layout/LayoutArithmetic.h"
#include "layout/LayoutStepCheck.h"

#include <algorithm>
#include <iterator>

namespace Orvex::Layout
{

namespace
{

// A child's coordinate along an axis on which it is aligned inside the group's full extent;
// unknown alignments place it as the first one does.
int AlignInGroup(int align, int origin, int extent, int size, int margin)
{
    // For origin 10, extent 100, size 30 and margin 5 the results are 45 for 1, 75 for 2 and 15
    // otherwise. Centring leaves the margin out, so a child 20 larger than the extent starts 10
    // before the origin.
    switch (align)
    {
    case 1:
        return origin + (extent - size) / 2;
    case 2:
        return origin + extent - size - margin;
    default:
        return origin + margin;
    }
}

} // namespace

CGroupLayoutCell::CGroupLayoutCell(int preferredWidth, int preferredHeight, int hMargin,
                                   int vMargin, int spacing, int layoutType)
    : CBaseGroupLayoutCell(hMargin, vMargin), insertPoint(children.end()), spacing(spacing),
      layoutType(layoutType)
{
    preferredSize = Core::C2DSize(preferredWidth, preferredHeight);
}

CGroupLayoutCell::~CGroupLayoutCell()
{
    // Out of the list first: a child that reaches back to its parent while it is deleted must
    // not find its deleted siblings.
    CChildList released;
    released.swap(children);
    // After the swap insertPoint may still refer to an entry now in released, so it is put back to
    // the end of the emptied list.
    insertPoint = children.end();
    for (CChildEntry& entry : released)
    {
        ReleaseEntry(entry, true);
    }
}

void CGroupLayoutCell::ReleaseChildCells()
{
    // Out of the list first: a child that changes size while it releases its own subtree
    // updates this group, which must not measure children already deleted.
    CChildList released;
    released.swap(children);
    insertPoint = children.end();
    for (CChildEntry& entry : released)
    {
        entry.cell->ReleaseChildCells();
        ReleaseEntry(entry, true);
    }
    released.clear();
    Update();
}

void CGroupLayoutCell::SetUpdatesEnabled(bool enabled)
{
    for (CChildEntry& entry : children)
    {
        entry.cell->SetUpdatesEnabled(enabled);
    }
    // While the group is still disabled, a child that resizes during the loop only marks it dirty
    // through Update; this call then lays the group out once for all of them.
    CBaseGroupLayoutCell::SetUpdatesEnabled(enabled);
}

void CGroupLayoutCell::ComputeContentSize(bool recurse)
{
    const int hm = hMargin;
    const int vm = vMargin;
    switch (layoutType)
    {
    case kRowLayout:
    {
        // With margin 4, spacing 2 and children 10 and 20 wide, width runs 4, 16, 38, drops to 36
        // without the last spacing and ends at 40. With no visible child the row is 2 * hm wide
        // and 0 high.
        int width = hm;
        int height = 0;
        bool anyVisible = false;
        for (const CChildEntry& entry : children)
        {
            if (!entry.cell->IsVisible())
            {
                continue;
            }
            const Core::C2DPoint size = MeasureChild(entry, recurse);
            const CLayoutOptions& options = entry.options;
            // A fixed position replaces the running width instead of adding to it, so the children
            // after it continue from its right edge, just as in PlaceRow.
            width = (options.IsHPositionSet() ? options.GetHPosition() : width) + size.x + spacing;
            // A fixed position counts from the group's top edge, so only the bottom margin is
            // added: position 5, height 10 and vm 3 need 18.
            const int need =
                options.IsVPositionSet() ? options.GetVPosition() + vm + size.y : size.y + 2 * vm;
            height = std::max(height, need);
            anyVisible = true;
        }
        if (anyVisible)
        {
            width -= spacing;
        }
        contentSize = Core::C2DSize(width + hm, height);
        break;
    }
    case kColumnLayout:
    {
        int width = 0;
        int height = vm;
        bool anyVisible = false;
        for (const CChildEntry& entry : children)
        {
            if (!entry.cell->IsVisible())
            {
                continue;
            }
            const Core::C2DPoint size = MeasureChild(entry, recurse);
            const CLayoutOptions& options = entry.options;
            height =
                (options.IsVPositionSet() ? options.GetVPosition() : height) + size.y + spacing;
            const int need =
                options.IsHPositionSet() ? options.GetHPosition() + hm + size.x : size.x + 2 * hm;
            width = std::max(width, need);
            anyVisible = true;
        }
        if (anyVisible)
        {
            height -= spacing;
        }
        contentSize = Core::C2DSize(width, height + vm);
        break;
    }
    case kLayerStackLayout:
    {
        int width = 0;
        int height = 0;
        for (const CChildEntry& entry : children)
        {
            if (!entry.cell->IsVisible())
            {
                continue;
            }
            const Core::C2DPoint size = MeasureChild(entry, recurse);
            const CLayoutOptions& options = entry.options;
            // Children overlap, so nothing accumulates: with hm 4, a child 10 wide at position 30
            // needs 44 and an unpositioned one 50 wide needs 58, which gives 58.
            width = std::max(width, options.IsHPositionSet() ? options.GetHPosition() + hm + size.x
                                                             : size.x + 2 * hm);
            height =
                std::max(height, options.IsVPositionSet() ? options.GetVPosition() + vm + size.y
                                                          : size.y + 2 * vm);
        }
        contentSize = Core::C2DSize(width, height);
        break;
    }
    default:
        contentSize = Core::C2DSize(hm, vm);
        break;
    }
}

void CGroupLayoutCell::Arrange(const Core::C2DRectangle& area)
{
    const int ax = area.x;
    const int ay = area.y;
    // Only the corner of the area is used; the extent is the cell's own size. The position is
    // stored even when the layout step is refused.
    SetPosition(ax, ay);
    if (!MayTakeLayoutStep())
    {
        return;
    }
    float flexTotal = 0.0f;
    // Must come before flex, which shares only what is left. In a row 200 wide without margins or
    // spacing, a child of relative width 0.5 gets 100; beside a flex child 40 wide the content
    // grows from 40 to 140, leaving 60 to share instead of 160.
    if (ApplyRelativeSizes(flexTotal))
    {
        ComputeContentSize(false);
    }
    const bool hasMainAxis = layoutType == kRowLayout || layoutType == kColumnLayout;
    // The zero test protects the division in ApplyFlex. PlaceRow and PlaceColumn need the new
    // content size for the internal alignment.
    if (hasMainAxis && flexTotal != 0.0f && ApplyFlex(flexTotal))
    {
        ComputeContentSize(false);
    }
    const Core::C2DPoint size = GetSize();
    switch (layoutType)
    {
    case kRowLayout:
        PlaceRow(ax, ay, size.x, size.y);
        break;
    case kColumnLayout:
        PlaceColumn(ax, ay, size.x, size.y);
        break;
    case kLayerStackLayout:
        PlaceLayerStack(ax, ay, size.x, size.y);
        break;
    default:
        break;
    }
}

// Gives every visible child with a relative size its share of the room inside the margins and
// sums the flex of the visible children. Answers whether the content size must be computed
// again: when a child's size changed, and also whenever a child is sized relatively, since the
// content size computed from the children's own sizes counted its relative dimension as 0
// (without this, a later re-layout would hand that room out again by flex and alignment).
bool CGroupLayoutCell::ApplyRelativeSizes(float& flexTotal)
{
    using LayoutArithmetic::TruncateToInt;
    const Core::C2DPoint size = GetSize();
    // Spacing is not taken off: a group 200 wide with hMargin 10 offers 180, and a ratio of 0.25
    // gives the child 45 pixels, whatever its siblings take.
    const float roomWidth = static_cast<float>(size.x - 2 * hMargin);
    const float roomHeight = static_cast<float>(size.y - 2 * vMargin);
    bool recompute = false;
    for (CChildEntry& entry : children)
    {
        if (!entry.cell->IsVisible())
        {
            continue;
        }
        const CLayoutOptions& options = entry.options;
        // Hidden children are left out of the sum, as ApplyFlex leaves them out of the sharing;
        // otherwise part of the free space would go to nobody.
        flexTotal += options.GetFlex();
        const Core::C2DPoint childSize = entry.cell->GetSize();
        Core::C2DPoint wanted = childSize;
        if (options.HasRelativeWidth())
        {
            wanted.x = TruncateToInt(roomWidth * options.GetRelativeWidth());
            recompute = true;
        }
        if (options.HasRelativeHeight())
        {
            wanted.y = TruncateToInt(roomHeight * options.GetRelativeHeight());
            recompute = true;
        }
        if (wanted.IsDifferent(childSize))
        {
            entry.cell->SetSize(wanted);
        }
    }
    return recompute;
}

// Shares the free space along the main axis (negative when the content does not fit) out by
// flex, carrying the rounding error from one child to the next.
bool CGroupLayoutCell::ApplyFlex(float flexTotal)
{
    const bool row = layoutType == kRowLayout;
    const Core::C2DPoint size = GetSize();
    const int extent = row ? size.x : size.y;
    const int content = row ? contentSize.width : contentSize.height;
    if (extent == content)
    {
        return false;
    }
    const float free = static_cast<float>(static_cast<int64_t>(extent) - content);
    const float perUnit = free / flexTotal;
    float carry = 0.0f;
    bool changed = false;
    for (CChildEntry& entry : children)
    {
        const float flex = entry.options.GetFlex();
        if (!entry.cell->IsVisible() || flex == 0.0f)
        {
            continue;
        }
        // With RoundToInt going to the nearest integer, three children of flex 1 sharing 10 pixels
        // have shares of 3.33, 3.67 and 3.0 and get 3, 4 and 3, so no pixel is lost.
        const float share = perUnit * flex + carry;
        const int pixels = LayoutArithmetic::RoundToInt(share);
        carry = share - static_cast<float>(pixels);
        const Core::C2DPoint childSize = entry.cell->GetSize();
        Core::C2DPoint wanted = childSize;
        if (row)
        {
            wanted.x = LayoutArithmetic::AddBounded(childSize.x, pixels);
        }
        else
        {
            wanted.y = LayoutArithmetic::AddBounded(childSize.y, pixels);
        }
        if (wanted.IsDifferent(childSize))
        {
            // A child group is marked dirty by this, so the next recursive measuring goes back to
            // its own size and shares do not pile up.
            entry.cell->SetSize(wanted);
            changed = true;
        }
    }
    return changed;
}

void CGroupLayoutCell::ArrangeChild(ILayoutCell& child, int x, int y)
{
    const Core::C2DPoint size = child.GetSize();
    child.Arrange(Core::C2DRectangle(x, y, size.x, size.y));
}

void CGroupLayoutCell::PlaceRow(int ax, int ay, int width, int height)
{
    // The run starts after the margin, shifted by the room between width and contentSize.width, so
    // a stale content size would misplace it.
    int x = ax + hMargin +
            LayoutArithmetic::InternalAlignOffset(internalHAlign, width, contentSize.width);
    for (CChildEntry& entry : children)
    {
        if (!entry.cell->IsVisible())
        {
            // A hidden child is still arranged, at 0, 0, but leaves x alone and so takes neither
            // room nor spacing.
            ArrangeChild(*entry.cell, 0, 0);
            continue;
        }
        const CLayoutOptions& options = entry.options;
        const Core::C2DPoint size = entry.cell->GetSize();
        const int childX = options.IsHPositionSet() ? ax + options.GetHPosition() : x;
        const int childY = options.IsVPositionSet()
                               ? ay + options.GetVPosition()
                               : AlignInGroup(options.GetVAlign(), ay, height, size.y, vMargin);
        ArrangeChild(*entry.cell, childX, childY);
        x = childX + size.x + spacing;
    }
}

void CGroupLayoutCell::PlaceColumn(int ax, int ay, int width, int height)
{
    int y = ay + vMargin +
            LayoutArithmetic::InternalAlignOffset(internalVAlign, height, contentSize.height);
    for (CChildEntry& entry : children)
    {
        if (!entry.cell->IsVisible())
        {
            ArrangeChild(*entry.cell, 0, 0);
            continue;
        }
        const CLayoutOptions& options = entry.options;
        const Core::C2DPoint size = entry.cell->GetSize();
        const int childX = options.IsHPositionSet()
                               ? ax + options.GetHPosition()
                               : AlignInGroup(options.GetHAlign(), ax, width, size.x, hMargin);
        const int childY = options.IsVPositionSet() ? ay + options.GetVPosition() : y;
        ArrangeChild(*entry.cell, childX, childY);
        y = childY + size.y + spacing;
    }
}

// Hidden children are placed like the others: a stack keeps no running position.
void CGroupLayoutCell::PlaceLayerStack(int ax, int ay, int width, int height)
{
    for (CChildEntry& entry : children)
    {
        // Neither the content size nor the internal alignment plays a part here.
        const CLayoutOptions& options = entry.options;
        const Core::C2DPoint size = entry.cell->GetSize();
        const int childX = options.IsHPositionSet()
                               ? ax + options.GetHPosition()
                               : AlignInGroup(options.GetHAlign(), ax, width, size.x, hMargin);
        const int childY = options.IsVPositionSet()
                               ? ay + options.GetVPosition()
                               : AlignInGroup(options.GetVAlign(), ay, height, size.y, vMargin);
        ArrangeChild(*entry.cell, childX, childY);
    }
}

ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options,
                                          int ownership)
{
    if (!cell)
    {
        return nullptr;
    }
    // In front of the insertion point, which stays on the entry after the new one, so that
    // consecutive additions keep their order.
    const CChildList::iterator added = children.emplace(insertPoint, cell, options, ownership);
    cell->SetParent(this);
    Update();
    added->options.GetOptionsChangedEventProvider().AddListener(&optionsListener);
    // Points to the group's copy, not to the options passed in: changes made through it update the
    // group, and it is valid until the entry is removed.
    return &added->options;
}

CGroupLayoutCell::CChildList::iterator CGroupLayoutCell::FindChild(const ILayoutCell* cell)
{
    return std::find_if(children.begin(), children.end(),
                        [cell](const CChildEntry& entry) { return entry.cell == cell; });
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteOwned)
{
    const CChildList::iterator found = FindChild(cell);
    if (found == children.end())
    {
        insertPoint = children.end();
        return;
    }
    // Has to come before the erase, which destroys the options the listener is hooked to. Without
    // deleteOwned an owned child is taken out but not deleted, as DetachFromParent needs.
    ReleaseEntry(*found, deleteOwned);
    children.erase(found);
    // The old insertion point may have been the erased entry, which would leave it dangling.
    insertPoint = children.end();
    Update();
}

void CGroupLayoutCell::SetInsertPosition(ILayoutCell* after)
{
    if (after == GetInsertPosition())
    {
        return;
    }
    if (!after)
    {
        insertPoint = children.begin();
        return;
    }
    const CChildList::iterator found = FindChild(after);
    // For children A, B, C and after B, the next child goes between B and C; an unknown cell means
    // the end.
    insertPoint = found == children.end() ? children.end() : std::next(found);
}

ILayoutCell* CGroupLayoutCell::GetInsertPosition() const
{
    if (insertPoint == children.begin())
    {
        return nullptr;
    }
    return std::prev(CChildList::const_iterator(insertPoint))->cell;
}

void CGroupLayoutCell::SetSpacing(int newSpacing)
{
    if (newSpacing != spacing)
    {
        spacing = newSpacing;
        Update();
    }
}

void CGroupLayoutCell::SetLayoutType(int newLayoutType)
{
    if (newLayoutType != layoutType)
    {
        // Values other than the three known types are stored as well; Arrange then places no
        // child.
        layoutType = newLayoutType;
        Update();
    }
}

} // namespace Orvex::Layout

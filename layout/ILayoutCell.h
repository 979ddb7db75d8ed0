#pragma once

#include "graphics/I2DSize.h"

namespace Orvex::Core
{
struct C2DRectangle;
}

namespace Orvex::Layout
{

class IGroupLayoutCell;

// An element of a layout tree: a size, a position in its parent's coordinates, an optional
// parent group, a visibility flag and a switch that defers layout work. A change runs Update,
// which climbs the tree while sizes keep changing; the first ancestor whose size stays (or the
// root) re-arranges its subtree in place. The parent is borrowed. Main thread, no locking.
class ILayoutCell : public virtual Graphics::I2DSize
{
public:
    // Releases (and deletes where owned) the whole subtree below the cell.
    virtual void ReleaseChildCells() = 0;
    // How an owner places a root cell: RecomputeSize, then Arrange(area).
    virtual void SetArea(const Core::C2DRectangle& area) = 0;
    // SetArea with the cell's own position and current size.
    virtual void Relayout() = 0;
    // Computes the cell's size again when it is marked dirty.
    virtual void RecomputeSize() = 0;
    // Places the cell and its content at the area's origin; the cell keeps its own size.
    virtual void Arrange(const Core::C2DRectangle& area) = 0;
    virtual bool HasParent() const = 0;
    // Records the parent; a group calls it when it adopts the cell.
    virtual void SetParent(IGroupLayoutCell* parent) = 0;
    // Leaves the parent without being deleted; nothing happens for a root cell.
    virtual void DetachFromParent() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // False when the cell or any ancestor is hidden.
    virtual bool IsVisibleInParents() const = 0;
    // While updates are disabled, changes only mark the cell; enabling them on a marked cell
    // runs Update once.
    virtual void SetUpdatesEnabled(bool enabled) = 0;
    virtual bool AreUpdatesEnabled() const = 0;
    virtual void Update() = 0;
};

} // namespace Orvex::Layout

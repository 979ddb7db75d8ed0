#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/CDirty.h"
#include "core/Core/CEventProvider.h"
#include "layout/ILayoutCell.h"

namespace Orvex::Layout
{

// What every layout cell shares: the dirty mark, the rectangle (position in the parent's
// coordinates and size), the borrowed parent, the size-changed event, the updates switch and
// the visibility with its changed mark. A new cell is dirty, visible and has updates disabled.
// Subclasses compute their size (RecomputeSize), place their content (Arrange) and release
// their children. Destroying a cell does not detach it from its parent. Main thread.
class CLayoutCell : public virtual ILayoutCell
{
public:
    CLayoutCell();
    ~CLayoutCell() override;

    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;

    // The largest side of a cell, in pixels: beyond any editor window. Sizes come from skins,
    // which are outside input, and a cell's size becomes a drawing surface's.
    static constexpr int MaxSide = 2048;

    Core::C2DPoint GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    // Stores a different size (each side at most MaxSide), marks the cell dirty and notifies;
    // the same size does nothing.
    void SetSize(const Core::C2DPoint& size) override;

    void SetArea(const Core::C2DRectangle& area) override;
    void Relayout() override;
    bool HasParent() const override;
    void SetParent(IGroupLayoutCell* newParent) override;
    void DetachFromParent() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    bool IsVisibleInParents() const override;
    void SetUpdatesEnabled(bool enabled) override;
    bool AreUpdatesEnabled() const override;
    void Update() override;

    // The position given by the last Arrange, in the parent's coordinates.
    Core::C2DPoint GetPosition() const { return Core::C2DPoint(rect.x, rect.y); }
    Core::C2DRectangle GetRectangle() const { return rect; }
    IGroupLayoutCell* GetParent() const { return parent; }
    // The size must be computed again.
    bool IsDirty() const { return dirty.IsDirty(); }

protected:
    void SetPosition(int x, int y)
    {
        rect.x = x;
        rect.y = y;
    }
    void SetDirty() { dirty.SetDirty(); }
    void ClearDirty() { dirty.ClearDirty(); }

private:
    Core::CDirty dirty;
    Core::C2DRectangle rect;
    IGroupLayoutCell* parent;
    Core::CEventProvider sizeChanged;
    bool updatesEnabled;
    bool visible;
    bool visibilityChanged;
};

} // namespace Orvex::Layout

#include "layout/CLayoutCell.h"

#include <algorithm>

#include "layout/IGroupLayoutCell.h"
#include "layout/LayoutStepCheck.h"

namespace Orvex::Layout
{

CLayoutCell::CLayoutCell()
    : parent(nullptr), updatesEnabled(false), visible(true), visibilityChanged(false)
{
    dirty.SetDirty();
}

CLayoutCell::~CLayoutCell() {}

Core::C2DPoint CLayoutCell::GetSize() const
{
    return Core::C2DPoint(rect.width, rect.height);
}

Core::IEventProvider& CLayoutCell::GetSizeChangedEventProvider()
{
    return sizeChanged;
}

void CLayoutCell::SetSize(const Core::C2DPoint& given)
{
    // Widgets and their drawing surfaces take the sizes of their cells.
    const Core::C2DPoint size(std::min(given.x, MaxSide), std::min(given.y, MaxSide));
    if (size.x == rect.width && size.y == rect.height)
    {
        return;
    }
    rect.width = size.x;
    rect.height = size.y;
    dirty.SetDirty();
    sizeChanged.Notify();
}

void CLayoutCell::SetArea(const Core::C2DRectangle& area)
{
    RecomputeSize();
    Arrange(area);
}

void CLayoutCell::Relayout()
{
    SetArea(Core::C2DRectangle(rect));
}

bool CLayoutCell::HasParent() const
{
    return parent != nullptr;
}

void CLayoutCell::SetParent(IGroupLayoutCell* newParent)
{
    parent = newParent;
}

void CLayoutCell::DetachFromParent()
{
    if (parent)
    {
        parent->RemoveCell(this, false);
        parent = nullptr;
    }
}

void CLayoutCell::SetVisible(bool newVisible)
{
    if (newVisible == visible)
    {
        return;
    }
    visible = newVisible;
    visibilityChanged = true;
    Update();
}

bool CLayoutCell::IsVisible() const
{
    return visible;
}

bool CLayoutCell::IsVisibleInParents() const
{
    if (!visible)
    {
        return false;
    }
    return parent ? parent->IsVisibleInParents() : true;
}

void CLayoutCell::SetUpdatesEnabled(bool enabled)
{
    updatesEnabled = enabled;
    if (enabled && dirty.IsDirty())
    {
        Update();
    }
}

bool CLayoutCell::AreUpdatesEnabled() const
{
    return updatesEnabled;
}

// A change climbs the tree only while sizes keep changing: the first ancestor whose size stays
// the same (or the root) re-arranges its subtree where it is. A visibility change always goes
// to the parent, whose arrangement makes or takes the room.
void CLayoutCell::Update()
{
    dirty.SetDirty();
    if (!updatesEnabled || !MayTakeLayoutStep())
    {
        return;
    }
    const Core::C2DPoint oldSize = GetSize();
    RecomputeSize();
    const bool resized = GetSize().IsDifferent(oldSize);
    if (parent && (visibilityChanged || resized))
    {
        parent->Update();
    }
    else
    {
        // A copy: arranging stores the position into the rectangle it is given.
        Arrange(Core::C2DRectangle(rect));
    }
    visibilityChanged = false;
}

} // namespace Orvex::Layout

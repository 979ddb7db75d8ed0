/*
 * Turns the settings of a group cell into its size. Each setter that sees a new value stores it
 * and calls Update, which marks the cell dirty and, while updates are enabled, runs RecomputeSize:
 * the subclass measures its children into contentSize, and each dimension is then taken from there
 * or from preferredSize. Changes in a child's options reach the same Update through
 * optionsListener. MeasureChild and ReleaseEntry serve the subclasses that hold the children.
 */
#include "layout/CBaseGroupLayoutCell.h"

#include "layout/LayoutStepCheck.h"

namespace Orvex::Layout
{

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin)
    : optionsListener(this, &CBaseGroupLayoutCell::OnOptionsChanged), hMargin(hMargin),
      vMargin(vMargin), preferredSize(0, 0), internalHAlign(Core::Align::kLeft),
      internalVAlign(Core::Align::kTop), fitWidth(true), fitHeight(true), contentSize(0, 0)
{
}

CBaseGroupLayoutCell::~CBaseGroupLayoutCell() {}

void CBaseGroupLayoutCell::OnOptionsChanged()
{
    Update();
}

void CBaseGroupLayoutCell::RecomputeSize()
{
    // When no layout step may be taken the cell stays dirty, so a later call can still compute the
    // size.
    if (!IsDirty() || !MayTakeLayoutStep())
    {
        return;
    }
    ComputeContentSize(true);
    // With a content size of 120 x 40, a preferred size of 200 x 60, fitWidth on and fitHeight
    // off, the cell becomes 120 x 60.
    SetSize(Core::C2DPoint(fitWidth ? contentSize.width : preferredSize.width,
                           fitHeight ? contentSize.height : preferredSize.height));
    // Has to follow SetSize, which marks the cell dirty again whenever the size differs.
    ClearDirty();
}

void CBaseGroupLayoutCell::SetInternalAlignment(int hAlign, int vAlign)
{
    if (hAlign != internalHAlign || vAlign != internalVAlign)
    {
        internalHAlign = hAlign;
        internalVAlign = vAlign;
        Update();
    }
}

void CBaseGroupLayoutCell::SetInternalHAlign(int hAlign)
{
    if (hAlign != internalHAlign)
    {
        internalHAlign = hAlign;
        Update();
    }
}

Core::Align::EHAlign CBaseGroupLayoutCell::GetInternalHAlign() const
{
    return static_cast<Core::Align::EHAlign>(internalHAlign);
}

void CBaseGroupLayoutCell::SetInternalVAlign(int vAlign)
{
    if (vAlign != internalVAlign)
    {
        internalVAlign = vAlign;
        Update();
    }
}

Core::Align::EVAlign CBaseGroupLayoutCell::GetInternalVAlign() const
{
    return static_cast<Core::Align::EVAlign>(internalVAlign);
}

void CBaseGroupLayoutCell::SetFitWidth(bool fit)
{
    if (fit != fitWidth)
    {
        fitWidth = fit;
        Update();
    }
}

void CBaseGroupLayoutCell::SetFitContent(bool fit)
{
    // One switch that differs is enough, and a change of both costs a single Update.
    if (fit != fitWidth || fit != fitHeight)
    {
        fitWidth = fit;
        fitHeight = fit;
        Update();
    }
}

void CBaseGroupLayoutCell::SetFitHeight(bool fit)
{
    if (fit != fitHeight)
    {
        fitHeight = fit;
        Update();
    }
}

void CBaseGroupLayoutCell::SetPreferredSize(const Core::C2DSize& size)
{
    if (size.width != preferredSize.width || size.height != preferredSize.height)
    {
        preferredSize = size;
        Update();
    }
}

void CBaseGroupLayoutCell::SetHMargin(int margin)
{
    if (margin != hMargin)
    {
        hMargin = margin;
        Update();
    }
}

int CBaseGroupLayoutCell::GetHMargin() const
{
    return hMargin;
}

void CBaseGroupLayoutCell::SetVMargin(int margin)
{
    if (margin != vMargin)
    {
        vMargin = margin;
        Update();
    }
}

int CBaseGroupLayoutCell::GetVMargin() const
{
    return vMargin;
}

Core::C2DPoint CBaseGroupLayoutCell::MeasureChild(const CChildEntry& entry, bool recurse)
{
    // Sizes already handed out by the group, relative ones included, count in full here.
    if (!recurse)
    {
        return entry.cell->GetSize();
    }
    entry.cell->RecomputeSize();
    Core::C2DPoint size = entry.cell->GetSize();
    // The group sets a relative dimension itself when it arranges the child.
    if (entry.options.HasRelativeWidth())
    {
        size.x = 0;
    }
    if (entry.options.HasRelativeHeight())
    {
        size.y = 0;
    }
    return size;
}

void CBaseGroupLayoutCell::ReleaseEntry(CChildEntry& entry, bool deleteOwned)
{
    // The listener is a member of this group, so it must leave the options before either is
    // destroyed.
    entry.options.GetOptionsChangedEventProvider().RemoveListener(&optionsListener);
    if (deleteOwned && entry.ownership == 1)
    {
        delete entry.cell;
        entry.cell = nullptr;
    }
}

} // namespace Orvex::Layout

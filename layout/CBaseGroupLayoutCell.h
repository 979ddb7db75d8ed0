#pragma once

#include "core/Core/C2DSize.h"
#include "core/Core/TCommand.h"
#include "layout/CLayoutCell.h"
#include "layout/CLayoutOptions.h"
#include "layout/IGroupLayoutCell.h"

namespace Orvex::Layout
{

// What every group cell has: margins, a preferred size, the fit-to-content switches, the
// internal alignment, the content size its children need and the size rule (a dimension that
// fits takes the content size, otherwise the preferred size). Fits in both dimensions, aligns
// its content top left. Subclasses hold the children and compute the content size. Main thread.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell
{
public:
    CBaseGroupLayoutCell(int hMargin, int vMargin);
    ~CBaseGroupLayoutCell() override;

    void RecomputeSize() override;

    void SetInternalAlignment(int hAlign, int vAlign) override;
    void SetInternalHAlign(int hAlign) override;
    Core::Align::EHAlign GetInternalHAlign() const override;
    void SetInternalVAlign(int vAlign) override;
    Core::Align::EVAlign GetInternalVAlign() const override;
    void SetFitWidth(bool fit) override;
    // Both fit switches at once.
    virtual void SetFitContent(bool fit);
    void SetFitHeight(bool fit) override;
    void SetPreferredSize(const Core::C2DSize& size) override;
    void SetHMargin(int margin) override;
    int GetHMargin() const override;
    void SetVMargin(int margin) override;
    int GetVMargin() const override;
    // Computes the content size from the visible children; with recurse, each child computes
    // its own size first and a dimension it takes relative to the group counts as 0.
    virtual void ComputeContentSize(bool recurse) = 0;

    Core::C2DSize GetPreferredSize() const { return preferredSize; }
    bool IsFitWidth() const { return fitWidth; }
    bool IsFitHeight() const { return fitHeight; }
    Core::C2DSize GetContentSize() const { return contentSize; }

protected:
    // One child of a group or of a table row, with the group's own copy of its options.
    struct CChildEntry
    {
        CChildEntry(ILayoutCell* child, const CLayoutOptions& childOptions, int childOwnership)
            : cell(child), options(childOptions), ownership(childOwnership)
        {
        }

        ILayoutCell* cell;
        CLayoutOptions options;
        int ownership; // 1: the group deletes the child
    };

    // The size a child counts with when the content size is computed.
    static Core::C2DPoint MeasureChild(const CChildEntry& entry, bool recurse);
    // Unhooks the group from the entry's options and deletes the child when it is owned and
    // deleteOwned is set.
    void ReleaseEntry(CChildEntry& entry, bool deleteOwned);

    // Runs the group's Update whenever the options of one of its children change.
    Core::TCommand<CBaseGroupLayoutCell> optionsListener;
    int hMargin;
    int vMargin;
    Core::C2DSize preferredSize;
    int internalHAlign;
    int internalVAlign;
    bool fitWidth;
    bool fitHeight;
    Core::C2DSize contentSize;

private:
    void OnOptionsChanged();
};

} // namespace Orvex::Layout

#pragma once

#include "core/Core/Align.h"
#include "layout/ILayoutCell.h"

namespace Orvex::Core
{
struct C2DSize;
}

namespace Orvex::Layout
{

class CLayoutOptions;
class ILayoutOptions;

// A layout cell that holds and places child cells. Children are owned (ownership 1: the group
// deletes them) or borrowed (any other value). Every setter re-lays the group out only when it
// changes a value. Main thread.
class IGroupLayoutCell : public virtual ILayoutCell
{
public:
    // Adds the cell in front of the insertion point with a copy of the options and becomes its
    // parent. Answers the group's copy of the options (changes through it move the child), or
    // null when nothing was added.
    virtual ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options,
                                    int ownership) = 0;
    // Removes the cell, deleting it when deleteOwned and the group owns it. The cell's parent
    // is left as it was (DetachFromParent clears it).
    virtual void RemoveCell(ILayoutCell* cell, bool deleteOwned) = 0;
    // New cells go right after the given child; null puts them first.
    virtual void SetInsertPosition(ILayoutCell* after) = 0;
    // The child new cells go after; null when they go first or the group is empty.
    virtual ILayoutCell* GetInsertPosition() const = 0;
    // A dimension that fits takes the content's size, otherwise the preferred size.
    virtual void SetFitWidth(bool fit) = 0;
    virtual void SetFitHeight(bool fit) = 0;
    virtual void SetPreferredSize(const Core::C2DSize& size) = 0;
    // Where the content lies when the group is larger than it (EHAlign, EVAlign values).
    virtual void SetInternalAlignment(int hAlign, int vAlign) = 0;
    virtual void SetInternalHAlign(int hAlign) = 0;
    virtual Core::Align::EHAlign GetInternalHAlign() const = 0;
    virtual void SetInternalVAlign(int vAlign) = 0;
    virtual Core::Align::EVAlign GetInternalVAlign() const = 0;
    // Margins: left and right (H), top and bottom (V).
    virtual void SetHMargin(int margin) = 0;
    virtual int GetHMargin() const = 0;
    virtual void SetVMargin(int margin) = 0;
    virtual int GetVMargin() const = 0;
};

} // namespace Orvex::Layout

#pragma once

#include "core/Core/ICommand.h"
#include "core/Core/IEventProvider.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CLayoutCell.h"

namespace Orvex::Layout::Tests
{

// A leaf with a size of its own, as a widget has: a cell given another size (relative or flex)
// goes back to its own size when it is computed again, and a new own size climbs the tree.
class CFakeLayoutCell : public CLayoutCell
{
public:
    CFakeLayoutCell(int width, int height, bool* destroyed = nullptr)
        : ownSize(width, height), destroyed(destroyed)
    {
        SetSize(ownSize);
    }
    ~CFakeLayoutCell() override
    {
        if (destroyed)
        {
            *destroyed = true;
        }
    }

    // The widget asks for another size.
    void SetOwnSize(int width, int height)
    {
        ownSize = Core::C2DPoint(width, height);
        Update();
    }

    void ReleaseChildCells() override { ++releaseCount; }
    void RecomputeSize() override
    {
        ++recomputeCount;
        if (IsDirty())
        {
            SetSize(ownSize);
            ClearDirty();
        }
    }
    void Arrange(const Core::C2DRectangle& area) override
    {
        ++arrangeCount;
        SetPosition(area.x, area.y);
    }

    Core::C2DPoint ownSize;
    bool* destroyed;
    int releaseCount = 0;
    int recomputeCount = 0;
    int arrangeCount = 0;
};

// A group that counts its arrangements.
class CSpyGroupLayoutCell : public CGroupLayoutCell
{
public:
    using CGroupLayoutCell::CGroupLayoutCell;

    void Arrange(const Core::C2DRectangle& area) override
    {
        ++arrangeCount;
        CGroupLayoutCell::Arrange(area);
    }

    int arrangeCount = 0;
};

// Counts the notifications of one provider for its own lifetime.
class CNotifyCounter : public Core::ICommand
{
public:
    explicit CNotifyCounter(Core::IEventProvider& provider) : provider(provider)
    {
        provider.AddListener(this);
    }
    ~CNotifyCounter() override { provider.RemoveListener(this); }

    CNotifyCounter(const CNotifyCounter&) = delete;
    CNotifyCounter& operator=(const CNotifyCounter&) = delete;

    void Execute() override { ++count; }

    int count = 0;

private:
    Core::IEventProvider& provider;
};

inline CLayoutOptions MakeOptions(int hAlign, int vAlign)
{
    CLayoutOptions options;
    options.SetHAlign(hAlign);
    options.SetVAlign(vAlign);
    return options;
}

} // namespace Orvex::Layout::Tests

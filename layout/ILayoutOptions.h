#pragma once

#include "core/Core/Align.h"

namespace Orvex::Core
{
class IEventProvider;
}

namespace Orvex::Layout
{

// The placement of one child inside its group: alignment, an optional fixed position, an
// optional size relative to the group and the child's share of a row's or column's free space.
// A group hands out its own copy for each child; every change that alters a value notifies the
// options-changed event, on which the group re-lays itself out. Main thread.
class ILayoutOptions
{
public:
    virtual void SetVAlign(int vAlign) = 0;
    virtual void SetHAlign(int hAlign) = 0;
    // A position places the child at that offset from the group's origin, ignoring alignment
    // and margins; setting one marks it as used.
    virtual void SetHPosition(int x) = 0;
    virtual void SetVPosition(int y) = 0;
    // A negative value: not relative; 0 or more: that fraction of the room the group offers.
    virtual void SetRelativeWidth(float ratio) = 0;
    virtual void SetRelativeHeight(float ratio) = 0;
    virtual void SetFlex(float flex) = 0;

    virtual Core::Align::EVAlign GetVAlign() const = 0;
    virtual Core::Align::EHAlign GetHAlign() const = 0;
    virtual int GetHPosition() const = 0;
    virtual int GetVPosition() const = 0;
    virtual float GetRelativeWidth() const = 0;
    virtual float GetRelativeHeight() const = 0;
    virtual float GetFlex() const = 0;

    virtual Core::IEventProvider& GetOptionsChangedEventProvider() = 0;

    virtual ~ILayoutOptions() {}
};

} // namespace Orvex::Layout

/*
 * Holds how one child wants to be placed and sized, and raises optionsChanged when a setter really
 * changes a value. A group keeps its own copy and listens to it, so each such change leads to the
 * group's Update. Copying carries the values only: listeners stay with the object they were added
 * to.
 */
#include "layout/CLayoutOptions.h"

namespace Orvex::Layout
{

CLayoutOptions::CLayoutOptions()
    : hAlign(Core::Align::kHCenter), vAlign(Core::Align::kVCenter), hPosition(0), vPosition(0),
      hPositionSet(false), vPositionSet(false), relativeWidth(-1.0f), relativeHeight(-1.0f),
      flex(0.0f)
{
}

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other) : ILayoutOptions()
{
    // The event is left out: a copy starts without listeners, so the group can hook its own copy
    // alone.
    CopyValues(other);
}

CLayoutOptions& CLayoutOptions::operator=(const CLayoutOptions& other)
{
    if (this != &other)
    {
        // Assignment keeps the listeners of this object and does not notify them.
        CopyValues(other);
    }
    return *this;
}

CLayoutOptions::~CLayoutOptions() {}

void CLayoutOptions::CopyValues(const CLayoutOptions& other)
{
    // Both kinds of copy go through this list, so a new field has to be added here or copies lose
    // it.
    hAlign = other.hAlign;
    vAlign = other.vAlign;
    hPosition = other.hPosition;
    vPosition = other.vPosition;
    hPositionSet = other.hPositionSet;
    vPositionSet = other.vPositionSet;
    relativeWidth = other.relativeWidth;
    relativeHeight = other.relativeHeight;
    flex = other.flex;
}

void CLayoutOptions::SetVAlign(int newVAlign)
{
    if (newVAlign != vAlign)
    {
        vAlign = newVAlign;
        optionsChanged.Notify();
    }
}

void CLayoutOptions::SetHAlign(int newHAlign)
{
    if (newHAlign != hAlign)
    {
        hAlign = newHAlign;
        optionsChanged.Notify();
    }
}

void CLayoutOptions::SetHPosition(int x)
{
    // The flag counts too: on new options a call with 0 leaves hPosition at 0 but still notifies,
    // because it turns an automatic position into a fixed one.
    if (x != hPosition || !hPositionSet)
    {
        hPosition = x;
        hPositionSet = true;
        optionsChanged.Notify();
    }
}

void CLayoutOptions::SetVPosition(int y)
{
    if (y != vPosition || !vPositionSet)
    {
        vPosition = y;
        vPositionSet = true;
        optionsChanged.Notify();
    }
}

// Only a value less or greater than the stored one is a change, so a NaN is never stored.
void CLayoutOptions::SetFloat(float& stored, float value)
{
    if (value < stored || value > stored)
    {
        stored = value;
        optionsChanged.Notify();
    }
}

void CLayoutOptions::SetRelativeWidth(float ratio)
{
    SetFloat(relativeWidth, ratio);
}

void CLayoutOptions::SetRelativeHeight(float ratio)
{
    SetFloat(relativeHeight, ratio);
}

void CLayoutOptions::SetFlex(float newFlex)
{
    SetFloat(flex, newFlex);
}

Core::Align::EVAlign CLayoutOptions::GetVAlign() const
{
    return static_cast<Core::Align::EVAlign>(vAlign);
}

Core::Align::EHAlign CLayoutOptions::GetHAlign() const
{
    return static_cast<Core::Align::EHAlign>(hAlign);
}

int CLayoutOptions::GetHPosition() const
{
    return hPosition;
}

int CLayoutOptions::GetVPosition() const
{
    return vPosition;
}

float CLayoutOptions::GetRelativeWidth() const
{
    return relativeWidth;
}

float CLayoutOptions::GetRelativeHeight() const
{
    return relativeHeight;
}

float CLayoutOptions::GetFlex() const
{
    return flex;
}

Core::IEventProvider& CLayoutOptions::GetOptionsChangedEventProvider()
{
    // AddCell hooks the group's listener here and ReleaseEntry unhooks it.
    return optionsChanged;
}

} // namespace Orvex::Layout

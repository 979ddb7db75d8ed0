/*
 * Holds an on/off state and stores a new value before notifying, so a listener that asks IsEnabled
 * already reads it.
 */
#include "core/Core/CEnable.h"

namespace Orvex
{
namespace Core
{

CEnable::CEnable() : enabled(true) {}

CEnable::~CEnable() {}

bool CEnable::IsEnabled() const
{
    return enabled;
}

IEventProvider& CEnable::GetEnableChangedEventProvider()
{
    return enableChanged;
}

void CEnable::SetEnabled(bool value)
{
    if (value == enabled)
    {
        return;
    }
    enabled = value;
    enableChanged.Notify();
}

} // namespace Core
} // namespace Orvex

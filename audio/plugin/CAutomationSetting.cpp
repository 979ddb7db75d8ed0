/*
 * Keeps one atomic flag and tells listeners when it flips. SetEnabled and DeSerialize notify, both
 * only on a real change and only after the store, so a listener that calls IsEnabled finds the new
 * value. The flag is accessed relaxed, so it gives no ordering for other data.
 */
#include "audio/plugin/CAutomationSetting.h"

#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

CAutomationSetting::CAutomationSetting() : enabled(true) {}

// The event members are left out of the list, so they start default-built instead of being taken
// from other.
CAutomationSetting::CAutomationSetting(const CAutomationSetting& other)
    : Core::IConstEnable(), Core::IEnable(), IAutomationSetting(), Serialization::ISerialize(),
      Serialization::IDeSerialize(), Serialization::ISerializable(), enabled(other.IsEnabled())
{
}

CAutomationSetting::CAutomationSetting(const IAutomationSetting& other) : enabled(other.IsEnabled())
{
}

CAutomationSetting::~CAutomationSetting() {}

void CAutomationSetting::Assign(const IAutomationSetting& other)
{
    enabled.store(other.IsEnabled(), std::memory_order_relaxed);
}

CAutomationSetting& CAutomationSetting::operator=(const CAutomationSetting& other)
{
    if (this != &other)
    {
        Assign(other);
    }
    return *this;
}

bool CAutomationSetting::IsEnabled() const
{
    return enabled.load(std::memory_order_relaxed);
}

Core::IEventProvider& CAutomationSetting::GetEnableChangedEventProvider()
{
    return enableChanged;
}

void CAutomationSetting::SetEnabled(bool value)
{
    if (enabled.load(std::memory_order_relaxed) == value)
    {
        return;
    }
    enabled.store(value, std::memory_order_relaxed);
    enableChanged.Notify();
    settingChanged.Notify();
}

Core::IEventProvider& CAutomationSetting::GetSettingChangedEventProvider()
{
    return settingChanged;
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", 1);
    // The write stands to the left of && so that it still runs when writing the version failed.
    result = stream.WriteBool("enabled", IsEnabled()) && result;
    return result;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool before = IsEnabled();
    int version = 0;
    bool result = stream.ReadInt("version", version);
    // Starting from the current flag means that a read which leaves the variable untouched changes
    // nothing and notifies nobody.
    bool readEnabled = before;
    // The version's value is not examined; a failed version read makes the result false, yet the
    // flag is still applied.
    result = stream.ReadBool("enabled", readEnabled) && result;
    enabled.store(readEnabled, std::memory_order_relaxed);
    if (readEnabled != before)
    {
        enableChanged.Notify();
        settingChanged.Notify();
    }
    return result;
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

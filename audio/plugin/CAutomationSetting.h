#pragma once

#include "audio/plugin/IAutomationSetting.h"
#include "core/Serialization/ISerializable.h"
#include "core/System/CMTEventProvider.h"

#include <atomic>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The plain automation switch, enabled when new. The flag is atomic (the audio thread reads it
// while publishing); the events are locked providers. Serialized as "version" (1) and
// "enabled".
class CAutomationSetting : public virtual IAutomationSetting,
                           public virtual Serialization::ISerializable
{
public:
    CAutomationSetting();
    // Copies take the flag; listeners are never copied.
    CAutomationSetting(const CAutomationSetting& other);
    explicit CAutomationSetting(const IAutomationSetting& other);
    ~CAutomationSetting() override;

    // Copies the flag and notifies nothing (used when a vector of settings reallocates).
    void Assign(const IAutomationSetting& other);
    CAutomationSetting& operator=(const CAutomationSetting& other);

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetSettingChangedEventProvider() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    std::atomic<bool> enabled;
    System::CMTEventProvider enableChanged;
    System::CMTEventProvider settingChanged;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

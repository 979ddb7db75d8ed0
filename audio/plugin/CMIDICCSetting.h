#pragma once

#include "audio/plugin/IMIDICCSetting.h"
#include "core/Serialization/ISerializable.h"
#include "core/System/CMTEventProvider.h"

#include <atomic>
#include <cstdint>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The plain MIDI CC mapping: disabled, channel 0, controller 0, linear curve (6), range 0 to 0
// when new. Its six values are atomics, so that the audio thread reads whole values while the
// editor or a state load changes them; the two events are locked providers whose listeners run
// on the changing thread. Serialized as "channel", "version", "number", "enabled", "curve" (by
// name) "min" and "max"; creatable by its class id through the class registry.
class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ISerializable
{
public:
    enum
    {
        LinearCurve = 6,
        CurveCount = 13
    };

    CMIDICCSetting();
    // Copies take the six values; listeners are never copied.
    CMIDICCSetting(const CMIDICCSetting& other);
    explicit CMIDICCSetting(const IMIDICCSetting& other);
    ~CMIDICCSetting() override;

    // Copies the six values and notifies nothing (used when a vector of settings reallocates).
    CMIDICCSetting& operator=(const CMIDICCSetting& other);

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    void SetEnabled(bool enabled) override;

    int GetChannel() const override;
    void SetChannel(int channel) override;
    int GetControlNumber() const override;
    void SetControlNumber(int number) override;
    int GetCurve() const override;
    void SetCurve(int curve) override;
    float GetMin() const override;
    void SetMin(float min) override;
    float GetMax() const override;
    void SetMax(float max) override;
    Core::IEventProvider& GetSettingChangedEventProvider() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    virtual const char* GetClassId() const;
    static const char* GetStaticClassId();

    // The stored name of a curve index ("Log3" ... "Exp3"), null outside 0 to 12.
    static const char* GetCurveName(int curve);

private:
    void CopyValues(const IMIDICCSetting& other);
    void NotifySettingChanged();

    std::atomic<int32_t> channel;
    std::atomic<int32_t> number;
    std::atomic<bool> enabled;
    std::atomic<float> min;
    std::atomic<float> max;
    std::atomic<int32_t> curve;
    System::CMTEventProvider enableChanged;
    System::CMTEventProvider settingChanged;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

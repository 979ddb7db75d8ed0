#pragma once

#include "core/Core/IEnable.h"

namespace Orvex
{
namespace Core
{
class IEventProvider;
}

namespace Audio
{
namespace Plugin
{

// The MIDI control-change mapping of one parameter: enabled (the mapping is active), channel
// (1 to 16; 0 on an input mapping means any channel), controller number (0 to 127), response
// curve (0 to 12, 6 linear) and the parameter values that controller values 0 and 127 stand for.
// The getters are read on the audio thread while other threads call the setters; each setter
// notifies the setting-changed event, on the calling thread, only when its value changes.
class IMIDICCSetting : public virtual Core::IEnable
{
public:
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetControlNumber() const = 0;
    virtual void SetControlNumber(int number) = 0;
    virtual int GetCurve() const = 0;
    virtual void SetCurve(int curve) = 0;
    virtual float GetMin() const = 0;
    virtual void SetMin(float min) = 0;
    virtual float GetMax() const = 0;
    virtual void SetMax(float max) = 0;
    virtual Core::IEventProvider& GetSettingChangedEventProvider() = 0;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

#pragma once

#include "audio/plugin/IConstMIDICCMessage.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The writable MIDI control-change message. Each setter announces a change only when its value
// differs; SetMessage with force announces once even for an equal message.
class IMIDICCMessage : public virtual IConstMIDICCMessage
{
public:
    virtual void SetChannel(int channel) = 0;
    virtual void SetControlNumber(int number) = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetMessage(const IConstMIDICCMessage& other, bool force) = 0;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

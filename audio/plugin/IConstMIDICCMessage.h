#pragma once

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

// One MIDI control-change message, read side: channel (1 to 16), controller number and value
// (0 to 127). GetChangeCount grows by one with every announced change, so that a reader on
// another thread can learn of changes by polling, without listening.
class IConstMIDICCMessage
{
public:
    virtual int GetChannel() const = 0;
    virtual int GetControlNumber() const = 0;
    virtual int GetValue() const = 0;
    virtual Core::IEventProvider& GetMessageChangedEventProvider() = 0;
    virtual unsigned GetChangeCount() const = 0;
    virtual ~IConstMIDICCMessage() {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

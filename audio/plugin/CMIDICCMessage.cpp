/*
 * Stores a message as three separate atomics and a change count, serving both pollers and event
 * listeners. Setters store their fields first and then call AnnounceChange, which raises the
 * count, wakes the pollers and fires the event, in that order.
 */
#include "audio/plugin/CMIDICCMessage.h"

#include "core/System/CSignalledTimer.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

CMIDICCMessage::CMIDICCMessage() : channel(0), number(0), value(0), changeCount(0) {}

CMIDICCMessage::~CMIDICCMessage() {}

int CMIDICCMessage::GetChannel() const
{
    return channel.load(std::memory_order_relaxed);
}

int CMIDICCMessage::GetControlNumber() const
{
    return number.load(std::memory_order_relaxed);
}

int CMIDICCMessage::GetValue() const
{
    return value.load(std::memory_order_relaxed);
}

Core::IEventProvider& CMIDICCMessage::GetMessageChangedEventProvider()
{
    return messageChanged;
}

unsigned CMIDICCMessage::GetChangeCount() const
{
    // Pairs with the release in AnnounceChange, so a poller must load the count before it reads
    // the fields.
    return changeCount.load(std::memory_order_acquire);
}

void CMIDICCMessage::AnnounceChange()
{
    // Released after the fields, so a poller that sees the new count reads the new values.
    changeCount.fetch_add(1, std::memory_order_release);
    // The pollers sleep while nothing changes: this wakes them, lock-free.
    System::CSignalledTimer::SignalAll();
    messageChanged.Notify();
}

void CMIDICCMessage::SetChannel(int newChannel)
{
    // Writing an equal value is no change: the count stays and nobody is woken.
    if (channel.load(std::memory_order_relaxed) == newChannel)
    {
        return;
    }
    channel.store(newChannel, std::memory_order_relaxed);
    AnnounceChange();
}

void CMIDICCMessage::SetControlNumber(int newNumber)
{
    if (number.load(std::memory_order_relaxed) == newNumber)
    {
        return;
    }
    number.store(newNumber, std::memory_order_relaxed);
    AnnounceChange();
}

void CMIDICCMessage::SetValue(int newValue)
{
    if (value.load(std::memory_order_relaxed) == newValue)
    {
        return;
    }
    value.store(newValue, std::memory_order_relaxed);
    AnnounceChange();
}

// Several differing fields count as one change: a new value and a new channel raise the count by
// 1, where SetValue and SetChannel would raise it by 2. With force, an identical message is
// announced too.
void CMIDICCMessage::SetMessage(const IConstMIDICCMessage& other, bool force)
{
    // Each field is read once into a local, so the comparison and the stores use the same values
    // even if other changes meanwhile.
    const int otherValue = other.GetValue();
    const int otherChannel = other.GetChannel();
    const int otherNumber = other.GetControlNumber();
    if (!force && otherValue == GetValue() && otherChannel == GetChannel() &&
        otherNumber == GetControlNumber())
    {
        return;
    }
    value.store(otherValue, std::memory_order_relaxed);
    number.store(otherNumber, std::memory_order_relaxed);
    channel.store(otherChannel, std::memory_order_relaxed);
    AnnounceChange();
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

#pragma once

#include "audio/plugin/IMIDICCMessage.h"
#include "core/Core/CEventProvider.h"

#include <atomic>
#include <cstdint>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The plain control-change message, all zero when new. Written on the audio thread (the last
// message received); its message-changed event is a plain provider notified there, for
// listeners of that thread only. Other threads read the three atomic fields and watch the change
// count (CConstMIDICCMessageTimerProxy), so the audio thread never takes a lock for them.
class CMIDICCMessage : public virtual IMIDICCMessage
{
public:
    CMIDICCMessage();
    ~CMIDICCMessage() override;

    CMIDICCMessage(const CMIDICCMessage&) = delete;
    CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;

    int GetChannel() const override;
    int GetControlNumber() const override;
    int GetValue() const override;
    Core::IEventProvider& GetMessageChangedEventProvider() override;
    unsigned GetChangeCount() const override;

    void SetChannel(int channel) override;
    void SetControlNumber(int number) override;
    void SetValue(int value) override;
    void SetMessage(const IConstMIDICCMessage& other, bool force) override;

private:
    void AnnounceChange();

    std::atomic<int32_t> channel;
    std::atomic<int32_t> number;
    std::atomic<int32_t> value;
    std::atomic<unsigned> changeCount;
    Core::CEventProvider messageChanged;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

#pragma once

#include "audio/plugin/CAutomationSettings.h"
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/CMIDICCSettings.h"
#include "audio/plugin/IMIDIController.h"
#include "core/Core/CEventProvider.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The instance's MIDI data, sized once from the parameter counts: one input mapping per input
// parameter, one output mapping and one automation switch per output parameter. It holds data
// only and has no lock (see IMIDIController for the threads).
class CMIDIController : public virtual IMIDIController
{
public:
    CMIDIController(int inputCount, int outputCount);
    ~CMIDIController() override;

    CMIDIController(const CMIDIController&) = delete;
    CMIDIController& operator=(const CMIDIController&) = delete;

    const Containers::IVector<IMIDICCSetting>& GetConstInputCCSettings() const override;
    Containers::IVector<IMIDICCSetting>& GetInputCCSettings() override;
    const Containers::IVector<IMIDICCSetting>& GetConstOutputCCSettings() const override;
    Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() override;
    const Containers::IVector<IAutomationSetting>&
    GetConstAutomationOutputSettings() const override;
    Containers::IVector<IAutomationSetting>& GetAutomationOutputSettings() override;
    CMIDICCMessage& GetLastMessage() override;

    // Never notified by the plug-in core; kept for callers that want an extra hook.
    virtual Core::IEventProvider& GetExtraEventProvider();

    // The collections as their concrete types, for the owner's copies and stored forms.
    CMIDICCSettings& GetInputCollection() { return inputCCSettings; }
    CMIDICCSettings& GetOutputCollection() { return outputCCSettings; }
    CAutomationSettings& GetAutomationCollection() { return automationOutputSettings; }
    const CMIDICCSettings& GetInputCollection() const { return inputCCSettings; }
    const CMIDICCSettings& GetOutputCollection() const { return outputCCSettings; }
    const CAutomationSettings& GetAutomationCollection() const { return automationOutputSettings; }

private:
    CMIDICCSettings inputCCSettings;
    CMIDICCSettings outputCCSettings;
    CAutomationSettings automationOutputSettings;
    CMIDICCMessage lastMessage;
    Core::CEventProvider extraEventProvider;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

/*
 * Builds the three per-parameter collections and hands out references to them, to the last message
 * and to an extra event provider. Nothing is copied, so a change made through a mutable getter
 * shows at once through its const partner, and references last only as long as the controller.
 */
#include "audio/plugin/CMIDIController.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// outputCount sizes two collections: 8 inputs and 3 outputs give 8 input mappings, 3 output
// mappings and 3 automation switches.
CMIDIController::CMIDIController(int inputCount, int outputCount)
    : inputCCSettings(inputCount), outputCCSettings(outputCount),
      automationOutputSettings(outputCount)
{
}

CMIDIController::~CMIDIController() {}

const Containers::IVector<IMIDICCSetting>& CMIDIController::GetConstInputCCSettings() const
{
    return inputCCSettings;
}

Containers::IVector<IMIDICCSetting>& CMIDIController::GetInputCCSettings()
{
    return inputCCSettings;
}

const Containers::IVector<IMIDICCSetting>& CMIDIController::GetConstOutputCCSettings() const
{
    return outputCCSettings;
}

Containers::IVector<IMIDICCSetting>& CMIDIController::GetOutputCCSettings()
{
    return outputCCSettings;
}

const Containers::IVector<IAutomationSetting>&
CMIDIController::GetConstAutomationOutputSettings() const
{
    return automationOutputSettings;
}

Containers::IVector<IAutomationSetting>& CMIDIController::GetAutomationOutputSettings()
{
    return automationOutputSettings;
}

CMIDICCMessage& CMIDIController::GetLastMessage()
{
    return lastMessage;
}

Core::IEventProvider& CMIDIController::GetExtraEventProvider()
{
    return extraEventProvider;
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

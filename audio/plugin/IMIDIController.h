#pragma once

#include "audio/plugin/IAutomationSetting.h"
#include "audio/plugin/IMIDICCSetting.h"
#include "core/Containers/IVector.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class CMIDICCMessage;

// The MIDI side of one effect instance: mappings of the input parameters (Bypass first), of the
// output parameters, the automation output switches and the last control change received. Each
// const and non-const getter pair returns the very same collection; the collections' sizes never
// change after construction. The render path reads them on the audio thread and writes the last
// message there; other threads change settings only through the settings' setters.
class IMIDIController
{
public:
    virtual const Containers::IVector<IMIDICCSetting>& GetConstInputCCSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetInputCCSettings() = 0;
    virtual const Containers::IVector<IMIDICCSetting>& GetConstOutputCCSettings() const = 0;
    virtual Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() = 0;
    virtual const Containers::IVector<IAutomationSetting>&
    GetConstAutomationOutputSettings() const = 0;
    virtual Containers::IVector<IAutomationSetting>& GetAutomationOutputSettings() = 0;
    virtual CMIDICCMessage& GetLastMessage() = 0;
    virtual ~IMIDIController() {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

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

// The automation-output switch of one output parameter: while enabled the render path hands the
// parameter's value to the host as automation. Read on the audio thread, changed on others; the
// setting-changed event follows every enable-changed event, on the changing thread.
class IAutomationSetting : public virtual Core::IEnable
{
public:
    virtual Core::IEventProvider& GetSettingChangedEventProvider() = 0;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

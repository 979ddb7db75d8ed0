#pragma once

#include "audio/plugin/CAutomationSetting.h"
#include "audio/plugin/TSettingsCollection.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// A collection of automation switches held by value, one per output parameter, presented as a
// vector of IAutomationSetting. Its owner sizes it; the list serializers work on GetVector. The
// collection itself has no lock.
class CAutomationSettings : public TSettingsCollection<CAutomationSetting, IAutomationSetting>
{
public:
    // count enabled settings (none for count <= 0).
    explicit CAutomationSettings(int count = 0) : TSettingsCollection(count) {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

#pragma once

#include "audio/plugin/CAudioPluginLegacyPreset.h"
#include "audio/plugin/TPresetBank.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class CAudioPluginInternalsBase;

// The bank of the filter's built-in preset table: one preset per table entry. Sized once; used
// on the instance's main thread.
class CAudioPluginLegacyPresets : public TPresetBank<CAudioPluginLegacyPreset>
{
public:
    explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase* internals);
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

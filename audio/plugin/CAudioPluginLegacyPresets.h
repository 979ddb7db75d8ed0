#pragma once

#include "audio/plugin/CAudioPluginLegacyPreset.h"
#include "core/Containers/IVector.h"
#include "core/Core/TDynamicVector.h"
#include "core/CoreUtilities/TDynamicCollection.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class CAudioPluginInternalsBase;

// The bank of the filter's built-in preset table: one preset per table entry. Sized once; used
// on the instance's main thread.
class CAudioPluginLegacyPresets
    : public Orvex::CoreUtilities::TDynamicCollection<
          CAudioPluginLegacyPreset, IPreset, Containers::IVector<IPreset>,
          Core::TNCDynamicVector<CAudioPluginLegacyPreset, Core::CStepGrowthStrategy>>
{
public:
    explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase* internals);
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

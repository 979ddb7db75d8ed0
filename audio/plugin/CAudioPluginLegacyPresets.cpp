/*
 * Takes the preset count from the filter's table and passes it to Fill. Without internals or a
 * filter the constructor returns before Fill is called.
 */
#include "audio/plugin/CAudioPluginLegacyPresets.h"

#include "audio/dsp/IFilter.h"
#include "audio/dsp/ILegacyPresets.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase* internals)
{
    if (internals == nullptr || internals->GetFilter() == nullptr)
    {
        return;
    }
    const int count = internals->GetFilter()->GetPresets().GetCount();
    Fill(internals, count);
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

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
    if (count <= 0)
    {
        return;
    }
    items.SetSize(count, true);
    for (int i = 0; i < count; ++i)
    {
        items.data[i].Set(internals, i);
    }
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

#pragma once

#include "audio/plugin/IPreset.h"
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

// A bank of presets of one kind (Preset, which is set to an instance and an index), presented as
// a vector of IPreset. Sized once; used on the instance's main thread.
template <class Preset>
class TPresetBank : public Orvex::CoreUtilities::TDynamicCollection<
                        Preset, IPreset, Containers::IVector<IPreset>,
                        Core::TNCDynamicVector<Preset, Core::CStepGrowthStrategy>>
{
protected:
    // count presets of internals, indices 0 to count - 1; none for count <= 0.
    void Fill(CAudioPluginInternalsBase* internals, int count)
    {
        if (count <= 0)
        {
            return;
        }
        this->items.SetSize(count, true);
        for (int i = 0; i < count; ++i)
        {
            this->items.data[i].Set(internals, i);
        }
    }
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

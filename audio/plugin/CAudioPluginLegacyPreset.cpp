/*
 * Looks up an index in the filter's preset table and writes the values found there into the
 * connected parameters. The only state kept is the internals pointer and the index, and both
 * GetName and Apply resolve them afresh through FindPreset, so an index is checked when it is
 * used, not when it is set. Table values are shifted by one against the parameters: value i - 1
 * belongs to parameter i.
 */
#include "audio/plugin/CAudioPluginLegacyPreset.h"

#include "audio/dsp/IFilter.h"
#include "audio/dsp/ILegacyPresets.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "core/Core/CRandom.h"
#include "datamodel/Objects/IConstParamInfo.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

// Folds missing internals, a missing filter and an index out of range into one null result, so
// callers need a single test.
const DSP::ILegacyPreset* FindPreset(CAudioPluginInternalsBase* internals, int index)
{
    if (internals == nullptr || internals->GetFilter() == nullptr)
    {
        return nullptr;
    }
    const DSP::ILegacyPresets& table = internals->GetFilter()->GetPresets();
    if (index < 0 || index >= table.GetCount())
    {
        return nullptr;
    }
    return table.GetAt(index);
}

} // namespace

CAudioPluginLegacyPreset::CAudioPluginLegacyPreset() : internals(nullptr), index(0) {}

CAudioPluginLegacyPreset::CAudioPluginLegacyPreset(CAudioPluginInternalsBase* internals, int index)
    : internals(internals), index(index)
{
}

void CAudioPluginLegacyPreset::Set(CAudioPluginInternalsBase* newInternals, int newIndex)
{
    internals = newInternals;
    index = newIndex;
}

const char* CAudioPluginLegacyPreset::GetName()
{
    const DSP::ILegacyPreset* preset = FindPreset(internals, index);
    const char* name = preset != nullptr ? preset->GetName() : nullptr;
    return name != nullptr ? name : "";
}

void CAudioPluginLegacyPreset::Apply()
{
    const DSP::ILegacyPreset* preset = FindPreset(internals, index);
    if (preset == nullptr)
    {
        return;
    }
    IPluginParams* params = internals->GetConnectedInputParams();
    if (params != nullptr)
    {
        params->GetMutableAt(0).SetValue(0.0f);
        const Containers::IConstValueVector<float>& values = preset->GetValues();
        const CAudioPluginInternalsBase::TParamInfos& infos = internals->GetInputParamInfos();
        int count = params->GetCount();
        // A table shorter than the parameters leaves the rest as they are.
        if (count > values.GetCount() + 1)
        {
            // The + 1 accounts for parameter 0, which has no table value. With 4 values and 10
            // parameters count becomes 5, and the loops write parameters 1 to 4 from values 0 to
            // 3.
            count = values.GetCount() + 1;
        }
        if (count > infos.GetCount())
        {
            // Only the random branch reads infos, but this bound limits the fixed branch as well.
            count = infos.GetCount();
        }
        if (preset->GetType() == DSP::ILegacyPreset::TypeFixed)
        {
            for (int i = 1; i < count; ++i)
            {
                params->GetMutableAt(i).SetValue(values.GetValueAt(i - 1));
            }
        }
        else if (preset->GetType() == DSP::ILegacyPreset::TypeRandom)
        {
            const Core::CRandom random;
            for (int i = 1; i < count; ++i)
            {
                if (values.GetValueAt(i - 1) != 0.0f)
                {
                    const DataModel::Objects::IConstParamInfo& info = infos.GetAt(i);
                    params->GetMutableAt(i).SetValue(
                        random.GetRandom(info.GetMin(), info.GetMax()));
                }
            }
        }
    }
    // Also reached when no parameters are connected or the type matches neither branch.
    internals->SetProgramName(GetName());
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

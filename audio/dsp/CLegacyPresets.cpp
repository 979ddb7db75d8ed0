/*
 * Deep-copies an array of presets into separately allocated objects, counting the fixed ones on
 * the way; the destructor deletes each copy before the pointer array.
 */
#include "audio/dsp/CLegacyPresets.h"

namespace Orvex::Audio::DSP
{

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* presets)
    : presets(nullptr), count(0), fixedCount(0)
{
    if (presets == nullptr || count <= 0)
    {
        return;
    }
    this->presets = new CLegacyPreset*[count];
    this->count = count;
    // Starts at the full count and drops one per preset of another type: types 0, 1, 0 give 3 - 1
    // = 2.
    fixedCount = count;
    for (int i = 0; i < count; ++i)
    {
        this->presets[i] = new CLegacyPreset(presets[i]);
        if (this->presets[i]->GetType() != ILegacyPreset::TypeFixed)
        {
            --fixedCount;
        }
    }
}

CLegacyPresets::~CLegacyPresets()
{
    for (int i = 0; i < count; ++i)
    {
        delete presets[i];
    }
    delete[] presets;
}

int CLegacyPresets::GetCount() const
{
    return count;
}

int CLegacyPresets::GetFixedCount() const
{
    return fixedCount;
}

const ILegacyPreset* CLegacyPresets::GetAt(int index) const
{
    return presets[index];
}

} // namespace Orvex::Audio::DSP

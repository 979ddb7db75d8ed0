#pragma once

#include "audio/dsp/CLegacyPreset.h"
#include "audio/dsp/ILegacyPresets.h"

namespace Orvex::Audio::DSP
{

// A list of owned preset copies, built once.
class CLegacyPresets : public ILegacyPresets
{
public:
    // Copies presets[0 .. count - 1]; without an array, or with count 0 or less, the list is
    // empty.
    CLegacyPresets(int count, const CLegacyPreset* presets);
    ~CLegacyPresets() override;

    CLegacyPresets(const CLegacyPresets&) = delete;
    CLegacyPresets& operator=(const CLegacyPresets&) = delete;

    int GetCount() const override;
    int GetFixedCount() const override;
    const ILegacyPreset* GetAt(int index) const override;

private:
    CLegacyPreset** presets;
    int count;
    int fixedCount;
};

} // namespace Orvex::Audio::DSP

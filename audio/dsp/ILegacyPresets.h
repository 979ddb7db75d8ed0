#pragma once

#include "audio/dsp/ILegacyPreset.h"

namespace Orvex::Audio::DSP
{

// A filter's fixed list of built-in presets, owned by the filter and never changed.
class ILegacyPresets
{
public:
    virtual int GetCount() const = 0;
    // The number of presets of type 0.
    virtual int GetFixedCount() const = 0;
    // Not range checked: callers keep index below GetCount().
    virtual const ILegacyPreset* GetAt(int index) const = 0;
    virtual ~ILegacyPresets() = default;
};

} // namespace Orvex::Audio::DSP

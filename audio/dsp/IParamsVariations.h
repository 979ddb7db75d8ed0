#pragma once

#include "core/Containers/IConstValueVector.h"

namespace Orvex::Audio::DSP
{

// The parameters over one block as polynomials in the sample index: order 0 holds each value at
// the block's first sample, order 1 its change per sample, order 2 the change of that change. A
// filter ramps by adding, after each sample, order s + 1 into order s from the highest order
// down. Filled and read on the audio thread within one render call.
class IParamsVariations
{
public:
    // 0 means no values.
    virtual int GetVariationCount() const = 0;
    // One value per parameter; callers keep order below GetVariationCount().
    virtual const Containers::IConstValueVector<float>& GetVariation(int order) const = 0;
    virtual ~IParamsVariations() = default;
};

} // namespace Orvex::Audio::DSP

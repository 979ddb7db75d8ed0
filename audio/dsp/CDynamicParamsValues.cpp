/*
 * Sizes a float vector so that entries coming into use start at 0, then lets the constructor
 * overwrite them from a source if it has one.
 */
#include "audio/dsp/CDynamicParamsValues.h"

namespace Orvex::Audio::DSP
{

CDynamicParamsValues::CDynamicParamsValues(int count, const float* source)
    : values(0, Core::CStepGrowthStrategy(1))
{
    SetCount(count);
    for (int i = 0; i < values.count; ++i)
    {
        values.data[i] = source != nullptr ? source[i] : 0.0f;
    }
}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues& other)
    : Containers::IConstCount(), Containers::IConstValueVector<float>(),
      Containers::IValueVector<float>(), values(other.values)
{
}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other)
{
    values = other.values;
    return *this;
}

void CDynamicParamsValues::SetCount(int count)
{
    const int oldCount = values.count;
    values.SetSize(count, false);
    // Growing within kept storage could bring back old values: going from 4 to 2 and back to 4
    // zeroes entries 2 and 3 and leaves 0 and 1 alone.
    for (int i = oldCount; i < values.count; ++i)
    {
        values.data[i] = 0.0f;
    }
}

} // namespace Orvex::Audio::DSP

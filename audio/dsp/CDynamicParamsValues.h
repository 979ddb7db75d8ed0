#pragma once

#include "core/Containers/IValueVector.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex::Audio::DSP
{

// One order of a block's parameter variations: a growable vector of floats. Access is not range
// checked; the caller keeps the index below the count.
class CDynamicParamsValues : public Containers::IValueVector<float>
{
public:
    // count values, copied from source when given, else 0.
    explicit CDynamicParamsValues(int count = 0, const float* source = nullptr);
    CDynamicParamsValues(const CDynamicParamsValues& other);
    CDynamicParamsValues& operator=(const CDynamicParamsValues& other);

    // Final and inline: the render object fills its variations in every block, and a filter
    // that knows it holds these values reads them directly.
    int GetCount() const final { return values.count; }
    float GetValueAt(int index) const final { return values.data[index]; }
    void SetValueAt(int index, float value) final { values.data[index] = value; }

    // New values are 0; the storage is kept when the count shrinks.
    void SetCount(int count);

private:
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> values;
};

} // namespace Orvex::Audio::DSP

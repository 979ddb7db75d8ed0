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

    int GetCount() const override;
    float GetValueAt(int index) const override;
    void SetValueAt(int index, float value) override;

    // New values are 0; the storage is kept when the count shrinks.
    void SetCount(int count);

private:
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> values;
};

} // namespace Orvex::Audio::DSP

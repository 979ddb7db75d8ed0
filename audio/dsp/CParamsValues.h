#pragma once

#include "core/Containers/IValueVector.h"

namespace Orvex::Audio::DSP
{

// A fixed-size vector of parameter values, one per parameter in description order. Reads
// outside the range give 0 and writes outside it are ignored.
class CParamsValues : public Containers::IValueVector<float>
{
public:
    // count values copied from source when given, else 0. No storage when count is 0.
    CParamsValues(int count, const float* source);
    explicit CParamsValues(const Containers::IConstValueVector<float>& source);
    CParamsValues(const CParamsValues& other);
    CParamsValues& operator=(const CParamsValues& other);
    ~CParamsValues() override;

    int GetCount() const override;
    float GetValueAt(int index) const override;
    void SetValueAt(int index, float value) override;

private:
    void CopyFrom(const Containers::IConstValueVector<float>& source);

    float* values;
    int count;
};

} // namespace Orvex::Audio::DSP

/*
 * Owns a heap array of floats that is null exactly when the count is 0. Copy construction,
 * construction from another vector and assignment all go through CopyFrom, which replaces array
 * and count together.
 */
#include "audio/dsp/CParamsValues.h"

namespace Orvex::Audio::DSP
{

CParamsValues::CParamsValues(int count, const float* source)
    : values(nullptr), count(count > 0 ? count : 0)
{
    if (this->count > 0)
    {
        values = new float[this->count];
        for (int i = 0; i < this->count; ++i)
        {
            values[i] = source != nullptr ? source[i] : 0.0f;
        }
    }
}

CParamsValues::CParamsValues(const Containers::IConstValueVector<float>& source)
    : values(nullptr), count(0)
{
    // CopyFrom deletes the current array, so the pointer must already be null here.
    CopyFrom(source);
}

CParamsValues::CParamsValues(const CParamsValues& other)
    : Containers::IConstCount(), Containers::IConstValueVector<float>(),
      Containers::IValueVector<float>(), values(nullptr), count(0)
{
    CopyFrom(other);
}

CParamsValues& CParamsValues::operator=(const CParamsValues& other)
{
    if (this != &other)
    {
        CopyFrom(other);
    }
    return *this;
}

CParamsValues::~CParamsValues()
{
    delete[] values;
}

int CParamsValues::GetCount() const
{
    return count;
}

float CParamsValues::GetValueAt(int index) const
{
    if (values == nullptr || index < 0 || index >= count)
    {
        return 0.0f;
    }
    return values[index];
}

void CParamsValues::SetValueAt(int index, float value)
{
    if (values != nullptr && index >= 0 && index < count)
    {
        values[index] = value;
    }
}

void CParamsValues::CopyFrom(const Containers::IConstValueVector<float>& source)
{
    // A negative count from the source is taken as empty.
    const int newCount = source.GetCount() > 0 ? source.GetCount() : 0;
    float* newValues = newCount > 0 ? new float[newCount] : nullptr;
    for (int i = 0; i < newCount; ++i)
    {
        newValues[i] = source.GetValueAt(i);
    }
    // The old array is freed only once the new one is filled, so a failed allocation leaves the
    // object as it was.
    delete[] values;
    values = newValues;
    count = newCount;
}

} // namespace Orvex::Audio::DSP

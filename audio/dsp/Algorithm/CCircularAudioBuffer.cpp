/*
 * Allocates, grows and zeroes a ring of floats whose storage, size and mask change together. The
 * constructor and Resize both take their size from RoundUpToPowerOfTwo, where 0 means no usable
 * size, and both allocate without throwing, so a failure shows as an empty or unchanged buffer.
 */
#include "audio/dsp/Algorithm/CCircularAudioBuffer.h"

#include <new>

namespace Orvex::Audio::DSP::Algorithm
{

CCircularAudioBuffer::CCircularAudioBuffer(int requested) : data(nullptr), size(0), mask(0)
{
    if (requested != 0)
    {
        const int rounded = RoundUpToPowerOfTwo(requested);
        if (rounded > 1)
        {
            data = new (std::nothrow) float[rounded];
            if (data != nullptr)
            {
                size = rounded;
                mask = rounded - 1;
            }
        }
    }
    Clear();
}

CCircularAudioBuffer::~CCircularAudioBuffer()
{
    delete[] data;
}

bool CCircularAudioBuffer::Resize(int requested)
{
    if (size >= requested)
    {
        return false;
    }
    const int rounded = RoundUpToPowerOfTwo(requested);
    float* newData = rounded > 1 ? new (std::nothrow) float[rounded] : nullptr;
    if (newData == nullptr)
    {
        return true;
    }
    // The old storage is freed only once the new one exists, so a failed growth leaves data, size
    // and mask in agreement.
    delete[] data;
    data = newData;
    size = rounded;
    mask = rounded - 1;
    return false;
}

void CCircularAudioBuffer::Clear()
{
    for (int i = 0; i < size; ++i)
    {
        data[i] = 0.0f;
    }
}

int CCircularAudioBuffer::RoundUpToPowerOfTwo(int requested)
{
    if (requested <= 0)
    {
        return 0;
    }
    if (requested >= 2 && (requested & (requested - 1)) == 0)
    {
        return requested;
    }
    // 5 halves to 2 and then 1: two halvings, giving 1 << 3 = 8.
    int halvings = 0;
    for (int n = requested; n > 1; n /= 2)
    {
        ++halvings;
    }
    // 2^30 + 1 takes 30 halvings and would need 2^31, beyond an int.
    if (halvings + 1 >= 31)
    {
        return 0;
    }
    return 1 << (halvings + 1);
}

} // namespace Orvex::Audio::DSP::Algorithm

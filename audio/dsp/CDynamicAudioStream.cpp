/*
 * Keeps one channel's samples in a growable contiguous buffer whose element count is the stream's
 * length; copying resizes it before moving the samples across, and the buffer getters answer null
 * while the length is 0.
 */
#include "audio/dsp/CDynamicAudioStream.h"

#include <cstring>

namespace Orvex::Audio::DSP
{

CDynamicAudioStream::CDynamicAudioStream() : samples(0, Core::CStepGrowthStrategy(1)) {}

CDynamicAudioStream::CDynamicAudioStream(const CDynamicAudioStream& other)
    : IAudioStream(), samples(0, Core::CStepGrowthStrategy(1))
{
    *this = other;
}

CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& other)
{
    if (this != &other)
    {
        samples.SetSize(other.samples.count, true);
        // An empty source may have no storage, so memcpy is kept from receiving a null pointer.
        if (samples.count > 0)
        {
            std::memcpy(samples.data, other.samples.data,
                        sizeof(float) * static_cast<size_t>(samples.count));
        }
    }
    return *this;
}

const float* CDynamicAudioStream::GetConstBuffer() const
{
    return samples.count > 0 ? samples.data : nullptr;
}

float* CDynamicAudioStream::GetBuffer() const
{
    return samples.count > 0 ? samples.data : nullptr;
}

int CDynamicAudioStream::GetLength() const
{
    return samples.count;
}

int CDynamicAudioStream::GetStride() const
{
    return 1;
}

// Growth may move the storage, so a buffer pointer taken earlier must be fetched again after this.
void CDynamicAudioStream::SetLength(int length)
{
    samples.SetSize(length, false);
}

} // namespace Orvex::Audio::DSP

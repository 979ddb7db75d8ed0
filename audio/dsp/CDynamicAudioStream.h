#pragma once

#include "audio/dsp/IAudioStream.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex::Audio::DSP
{

// A stream that owns a growable sample buffer (stride 1). Used as scratch channel storage.
class CDynamicAudioStream : public virtual IAudioStream
{
public:
    CDynamicAudioStream();
    CDynamicAudioStream(const CDynamicAudioStream& other);
    // Takes the other's length (the storage shrinks only when the length falls more than one
    // step below it) and copies its samples.
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other);

    const float* GetConstBuffer() const override;
    float* GetBuffer() const override;
    int GetLength() const override;
    int GetStride() const override;

    // Sets the number of samples; the storage grows when needed and is never shrunk, so steady
    // lengths allocate nothing after the first call.
    void SetLength(int length);
    int GetCapacity() const { return samples.capacity; }

private:
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> samples;
};

} // namespace Orvex::Audio::DSP

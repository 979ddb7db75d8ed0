#pragma once

#include "audio/dsp/IAudioStream.h"

namespace Orvex::Audio::DSP
{

// A view on float memory: length floats spanned from data + offset, every stride-th one a sample.
// With ownsData the stream frees data (array delete) when destroyed or re-pointed. Not copyable,
// so owned memory has one owner.
class CAudioStream : public IAudioStream
{
public:
    CAudioStream();
    CAudioStream(float* data, int length, int stride = 1, int offset = 0, bool ownsData = false);
    ~CAudioStream() override;

    CAudioStream(const CAudioStream&) = delete;
    CAudioStream& operator=(const CAudioStream&) = delete;

    // Final and inline: a caller that knows it holds a CAudioStream reads the fields directly.
    const float* GetConstBuffer() const final { return data != nullptr ? data + offset : nullptr; }
    float* GetBuffer() const final { return data != nullptr ? data + offset : nullptr; }
    // length / stride, or length when the stride is 0.
    int GetLength() const final { return stride != 0 ? length / stride : length; }
    int GetStride() const final { return stride; }

    // Re-points the view; owned memory held before is freed first (unless it is the same).
    // Inline: the render object re-points its streams in every block.
    void Set(float* newData, int newLength, int newStride = 1, int newOffset = 0,
             bool newOwnsData = false)
    {
        if (ownsData && data != newData)
        {
            delete[] data;
        }
        data = newData;
        length = newLength;
        stride = newStride;
        offset = newOffset;
        ownsData = newOwnsData;
    }

private:
    float* data;
    int offset;
    int length;
    int stride;
    bool ownsData;
};

} // namespace Orvex::Audio::DSP

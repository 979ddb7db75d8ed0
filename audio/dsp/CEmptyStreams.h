#pragma once

#include "audio/dsp/IAudioStream.h"
#include "core/Containers/IVector.h"

namespace Orvex::Audio::DSP
{

// A silent, read-only channel: every sample reads 0 and nothing can be written (GetBuffer is
// null). Lives on the stack of whoever needs silence; allocates nothing.
class CEmptyStream : public virtual IAudioStream
{
public:
    explicit CEmptyStream(int length = 0) : zero(0.0f), length(length) {}

    const float* GetConstBuffer() const override { return &zero; }
    float* GetBuffer() const override { return nullptr; }
    int GetLength() const override { return length; }
    int GetStride() const override { return 0; }

private:
    float zero;
    int length;
};

// count silent channels of length samples; every index gives the same embedded stream.
class CEmptyStreams : public Containers::IVector<IAudioStream>
{
public:
    CEmptyStreams(int count, int length) : count(count < 0 ? 0 : count), stream(length) {}

    int GetCount() const override { return count; }
    const IAudioStream& GetAt(int) const override { return stream; }
    IAudioStream& GetMutableAt(int) override { return stream; }

private:
    int count;
    CEmptyStream stream;
};

} // namespace Orvex::Audio::DSP

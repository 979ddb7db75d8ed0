#include "audio/dsp/AudioStreamFunctions.h"

#include <cfloat>
#include <cmath>

namespace Orvex::Audio::DSP
{

namespace
{

const float zeroSample = 0.0f;

int Smallest(int a, int b)
{
    return a < b ? a : b;
}

// Where a stream may be written: its write buffer, unless it has none or its stride is 0. A
// stride-0 stream is one float standing for a whole channel, such as the shared zero given for
// channels the host does not supply; writing a channel into it would change every read of it.
float* WritableBuffer(const IAudioStream& stream)
{
    return stream.GetStride() != 0 ? stream.GetBuffer() : nullptr;
}

// One sample of a cross-fade at mix m. At its ends the fade gives a or b themselves (the
// formula would turn a -0 into +0); a zero or denormal result becomes a zero of the sign of the
// sample it stands for (a, or b at the processed end), so that no denormal reaches the host's
// next effect and silence keeps its sign.
inline float FadedSample(float a, float b, float m)
{
    float faded;
    if (m == 0.0f)
    {
        faded = a;
    }
    else if (m == 1.0f)
    {
        faded = b;
    }
    else
    {
        faded = (b - a) * m + a;
        if (__builtin_expect(!(std::fabs(faded) <= FLT_MAX), 0))
        {
            // Two finite samples far apart overflow their difference; their weighted sum does
            // not.
            faded = a * (1.0f - m) + b * m;
        }
    }
    if (__builtin_expect(std::fabs(faded) < FLT_MIN, 0))
    {
        faded = std::copysign(0.0f, m == 1.0f ? b : a);
    }
    return faded;
}

} // namespace

void CopyAudioStream(const IAudioStream& source, IAudioStream& destination, int count)
{
    float* out = WritableBuffer(destination);
    if (out == nullptr)
    {
        return;
    }
    const int outStride = destination.GetStride();
    const float* in = source.GetConstBuffer();
    int inStride = source.GetStride();
    if (in == nullptr)
    {
        in = &zeroSample;
        inStride = 0;
    }
    if (in == out && inStride == outStride)
    {
        return;
    }
    for (int k = 0; k < count; ++k)
    {
        *out = *in;
        out += outStride;
        in += inStride;
    }
}

void CopyAudioStreams(const Containers::IConstVector<IAudioStream>& sources,
                      Containers::IVector<IAudioStream>& destinations, int count)
{
    const int channels = Smallest(sources.GetCount(), destinations.GetCount());
    for (int c = 0; c < channels; ++c)
    {
        CopyAudioStream(sources.GetAt(c), destinations.GetMutableAt(c), count);
    }
}

bool CrossFadeAudioStreams(const Containers::IConstVector<IAudioStream>& a,
                           const Containers::IConstVector<IAudioStream>& b,
                           Containers::IVector<IAudioStream>& outputs, int count, float& mix,
                           float step)
{
    const int channels = Smallest(Smallest(a.GetCount(), b.GetCount()), outputs.GetCount());
    float m = mix;
    for (int c = 0; c < channels; ++c)
    {
        const IAudioStream& streamA = a.GetAt(c);
        const IAudioStream& streamB = b.GetAt(c);
        IAudioStream& streamOut = outputs.GetMutableAt(c);
        const float* inA = streamA.GetConstBuffer();
        int strideA = streamA.GetStride();
        if (inA == nullptr)
        {
            inA = &zeroSample;
            strideA = 0;
        }
        const float* inB = streamB.GetConstBuffer();
        int strideB = streamB.GetStride();
        if (inB == nullptr)
        {
            inB = &zeroSample;
            strideB = 0;
        }
        // An output without a write buffer still follows the ramp, into a local sink.
        float sink = 0.0f;
        float* out = WritableBuffer(streamOut);
        int strideOut = streamOut.GetStride();
        if (out == nullptr)
        {
            out = &sink;
            strideOut = 0;
        }
        m = mix;
        for (int k = 0; k < count; ++k)
        {
            const float valueA = *inA;
            const float valueB = *inB;
            *out = FadedSample(valueA, valueB, m);
            m = m + step;
            if (m > 1.0f)
            {
                m = 1.0f;
            }
            if (m < 0.0f)
            {
                m = 0.0f;
            }
            inA += strideA;
            inB += strideB;
            out += strideOut;
        }
    }
    mix = m;
    return mix != 0.0f && mix != 1.0f;
}

void ZeroAudioStreams(Containers::IVector<IAudioStream>& streams)
{
    const int channels = streams.GetCount();
    for (int c = 0; c < channels; ++c)
    {
        IAudioStream& stream = streams.GetMutableAt(c);
        float* out = WritableBuffer(stream);
        if (out == nullptr)
        {
            continue;
        }
        const int stride = stream.GetStride();
        const int length = stream.GetLength();
        for (int k = 0; k < length; ++k)
        {
            *out = 0.0f;
            out += stride;
        }
    }
}

} // namespace Orvex::Audio::DSP

#pragma once

namespace Orvex::Audio::DSP
{

// One channel of samples: sample k is GetConstBuffer()[k * GetStride()]. A stride of 0 repeats
// one float. Streams are thin views used on the audio thread; they own nothing unless their
// class says so.
class IAudioStream
{
public:
    virtual const float* GetConstBuffer() const = 0;
    // Null for a read-only stream.
    virtual float* GetBuffer() const = 0;
    virtual int GetLength() const = 0;
    virtual int GetStride() const = 0;
    // Virtual so that an owner may delete a stream through this interface.
    virtual ~IAudioStream() = default;
};

} // namespace Orvex::Audio::DSP

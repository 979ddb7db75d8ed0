#pragma once

#include "audio/dsp/IAudioStream.h"
#include "core/Containers/IVector.h"

namespace Orvex::Audio::DSP
{

// One stream seen as a channel set: one channel, or none for a null stream. Every index gives
// the stream. With owns, the set deletes the stream. Cheap enough to build on the stack per
// block.
class CAudioStreamToStreams : public Containers::IVector<IAudioStream>
{
public:
    CAudioStreamToStreams(IAudioStream* stream, bool owns)
        : stream(stream), ownsStream(owns), count(stream != nullptr ? 1 : 0)
    {
    }
    ~CAudioStreamToStreams() override
    {
        if (ownsStream)
        {
            delete stream;
        }
    }

    CAudioStreamToStreams(const CAudioStreamToStreams&) = delete;
    CAudioStreamToStreams& operator=(const CAudioStreamToStreams&) = delete;

    int GetCount() const override { return count; }
    const IAudioStream& GetAt(int) const override { return *stream; }
    IAudioStream& GetMutableAt(int) override { return *stream; }

private:
    IAudioStream* stream;
    bool ownsStream;
    int count;
};

} // namespace Orvex::Audio::DSP

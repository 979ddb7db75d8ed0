#pragma once

#include "audio/dsp/CAudioStream.h"
#include "core/Containers/IVector.h"

namespace Orvex::Audio::DSP
{

// A channel set over an array of CAudioStream; with owns, the set destroys the array (last
// element first). Element access trusts the index.
class CAudioStreams : public Containers::IVector<IAudioStream>
{
public:
    // A null array gives no channel.
    CAudioStreams(int count, CAudioStream* streams, bool owns);
    ~CAudioStreams() override;

    CAudioStreams(const CAudioStreams&) = delete;
    CAudioStreams& operator=(const CAudioStreams&) = delete;

    int GetCount() const override;
    const IAudioStream& GetAt(int index) const override;
    IAudioStream& GetMutableAt(int index) override;

private:
    CAudioStream* streams;
    bool ownsArray;
    int count;
};

} // namespace Orvex::Audio::DSP

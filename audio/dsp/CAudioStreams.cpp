#include "audio/dsp/CAudioStreams.h"

namespace Orvex::Audio::DSP
{

CAudioStreams::CAudioStreams(int count, CAudioStream* streams, bool owns)
    : streams(streams), ownsArray(owns), count(streams != nullptr && count > 0 ? count : 0)
{
}

CAudioStreams::~CAudioStreams()
{
    // Array delete destroys the elements from the last to the first.
    if (ownsArray)
    {
        delete[] streams;
    }
}

int CAudioStreams::GetCount() const
{
    return count;
}

const IAudioStream& CAudioStreams::GetAt(int index) const
{
    return streams[index];
}

IAudioStream& CAudioStreams::GetMutableAt(int index)
{
    return streams[index];
}

} // namespace Orvex::Audio::DSP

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

} // namespace Orvex::Audio::DSP

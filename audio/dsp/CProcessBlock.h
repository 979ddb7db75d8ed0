#pragma once

#include "audio/dsp/IAudioStream.h"
#include "core/Containers/IVector.h"

namespace Orvex::Audio::DSP
{

class IParamsVariations;

// One block of audio handed to a filter, passed by reference and never kept. Pointers may be
// null; reserved is copied unchanged into every block derived from this one.
struct CProcessBlock
{
    const Containers::IConstVector<IAudioStream>* inputs;
    Containers::IVector<IAudioStream>* outputs;
    int length;
    IParamsVariations* variations;
    int reserved;
};

} // namespace Orvex::Audio::DSP

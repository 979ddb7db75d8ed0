#pragma once

#include "audio/dsp/CDynamicAudioStream.h"
#include "core/CoreUtilities/TDynamicCollection.h"

namespace Orvex::Audio::DSP
{

// Scratch channels: a growable set of owned sample buffers, seen as IVector<IAudioStream>.
using CAudioStreamCollection = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

} // namespace Orvex::Audio::DSP

#pragma once

#include "audio/dsp/IAudioStream.h"
#include "core/Containers/IVector.h"

namespace Orvex::Audio::DSP
{

// The loops over channel sets used by the filter base and the bypass manager. All run on the
// audio thread and allocate nothing. A stream without a write buffer, or with a stride of 0 (one
// float standing for a channel, such as a shared zero), is never written.

// Copies count samples, each side with its own stride. Nothing happens when the destination has
// no write buffer, or when both sides are the same buffer with the same stride. A source without
// a buffer copies zeros.
void CopyAudioStream(const IAudioStream& source, IAudioStream& destination, int count);

// CopyAudioStream for the channels both sets have.
void CopyAudioStreams(const Containers::IConstVector<IAudioStream>& sources,
                      Containers::IVector<IAudioStream>& destinations, int count);

// For the channels all three sets have: output = (b - a) * m + a, m starting at mix for every
// channel and moving by step after each sample, kept within 0..1. Stores the m reached at the end
// of the last channel into mix (unchanged without a channel) and answers whether it lies strictly
// between 0 and 1, that is whether the fade goes on.
bool CrossFadeAudioStreams(const Containers::IConstVector<IAudioStream>& a,
                           const Containers::IConstVector<IAudioStream>& b,
                           Containers::IVector<IAudioStream>& outputs, int count, float& mix,
                           float step);

// Sets every sample of every stream to 0, each over its own length and stride.
void ZeroAudioStreams(Containers::IVector<IAudioStream>& streams);

} // namespace Orvex::Audio::DSP

#pragma once

// What a sound file's header says about its length, read beside libsndfile: libsndfile counts
// the frames a file holds, so a file cut short reads as a shorter whole one. Main thread.

#include <stdint.h>

namespace PhaserHost
{

// The frames the header of a RIFF or RF64 WAVE, Wave64, AIFF/AIFC, AU, NIST SPHERE or VOC file
// promises; -1 when
// it states none (another type, a damaged chunk list, or a length left open by a writer that
// streamed the file).
int64_t ReadPromisedFrames(int descriptor);

// Whether an Ogg file ends without the last page of its stream, or within a page: its header
// states no length, but a whole stream ends on a page marked as its end.
bool IsCutOggStream(int descriptor);

// Whether an Ogg file holds a stream that begins after another has ended (a chained file, as
// files joined with cat are): libsndfile reads the first stream only.
bool IsChainedOggFile(int descriptor);

} // namespace PhaserHost

#pragma once

// The sound file types phaser-host writes, and the sample format of an output: the input's
// where the output's type holds it for the output's channels and rate (and common readers open
// it), else 24-bit integers. Any thread.

#include <stdint.h>

#include <string>

namespace PhaserHost
{

// The libsndfile major type that path's name says (.wav, .aif/.aiff, .flac, any case). False,
// with a one-line reason, for a name of no known type.
bool OutputTypeForName(const std::string& path, int& type, std::string& error);

// The libsndfile format (type and sample format) to write path in, for a render of sourceFormat
// samples to channels channels at sampleRate. False, with the true cause, when type cannot hold
// that many channels or that rate in any sample format.
bool ChooseOutputFormat(const std::string& path, int type, int sourceFormat, int channels,
                        int sampleRate, int& format, std::string& error);

// Fits the chosen format to a render of frames frames (below 0 or INT64_MAX: a length nothing
// states): a WAV output past the 4 GiB its header can count, or of a length nothing states,
// becomes RF64 (in 24-bit integers when RF64 holds no samples of the chosen kind), which
// CSoundFileWriter ends as a plain WAV when a length nothing stated stays below 4 GiB; an AIFF
// output past 4 GiB is refused, before the render, with its size. False with the reason in error.
bool FitOutputLength(const std::string& path, int64_t frames, int channels, int& format,
                     std::string& error);

// The most frames of format a plain WAV or AIFF header can count (INT64_MAX for other types):
// an AIFF output of a length nothing states stops with an error before it passes them.
int64_t PlainFrameLimit(int format, int channels);

// For tests: the largest plain WAV or AIFF file, in bytes, in place of 4 GiB (0: 4 GiB again),
// so that the decisions at that size are seen with small files.
void SetLargestPlainFileForTests(double bytes);

} // namespace PhaserHost

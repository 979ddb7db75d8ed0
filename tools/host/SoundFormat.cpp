#include "tools/host/SoundFormat.h"

#include <sndfile.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

namespace PhaserHost
{

namespace
{

// The highest rate a FLAC stream header states, and the highest its encoder takes in steps of
// 1 Hz: above it, libsndfile's writer takes only multiples of 10 Hz. It refuses the others only
// once it writes, which is too late to say why.
const int kMaxFlacRate = 655350;
const int kMaxFlacRateInHertz = 65535;

// Whether the file name in path (after its last '/') is longer than suffix and ends in it:
// ".wav" alone names no sound file, in a folder or not.
bool NameEndsWithIgnoringCase(const std::string& path, const char* suffix)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t length = strlen(suffix);
    return name.size() > length && strcasecmp(name.c_str() + name.size() - length, suffix) == 0;
}

const char* TypeName(int type)
{
    return type == SF_FORMAT_WAV ? "WAV" : type == SF_FORMAT_AIFF ? "AIFF" : "FLAC";
}

// Whether an output of this type keeps samples of this format: libsndfile writes more (MP3,
// Vorbis and G.721 in WAV; u-law, A-law, IMA ADPCM and unsigned 8-bit as compressed AIFC), but
// those either fail when opened for writing or give files that common readers cannot open.
bool KeepsSampleFormat(int type, int sub)
{
    static const int kWav[] = {SF_FORMAT_PCM_U8,   SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                               SF_FORMAT_PCM_32,   SF_FORMAT_FLOAT,  SF_FORMAT_DOUBLE,
                               SF_FORMAT_ULAW,     SF_FORMAT_ALAW,   SF_FORMAT_IMA_ADPCM,
                               SF_FORMAT_MS_ADPCM, SF_FORMAT_GSM610};
    static const int kAiff[] = {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                                SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,  SF_FORMAT_DOUBLE};
    static const int kFlac[] = {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24};
    const int* first = type == SF_FORMAT_WAV ? kWav : type == SF_FORMAT_AIFF ? kAiff : kFlac;
    const size_t count = type == SF_FORMAT_WAV    ? sizeof kWav / sizeof kWav[0]
                         : type == SF_FORMAT_AIFF ? sizeof kAiff / sizeof kAiff[0]
                                                  : sizeof kFlac / sizeof kFlac[0];
    for (size_t i = 0; i < count; ++i)
    {
        if (first[i] == sub)
        {
            return true;
        }
    }
    return false;
}

bool Holds(int format, int channels, int sampleRate)
{
    SF_INFO check{};
    check.channels = channels;
    check.samplerate = sampleRate;
    check.format = format;
    return sf_format_check(&check) != 0;
}

std::string Grouped(long value)
{
    std::string digits = std::to_string(value);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
    {
        digits.insert(size_t(at), ",");
    }
    return digits;
}

// The bytes a sample takes in a file of this sample format (a fraction for the compressed ones,
// a little more than they take: a length near the bound is rather written as RF64).
double BytesPerSample(int sub)
{
    switch (sub)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 1.0;
    case SF_FORMAT_PCM_16:
        return 2.0;
    case SF_FORMAT_PCM_24:
        return 3.0;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4.0;
    case SF_FORMAT_DOUBLE:
        return 8.0;
    case SF_FORMAT_GSM610:
        return 65.0 / 320.0 * 1.1;
    default: // IMA and MS ADPCM: four bits a sample, and block headers
        return 0.5 * 1.1;
    }
}

// What the 32-bit sizes of a RIFF or AIFF header count, less room for the header's chunks.
const double kLargestPlainFile = 4294967295.0 - 65536.0;
double largestPlainFile = kLargestPlainFile;

std::string GibiBytes(double bytes)
{
    char text[32];
    snprintf(text, sizeof text, "%.1f GiB", bytes / (1024.0 * 1024.0 * 1024.0));
    return text;
}

// Why a header of this format cannot state this rate as libsndfile writes it; empty where it
// can. A WAV (and RF64) header states the bytes a second in 32 bits, which libsndfile works out
// in int arithmetic (for ADPCM and GSM from the rate times the block's bytes, before dividing);
// an AIFF header's 80-bit rate is written with no mantissa from 2^30 Hz on.
std::string HeaderRateRefusal(int format, int channels, int sampleRate)
{
    const int type = format & SF_FORMAT_TYPEMASK;
    const int sub = format & SF_FORMAT_SUBMASK;
    const int64_t rate = sampleRate;
    if (type == SF_FORMAT_AIFF && rate >= (int64_t(1) << 30))
    {
        return "an AIFF header holds sample rates below " + Grouped(1L << 30) + " Hz";
    }
    if (type != SF_FORMAT_WAV)
    {
        return "";
    }
    if (sub == SF_FORMAT_IMA_ADPCM || sub == SF_FORMAT_MS_ADPCM || sub == SF_FORMAT_GSM610)
    {
        const int64_t block = sub == SF_FORMAT_GSM610 ? 65
                              : rate < 12000          ? 256 * int64_t(channels)
                              : rate < 23000          ? 512 * int64_t(channels)
                                                      : 1024 * int64_t(channels);
        if (rate * block > INT32_MAX)
        {
            return "a WAV header of compressed samples holds rates up to " +
                   Grouped(long(INT32_MAX / block)) + " Hz for " + std::to_string(channels) +
                   " channels";
        }
        return "";
    }
    const int64_t frameBytes = int64_t(channels) * int64_t(BytesPerSample(sub));
    if (rate * frameBytes > int64_t(UINT32_MAX))
    {
        return "a WAV header counts at most " + Grouped(long(UINT32_MAX)) +
               " bytes a second, and " + std::to_string(channels) + " channels of " +
               std::to_string(frameBytes / channels) + "-byte samples at " + Grouped(long(rate)) +
               " Hz take " + Grouped(long(rate * frameBytes));
    }
    return "";
}

} // namespace

void SetLargestPlainFileForTests(double bytes)
{
    largestPlainFile = bytes > 0.0 ? bytes : kLargestPlainFile;
}

bool FitOutputLength(const std::string& path, int64_t frames, int channels, int& format,
                     std::string& error)
{
    const int type = format & SF_FORMAT_TYPEMASK;
    if (type != SF_FORMAT_WAV && type != SF_FORMAT_AIFF)
    {
        return true;
    }
    const int sub = format & SF_FORMAT_SUBMASK;
    // A length nothing states may pass 4 GiB: a WAV is begun as RF64 and written as a plain WAV
    // when it ends below (CSoundFileWriter), an AIFF stops when it would pass (PlainFrameLimit).
    const bool unknown = frames < 0 || frames == INT64_MAX;
    const double bytes = unknown ? 0.0 : double(frames) * double(channels) * BytesPerSample(sub);
    if (type == SF_FORMAT_AIFF || (!unknown && bytes <= largestPlainFile))
    {
        if (!unknown && bytes > largestPlainFile)
        {
            error = "cannot write " + path + ": an AIFF file holds at most 4 GiB, and this " +
                    "render makes " + GibiBytes(bytes) +
                    " (write .wav, which becomes RF64 past 4 GiB, or .flac)";
            return false;
        }
        return true;
    }
    SF_INFO check{};
    check.channels = channels;
    check.samplerate = 48000;
    check.format = SF_FORMAT_RF64 | sub;
    format =
        sf_format_check(&check) != 0 ? SF_FORMAT_RF64 | sub : SF_FORMAT_RF64 | SF_FORMAT_PCM_24;
    return true;
}

int64_t PlainFrameLimit(int format, int channels)
{
    const int type = format & SF_FORMAT_TYPEMASK;
    if (type != SF_FORMAT_AIFF && type != SF_FORMAT_WAV)
    {
        return INT64_MAX;
    }
    return int64_t(largestPlainFile /
                   (double(channels) * BytesPerSample(format & SF_FORMAT_SUBMASK)));
}

bool OutputTypeForName(const std::string& path, int& type, std::string& error)
{
    if (NameEndsWithIgnoringCase(path, ".wav"))
    {
        type = SF_FORMAT_WAV;
    }
    else if (NameEndsWithIgnoringCase(path, ".aif") || NameEndsWithIgnoringCase(path, ".aiff"))
    {
        type = SF_FORMAT_AIFF;
    }
    else if (NameEndsWithIgnoringCase(path, ".flac"))
    {
        type = SF_FORMAT_FLAC;
    }
    else
    {
        error = "cannot tell the type of " + path + " from its name (use .wav, .aiff or .flac)";
        return false;
    }
    return true;
}

bool ChooseOutputFormat(const std::string& path, int type, int sourceFormat, int channels,
                        int sampleRate, int& format, std::string& error)
{
    if (type == SF_FORMAT_FLAC && sampleRate > kMaxFlacRate)
    {
        error = "cannot write " + path + ": FLAC holds sample rates up to " +
                Grouped(kMaxFlacRate) + " Hz, and the input's is " + Grouped(sampleRate) +
                " Hz (write .wav or .aiff)";
        return false;
    }
    if (type == SF_FORMAT_FLAC && sampleRate > kMaxFlacRateInHertz && sampleRate % 10 != 0)
    {
        error = "cannot write " + path + ": FLAC holds sample rates above " +
                Grouped(kMaxFlacRateInHertz) + " Hz only in steps of 10 Hz, and the input's is " +
                Grouped(sampleRate) + " Hz (write .wav or .aiff)";
        return false;
    }
    const int source = sourceFormat & SF_FORMAT_SUBMASK;
    // The 8-bit formats differ by file type: WAV's is unsigned, the others' signed.
    const int eightBit = source == SF_FORMAT_PCM_U8   ? SF_FORMAT_PCM_S8
                         : source == SF_FORMAT_PCM_S8 ? SF_FORMAT_PCM_U8
                                                      : 0;
    format = type | SF_FORMAT_PCM_24;
    for (const int sub : {source, eightBit})
    {
        if (sub != 0 && KeepsSampleFormat(type, sub) && Holds(type | sub, channels, sampleRate))
        {
            format = type | sub;
            break;
        }
    }
    if (!Holds(format, channels, sampleRate))
    {
        error = "cannot write " + path + ": a " + TypeName(type) + " file cannot hold " +
                std::to_string(channels) + " channels at " + Grouped(sampleRate) + " Hz";
        return false;
    }
    // Checked before the render: libsndfile writes such a header without a complaint.
    const std::string refusal = HeaderRateRefusal(format, channels, sampleRate);
    if (!refusal.empty())
    {
        error = "cannot write " + path + ": " + refusal + " (resample the input to a lower rate)";
        return false;
    }
    return true;
}

} // namespace PhaserHost

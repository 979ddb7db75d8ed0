/*
 * Moves a whole sound file between disk and memory, splitting libsndfile's interleaved frames into
 * one buffer per channel on reading and joining them again on writing. Both directions go through
 * a scratch buffer of 4096 frames, so the interleaved copy stays small whatever the length. Write
 * takes its channel count, length and rate from what Read or SetLayout left.
 */
#include "tools/host/CWavFile.h"

#include <sndfile.h>

namespace PhaserHost
{

bool CWavFile::Read(const std::string& path, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // A negative count would become a huge size_t in the assign below. Zero frames pass and give
    // empty channels.
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0)
    {
        sf_close(file);
        error = "cannot read " + path + ": no audio in it";
        return false;
    }
    // Replaces what the object held, so a read that ends early still leaves the new layout, with
    // zeros after the last frame decoded.
    channels.assign(size_t(info.channels), std::vector<float>(size_t(info.frames)));
    sampleRate = info.samplerate;
    format = info.format;
    std::vector<float> interleaved(size_t(info.channels) * 4096);
    sf_count_t done = 0;
    while (done < info.frames)
    {
        const sf_count_t wanted = info.frames - done < 4096 ? info.frames - done : 4096;
        const sf_count_t got = sf_readf_float(file, interleaved.data(), wanted);
        if (got <= 0)
        {
            break;
        }
        for (sf_count_t f = 0; f < got; ++f)
        {
            for (int c = 0; c < info.channels; ++c)
            {
                // In stereo, after a full first block, frame 2 of the second takes channel 1 from
                // index 2 * 2 + 1 = 5 and puts it at 4096 + 2 = 4098.
                channels[size_t(c)][size_t(done + f)] = interleaved[size_t(f * info.channels + c)];
            }
        }
        done += got;
    }
    sf_close(file);
    if (done != info.frames)
    {
        error = "cannot read " + path + ": the file is truncated";
        return false;
    }
    return true;
}

bool CWavFile::Write(const std::string& path, int fileFormat, std::string& error) const
{
    SF_INFO info{};
    info.channels = GetChannelCount();
    info.samplerate = sampleRate;
    info.format = fileFormat != 0 ? fileFormat : (SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    // A format libsndfile cannot write with this channel count and rate gives way to 24-bit WAV,
    // whatever the path's extension.
    if (!sf_format_check(&info))
    {
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // Integer formats clip rather than wrap round when the effect goes above full scale.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The first channel's length stands for all of them, so no other may be shorter: the loop
    // below indexes them unchecked.
    const long long frames = GetFrameCount();
    std::vector<float> interleaved(size_t(info.channels) * 4096);
    long long done = 0;
    bool ok = true;
    while (done < frames && ok)
    {
        const long long count = frames - done < 4096 ? frames - done : 4096;
        for (long long f = 0; f < count; ++f)
        {
            for (int c = 0; c < info.channels; ++c)
            {
                interleaved[size_t(f * info.channels + c)] = channels[size_t(c)][size_t(done + f)];
            }
        }
        ok = sf_writef_float(file, interleaved.data(), count) == count;
        done += count;
    }
    sf_close(file);
    if (!ok)
    {
        error = "cannot write " + path + ": the disk refused the data";
        return false;
    }
    return true;
}

void CWavFile::SetLayout(int channelCount, long long frames, int rate)
{
    channels.assign(size_t(channelCount), std::vector<float>(size_t(frames), 0.0f));
    sampleRate = rate;
}

} // namespace PhaserHost

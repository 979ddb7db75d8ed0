#pragma once

// A WAV file read whole into memory or written from it, through libsndfile. Samples are
// floats, one buffer per channel.

#include <string>
#include <vector>

namespace PhaserHost
{

class CWavFile
{
public:
    // False, with the reason in error, when the file cannot be read.
    bool Read(const std::string& path, std::string& error);
    // Written with the given libsndfile format (0: 24-bit PCM WAV).
    bool Write(const std::string& path, int format, std::string& error) const;

    int GetChannelCount() const { return int(channels.size()); }
    long long GetFrameCount() const { return channels.empty() ? 0 : (long long)channels[0].size(); }
    int GetSampleRate() const { return sampleRate; }
    int GetFormat() const { return format; }

    void SetLayout(int channelCount, long long frames, int rate);
    std::vector<float>& Channel(int index) { return channels[size_t(index)]; }
    const std::vector<float>& Channel(int index) const { return channels[size_t(index)]; }

private:
    std::vector<std::vector<float>> channels;
    int sampleRate = 44100;
    int format = 0;
};

} // namespace PhaserHost

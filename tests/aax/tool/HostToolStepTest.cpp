#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace HostToolTest;

// A stereo tone of float samples.
void WriteTone(const std::string& path, int64_t frames)
{
    std::vector<float> samples(size_t(frames * 2));
    for (int64_t i = 0; i < frames; ++i)
    {
        samples[size_t(2 * i)] = 0.5f * sinf(float(i) * 0.03f);
        samples[size_t(2 * i + 1)] = 0.25f * sinf(float(i) * 0.07f);
    }
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(nullptr, file) << sf_strerror(nullptr);
    EXPECT_EQ(frames, sf_writef_float(file, samples.data(), frames));
    sf_close(file);
}

std::vector<float> ReadSamples(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(nullptr, file) << path << ": " << sf_strerror(nullptr);
    if (file == nullptr)
    {
        return {};
    }
    std::vector<float> samples(size_t(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

} // namespace

// A ramp of Bypass (Off, On) takes its step at the frame where the ramp's line reaches halfway
// (halfway itself takes the upper step, as everywhere), whatever the block size: the cross-fade
// starts on that frame (its first frame still all of the effect's output, or all of the input),
// never a block or a frame early or late. Off to On: the steady render on Off bit for bit before
// the frame, then the fade towards the input at 10 ms. On to Off: the input bit for bit up to
// the frame, the effect faded in after it. Over an odd and an even number of frames, in blocks
// of one frame up to the largest, which is larger than the file.
TEST(HostToolRender, ABypassRampTakesItsStepOnTheHalfwayFrameWhateverTheBlockSize)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("bypass-ramp");
    const char* const blocks[] = {"1",    "2",    "3",    "64",    "77",    "512",
                                  "4096", "4500", "4501", "65535", "65536", "1048576"};
    const std::vector<std::string> settings = {"--set", "Wet=100",    "--set", "Dry=0",
                                               "--set", "Stages=4",   "--set", "Depth=90",
                                               "--set", "Feedback=40"};
    // The fade's change per frame at 44.1 kHz, as the bypass manager computes it.
    const float step = static_cast<float>(999.999952502551 / (10.0 * 44100.0));
    std::string error;
    for (const int64_t frames : {9001, 9000})
    {
        const std::string input = folder + "/in" + std::to_string(frames) + ".wav";
        WriteTone(input, frames);
        const std::vector<float> dry = ReadSamples(input);
        const std::string steady = folder + "/steady.wav";
        std::vector<std::string> steadyArguments = {"render", bundle, input, steady};
        steadyArguments.insert(steadyArguments.end(), settings.begin(), settings.end());
        ASSERT_TRUE(RunTool(steadyArguments, error)) << error;
        const std::vector<float> wet = ReadSamples(steady);
        ASSERT_EQ(dry.size(), wet.size());
        for (const bool rising : {true, false})
        {
            // The first frame whose ramp value, frame / frames along, is on the other step.
            const int64_t at = rising ? (frames + 1) / 2 : frames / 2 + 1;
            for (const char* block : blocks)
            {
                SCOPED_TRACE(std::to_string(frames) + " frames, " +
                             (rising ? "Off to On" : "On to Off") + ", blocks of " + block);
                const std::string ramped = folder + "/ramped.wav";
                std::vector<std::string> rampArguments = {
                    "render",  bundle, input,    ramped,
                    "--block", block,  "--ramp", rising ? "Bypass=Off:On" : "Bypass=On:Off"};
                rampArguments.insert(rampArguments.end(), settings.begin(), settings.end());
                ASSERT_TRUE(RunTool(rampArguments, error)) << error;
                const std::vector<float> out = ReadSamples(ramped);
                ASSERT_EQ(dry.size(), out.size());
                const std::vector<float>& before = rising ? wet : dry;
                int64_t parted = -1;
                for (size_t i = 0; i < size_t(2 * at) && parted < 0; ++i)
                {
                    parted = memcmp(&before[i], &out[i], sizeof(float)) != 0 ? int64_t(i / 2) : -1;
                }
                EXPECT_EQ(-1, parted) << "parts from the steady render before the step";
                if (rising)
                {
                    // As the cross-fade computes it, from the effect's output to the input.
                    float mix = 1.0f;
                    for (int64_t f = at; f < at + 100; ++f)
                    {
                        for (size_t c = 0; c < 2; ++c)
                        {
                            const size_t i = size_t(2 * f) + c;
                            ASSERT_EQ((wet[i] - dry[i]) * mix + dry[i], out[i]) << "frame " << f;
                        }
                        mix = mix - step;
                    }
                }
                else
                {
                    // The fade's first frame is all input, its second is not.
                    const size_t i = size_t(2 * at);
                    EXPECT_EQ(dry[i], out[i]);
                    EXPECT_TRUE(dry[i + 2] != out[i + 2] || dry[i + 3] != out[i + 3]);
                }
            }
        }
    }
}

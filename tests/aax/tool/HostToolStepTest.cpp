#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"
#include "datamodel/Objects/ParamSteps.h"
#include "tools/host/CRenderSession.h"

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace HostToolTest;

// A tone of float samples, stereo or mono.
void WriteTone(const std::string& path, int64_t frames, int channels = 2)
{
    std::vector<float> samples(size_t(frames * channels));
    for (int64_t i = 0; i < frames; ++i)
    {
        samples[size_t(channels * i)] = 0.5f * sinf(float(i) * 0.03f);
        if (channels == 2)
        {
            samples[size_t(2 * i + 1)] = 0.25f * sinf(float(i) * 0.07f);
        }
    }
    SF_INFO info{};
    info.channels = channels;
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
                    // As the cross-fade computes it, from the effect's output (itself at the
                    // fade's first frame) to the input.
                    float mix = 1.0f;
                    for (int64_t f = at; f < at + 100; ++f)
                    {
                        for (size_t c = 0; c < 2; ++c)
                        {
                            const size_t i = size_t(2 * f) + c;
                            const float faded =
                                mix == 1.0f ? wet[i] : (wet[i] - dry[i]) * mix + dry[i];
                            ASSERT_EQ(faded, out[i]) << "frame " << f;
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

// The step of a ramp between two steps, frame by frame, on ramps of up to 2^33 frames: each step
// is taken on the first frame at which the line is halfway to it or past it. Around halfway on
// 2^25 + 1 frames the line's value is within a float's rounding of 0.5, and on 2^31 frames and
// more within a double's rounding of the position of frame over frames times the step count.
TEST(HostToolRampSteps, ALongRampTakesEachStepOnTheFrameThatReachesHalfwayToIt)
{
    using Orvex::DataModel::Objects::ParamSteps::RampStepAt;
    const int64_t lengths[] = {1,
                               2,
                               3,
                               9000,
                               9001,
                               (int64_t(1) << 24) - 1,
                               (int64_t(1) << 24) + 1,
                               int64_t(1) << 25,
                               (int64_t(1) << 25) + 1,
                               (int64_t(1) << 31) - 1,
                               int64_t(1) << 31,
                               (int64_t(1) << 31) + 1,
                               (int64_t(1) << 33) + 3};
    for (const int64_t frames : lengths)
    {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        // Off to On and On to Off: halfway itself takes the upper step.
        const int64_t rising = (frames + 1) / 2;
        const int64_t falling = frames / 2 + 1;
        EXPECT_EQ(0, RampStepAt(0, 1, rising - 1, frames));
        EXPECT_EQ(1, RampStepAt(0, 1, rising, frames));
        EXPECT_EQ(1, RampStepAt(1, 0, falling - 1, frames));
        EXPECT_EQ(0, RampStepAt(1, 0, falling, frames));
        // The ends are the ramp's own.
        EXPECT_EQ(0, RampStepAt(0, 1, 0, frames));
        EXPECT_EQ(1, RampStepAt(0, 1, frames, frames));
        // Over 32 steps (on ramps long enough for one step a frame) each is taken where
        // 2 × 32 × frame reaches (2k - 1) × frames, and so on down.
        for (const int64_t k : {1, 2, 16, 17, 31, 32})
        {
            if (frames < 64)
            {
                break;
            }
            const int64_t up = ((2 * k - 1) * frames + 63) / 64;
            EXPECT_EQ(k - 1, RampStepAt(0, 32, up - 1, frames)) << "step " << k;
            EXPECT_EQ(k, RampStepAt(0, 32, up, frames)) << "step " << k;
            // Down from 32: step 32 - k is held from the frame past where the line is halfway
            // below step 32 - k + 1.
            const int64_t down = (2 * k - 1) * frames / 64 + 1;
            EXPECT_EQ(32 - k + 1, RampStepAt(32, 0, down - 1, frames)) << "step " << 32 - k;
            EXPECT_EQ(32 - k, RampStepAt(32, 0, down, frames)) << "step " << 32 - k;
        }
    }
    // A short ramp agrees with the plug-in's rule on positions that a double holds exactly.
    for (int64_t f = 0; f <= 64; ++f)
    {
        EXPECT_EQ(Orvex::DataModel::Objects::ParamSteps::StepAt(double(f) / 64.0, 5),
                  RampStepAt(0, 4, f, 64))
            << "frame " << f;
    }
}

// Far into a long input (a ramp over 2^25 + 1 frames, shown through a short input that stands
// for the frames around its halfway frame, 16,777,217), a ramp of Bypass or Shape switches on
// that frame whatever the block size, through the mono bundle as through the stereo one: the
// render is the steady one bit for bit before it. Bypass: the cross-fade starts on the frame (its
// first frame still all of what was before); Shape: the frame is the first on the new
// oscillator. Blocks end on 2^24 at 4096 frames and more.
TEST(HostToolRender, ARampFarIntoALongInputStepsOnItsHalfwayFrameWhateverTheBlockSize)
{
    const int64_t rampFrames = (int64_t(1) << 25) + 1;
    const int64_t halfway = (int64_t(1) << 24) + 1;
    // The input's first frame stands for this one: 2^24 - 8192.
    const int64_t first = (int64_t(1) << 24) - 8192;
    const int64_t frames = 12000;
    const std::string folder = FreshFolder("long-ramp");
    const char* const blocks[] = {"1", "77", "4096", "65536", "1048576"};
    struct SCase
    {
        const char* rising;
        const char* falling;
        const char* low;
        const char* high;
        bool bypass;
    };
    const SCase cases[] = {
        {"Bypass=Off:On", "Bypass=On:Off", "Bypass=Off", "Bypass=On", true},
        {"Shape=Sine:Triangle", "Shape=Triangle:Sine", "Shape=Sine", "Shape=Triangle", false},
    };
    // Rate 0 and Phase 12.5 % hold the oscillator an eighth into its cycle, where the triangle
    // and the sine part.
    const std::vector<std::string> settings = {"--set", "Rate=0",    "--set", "Phase=12.5",
                                               "--set", "Depth=100", "--set", "Wet=100",
                                               "--set", "Dry=0",     "--set", "Stages=4"};
    std::string error;
    for (const bool mono : {true, false})
    {
        const std::string bundle = AAXTest::BundlePath(mono);
        const int channels = mono ? 1 : 2;
        const std::string input = folder + "/in.wav";
        WriteTone(input, frames, channels);
        const std::vector<float> dry = ReadSamples(input);
        for (const SCase& c : cases)
        {
            for (const bool rising : {true, false})
            {
                const std::string steady = folder + "/steady.wav";
                std::vector<std::string> steadyArguments = {"render", bundle, input, steady,
                                                            "--set", rising ? c.low : c.high};
                steadyArguments.insert(steadyArguments.end(), settings.begin(), settings.end());
                ASSERT_TRUE(RunTool(steadyArguments, error)) << error;
                const std::vector<float> before = ReadSamples(steady);
                ASSERT_EQ(size_t(frames * channels), before.size());
                for (const char* block : blocks)
                {
                    SCOPED_TRACE(std::string(mono ? "mono, " : "stereo, ") +
                                 (rising ? c.rising : c.falling) + ", blocks of " + block);
                    const std::string ramped = folder + "/ramped.wav";
                    std::vector<std::string> rampArguments = {
                        "render",  bundle, input,    ramped,
                        "--block", block,  "--ramp", rising ? c.rising : c.falling};
                    rampArguments.insert(rampArguments.end(), settings.begin(), settings.end());
                    PhaserHost::SetRampSpanForTests(rampFrames, first);
                    const bool ran = RunTool(rampArguments, error);
                    PhaserHost::SetRampSpanForTests(0, 0);
                    ASSERT_TRUE(ran) << error;
                    const std::vector<float> out = ReadSamples(ramped);
                    ASSERT_EQ(before.size(), out.size());
                    int64_t parted = -1;
                    for (size_t i = 0; i < out.size() && parted < 0; ++i)
                    {
                        parted = memcmp(&before[i], &out[i], sizeof(float)) != 0
                                     ? int64_t(i) / channels
                                     : -1;
                    }
                    // Never before the step; on it, or for Bypass on the fade's second frame.
                    const int64_t at = halfway - first;
                    EXPECT_LE(at, parted);
                    EXPECT_GE(at + (c.bypass ? 1 : 0), parted);
                    if (c.bypass)
                    {
                        // The fade's first frame is all of what was before it: the input, or
                        // the effect's output faded from.
                        for (int channel = 0; channel < channels; ++channel)
                        {
                            const size_t i = size_t(at * channels + channel);
                            EXPECT_EQ(rising ? before[i] : dry[i], out[i]);
                        }
                    }
                }
            }
        }
    }
}

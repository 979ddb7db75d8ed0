// A host may announce a new largest block, or give the instance a new sample rate, while its
// audio thread renders. The render object changes the core's buffers and rate only while no block
// is being processed, and a block that comes meanwhile passes its input through: the rendering
// thread never meets a buffer being replaced, and never waits. Runs under the thread sanitizer
// too (label threads).

#include "AAX_IMIDINode.h"
#include "aax/AAXPlugin/CAAXPluginAudioProcessor.h"
#include "aax/AAXPlugin/CAAXPluginParameter.h"
#include "aax/AAXPlugin/CAAXPluginParamsAdapter.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "effects/PluginDefinition.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using OrvexExt::AAXPlugin::CAAXPluginAudioProcessor;
using OrvexExt::AAXPlugin::CAAXPluginConstParamsAdapter;
using OrvexExt::AAXPlugin::CAAXPluginParameter;
using OrvexExt::AAXPlugin::CAAXPluginParamsAdapter;

class CEmptyNode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override { return &stream; }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket*) override { return 0; }

private:
    AAX_CMidiStream stream{0, nullptr};
};

constexpr int kLongest = 4096;

// The stereo phaser's core and render object, wired as the adapter wires them.
struct CStereoInstance
{
    CStereoInstance()
        : core(PluginCreateFilter(), 50.0, nullptr, nullptr), processor(&core, &inputs, &outputs)
    {
        inputs.Fill(core.GetInputParamInfos(), 0);
        outputs.Fill(core.GetOutputParamInfos(), core.GetInputParamInfos().GetCount());
        for (int i = 0; i < inputs.GetCount(); ++i)
        {
            parameters.push_back(std::make_unique<CAAXPluginParameter>(inputs.GetElement(i), ""));
        }
        processor.SetHostChannelCounts(2, 2);
        processor.SetSampleRate(48000.0);
        core.InitConnections(&inputs, &outputs);
        // Wet and a deep sweep, so that processed blocks differ from the input.
        inputs.GetMutableAt(3).SetValue(80.0f);
        inputs.GetMutableAt(6).SetValue(90.0f);
    }
    ~CStereoInstance() { core.ReleaseConnections(); }

    // Audio thread: one host call over the given buffers.
    void Render(float* const* in, float* const* out, int32_t length)
    {
        CAAXPluginAudioProcessor* address = &processor;
        void* fields[7] = {
            nullptr, &address, const_cast<float**>(in), const_cast<float**>(out), &length,
            &midiIn, &midiOut};
        void** instances[1] = {fields};
        AAXPluginRenderAudio(instances, instances + 1);
    }

    Orvex::Audio::Plugin::CAudioPluginInternals core;
    CAAXPluginParamsAdapter inputs;
    CAAXPluginConstParamsAdapter outputs;
    CAAXPluginAudioProcessor processor;
    std::vector<std::unique_ptr<CAAXPluginParameter>> parameters;
    CEmptyNode midiIn;
    CEmptyNode midiOut;
};

// Waits (a bounded while) until the counter has moved past a value.
bool WaitForProgress(const std::atomic<long>& counter, long past)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (counter.load() <= past)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST(ProcessorReconfiguration, NewBuffersAndSampleRatesWhileAnotherThreadRenders)
{
    CStereoInstance instance;
    std::atomic<bool> stop(false);
    std::atomic<long> blocks(0);
    std::atomic<long> nonFinite(0);
    // Blocks of every kind while the main thread reconfigures: short and long, processed,
    // bypassed (the cross-fade and the tail run through the core's scratch buffers) and silent.
    std::thread audio(
        [&]
        {
            pthread_setname_np(pthread_self(), "audio");
            std::vector<float> in[2] = {std::vector<float>(kLongest), std::vector<float>(kLongest)};
            std::vector<float> out[2] = {std::vector<float>(kLongest),
                                         std::vector<float>(kLongest)};
            float* inPointers[2] = {in[0].data(), in[1].data()};
            float* outPointers[2] = {out[0].data(), out[1].data()};
            const int lengths[] = {64, 1, 700, kLongest, 32, 512};
            long position = 0;
            for (long b = 0; !stop.load(); ++b)
            {
                const int length = lengths[b % 6];
                const bool silent = b % 7 == 3;
                for (int c = 0; c < 2; ++c)
                {
                    for (int k = 0; k < length; ++k)
                    {
                        in[c][size_t(k)] =
                            silent ? 0.0f : 0.5f * std::sin(0.01f * float(position + k) * (c + 1));
                    }
                }
                position += length;
                instance.Render(inPointers, outPointers, length);
                for (int c = 0; c < 2; ++c)
                {
                    for (int k = 0; k < length; ++k)
                    {
                        if (!std::isfinite(out[c][size_t(k)]))
                        {
                            nonFinite.fetch_add(1);
                        }
                    }
                }
                blocks.fetch_add(1);
            }
        });

    bool bypassed = false;
    // A rendering thread that stops making progress ends the rounds; the thread is joined before
    // the test says so, so that the failure is a failure and not an abort.
    int stalledAt = -1;
    for (int round = 0; round < 120; ++round)
    {
        // Every change meets the rendering thread at work.
        if (!WaitForProgress(blocks, blocks.load() + 2))
        {
            stalledAt = round;
            break;
        }
        if (round % 4 == 3)
        {
            instance.processor.SetSampleRate(round % 8 == 3 ? 44100.0 : 48000.0);
        }
        else
        {
            // Each announcement is longer than the last: the buffers are made anew.
            instance.processor.SetMaxBlockLength(8192 + 4096 * round);
        }
        if (round % 5 == 0)
        {
            bypassed = !bypassed;
            instance.inputs.GetMutableAt(0).SetValue(bypassed ? 1.0f : 0.0f);
        }
    }
    stop.store(true);
    audio.join();
    EXPECT_EQ(-1, stalledAt) << "the rendering thread made no progress in this round";
    EXPECT_EQ(0, nonFinite.load());
}

// An announcement that changes no buffer (the length already reserved, or a shorter one, which
// gets the same) changes nothing a block renders: no block that meets it is passed through.
TEST(ProcessorReconfiguration, AnnouncingWhatIsReservedAlreadyPassesNoBlockThrough)
{
    constexpr int kLength = 64;
    constexpr int kBlocks = 3000;
    const auto render = [](bool announcing)
    {
        CStereoInstance instance;
        instance.processor.SetMaxBlockLength(8192);
        std::atomic<bool> done(false);
        std::thread host(
            [&]
            {
                for (long n = 0; announcing && !done.load(); ++n)
                {
                    instance.processor.SetMaxBlockLength(n % 2 == 0 ? 8192 : 512);
                }
            });
        std::vector<float> in[2] = {std::vector<float>(kLength), std::vector<float>(kLength)};
        std::vector<float> out[2] = {std::vector<float>(kLength), std::vector<float>(kLength)};
        float* inPointers[2] = {in[0].data(), in[1].data()};
        float* outPointers[2] = {out[0].data(), out[1].data()};
        std::vector<float> rendered;
        for (int b = 0; b < kBlocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
            {
                for (int k = 0; k < kLength; ++k)
                {
                    in[c][size_t(k)] = 0.5f * std::sin(0.01f * float(b * kLength + k) * (c + 1));
                }
            }
            instance.Render(inPointers, outPointers, kLength);
            rendered.insert(rendered.end(), out[0].begin(), out[0].end());
            rendered.insert(rendered.end(), out[1].begin(), out[1].end());
        }
        done.store(true);
        host.join();
        return rendered;
    };
    const std::vector<float> alone = render(false);
    const std::vector<float> announced = render(true);
    ASSERT_EQ(alone.size(), announced.size());
    size_t first = alone.size();
    for (size_t i = 0; i < alone.size() && first == alone.size(); ++i)
    {
        first = std::memcmp(&alone[i], &announced[i], sizeof(float)) != 0 ? i : first;
    }
    EXPECT_EQ(first, alone.size()) << "differs from sample " << first;
}

} // namespace

#include "tests/aax/processor/CRecordingFilter.h"

#include "AAX_IAutomationDelegate.h"
#include "AAX_IMIDINode.h"
#include "aax/AAXPlugin/CAAXPluginAudioProcessor.h"
#include "aax/AAXPlugin/CAAXPluginParameter.h"
#include "aax/AAXPlugin/CAAXPluginParamsAdapter.h"
#include "audio/plugin/CAudioPluginInternals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using OrvexExt::AAXPlugin::CAAXPluginAudioProcessor;
using OrvexExt::AAXPlugin::CAAXPluginConstParamsAdapter;
using OrvexExt::AAXPlugin::CAAXPluginParameter;
using OrvexExt::AAXPlugin::CAAXPluginParamsAdapter;

struct CRequest
{
    std::string kind;
    std::string id;
    double value;
};

class CRecordingAutomation : public AAX_IAutomationDelegate
{
public:
    AAX_Result RegisterParameter(AAX_CParamID) override { return 0; }
    AAX_Result UnregisterParameter(AAX_CParamID) override { return 0; }
    AAX_Result PostSetValueRequest(AAX_CParamID id, double value) const override
    {
        requests.push_back({"set", id, value});
        return 0;
    }
    AAX_Result PostCurrentValue(AAX_CParamID id, double value) const override
    {
        requests.push_back({"current", id, value});
        return 0;
    }
    AAX_Result PostTouchRequest(AAX_CParamID id) override
    {
        requests.push_back({"touch", id, 0.0});
        return 0;
    }
    AAX_Result PostReleaseRequest(AAX_CParamID id) override
    {
        requests.push_back({"release", id, 0.0});
        return 0;
    }
    AAX_Result GetTouchState(AAX_CParamID, AAX_CBoolean*) override { return 0; }

    mutable std::vector<CRequest> requests;
};

class CTestNode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override
    {
        stream.count = uint32_t(incoming.size());
        stream.packets = incoming.data();
        return &stream;
    }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) override
    {
        posted.push_back(*packet);
        return 0;
    }

    std::vector<AAX_CMidiPacket> incoming;
    std::vector<AAX_CMidiPacket> posted;

private:
    AAX_CMidiStream stream{0, nullptr};
};

AAX_CMidiPacket Packet(uint8_t status, uint8_t data1, uint8_t data2)
{
    AAX_CMidiPacket packet{};
    packet.length = 3;
    packet.data[0] = status;
    packet.data[1] = data1;
    packet.data[2] = data2;
    return packet;
}

class AudioProcessor : public ::testing::Test
{
protected:
    AudioProcessor()
        : filter(new CRecordingFilter()), core(filter, 50.0, nullptr, nullptr),
          processor(&core, &inputs, &outputs)
    {
        inputs.Fill(core.GetInputParamInfos(), 0);
        outputs.Fill(core.GetOutputParamInfos(), core.GetInputParamInfos().GetCount());
        for (int i = 0; i < inputs.GetCount(); ++i)
        {
            hostParameters.push_back(
                std::make_unique<CAAXPluginParameter>(inputs.GetElement(i), ""));
        }
        for (int i = 0; i < outputs.GetCount(); ++i)
        {
            hostParameters.push_back(
                std::make_unique<CAAXPluginParameter>(outputs.GetElement(i), "OUT:"));
            hostParameters.back()->SetAutomationDelegate(&automation);
        }
        processor.SetHostChannelCounts(1, 1);
        processor.SetSampleRate(48000.0);
        core.InitConnections(&inputs, &outputs);
        automation.requests.clear();
    }
    ~AudioProcessor() override { core.ReleaseConnections(); }

    // Buffers of length samples; the host announces announced samples (length unless given).
    void Render(int length, int32_t announced = -1)
    {
        in.assign(size_t(length), 0.5f);
        out.assign(size_t(length), 0.0f);
        float* inputChannels[1] = {in.data()};
        float* outputChannels[1] = {out.data()};
        int32_t samples = announced == -1 ? length : announced;
        CAAXPluginAudioProcessor* address = &processor;
        void* fields[7] = {nullptr,  &address,   inputChannels, outputChannels,
                           &samples, &midiInput, &midiOutput};
        void** instances[1] = {fields};
        AAXPluginRenderAudio(instances, instances + 1);
    }

    // Controller 1 on any channel sets the first parameter over 0 .. 10 (curve 6).
    void MapControllerOneToLevel()
    {
        Orvex::Audio::Plugin::IMIDICCSetting& mapping =
            core.GetMIDIController().GetInputCCSettings().GetMutableAt(1);
        mapping.SetEnabled(true);
        mapping.SetChannel(0);
        mapping.SetControlNumber(1);
        mapping.SetCurve(6);
        mapping.SetMin(0.0f);
        mapping.SetMax(10.0f);
    }

    Orvex::Audio::Plugin::IMIDICCSetting& OutputMapping(int index)
    {
        return core.GetMIDIController().GetOutputCCSettings().GetMutableAt(index);
    }

    CRecordingFilter* filter;
    Orvex::Audio::Plugin::CAudioPluginInternals core;
    CAAXPluginParamsAdapter inputs;
    CAAXPluginConstParamsAdapter outputs;
    CAAXPluginAudioProcessor processor;
    CRecordingAutomation automation;
    std::vector<std::unique_ptr<CAAXPluginParameter>> hostParameters;
    CTestNode midiInput;
    CTestNode midiOutput;
    std::vector<float> in;
    std::vector<float> out;
};

TEST_F(AudioProcessor, AChangeIsRampedThenGivenOnceThenNotAtAll)
{
    Render(100);
    Render(100);
    inputs.GetMutableAt(1).SetValue(3.0f);
    Render(100);
    Render(100);
    Render(100);
    const std::vector<CRecordingFilter::TBlock> expected = {
        {{1.0f, 0.0f}},                // after initialisation: the values once
        {},                            // nothing changed
        {{1.0f, 0.0f}, {0.02f, 0.0f}}, // from 1 to 3 over 100 samples
        {{3.0f, 0.0f}},                // the final values once
        {},
    };
    EXPECT_EQ(expected, filter->blocks);
    EXPECT_EQ(in, out);
}

// Steady blocks read no value while none has changed; every way a value changes ends that: the
// editor or a state document (the adapter's SetValue), the host (its parameter's new normalised
// value), a control change arriving with the block, and a new sample rate. A value set and set
// back before the block changes nothing.
TEST_F(AudioProcessor, EveryWayAValueChangesIsSeenAfterSteadyBlocks)
{
    MapControllerOneToLevel();

    struct CCase
    {
        const char* way;
        std::function<void()> change;
        bool ramps;
    };
    const std::vector<CCase> cases = {
        {"the adapter", [this] { inputs.GetMutableAt(1).SetValue(4.0f); }, true},
        {"the host", [this] { hostParameters[2]->UpdateNormalizedValue(0.25); }, true},
        {"a control change", [this] { midiInput.incoming = {Packet(0xB0, 1, 127)}; }, true},
        {"set and set back",
         [this]
         {
             const float value = inputs.GetAt(1).GetValue();
             inputs.GetMutableAt(1).SetValue(value + 1.0f);
             inputs.GetMutableAt(1).SetValue(value);
         },
         false},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.way);
        for (int b = 0; b < 3; ++b)
        {
            Render(32);
        }
        filter->blocks.clear();
        c.change();
        Render(32);
        midiInput.incoming.clear();
        Render(512);
        Render(32);
        ASSERT_EQ(3u, filter->blocks.size());
        EXPECT_EQ(c.ramps ? 2u : 0u, filter->blocks[0].size()) << "the block after the change";
        EXPECT_EQ(c.ramps ? 1u : 0u, filter->blocks[1].size()) << "the final values once";
        EXPECT_TRUE(filter->blocks[2].empty());
        if (c.ramps)
        {
            // The ramp ends on the value now held.
            const float end = filter->blocks[0][0][0] + 32.0f * filter->blocks[0][1][0] +
                              filter->blocks[0][0][1] + 32.0f * filter->blocks[0][1][1];
            EXPECT_NEAR(inputs.GetAt(1).GetValue() + inputs.GetAt(2).GetValue(), end, 1e-4f);
        }
    }

    // A new rate starts from the values as they are: one block gives them, then none.
    Render(32);
    filter->blocks.clear();
    processor.SetSampleRate(44100.0);
    Render(32);
    Render(32);
    Render(32);
    ASSERT_EQ(3u, filter->blocks.size());
    EXPECT_LE(filter->blocks[0].size(), 1u);
    EXPECT_TRUE(filter->blocks[2].empty());
}

// A call without samples gives the filter nothing, tail processing included: whatever changed
// before it is ramped by the next call with samples, once, from where the last one ended. In
// particular it is no silent block (whose tail processing would clear the filter's state).
TEST_F(AudioProcessor, ABlockWithoutSamplesGivesTheFilterNothing)
{
    Render(100);
    inputs.GetMutableAt(1).SetValue(3.0f);
    Render(100);
    inputs.GetMutableAt(1).SetValue(5.0f);
    const size_t blocks = filter->blocks.size();
    for (int i = 0; i < 3; ++i)
    {
        Render(0);
    }
    inputs.GetMutableAt(2).SetValue(-1.0f);
    Render(8, -5);
    EXPECT_EQ(std::vector<float>(8, 0.0f), out) << "a negative length is an empty call";
    EXPECT_EQ(blocks, filter->blocks.size());
    EXPECT_TRUE(filter->skippedBlocks.empty());
    Render(100);
    Render(100);
    const std::vector<CRecordingFilter::TBlock> processed = {
        {{1.0f, 0.0f}},
        {{1.0f, 0.0f}, {0.02f, 0.0f}},
        {{3.0f, 0.0f}, {0.02f, -0.01f}},
        {{5.0f, -1.0f}},
    };
    EXPECT_EQ(processed, filter->blocks);
    EXPECT_TRUE(filter->skippedBlocks.empty());
}

// Each block whose values are written is numbered and marks the parameters whose entries may
// differ from the block before's: a filter that read that block may read only those. Every entry
// it leaves unmarked, of either order, holds what it held, through ramps of one parameter and of
// both, values given once, steady blocks, a call without samples whose change waits for the
// next, a change set and set back, and a new sample rate.
TEST_F(AudioProcessor, ABlockMarksEveryParameterWhoseEntriesMayHaveChanged)
{
    const std::vector<std::function<void()>> steps = {
        [this] { inputs.GetMutableAt(1).SetValue(3.0f); },
        [] {},
        [this] { inputs.GetMutableAt(2).SetValue(0.5f); },
        [this]
        {
            inputs.GetMutableAt(1).SetValue(4.0f);
            inputs.GetMutableAt(2).SetValue(-0.5f);
        },
        [this] { inputs.GetMutableAt(2).SetValue(0.25f); },
        [] {},
        [] {},
        [this] { inputs.GetMutableAt(1).SetValue(2.0f); },
        [this]
        {
            inputs.GetMutableAt(1).SetValue(6.0f);
            Render(0);
        },
        [this]
        {
            const float value = inputs.GetAt(2).GetValue();
            inputs.GetMutableAt(2).SetValue(value + 0.5f);
            inputs.GetMutableAt(2).SetValue(value);
        },
        [this] { processor.SetSampleRate(44100.0); },
        [this] { inputs.GetMutableAt(2).SetValue(-1.0f); },
        [] {},
    };
    Render(32);
    filter->marks.clear();
    for (const auto& step : steps)
    {
        step();
        Render(32);
    }
    ASSERT_GE(filter->marks.size(), 8u);
    for (size_t b = 1; b < filter->marks.size(); ++b)
    {
        SCOPED_TRACE(b);
        const CRecordingFilter::SMark& before = filter->marks[b - 1];
        const CRecordingFilter::SMark& mark = filter->marks[b];
        ASSERT_LT(before.number, mark.number);
        if (mark.number != before.number + 1)
        {
            continue;
        }
        for (int i = 0; i < 2; ++i)
        {
            if (((mark.changed >> i) & 1u) != 0)
            {
                continue;
            }
            EXPECT_EQ(before.entries[0][i], mark.entries[0][i]) << "the start of " << i;
            EXPECT_EQ(before.entries[1][i], mark.entries[1][i]) << "the increment of " << i;
        }
    }
    // The last ramp ran from the value held (set back to 0.25) to -1 over the block; the block
    // after gave the values once.
    const CRecordingFilter::SMark& ramp = filter->marks[filter->marks.size() - 2];
    EXPECT_EQ(0.25f, ramp.entries[0][1]);
    EXPECT_EQ(float(double(-1.25f) / 32.0), ramp.entries[1][1]);
    EXPECT_EQ(-1.0f, filter->marks.back().entries[0][1]);
}

TEST_F(AudioProcessor, ANewSampleRateStartsFromTheCurrentValues)
{
    Render(100);
    inputs.GetMutableAt(1).SetValue(7.0f);
    processor.SetSampleRate(44100.0);
    Render(100);
    ASSERT_EQ(2u, filter->blocks.size());
    EXPECT_LE(filter->blocks[1].size(), 1u);
}

TEST_F(AudioProcessor, OutputsGoToTheHostAsAutomationOrAsCurrentValues)
{
    core.GetMIDIController().GetAutomationOutputSettings().GetMutableAt(0).SetEnabled(true);
    core.GetMIDIController().GetAutomationOutputSettings().GetMutableAt(1).SetEnabled(false);
    filter->SetOutput(0, 4.0f);
    filter->SetOutput(1, 6.0f);
    const int resets = filter->resets;
    // The first block after the sample rate is due at once; the next one is not.
    Render(100);
    Render(100);
    EXPECT_EQ(resets + 1, filter->resets);
    ASSERT_EQ(4u, automation.requests.size());
    EXPECT_EQ("touch", automation.requests[0].kind);
    EXPECT_EQ("P3", automation.requests[0].id);
    EXPECT_EQ("set", automation.requests[1].kind);
    EXPECT_DOUBLE_EQ(0.4, automation.requests[1].value);
    EXPECT_EQ("release", automation.requests[2].kind);
    EXPECT_EQ("current", automation.requests[3].kind);
    EXPECT_EQ("P4", automation.requests[3].id);
    EXPECT_DOUBLE_EQ(0.6, automation.requests[3].value);
    EXPECT_EQ(4.0f, outputs.GetAt(0).GetValue());
    EXPECT_EQ(6.0f, outputs.GetAt(1).GetValue());
}

TEST_F(AudioProcessor, OutputMappingsSendControlChanges)
{
    for (int i = 0; i < 2; ++i)
    {
        OutputMapping(i).SetEnabled(true);
        OutputMapping(i).SetControlNumber(20 + i);
        OutputMapping(i).SetCurve(6);
        OutputMapping(i).SetMin(0.0f);
        OutputMapping(i).SetMax(10.0f);
    }
    OutputMapping(0).SetChannel(5);
    // Channel 0 stands for any channel in a mapping; a sent message goes on channel 1.
    OutputMapping(1).SetChannel(0);
    struct CCase
    {
        float value;
        uint8_t data;
    };
    const CCase cases[] = {{10.0f, 127}, {5.0f, 64}, {-1.0f, 0}, {12.0f, 127}, {0.0f, 0}};
    for (const CCase& c : cases)
    {
        filter->SetOutput(0, c.value);
        filter->SetOutput(1, c.value);
        midiOutput.posted.clear();
        // One publishing period at 48 kHz and 50 Hz.
        Render(960);
        ASSERT_EQ(2u, midiOutput.posted.size()) << "value " << c.value;
        const AAX_CMidiPacket& first = midiOutput.posted[0];
        EXPECT_EQ(3u, first.length);
        EXPECT_EQ(0u, first.timestamp);
        EXPECT_FALSE(first.isImmediate);
        EXPECT_EQ(0xB4, first.data[0]);
        EXPECT_EQ(20, first.data[1]);
        EXPECT_EQ(c.data, first.data[2]) << "value " << c.value;
        EXPECT_EQ(0xB0, midiOutput.posted[1].data[0]);
        EXPECT_EQ(21, midiOutput.posted[1].data[1]);
        EXPECT_EQ(c.data, midiOutput.posted[1].data[2]) << "value " << c.value;
    }
}

TEST_F(AudioProcessor, InputControlChangesSetTheirParametersAndTheLastMessage)
{
    MapControllerOneToLevel();

    midiInput.incoming = {Packet(0xB2, 1, 127), Packet(0x92, 1, 100)};
    Render(64);
    EXPECT_EQ(10.0f, inputs.GetAt(1).GetValue());
    Orvex::Audio::Plugin::CMIDICCMessage& last = core.GetMIDIController().GetLastMessage();
    EXPECT_EQ(3, last.GetChannel());
    EXPECT_EQ(1, last.GetControlNumber());
    EXPECT_EQ(127, last.GetValue());

    const unsigned changes = last.GetChangeCount();
    midiInput.incoming = {Packet(0x92, 1, 50)};
    Render(64);
    EXPECT_EQ(changes, last.GetChangeCount());
    EXPECT_EQ(10.0f, inputs.GetAt(1).GetValue());
}

} // namespace

#include "../phaser/PhaserRig.h"

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/IProcessInfo.h"
#include "audio/dsp/TStereoFromMonoFilter.h"
#include "datamodel/Objects/IConstProductInfo.h"

#include <gtest/gtest.h>

using namespace DSPTests;
using Orvex::Audio::DSP::CAudioStream;
using Orvex::Audio::DSP::CAudioStreams;
using Orvex::Audio::DSP::CProcessBlock;
using PluginsFilters::CPhaser;
using CStereoPhaser = Orvex::Audio::DSP::TStereoFromMonoFilter<CPhaser>;

TEST(StereoPhaserTest, LooksLikeThePhaserWithTwoChannels)
{
    CStereoPhaser stereo;
    EXPECT_EQ(9, stereo.GetParamInfos().GetCount());
    EXPECT_STREQ("Gain", stereo.GetParamInfos().GetAt(0).GetName());
    EXPECT_EQ(9, stereo.GetPresets().GetCount());
    EXPECT_STREQ("Phaser", stereo.GetInfo().GetName());
    auto& layout = stereo.GetProcessInfo();
    ASSERT_EQ(2, layout.GetInputs().GetCount());
    EXPECT_STREQ("In", layout.GetInputs().GetAt(1).GetName());
    EXPECT_STREQ("Out", layout.GetOutputs().GetAt(1).GetName());
    EXPECT_EQ(0, stereo.GetOutputParamInfos().GetCount());
    EXPECT_EQ(nullptr, stereo.GetOutputDataSync());
    EXPECT_EQ(0, stereo.GetTailLength());
}

TEST(StereoPhaserTest, LeftAndRightAreProcessedIndependently)
{
    const Params p = PresetParams(0);
    CStereoPhaser stereo;
    bool applyDefaults = true;
    stereo.SetSampleRate(48000.0, applyDefaults);
    const Orvex::Audio::DSP::CParamsValues values(9, p.data());
    stereo.SetParamValues(values);
    SPhaserRig mono;
    mono.Set(p);

    const std::vector<float> signal = Sine(4096, 500.0, 48000.0, 0.5f);
    std::vector<float> left(4096);
    std::vector<float> right(4096, 1.0f);
    const std::vector<float> silence(4096, 0.0f);
    for (int start = 0; start < 4096; start += 512)
    {
        CAudioStream* in = new CAudioStream[2];
        CAudioStream* out = new CAudioStream[2];
        in[0].Set(const_cast<float*>(signal.data()) + start, 512);
        in[1].Set(const_cast<float*>(silence.data()) + start, 512);
        out[0].Set(left.data() + start, 512);
        out[1].Set(right.data() + start, 512);
        CAudioStreams inputs(2, in, true);
        CAudioStreams outputs(2, out, true);
        stereo.Process(CProcessBlock{&inputs, &outputs, 512, nullptr, 0});
    }
    EXPECT_EQ(mono.Run(signal), left);
    for (float sample : right)
    {
        ASSERT_EQ(0.0f, sample);
    }
}

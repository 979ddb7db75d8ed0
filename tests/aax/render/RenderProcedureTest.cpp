#include "tests/aax/AAXTestSupport.h"

#include <math.h>

namespace
{

using AAXTest::CBuffers;

const char kGain[] = "P1";
const char kBypass[] = "MasterBypassID";
const int kLength = 512;

float DecibelsToGain(float decibels)
{
    return powf(10.0f, 0.05f * decibels);
}

class RenderProcedure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = AAXTest::MakeInstance(false, 48000.0);
        // A first block on the defaults: every later change starts from a settled filter.
        CBuffers buffers(2, 2, kLength, 0.5f);
        AAXTest::Render(*instance, buffers, kLength);
    }

    std::unique_ptr<AAXHost::CHostInstance> instance;
};

TEST_F(RenderProcedure, AChangeRampsAcrossOneBlockThenHolds)
{
    // Gain from 0 dB to +20 dB; with Dry 100 % and Wet 0 the output is input x gain.
    ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized(kGain, 1.0));
    CBuffers ramp(2, 2, kLength, 0.5f);
    AAXTest::Render(*instance, ramp, kLength);
    for (int k : {0, 1, kLength / 4, kLength / 2, kLength - 1})
    {
        const float expected = 0.5f * DecibelsToGain(20.0f * float(k) / float(kLength));
        EXPECT_NEAR(expected, ramp.out[0][size_t(k)], expected * 0.01f) << "sample " << k;
        EXPECT_EQ(ramp.out[0][size_t(k)], ramp.out[1][size_t(k)]) << "sample " << k;
    }
    // The next blocks hold the final value: once given again, then not at all.
    for (int block = 0; block < 2; ++block)
    {
        CBuffers held(2, 2, kLength, 0.5f);
        AAXTest::Render(*instance, held, kLength);
        for (int k : {0, kLength / 2, kLength - 1})
        {
            EXPECT_NEAR(5.0f, held.out[0][size_t(k)], 0.05f)
                << "block " << block << " sample " << k;
        }
        EXPECT_EQ(held.out[0][0], held.out[0][kLength - 1]);
    }
}

TEST_F(RenderProcedure, InputWithin1e10OfZeroIsSilent)
{
    struct CCase
    {
        float loudest;
        bool silent;
    };
    // The float nearest 1e-10 lies just above it: the quietest sound is the float below.
    const float withinLimit = nextafterf(1e-10f, 0.0f);
    const CCase cases[] = {{withinLimit, true},
                           {-withinLimit, true},
                           {1e-10f, false},
                           {2e-10f, false},
                           {-2e-10f, false}};
    for (const CCase& c : cases)
    {
        CBuffers buffers(2, 2, kLength, withinLimit);
        buffers.in[1][300] = c.loudest;
        for (auto& channel : buffers.out)
        {
            std::fill(channel.begin(), channel.end(), 7.0f);
        }
        AAXTest::Render(*instance, buffers, kLength);
        // Tail processing writes silence; processing passes the dry input through. Channel 0
        // is silent on its own either way: its half writes silence, as the mono render of it
        // does.
        EXPECT_EQ(0.0f, buffers.out[0][0]) << "loudest " << c.loudest;
        if (c.silent)
        {
            EXPECT_EQ(0.0f, buffers.out[1][300]) << "loudest " << c.loudest;
        }
        else
        {
            EXPECT_NEAR(c.loudest, buffers.out[1][300], 1e-13f) << "loudest " << c.loudest;
            EXPECT_NEAR(withinLimit, buffers.out[1][0], 1e-13f) << "loudest " << c.loudest;
        }
    }
}

// Bypass has two steps: a host value below one half is Off, one half and above is On.
TEST_F(RenderProcedure, BypassFromOneHalfCrossFadesToTheInput)
{
    ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized(kGain, 1.0));
    CBuffers settle(2, 2, kLength, 0.5f);
    AAXTest::Render(*instance, settle, kLength);

    // Just below one half keeps the effect on.
    ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized(kBypass, 0.49999));
    CBuffers half(2, 2, 1024, 0.5f);
    AAXTest::Render(*instance, half, 1024);
    EXPECT_NEAR(5.0f, half.out[0][0], 0.05f);
    EXPECT_NEAR(5.0f, half.out[0][1023], 0.05f);

    // One half switches it off where the call that brings it ends, as every step: the effect
    // stays on through that call, then fades over 10 ms (480 samples at 48 kHz).
    ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized(kBypass, 0.5));
    CBuffers held(2, 2, 1024, 0.5f);
    AAXTest::Render(*instance, held, 1024);
    EXPECT_NEAR(5.0f, held.out[0][0], 0.05f);
    EXPECT_NEAR(5.0f, held.out[0][1023], 0.05f);
    CBuffers fade(2, 2, 1024, 0.5f);
    AAXTest::Render(*instance, fade, 1024);
    EXPECT_GT(fade.out[0][0], 4.5f);
    EXPECT_LT(fade.out[0][240], 4.5f);
    EXPECT_GT(fade.out[0][240], 0.55f);
    for (int k = 470; k > 0; k -= 47)
    {
        EXPECT_LE(fade.out[0][size_t(k)], fade.out[0][size_t(k - 47)]) << "sample " << k;
    }
    for (int k = 500; k < 1024; ++k)
    {
        ASSERT_EQ(0.5f, fade.out[0][size_t(k)]) << "sample " << k;
        ASSERT_EQ(0.5f, fade.out[1][size_t(k)]) << "sample " << k;
    }
}

TEST(RenderBuilds, TheStereoBuildIsTwoMonoPhasers)
{
    const std::string preset = "<Preset><version>2</version><progName>Test</progName>"
                               "<bypass>0</bypass><inputParams><paramCount>9</paramCount>"
                               "<param0>-3</param0><param1>50</param1><param2>67</param2>"
                               "<param3>39</param3><param4>12.5</param4><param5>30</param5>"
                               "<param6>5</param6><param7>0</param7><param8>25</param8>"
                               "</inputParams></Preset>";
    auto stereo = AAXTest::MakeInstance(false, 44100.0);
    auto mono = AAXTest::MakeInstance(true, 44100.0);
    ASSERT_EQ(2, stereo->GetInputChannelCount());
    ASSERT_EQ(1, mono->GetInputChannelCount());
    ASSERT_EQ(1, mono->GetOutputChannelCount());
    for (AAXHost::CHostInstance* instance : {stereo.get(), mono.get()})
    {
        ASSERT_EQ(AAX_SUCCESS, instance->RestoreChunk(AAXTest::StateChunk(preset)));
        instance->DeliverAutomation();
    }

    const int length = 300;
    for (int block = 0; block < 4; ++block)
    {
        CBuffers both(2, 2, length);
        CBuffers left(1, 1, length);
        CBuffers right(1, 1, length);
        for (int k = 0; k < length; ++k)
        {
            const float t = float(block * length + k);
            both.in[0][size_t(k)] = left.in[0][size_t(k)] = 0.4f * sinf(t * 0.05f);
            both.in[1][size_t(k)] = right.in[0][size_t(k)] = 0.3f * cosf(t * 0.011f);
        }
        AAXTest::Render(*stereo, both, length);
        AAXTest::Render(*mono, left, length);
        // The same mono instance would carry its state over: a second one takes the right.
        static std::unique_ptr<AAXHost::CHostInstance> monoRight;
        if (!monoRight)
        {
            monoRight = AAXTest::MakeInstance(true, 44100.0);
            ASSERT_EQ(AAX_SUCCESS, monoRight->RestoreChunk(AAXTest::StateChunk(preset)));
            monoRight->DeliverAutomation();
        }
        AAXTest::Render(*monoRight, right, length);
        EXPECT_EQ(left.out[0], both.out[0]) << "block " << block;
        EXPECT_EQ(right.out[0], both.out[1]) << "block " << block;
        EXPECT_NE(both.in[0], both.out[0]);
        if (block == 3)
        {
            monoRight.reset();
        }
    }
}

TEST(RenderBuilds, TwoInstancesInOneCallStayIndependent)
{
    auto loud = AAXTest::MakeInstance(false);
    auto plain = AAXTest::MakeInstance(false);
    ASSERT_EQ(AAX_SUCCESS, loud->SetParameterNormalized(kGain, 1.0));
    for (int block = 0; block < 3; ++block)
    {
        CBuffers a(2, 2, kLength, 0.25f);
        CBuffers b(2, 2, kLength, 0.25f);
        AAXHost::CHostInstance::RenderTogether(
            {{loud.get(), a.inPointers.data(), a.outPointers.data()},
             {plain.get(), b.inPointers.data(), b.outPointers.data()}},
            kLength);
        if (block > 0)
        {
            EXPECT_NEAR(2.5f, a.out[1][100], 0.025f);
        }
        EXPECT_NEAR(0.25f, b.out[1][100], 0.0025f);
    }
    EXPECT_NEAR(1.0, AAXTest::Normalized(*loud, kGain), 1e-9);
    EXPECT_NEAR(0.5, AAXTest::Normalized(*plain, kGain), 1e-9);
}

TEST(RenderBuilds, AnInstanceWithoutProcessorIsLeftAlone)
{
    auto instance = AAXTest::MakeInstance(false);
    const AAXHost::CHostComponentDescriptor* component = instance->GetComponent();
    ASSERT_NE(nullptr, component);

    // A field block whose processor field is still zero, and a null entry.
    uint64_t noProcessor = 0;
    std::vector<float> in(64, 0.5f);
    std::vector<float> out(64, 7.0f);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out.data(), out.data()};
    int32_t length = 64;
    void* fields[7] = {nullptr, &noProcessor, inputs, outputs, &length, nullptr, nullptr};
    void** blocks[2] = {fields, nullptr};
    component->GetProcessProc()(blocks, blocks + 2);
    EXPECT_EQ(std::vector<float>(64, 7.0f), out);
}

TEST(RenderBuilds, FewerHostChannelsThanFilterChannels)
{
    auto instance = std::make_unique<AAXHost::CHostInstance>(AAXTest::Bundle(false));
    instance->SetStemFormats(AAX_eStemFormat_Mono, AAX_eStemFormat_Mono);
    std::string error;
    ASSERT_TRUE(instance->Create(error)) << error;
    ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized(kGain, 1.0));
    for (int block = 0; block < 2; ++block)
    {
        CBuffers buffers(1, 1, kLength, 0.1f);
        AAXTest::Render(*instance, buffers, kLength);
        if (block == 1)
        {
            EXPECT_NEAR(1.0f, buffers.out[0][10], 0.01f);
        }
    }
}

// Every host layout the plug-in accepts has each output channel written; one with an output
// beyond the filter's, which it could not write, is refused when the instance is made.
TEST(RenderBuilds, HostLayoutsAreServedWholeOrRefused)
{
    const struct
    {
        bool mono;
        AAX_EStemFormat input, output;
        bool accepted;
    } cases[] = {
        {true, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, true},
        {true, AAX_eStemFormat_Stereo, AAX_eStemFormat_Mono, true},
        {true, AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, false},
        {true, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, false},
        {false, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, true},
        {false, AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, true},
        {false, AAX_eStemFormat_Stereo, AAX_eStemFormat_Mono, true},
    };
    for (const auto& row : cases)
    {
        AAXHost::CHostInstance instance(AAXTest::Bundle(row.mono));
        instance.SetStemFormats(row.input, row.output);
        const std::string layout = std::string(row.mono ? "mono " : "stereo ") +
                                   std::to_string(instance.GetInputChannelCount()) + " to " +
                                   std::to_string(instance.GetOutputChannelCount());
        std::string error;
        ASSERT_EQ(row.accepted, instance.Create(error)) << layout;
        if (!row.accepted)
        {
            EXPECT_NE(std::string::npos, error.find("initialise")) << layout << ": " << error;
            continue;
        }
        CBuffers buffers(instance.GetInputChannelCount(), instance.GetOutputChannelCount(), kLength,
                         0.25f);
        for (auto& channel : buffers.out)
        {
            channel.assign(channel.size(), NAN);
        }
        AAXTest::Render(instance, buffers, kLength);
        for (const auto& channel : buffers.out)
        {
            for (float sample : channel)
            {
                ASSERT_TRUE(isfinite(sample)) << layout;
            }
        }
    }
}

} // namespace

/*
 * Builds plug-in cores, mostly over a phaser filter, and checks what they show to the host, the
 * editor and the plug-in model. Most cases go through CTestInstance: its constructor builds the
 * core, Initialise makes the host-side parameters and fills the connections, and Render then sends
 * blocks through the bypass manager and the output timing. Parameter changes are made on the host
 * side and reach the filter when Render pushes them. The later cases share one settings object
 * with the core and change its defaults from outside. The last one tests a free function on
 * channel counts alone.
 */
#include "audio/plugin/CAudioPluginInternalsBase.h"

#include "InternalsTestSupport.h"
#include "audio/dsp/CProcessInfo.h"
#include "audio/dsp/TStereoFromMonoFilter.h"
#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "datamodel/Objects/CProductInfo.h"
#include "datamodel/Objects/IParamValueToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::Tests;

namespace
{

// ValueToText hands its text back through the pointer as an array that the caller must free. The
// text is copied before delete[], and a pointer left null gives an empty string.
std::string TextOf(const DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result(text != nullptr ? text : "");
    delete[] text;
    return result;
}

// Fills the buffer channel after channel, the layout that Render expects, with the same wave in
// each channel. The offset is the position of the first sample in the wave: blocks of 256 made
// with offsets 0, 256 and 512 join without a jump.
std::vector<float> Sine(int channels, int length, int offset)
{
    std::vector<float> samples(channels * length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            samples[c * length + i] = 0.5f * std::sin(0.05f * static_cast<float>(offset + i));
    return samples;
}

} // namespace

TEST(CAudioPluginInternals, BypassComesBeforeTheFilterParameters)
{
    CTestInstance instance;
    CAudioPluginInternalsBase& internals = instance.internals;
    // Ten is Bypass plus the filter's nine parameters. Bypass takes index 0, so filter parameter i
    // is found at i + 1 here and in the host-side parameters.
    ASSERT_EQ(10, internals.GetInputParamInfos().GetCount());
    const DataModel::Objects::IConstParamInfo& bypass = internals.GetInputParamInfos().GetAt(0);
    EXPECT_STREQ("Bypass", bypass.GetName());
    EXPECT_EQ(0, bypass.GetType());
    EXPECT_EQ(0.0f, bypass.GetMin());
    EXPECT_EQ(1.0f, bypass.GetMax());
    EXPECT_EQ(0.0f, bypass.GetDefault());
    EXPECT_EQ("Off", TextOf(bypass, 0.0f));
    EXPECT_EQ("On", TextOf(bypass, 1.0f));
    EXPECT_STREQ("Gain", internals.GetInputParamInfos().GetAt(1).GetName());
    EXPECT_STREQ("Phase", internals.GetInputParamInfos().GetAt(9).GetName());

    EXPECT_EQ(10, internals.GetMIDIController().GetInputCCSettings().GetCount());
    EXPECT_EQ(0, internals.GetMIDIController().GetOutputCCSettings().GetCount());
    EXPECT_EQ(0, internals.GetMIDIController().GetAutomationOutputSettings().GetCount());
    // Addresses are compared, not contents: both getters must lead to the same settings object, or
    // an edit through one would not show through the other.
    EXPECT_EQ(&internals.GetMIDIController().GetConstInputCCSettings(),
              &internals.GetMIDIController().GetInputCCSettings());
    EXPECT_STREQ("User", internals.GetProgramName());
    EXPECT_EQ(128, internals.GetHistoryManager().GetMaxCount());
}

TEST(CAudioPluginInternals, PhaserInstanceProcessesBlocksAndBypassPassesTheInput)
{
    CTestInstance instance;
    instance.Initialise(44100.0);
    instance.inputs->GetMutableAt(3).SetValue(100.0f); // Wet
    const int length = 256;
    std::vector<float> out(length);
    int published = 0;
    float difference = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        std::vector<float> in = Sine(1, length, block * length);
        // The output timing is asked once per block. A refresh needs 882 samples, so it waits for
        // four blocks of 256 (1024 samples). With the count starting again from zero after each
        // publication, the due blocks are 0, 4, 8, 12 and 16.
        published += instance.Render(in, out, 1, length) ? 1 : 0;
        for (int i = 0; i < length; ++i)
        {
            ASSERT_TRUE(std::isfinite(out[i]));
            // Keeps the largest distance between output and input over all blocks, since a single
            // sample or block may lie close to the dry signal even while the filter works.
            difference = std::max(difference, std::fabs(out[i] - in[i]));
        }
    }
    EXPECT_GT(difference, 0.01f);
    // 44100 / 50 Hz = 882 samples between publications; the first block is due at once.
    EXPECT_EQ(5, published);

    instance.inputs->GetMutableAt(0).SetValue(1.0f);
    // Declared outside the loop so that the last block's input is still there for the comparison
    // below.
    std::vector<float> in;
    // Four blocks leave time for the switch to bypass to finish; the output of the first three is
    // not looked at.
    for (int block = 0; block < 4; ++block)
    {
        in = Sine(1, length, block * length);
        instance.Render(in, out, 1, length);
    }
    EXPECT_FALSE(instance.internals.GetBypassManager().IsActive());
    // Compares sample for sample without tolerance: a bypassed block must carry the input
    // unchanged, not merely something close to it.
    EXPECT_EQ(in, out);
}

TEST(CAudioPluginInternals, StereoInstanceProcessesBothChannels)
{
    // The adapter makes a stereo filter out of the mono phaser, so this instance has to be
    // rendered with two channels.
    CTestInstance instance(new Audio::DSP::TStereoFromMonoFilter<PluginsFilters::CPhaser>());
    instance.Initialise(48000.0);
    instance.inputs->GetMutableAt(3).SetValue(-100.0f);
    const int length = 128;
    std::vector<float> out(2 * length);
    std::vector<float> in = Sine(2, length, 0);
    instance.Render(in, out, 2, length);
    in = Sine(2, length, length);
    // The wave goes on at sample 128 and out is used again, so the energy below is measured after
    // the second block.
    instance.Render(in, out, 2, length);
    for (int c = 0; c < 2; ++c)
    {
        // The energy is summed for each channel by itself; a total over both would hide a silent
        // channel behind the other one.
        float energy = 0.0f;
        for (int i = 0; i < length; ++i)
            energy += out[c * length + i] * out[c * length + i];
        EXPECT_GT(energy, 0.0f) << c;
    }
}

TEST(CAudioPluginInternals, ConnectionsAreFilledAtInitialisationAndReleasedFromTheReceivers)
{
    CTestInstance instance;
    // A reference to the core's own connections, so the checks after Initialise and
    // ReleaseConnections see their current state.
    const CGUIConnections& own = instance.internals.GetConnections();
    EXPECT_EQ(nullptr, own.GetProductInfo());
    EXPECT_EQ(nullptr, own.GetInputParams());
    EXPECT_EQ(nullptr, own.GetPresets());
    EXPECT_EQ(nullptr, own.GetDataPaths());

    instance.Initialise();
    EXPECT_EQ(&instance.internals.GetFilter()->GetInfo(), own.GetProductInfo());
    EXPECT_EQ(&instance.internals.GetFilter()->GetProcessInfo(), own.GetProcessInfo());
    EXPECT_EQ(instance.inputs.get(), own.GetInputParams());
    EXPECT_EQ(instance.outputs.get(), own.GetOutputParams());
    EXPECT_EQ(&instance.internals.GetCurveFactories(), own.GetCurves());
    EXPECT_EQ(&instance.internals.GetStringFactories(), own.GetStrings());
    EXPECT_EQ(&instance.internals.GetSurfaceFactories(), own.GetSurfaces());
    EXPECT_EQ(instance.model, own.GetPluginModel());
    // The cast gives the address of the ISerializable part, which need not equal the address of
    // the whole object, and makes both sides the same pointer type.
    EXPECT_EQ(static_cast<Serialization::ISerializable*>(&instance.internals),
              own.GetPluginState());
    EXPECT_EQ(&instance.internals.GetHistoryManager(), own.GetHistoryManager());
    EXPECT_EQ(&instance.internals.GetMIDIController(), own.GetMIDIController());
    EXPECT_EQ(&instance.settings->defaults, own.GetDefaultSettings());
    EXPECT_EQ(&instance.internals.GetMIDIInputDefaultFlag(), own.GetMIDIInputDefaultFlag());
    EXPECT_EQ(&instance.internals.GetMIDIOutputDefaultFlag(), own.GetMIDIOutputDefaultFlag());
    EXPECT_EQ(&instance.internals.GetAutomationOutputDefaultFlag(),
              own.GetAutomationOutputDefaultFlag());
    EXPECT_EQ(instance.internals.GetPresets(), own.GetPresets());
    EXPECT_EQ(&instance.settings->paths, own.GetDataPaths());
    // The editor and the model each hold connections of their own, which InitConnections must fill
    // as well.
    EXPECT_EQ(instance.inputs.get(), instance.gui->connections.GetInputParams());
    EXPECT_EQ(instance.inputs.get(), instance.model->connections.GetInputParams());

    // Releasing empties the connections of the two receivers, while the core's own keep their
    // pointers.
    instance.internals.ReleaseConnections();
    EXPECT_EQ(nullptr, instance.gui->connections.GetInputParams());
    EXPECT_EQ(nullptr, instance.model->connections.GetMIDIController());
    EXPECT_EQ(instance.inputs.get(), own.GetInputParams());
}

TEST(CAudioPluginInternals, MissingConfigurationAndEditorAreLeftOut)
{
    // Declared before the instance and outside its block, so that the settings outlive the core
    // that points to them.
    CTestStaticSettings settings;
    settings.withDefaults = false;
    settings.withPaths = false;
    const DataModel::Objects::CProductInfo product("Product", "1", "", "");
    {
        // The two false arguments leave the editor and the model null, so InitConnections and
        // ReleaseConnections have to manage without receivers.
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings, false, false);
        instance.Initialise();
        const CGUIConnections& own = instance.internals.GetConnections();
        EXPECT_EQ(nullptr, own.GetDefaultSettings());
        EXPECT_EQ(nullptr, own.GetDataPaths());
        EXPECT_EQ(nullptr, own.GetPluginModel());
        EXPECT_NE(nullptr, own.GetMIDIController());
        EXPECT_EQ(9, instance.internals.GetPresets()->GetCount());
        instance.internals.ReleaseConnections();
    }
    CAudioPluginInternalsBase withProduct(new PluginsFilters::CPhaser(), 50.0, nullptr, &product,
                                          nullptr);
    EXPECT_STREQ("Product", withProduct.GetProductInfo()->GetName());
    // Same name but another address: the core holds a product info object of its own and does not
    // point to the caller's.
    EXPECT_NE(&product, withProduct.GetProductInfo());
}

TEST(CAudioPluginInternals, FollowsTheDefaultsOnlyWhileItsFlagIsSet)
{
    CTestStaticSettings settings;
    CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
    CAudioPluginDefaultSettings& defaults = settings.defaults;
    // A reference into the live controller settings, so the checks below see each change without
    // fetching the mapping again. Initialise is not called: the link to the defaults exists once
    // the core is built.
    IMIDICCSetting& mapping =
        instance.internals.GetMIDIController().GetInputCCSettings().GetMutableAt(3);
    EXPECT_EQ(3, mapping.GetControlNumber());

    CMIDICCSettings changed(10);
    // Starts from the current defaults, so that mapping 3 is the one difference when the set is
    // written back.
    defaults.GetInputCCSettings(changed);
    changed.GetMutableAt(3).SetControlNumber(60);
    defaults.SetInputCCSettings(changed);
    EXPECT_EQ(60, mapping.GetControlNumber());

    // With the flag cleared, the defaults still take 61 but the instance stays at 60, the last
    // value it followed.
    instance.internals.GetMIDIInputDefaultFlag().SetValue(false);
    changed.GetMutableAt(3).SetControlNumber(61);
    defaults.SetInputCCSettings(changed);
    EXPECT_EQ(60, mapping.GetControlNumber());
}

TEST(CAudioPluginInternals, NewRefreshRateReachesTheSyncOnTheAudioThread)
{
    CTestStaticSettings settings;
    CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
    instance.Initialise(48000.0);
    EXPECT_EQ(50.0, instance.internals.GetOutputDataSync()->GetRefreshRate());
    settings.defaults.SetOutputRefreshRate(25.0);
    // The new rate is taken over when samples are counted. A count of zero is enough for that and
    // adds no samples to the timing.
    instance.internals.CountProcessedSamples(0);
    EXPECT_EQ(25.0, instance.internals.GetOutputDataSync()->GetRefreshRate());
}

TEST(CAudioPluginInternals, SecondInstanceDoesNotReloadTheDefaults)
{
    CTestStaticSettings settings;
    CTestInstance first(new PluginsFilters::CPhaser(), &settings);
    CTestInstance second(new PluginsFilters::CPhaser(), &settings);
    // Both instances share one settings object and neither is initialised, so whatever is counted
    // here happened while they were built.
    EXPECT_EQ(2, settings.loadCalls);
    EXPECT_TRUE(settings.loaded);
}

// A side with no channels takes the count of the other: 0/2 becomes 2/2. With both empty, each
// becomes 2, and 2/4 stays as it is because neither side is empty.
TEST(GetProcessChannelCounts, EmptySidesTakeTheOtherOrTwo)
{
    struct Case
    {
        int in, out, expectedIn, expectedOut;
    } cases[] = {{1, 1, 1, 1}, {0, 2, 2, 2}, {2, 0, 2, 2}, {0, 0, 2, 2}, {2, 4, 2, 4}};
    for (const Case& c : cases)
    {
        Audio::DSP::CProcessInfo info(c.in, c.out, nullptr, nullptr);
        // Starts at -1, which no case expects, so a result that the function fails to write is
        // noticed.
        int inputs = -1;
        int outputs = -1;
        GetProcessChannelCounts(info, inputs, outputs);
        EXPECT_EQ(c.expectedIn, inputs) << c.in << "/" << c.out;
        EXPECT_EQ(c.expectedOut, outputs) << c.in << "/" << c.out;
    }
}

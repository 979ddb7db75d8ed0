// The adapter's render procedure against the filter it runs, called directly, at 48 kHz in
// blocks of 64 and 512 samples. The bundle is loaded through the host stand-in as a host loads
// it; the render procedure gets a field block the way the host builds one (empty MIDI nodes,
// the processor's address in its private data field). Both run the stereo phaser with the same
// settings and unchanged parameters, so the difference per block is what the adapter adds:
// MIDI input, the ramp bookkeeping, stream set-up, the silence scan, the bypass manager and the
// output timing.
//
//   orvex_aax_render_bench --benchmark_counters_tabular=true

#include "AAX_IEffectParameters.h"
#include "AAX_IMIDINode.h"
#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/TStereoFromMonoFilter.h"
#include "effects/phaser/CPhaser.h"
#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostInstance.h"
#include "platform/aax/host/CHostString.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Audio::DSP;

namespace
{

constexpr double SampleRate = 48000.0;

// Gain, Dry, Wet, Feedback, Stages, Depth, Rate, Shape, Phase.
const float Settings[9] = {-3.0f, 50.0f, 67.0f, 39.0f, 24.0f, 72.0f, 0.48f, 0.0f, 0.0f};

std::vector<float> Noise(int length, unsigned seed)
{
    std::vector<float> samples(static_cast<size_t>(length));
    for (float& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}

class CEmptyNode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override { return &stream; }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket*) override { return 0; }

private:
    AAX_CMidiStream stream{0, nullptr};
};

// A folder of this run's own, made empty and removed at the end, holding the user's
// configuration folder (XDG_CONFIG_HOME) while it lives: the settings the plug-in writes stay
// with the run, and no run sees another's (or the user's) settings.
class CRunFolder
{
public:
    CRunFolder()
    {
        const char* temporary = getenv("TMPDIR");
        std::string pattern = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
        pattern += "/orvex-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
        {
            perror("orvex bench: cannot make a folder of its own");
            abort();
        }
        path = pattern;
        setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
    }
    ~CRunFolder() { Remove(); }
    CRunFolder(const CRunFolder&) = delete;
    CRunFolder& operator=(const CRunFolder&) = delete;

    void Remove()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

private:
    std::string path;
};

// The stereo bundle with one initialised instance on the settings above.
struct CPluginUnderTest
{
    CPluginUnderTest()
    {
        std::string error;
        if (!bundle.Load(ORVEX_STEREO_BUNDLE, error))
        {
            Fail(error);
        }
        instance = std::make_unique<AAXHost::CHostInstance>(bundle);
        instance->SetSampleRate(SampleRate);
        if (!instance->Create(error))
        {
            Fail(error);
        }
        AAX_IEffectParameters& parameters = *instance->GetParameters();
        for (int i = 0; i < 9; ++i)
        {
            const std::string id = "P" + std::to_string(i + 1);
            double normalized = 0.0;
            parameters.GetParameterValueFromString(
                id.c_str(), &normalized, AAXHost::CHostString(std::to_string(Settings[i]).c_str()));
            instance->SetParameterNormalized(id.c_str(), normalized);
        }
        // One host call delivers the processor's address to its field.
        std::vector<float> in(16, 0.0f);
        std::vector<float> out(16, 0.0f);
        const float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {out.data(), out.data()};
        instance->Render(inputs, outputs, 16);
        memcpy(processorField, instance->GetPrivateData(1), sizeof(void*));
    }
    ~CPluginUnderTest()
    {
        instance.reset();
        bundle.Unload();
    }

    [[noreturn]] void Fail(const std::string& error)
    {
        fprintf(stderr, "%s\n", error.c_str());
        folder.Remove();
        abort();
    }

    // First, so that it is made before the plug-in runs and removed after it has gone.
    CRunFolder folder;
    AAXHost::CHostBundle bundle;
    std::unique_ptr<AAXHost::CHostInstance> instance;
    alignas(void*) unsigned char processorField[sizeof(void*)];
};

CPluginUnderTest& Plugin()
{
    static CPluginUnderTest plugin;
    return plugin;
}

void ReportPerBlock(benchmark::State& state, int length)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["ns/sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * length,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderProcedure(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    CPluginUnderTest& plugin = Plugin();
    std::vector<float> left = Noise(length, 1);
    std::vector<float> right = Noise(length, 2);
    std::vector<float> outLeft(left.size());
    std::vector<float> outRight(right.size());
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    int32_t samples = length;
    float bypass = 0.0f;
    CEmptyNode midiIn;
    CEmptyNode midiOut;
    void* fields[7] = {&bypass,
                       plugin.processorField,
                       inputs,
                       outputs,
                       &samples,
                       static_cast<AAX_IMIDINode*>(&midiIn),
                       static_cast<AAX_IMIDINode*>(&midiOut)};
    void** blocks[1] = {fields};
    const AAX_CProcessProc render = plugin.instance->GetComponent()->GetProcessProc();
    for (auto _ : state)
    {
        render(blocks, blocks + 1);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    ReportPerBlock(state, length);
}

void BM_FilterDirect(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    TStereoFromMonoFilter<PluginsFilters::CPhaser> filter;
    bool applyDefaults = true;
    filter.SetSampleRate(SampleRate, applyDefaults);
    filter.SetParamValues(CParamsValues(9, Settings));
    std::vector<float> left = Noise(length, 1);
    std::vector<float> right = Noise(length, 2);
    std::vector<float> outLeft(left.size());
    std::vector<float> outRight(right.size());
    CAudioStream inStreams[2];
    CAudioStream outStreams[2];
    inStreams[0].Set(left.data(), length);
    inStreams[1].Set(right.data(), length);
    outStreams[0].Set(outLeft.data(), length);
    outStreams[1].Set(outRight.data(), length);
    CAudioStreams inputs(2, inStreams, false);
    CAudioStreams outputs(2, outStreams, false);
    // Unchanged parameters: the filter gets no values, as from the render procedure.
    CDynamicParamsVariations variations(2, 9);
    variations.SetVariationCount(0);
    const CProcessBlock block = {&inputs, &outputs, length, &variations, 0};
    for (auto _ : state)
    {
        filter.Process(block);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    ReportPerBlock(state, length);
}

} // namespace

BENCHMARK(BM_FilterDirect)->Arg(64)->Arg(512);
BENCHMARK(BM_RenderProcedure)->Arg(64)->Arg(512);

BENCHMARK_MAIN();

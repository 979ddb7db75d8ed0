// The adapter's render procedure against the filter it runs, called directly, at 48 kHz in
// blocks of 64 and 512 samples. The bundle is loaded through the host stand-in as a host loads
// it; the render procedure gets a field block the way the host builds one (empty MIDI nodes,
// the processor's address in its private data field). Both run the stereo phaser with the same
// settings and unchanged parameters, so the difference per block is what the adapter adds:
// MIDI input, the ramp bookkeeping, stream set-up, the silence scan, the bypass manager and the
// output timing.
//
//
// BM_HostRender and BM_HostRenderRamp go through the host stand-in's render call the way a host
// calls the bundle (time per block, pink noise walked through block by block), the stereo and
// the mono bundle. BM_HostRender: steady parameters at 1, 2, 4 and 5 stages and blocks of 32 and
// 512 samples. BM_HostRenderRamp: one automatable parameter (or all of them at once) set anew
// before every block, so that every block is a ramp of it, at 1 and 4 stages in blocks of 512;
// only the render call is timed, not the host's change. A Stages ramp moves between the stage
// count and one more: compare it with the steady block at the larger count.
//
//   orvex_aax_render_bench --benchmark_counters_tabular=true
//   taskset -c 5 orvex_aax_render_bench --benchmark_filter=BM_HostRender
//       --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=false
//
// Compare the fastest repetition of each case (ns/sample), a ramp with the steady block of the
// same stages and channels timed alike (param:10). Interleaving the repetitions lets every case
// meet the machine's slow spells alike (on a shared machine they otherwise fall on one case and
// skew the ratios between cases); compare two builds in alternating runs on the same core.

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

#include <algorithm>

#include <chrono>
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

// Pink noise (white noise through a sum of first-order low passes), about -12 dBFS.
std::vector<float> PinkNoise(int length, unsigned seed)
{
    std::vector<float> samples(static_cast<size_t>(length));
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    for (float& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        const float white = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        sample = 0.25f * (b0 + b1 + b2 + white * 0.1848f);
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

double Normalized(AAX_IEffectParameters& parameters, const char* id, float value)
{
    double normalized = 0.0;
    parameters.GetParameterValueFromString(id, &normalized,
                                           AAXHost::CHostString(std::to_string(value).c_str()));
    return normalized;
}

// The mono bundle, loaded once after the stereo one (whose run folder it shares).
AAXHost::CHostBundle& MonoBundle()
{
    static AAXHost::CHostBundle* const bundle = []
    {
        Plugin();
        auto* loaded = new AAXHost::CHostBundle;
        std::string error;
        if (!loaded->Load(ORVEX_MONO_BUNDLE, error))
        {
            Plugin().Fail(error);
        }
        return loaded;
    }();
    return *bundle;
}

// Gain, Dry, Wet, Feedback, Stages, Depth, Rate, Shape, Phase.
constexpr int ParamCount = 9;

// The settings of a renderer at a stage count.
std::vector<float> RendererSettings(int stages)
{
    return {-3.0f, 50.0f, 67.0f, 50.0f, static_cast<float>(stages), 50.0f, 1.0f, 0.0f, 0.0f};
}

// An instance of its own (stereo or mono) at a stage count, rendered through the host stand-in:
// Depth 50 %, Rate 1 Hz, Feedback 50 %, Gain -3 dB, Dry 50 %, Wet 67 %; a second of pink noise.
class CHostRenderer
{
public:
    static constexpr int NoiseLength = 48 * 1024;

    CHostRenderer(int stages, bool mono)
        : instance(mono ? MonoBundle() : Plugin().bundle), left(PinkNoise(NoiseLength, 1)),
          right(PinkNoise(NoiseLength, 2)), outLeft(NoiseLength), outRight(NoiseLength)
    {
        std::string error;
        instance.SetSampleRate(SampleRate);
        if (!instance.Create(error))
        {
            Plugin().Fail(error);
        }
        const std::vector<float> settings = RendererSettings(stages);
        AAX_IEffectParameters& parameters = *instance.GetParameters();
        for (int i = 0; i < ParamCount; ++i)
        {
            const std::string id = "P" + std::to_string(i + 1);
            instance.SetParameterNormalized(id.c_str(),
                                            Normalized(parameters, id.c_str(), settings[i]));
        }
        // The first calls deliver the processor's address and settle the parameters.
        for (int b = 0; b < 4; ++b)
        {
            Render(512);
        }
        position = 0;
    }

    AAX_IEffectParameters& Parameters() { return *instance.GetParameters(); }
    AAXHost::CHostInstance& Instance() { return instance; }

    // The next block of the noise (the length divides the noise's).
    void Render(int length)
    {
        const float* inputs[2] = {left.data() + position, right.data() + position};
        float* outputs[2] = {outLeft.data() + position, outRight.data() + position};
        instance.Render(inputs, outputs, length);
        position = (position + length) % NoiseLength;
    }

    const float* Output() const { return outLeft.data(); }

private:
    AAXHost::CHostInstance instance;
    std::vector<float> left;
    std::vector<float> right;
    std::vector<float> outLeft;
    std::vector<float> outRight;
    int position = 0;
};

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

// Steady parameters: no value changes between blocks.
void BM_HostRender(benchmark::State& state)
{
    const int stages = static_cast<int>(state.range(0));
    const int length = static_cast<int>(state.range(1));
    CHostRenderer renderer(stages, state.range(2) == 1);
    for (auto _ : state)
    {
        renderer.Render(length);
        benchmark::DoNotOptimize(renderer.Output());
        benchmark::ClobberMemory();
    }
    ReportPerBlock(state, length);
}

// The parameters a ramp case moves (host parameter indices; Shape, a switch, is left out), and
// the case that moves all of them.
constexpr int RampedParams[] = {0, 1, 2, 3, 4, 5, 6, 8};
constexpr int AllParams = 9;
constexpr int NoParam = 10;

// A value of parameter param moved up (0 .. 1) from the renderer's setting at its stage count.
float RampValue(int param, int stages, float up)
{
    const float base = RendererSettings(stages)[param];
    switch (param)
    {
    case 0:
        return base - 3.0f + 6.0f * up; // -6 .. 0 dB
    case 4:
        return base + up; // between the stage count and one more
    case 6:
        return 0.5f + up; // 0.5 .. 1.5 Hz
    case 8:
        return 50.0f * up; // 0 .. 50 %
    default:
        return base - 20.0f + 40.0f * up; // the percentages, 40 points around the setting
    }
}

// The parameter (or all of them, or none) moves on before every block, up and back over 64
// blocks, so that every block ramps it; only the render call is timed, by the wall clock (the
// host's change between the calls is not). ns/sample is the median call: on a shared machine the
// calls that lost the processor to another program fall outside it (the mean, Time, counts them).
void BM_HostRenderRamp(benchmark::State& state)
{
    const int stages = static_cast<int>(state.range(0));
    const int length = static_cast<int>(state.range(1));
    const int moved = static_cast<int>(state.range(3));
    CHostRenderer renderer(stages, state.range(2) == 1);
    struct SChange
    {
        std::string id;
        std::vector<double> values;
    };
    std::vector<SChange> changes;
    for (int param : RampedParams)
    {
        if (moved != AllParams && moved != param)
        {
            continue;
        }
        SChange change{"P" + std::to_string(param + 1), {}};
        for (int step = 0; step < 64; ++step)
        {
            const int up = step < 32 ? step : 64 - step;
            change.values.push_back(
                Normalized(renderer.Parameters(), change.id.c_str(),
                           RampValue(param, stages, static_cast<float>(up) / 32.0f)));
        }
        changes.push_back(change);
    }
    std::vector<double> calls;
    calls.reserve(1 << 20);
    size_t next = 0;
    for (auto _ : state)
    {
        for (const SChange& change : changes)
        {
            renderer.Instance().SetParameterNormalized(change.id.c_str(), change.values[next]);
        }
        next = (next + 1) % 64;
        if (next == 0)
        {
            // The host's record of automation would grow without end.
            renderer.Instance().ClearAutomationEvents();
        }
        const auto begin = std::chrono::steady_clock::now();
        renderer.Render(length);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(renderer.Output());
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        calls.push_back(seconds);
    }
    state.SetItemsProcessed(state.iterations());
    std::nth_element(calls.begin(), calls.begin() + calls.size() / 2, calls.end());
    state.counters["ns/sample"] =
        calls.empty() ? 0.0 : calls[calls.size() / 2] * 1e9 / static_cast<double>(length);
}

void HostRenderCases(benchmark::internal::Benchmark* bench)
{
    for (int mono = 0; mono < 2; ++mono)
    {
        for (int stages : {1, 4})
        {
            bench->Args({stages, 32, mono});
            bench->Args({stages, 512, mono});
        }
        for (int stages : {2, 5})
        {
            bench->Args({stages, 512, mono});
        }
    }
}

void HostRenderRampCases(benchmark::internal::Benchmark* bench)
{
    for (int mono = 0; mono < 2; ++mono)
    {
        // Steady blocks timed alike, the Stages ramps' larger counts included.
        for (int stages : {1, 2, 4, 5})
        {
            bench->Args({stages, 512, mono, NoParam});
        }
        for (int stages : {1, 4})
        {
            for (int param : RampedParams)
            {
                bench->Args({stages, 512, mono, param});
            }
            bench->Args({stages, 512, mono, AllParams});
        }
    }
}

} // namespace

BENCHMARK(BM_FilterDirect)->Arg(64)->Arg(512);
BENCHMARK(BM_RenderProcedure)->Arg(64)->Arg(512);
// mono 0: the stereo bundle, 1: the mono one. param: the host parameter index moved (0 Gain,
// 1 Dry, 2 Wet, 3 Feedback, 4 Stages, 5 Depth, 6 Rate, 8 Phase), 9 all of them, 10 none.
BENCHMARK(BM_HostRender)->ArgNames({"stages", "block", "mono"})->Apply(HostRenderCases);
BENCHMARK(BM_HostRenderRamp)
    ->ArgNames({"stages", "block", "mono", "param"})
    ->Apply(HostRenderRampCases)
    ->UseManualTime();

BENCHMARK_MAIN();

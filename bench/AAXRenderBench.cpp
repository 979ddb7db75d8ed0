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
// calls the bundle (time per block, pink noise walked through block by block): steady
// parameters at 1 and 4 stages and blocks of 32 and 512 samples, and Rate set anew before every
// block, so that every block is a ramp (only the render call is timed, not the host's change).
//
//   orvex_aax_render_bench --benchmark_counters_tabular=true
//   taskset -c 2 orvex_aax_render_bench --benchmark_filter=BM_HostRender
//       --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
//
// Compare the fastest repetition of each case. Interleaving the repetitions lets every case meet
// the machine's slow spells alike (on a shared machine they otherwise fall on one case and skew
// the ratios between cases).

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

// A stereo instance of its own at a stage count, rendered through the host stand-in: Depth 50 %,
// Rate 1 Hz, Feedback 50 %, Gain -3 dB, Dry 50 %, Wet 67 %; a second of pink noise.
class CHostRenderer
{
public:
    static constexpr int NoiseLength = 48 * 1024;

    explicit CHostRenderer(int stages)
        : instance(Plugin().bundle), left(PinkNoise(NoiseLength, 1)),
          right(PinkNoise(NoiseLength, 2)), outLeft(NoiseLength), outRight(NoiseLength)
    {
        std::string error;
        instance.SetSampleRate(SampleRate);
        if (!instance.Create(error))
        {
            Plugin().Fail(error);
        }
        // Gain, Dry, Wet, Feedback, Stages, Depth, Rate, Shape, Phase.
        const float settings[9] = {-3.0f, 50.0f, 67.0f, 50.0f, static_cast<float>(stages),
                                   50.0f, 1.0f,  0.0f,  0.0f};
        AAX_IEffectParameters& parameters = *instance.GetParameters();
        for (int i = 0; i < 9; ++i)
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
    CHostRenderer renderer(stages);
    for (auto _ : state)
    {
        renderer.Render(length);
        benchmark::DoNotOptimize(renderer.Output());
        benchmark::ClobberMemory();
    }
    ReportPerBlock(state, length);
}

// Rate moves on before every block (0.5 .. 1.5 Hz and back), so that every block ramps it; only
// the render call is timed.
void BM_HostRenderRamp(benchmark::State& state)
{
    const int stages = static_cast<int>(state.range(0));
    const int length = static_cast<int>(state.range(1));
    CHostRenderer renderer(stages);
    std::vector<double> rates;
    for (int step = 0; step < 64; ++step)
    {
        const int up = step < 32 ? step : 64 - step;
        rates.push_back(
            Normalized(renderer.Parameters(), "P7", 0.5f + static_cast<float>(up) / 32.0f));
    }
    size_t next = 0;
    for (auto _ : state)
    {
        renderer.Instance().SetParameterNormalized("P7", rates[next]);
        next = (next + 1) % rates.size();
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
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    ReportPerBlock(state, length);
}

} // namespace

BENCHMARK(BM_FilterDirect)->Arg(64)->Arg(512);
BENCHMARK(BM_RenderProcedure)->Arg(64)->Arg(512);
BENCHMARK(BM_HostRender)
    ->ArgNames({"stages", "block"})
    ->Args({1, 32})
    ->Args({1, 512})
    ->Args({4, 32})
    ->Args({4, 512});
BENCHMARK(BM_HostRenderRamp)->ArgNames({"stages", "block"})->Args({1, 512})->UseManualTime();

BENCHMARK_MAIN();

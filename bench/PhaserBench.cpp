// The phaser and the stereo wrapper at 48 kHz in 512-sample blocks. Besides the times per
// block, each case reports nanoseconds per sample per channel, nanoseconds and TSC cycles per
// sample per stage and channel, and the real-time factor (seconds of audio processed per
// second). The stereo wrapper runs its two halves in one pass when they share their
// coefficients (always, with one set of parameters). BM_CascadeChain measures the latency of the
// chain of dependent operations one allpass stage makes on this machine (subtract, multiply,
// add, denormal test), the floor the cascade cannot go below. BM_PhaserFeedback and
// BM_StereoPhaserFeedback compare steady settings at Feedback 0 and 50 %, whose loop waits on
// the fed-back term (fastest of 15 rounds, interleaved):
//
//   orvex_phaser_bench --benchmark_filter=Feedback --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true --benchmark_format=json   (one line)
//
//   orvex_phaser_bench --benchmark_counters_tabular=true

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/TStereoFromMonoFilter.h"
#include "effects/phaser/CPhaser.h"

#include <benchmark/benchmark.h>
#include <x86intrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace Orvex::Audio::DSP;
using PluginsFilters::CPhaser;

namespace
{

constexpr double SampleRate = 48000.0;
constexpr int BlockLength = 512;

enum class ESignal
{
    Music,
    DecayingTail,
    Denormals
};

// Gain, Dry, Wet, Feedback, Stages, Depth, Rate, Shape, Phase: a typical sweeping setting.
void FillParams(float* values, int stages)
{
    const float params[9] = {-3.0f, 50.0f, 67.0f, 39.0f, static_cast<float>(stages),
                             72.0f, 0.48f, 0.0f,  0.0f};
    std::memcpy(values, params, sizeof params);
}

// Order 0 at the block's start, order 1 moving Depth and Gain a little each block (up on even
// blocks, down on odd ones, so they stay in range).
void FillRamp(CDynamicParamsVariations& variations, const float* start, bool up)
{
    variations.SetVariationCount(2);
    for (int i = 0; i < 9; ++i)
    {
        variations.GetMutableVariation(0).SetValueAt(i, start[i]);
        variations.GetMutableVariation(1).SetValueAt(i, 0.0f);
    }
    const float direction = up ? 1.0f : -1.0f;
    variations.GetMutableVariation(1).SetValueAt(CPhaser::ParamDepth,
                                                 direction * 10.0f / BlockLength);
    variations.GetMutableVariation(1).SetValueAt(CPhaser::ParamGain,
                                                 direction * 2.0f / BlockLength);
}

std::vector<float> Signal(ESignal kind, int length)
{
    std::vector<float> signal(length, 0.0f);
    switch (kind)
    {
    case ESignal::Music:
        for (int k = 0; k < length; ++k)
        {
            signal[k] = static_cast<float>(0.4 * std::sin(k * 0.0571) + 0.2 * std::sin(k * 0.31));
        }
        break;
    case ESignal::DecayingTail:
        break;
    case ESignal::Denormals:
        for (int k = 0; k < length; ++k)
        {
            signal[k] = std::numeric_limits<float>::denorm_min() * static_cast<float>(1 + k % 97);
        }
        break;
    }
    return signal;
}

void Report(benchmark::State& state, int stages, int channels, uint64_t tscCycles, int block)
{
    const double units = static_cast<double>(block) * (stages > 0 ? stages : 1) * channels;
    state.counters["ns/sample/ch"] = benchmark::Counter(
        static_cast<double>(block) * channels,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["ns/sample/stage"] = benchmark::Counter(
        units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["tsc/sample/stage"] =
        static_cast<double>(tscCycles) / (units * static_cast<double>(state.iterations()));
    state.counters["realtime"] =
        benchmark::Counter(block / SampleRate, benchmark::Counter::kIsIterationInvariantRate);
    state.SetItemsProcessed(state.iterations() * block * channels);
}

// A steady setting at a stage count in tenths (15: one stage and a half) and a feedback in %
// (0, the default, leaves the fed-back term out of the loop), in 512-sample blocks.
template <class TFilter> void RunFeedback(benchmark::State& state, int channels)
{
    const float stages = static_cast<float>(state.range(0)) * 0.1f;
    TFilter filter;
    bool applyDefaults = true;
    filter.SetSampleRate(SampleRate, applyDefaults);
    float start[9];
    FillParams(start, 0);
    start[CPhaser::ParamStages] = stages;
    start[CPhaser::ParamFeedback] = static_cast<float>(state.range(1));
    const CParamsValues values(9, start);
    filter.SetParamValues(values);
    const int totalLength = 48000 / BlockLength * BlockLength;
    std::vector<float> input = Signal(ESignal::Music, totalLength);
    std::vector<std::vector<float>> output(channels, std::vector<float>(BlockLength));
    CAudioStream* inArray = new CAudioStream[channels];
    CAudioStream* outArray = new CAudioStream[channels];
    CAudioStreams inputs(channels, inArray, true);
    CAudioStreams outputs(channels, outArray, true);
    for (int c = 0; c < channels; ++c)
    {
        outArray[c].Set(output[c].data(), BlockLength);
    }
    int position = 0;
    uint64_t tsc = 0;
    for (auto _ : state)
    {
        for (int c = 0; c < channels; ++c)
        {
            inArray[c].Set(input.data() + position, BlockLength);
        }
        const uint64_t begin = __rdtsc();
        filter.Process(CProcessBlock{&inputs, &outputs, BlockLength, nullptr, 0});
        tsc += __rdtsc() - begin;
        benchmark::DoNotOptimize(output[0].data());
        benchmark::ClobberMemory();
        position = (position + BlockLength) % totalLength;
    }
    Report(state, static_cast<int>(stages + 0.5f), channels, tsc, BlockLength);
}

// Arguments: stages, then ramp (0 or 1) or, with blocks, the block length (no ramp).
template <class TFilter>
void RunFilter(benchmark::State& state, int channels, ESignal kind, bool blocks = false)
{
    const int stages = static_cast<int>(state.range(0));
    const bool ramp = !blocks && state.range(1) != 0;
    const int blockLength = blocks ? static_cast<int>(state.range(1)) : BlockLength;
    TFilter filter;
    bool applyDefaults = true;
    filter.SetSampleRate(SampleRate, applyDefaults);
    float start[9];
    FillParams(start, stages);
    const CParamsValues values(9, start);
    filter.SetParamValues(values);
    CDynamicParamsVariations variations(2, 9);

    // A second of signal, read block by block; the decaying tail starts with one impulse.
    const int totalLength = 48000 / blockLength * blockLength;
    std::vector<float> input = Signal(kind, totalLength);
    std::vector<std::vector<float>> output(channels, std::vector<float>(blockLength));
    CAudioStream* inArray = new CAudioStream[channels];
    CAudioStream* outArray = new CAudioStream[channels];
    CAudioStreams inputs(channels, inArray, true);
    CAudioStreams outputs(channels, outArray, true);
    for (int c = 0; c < channels; ++c)
    {
        outArray[c].Set(output[c].data(), blockLength);
    }

    int position = 0;
    bool up = true;
    uint64_t tsc = 0;
    for (auto _ : state)
    {
        if (position == 0 && kind == ESignal::DecayingTail)
        {
            state.PauseTiming();
            // Restart the tail from a fresh impulse each second.
            filter.Reset();
            bool keep = false;
            filter.SetSampleRate(SampleRate, keep);
            filter.SetParamValues(values);
            input[0] = 1.0f;
            state.ResumeTiming();
        }
        for (int c = 0; c < channels; ++c)
        {
            inArray[c].Set(input.data() + position, blockLength);
        }
        if (ramp)
        {
            FillRamp(variations, start, up);
            for (int i = 0; i < 9; ++i)
            {
                start[i] += blockLength * variations.GetVariation(1).GetValueAt(i);
            }
            up = !up;
        }
        const uint64_t begin = __rdtsc();
        filter.Process(
            CProcessBlock{&inputs, &outputs, blockLength, ramp ? &variations : nullptr, 0});
        tsc += __rdtsc() - begin;
        benchmark::DoNotOptimize(output[0].data());
        benchmark::ClobberMemory();
        position += blockLength;
        if (position >= totalLength)
        {
            position = 0;
        }
    }
    Report(state, stages, channels, tsc, blockLength);
}

void BM_Phaser(benchmark::State& state)
{
    RunFilter<CPhaser>(state, 1, ESignal::Music);
}

void BM_StereoPhaser(benchmark::State& state)
{
    RunFilter<TStereoFromMonoFilter<CPhaser>>(state, 2, ESignal::Music);
}

void BM_PhaserFeedback(benchmark::State& state)
{
    RunFeedback<CPhaser>(state, 1);
}

void BM_StereoPhaserFeedback(benchmark::State& state)
{
    RunFeedback<TStereoFromMonoFilter<CPhaser>>(state, 2);
}

// The fixed cost of a call: the same stages in small and in large blocks.
void BM_PhaserBlock(benchmark::State& state)
{
    RunFilter<CPhaser>(state, 1, ESignal::Music, true);
}

void BM_StereoPhaserBlock(benchmark::State& state)
{
    RunFilter<TStereoFromMonoFilter<CPhaser>>(state, 2, ESignal::Music, true);
}

void BM_PhaserDecayingTail(benchmark::State& state)
{
    RunFilter<CPhaser>(state, 1, ESignal::DecayingTail);
}

void BM_PhaserDenormalInput(benchmark::State& state)
{
    RunFilter<CPhaser>(state, 1, ESignal::Denormals);
}

// One allpass stage's chain, w = flush((y - t) * c + x), each link depending on the last.
void BM_CascadeChain(benchmark::State& state)
{
    const int links = BlockLength * 32;
    float y = 0.3f;
    float x = -0.2f;
    float c = 0.7f;
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(c);
    float t = 0.1f;
    uint64_t tsc = 0;
    for (auto _ : state)
    {
        const uint64_t begin = __rdtsc();
        for (int i = 0; i < links; ++i)
        {
            float w = (y - t) * c + x;
            uint32_t bits;
            std::memcpy(&bits, &w, sizeof bits);
            if (__builtin_expect((bits & 0x7F800000u) == 0, 0))
            {
                w = 0.0f;
            }
            t = w;
        }
        tsc += __rdtsc() - begin;
        benchmark::DoNotOptimize(t);
    }
    state.counters["ns/link"] = benchmark::Counter(
        links, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["tsc/link"] =
        static_cast<double>(tsc) / (static_cast<double>(links) * state.iterations());
}

void StageAndRampArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"stages", "ramp"});
    for (int stages : {1, 4, 12, 32})
    {
        for (int ramp : {0, 1})
        {
            b->Args({stages, ramp});
        }
    }
}

void FeedbackArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"tenthStages", "feedback"});
    for (int tenths : {10, 15, 20, 40, 45, 120, 320})
    {
        for (int feedback : {0, 50})
        {
            b->Args({tenths, feedback});
        }
    }
}

} // namespace

BENCHMARK(BM_CascadeChain);
BENCHMARK(BM_Phaser)->Apply(StageAndRampArgs);
BENCHMARK(BM_StereoPhaser)->Apply(StageAndRampArgs);
BENCHMARK(BM_PhaserFeedback)->Apply(FeedbackArgs);
BENCHMARK(BM_StereoPhaserFeedback)->Apply(FeedbackArgs);
BENCHMARK(BM_PhaserBlock)->ArgNames({"stages", "block"})->Args({4, 32})->Args({4, 512});
BENCHMARK(BM_StereoPhaserBlock)->ArgNames({"stages", "block"})->Args({4, 32})->Args({4, 512});
BENCHMARK(BM_PhaserDecayingTail)->ArgNames({"stages", "ramp"})->Args({4, 0})->Args({32, 0});
BENCHMARK(BM_PhaserDenormalInput)->ArgNames({"stages", "ramp"})->Args({4, 0})->Args({32, 0});

BENCHMARK_MAIN();

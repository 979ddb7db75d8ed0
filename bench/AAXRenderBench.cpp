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
// before every block, so that every block is a ramp of it, at 1 and 4 stages in blocks of 512
// and at 1 stage in blocks of 32 (where a block's preparation weighs most); only the render call
// is timed, not the host's change. A Stages ramp moves between the stage count and one more:
// compare it with the steady block at the larger count, and with the one half a stage above the
// count (param:11), the ramp's middle, whose partial stage lengthens the feedback loop's chain
// of dependent operations beyond that of the next whole count.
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

#include "AAX_IMIDINode.h"
#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/TStereoFromMonoFilter.h"
#include "bench/HostRenderCases.h"
#include "effects/phaser/CPhaser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Orvex::Audio::DSP;
using namespace RenderBench;

namespace
{

class CEmptyNode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override { return &stream; }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket*) override { return 0; }

private:
    AAX_CMidiStream stream{0, nullptr};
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

// The parameter (or all of them, or none) moves on before every block, up and back over 64
// blocks, so that every block ramps it; only the render call is timed, by the wall clock (the
// host's change between the calls is not). ns/sample is the median call: on a shared machine the
// calls that lost the processor to another program fall outside it (the mean, Time, counts them).
void BM_HostRenderRamp(benchmark::State& state)
{
    const int stages = static_cast<int>(state.range(0));
    const int length = static_cast<int>(state.range(1));
    const int moved = static_cast<int>(state.range(3));
    CHostRenderer renderer(CaseStages(stages, moved), state.range(2) == 1);
    CHostRamp ramp(renderer, stages, moved);
    std::vector<double> calls;
    calls.reserve(1 << 20);
    for (auto _ : state)
    {
        ramp.Change();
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
        // Steady blocks timed alike, the Stages ramps' larger counts and middles included.
        for (int stages : {1, 2, 4, 5})
        {
            bench->Args({stages, 512, mono, NoParam});
        }
        for (int stages : {1, 4})
        {
            bench->Args({stages, 512, mono, HalfStageMore});
        }
        for (int stages : {1, 4})
        {
            for (int param : RampedParams)
            {
                bench->Args({stages, 512, mono, param});
            }
            bench->Args({stages, 512, mono, AllParams});
        }
        // In small blocks a block's preparation weighs most: 1 stage in blocks of 32, each ramp
        // against the steady block timed alike.
        bench->Args({1, 32, mono, NoParam});
        bench->Args({1, 32, mono, HalfStageMore});
        for (int param : RampedParams)
        {
            bench->Args({1, 32, mono, param});
        }
        bench->Args({1, 32, mono, AllParams});
    }
}

} // namespace

BENCHMARK(BM_FilterDirect)->Arg(64)->Arg(512);
BENCHMARK(BM_RenderProcedure)->Arg(64)->Arg(512);
// mono 0: the stereo bundle, 1: the mono one. param: the host parameter index moved (0 Gain,
// 1 Dry, 2 Wet, 3 Feedback, 4 Stages, 5 Depth, 6 Rate, 8 Phase), 9 all of them, 10 none, 11 none
// at half a stage more.
BENCHMARK(BM_HostRender)->ArgNames({"stages", "block", "mono"})->Apply(HostRenderCases);
BENCHMARK(BM_HostRenderRamp)
    ->ArgNames({"stages", "block", "mono", "param"})
    ->Apply(HostRenderRampCases)
    ->UseManualTime();

BENCHMARK_MAIN();

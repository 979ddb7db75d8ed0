#include "effects/phaser/CPhaser.h"

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDenormalGuard.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CLegacyPresets.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/CProcessInfo.h"
#include "audio/dsp/IParamsVariations.h"
#include "core/Core/TLookupTable.h"
#include "core/CoreUtilities/TCollection.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "datamodel/Objects/CProductInfo.h"
#include "math/FunctionsLibrary.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PluginsFilters
{

namespace
{

using Orvex::Audio::DSP::Algorithm::CLFO;
using Orvex::Audio::DSP::Algorithm::CLFOSettings;
using Orvex::DataModel::Objects::CEnumToText;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::CParamValueToText;
using Orvex::DataModel::Objects::IConstParamInfo;
using CParamInfoCollection = Orvex::CoreUtilities::TCollection<CParamInfo, IConstParamInfo>;
using CDecibelTable =
    Orvex::Core::TLookupTable<float, Orvex::Core::TLinearInterpolator<float, float>>;

const char* const makerNotice = "(c) Skarvel Audio. All rights reserved.";

CParamValueToText* Format(const char* format)
{
    return new CParamValueToText(format, false, "{value}");
}

// The nine descriptions, built on the first construction of a phaser and shared by all.
const CParamInfoCollection& ParamDescriptions()
{
    static const CParamInfo infos[CPhaser::ParamCount] = {
        CParamInfo(IConstParamInfo::TypeFloat, -20.0f, 20.0f, 0.0f, "Gain", "dB", "",
                   Format("%+.1f")),
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 100.0f, 100.0f, "Dry", "%", "",
                   Format("%.0f")),
        CParamInfo(IConstParamInfo::TypeFloat, -100.0f, 100.0f, 0.0f, "Wet", "%", "",
                   Format("%+.0f")),
        CParamInfo(IConstParamInfo::TypeFloat, -100.0f, 100.0f, 0.0f, "Feedback", "%", "",
                   Format("%+.0f")),
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 32.0f, 4.0f, "Stages", "",
                   "Number of phasing stages", Format("%.0f")),
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 100.0f, 70.0f, "Depth", "%", "",
                   Format("%.0f")),
        // No converter given: the description makes its own ("%.2f").
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 20.0f, 0.4f, "Rate", "Hz", ""),
        CParamInfo(IConstParamInfo::TypeInteger, 0.0f, 1.0f, 0.0f, "Shape", "",
                   "0: Sine, 1:Triangle", new CEnumToText("Sine;Triangle", 0)),
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 100.0f, 0.0f, "Phase", "%", "",
                   Format("%.0f")),
    };
    static const CParamInfoCollection collection(CPhaser::ParamCount, infos);
    return collection;
}

// The range and default of each parameter, read from the descriptions once: the audio thread
// holds values in range without a virtual call per value.
struct SParamLimits
{
    float min[CPhaser::ParamCount];
    float max[CPhaser::ParamCount];
    float defaults[CPhaser::ParamCount];
    // The same, padded to whole lanes of four (the padding 0).
    static constexpr int Lanes = (CPhaser::ParamCount + 3) & ~3;
    alignas(16) float laneMin[Lanes];
    alignas(16) float laneMax[Lanes];
    alignas(16) float laneDefaults[Lanes];
};

// The shared limits and decibel table once built.
std::atomic<const SParamLimits*> builtLimits{nullptr};
std::atomic<const CDecibelTable*> builtTable{nullptr};

const SParamLimits& ParamLimits()
{
    static const SParamLimits limits = []
    {
        SParamLimits built{};
        const CParamInfoCollection& descriptions = ParamDescriptions();
        for (int i = 0; i < CPhaser::ParamCount; ++i)
        {
            built.min[i] = descriptions.GetAt(i).GetMin();
            built.max[i] = descriptions.GetAt(i).GetMax();
            built.defaults[i] = descriptions.GetAt(i).GetDefault();
            built.laneMin[i] = built.min[i];
            built.laneMax[i] = built.max[i];
            built.laneDefaults[i] = built.defaults[i];
        }
        return built;
    }();
    builtLimits.store(&limits, std::memory_order_release);
    return limits;
}

const CDecibelTable& DecibelTable()
{
    static const CDecibelTable table(1024, &Orvex::Math::FunctionsLibrary::FromdB, -60.0f, 60.0f);
    builtTable.store(&table, std::memory_order_release);
    return table;
}

// The same, read without the guard of a first use once built (a phaser's construction builds
// them, never the audio thread).
inline const SParamLimits& Limits()
{
    const SParamLimits* const built = builtLimits.load(std::memory_order_acquire);
    return __builtin_expect(built != nullptr, 1) ? *built : ParamLimits();
}

inline const CDecibelTable& Table()
{
    const CDecibelTable* const built = builtTable.load(std::memory_order_acquire);
    return __builtin_expect(built != nullptr, 1) ? *built : DecibelTable();
}

// The table's points straddle 0 dB, where it reads 1.0000224: unity is exact, so that a setting
// at 0 dB passes the signal on unchanged.
inline float GainOf(const CDecibelTable& table, float decibels)
{
    return decibels == 0.0f ? 1.0f : table.Lookup(decibels);
}

// Zero and denormals (all exponent bits clear) become +0. The test is a branch, not a blend, so
// that it stays off the cascade's chain of dependent operations; it is almost never taken.
inline float Flush(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (__builtin_expect((bits & 0x7F800000u) == 0, 0))
    {
        return 0.0f;
    }
    return value;
}

// Whole stages run and the weight of one further, partial stage.
inline void StagesFrom(float stages, int& count, float& fraction)
{
    // A negative or NaN stage count (out of the parameter's range) runs no stage, so no stage
    // index falls outside the state arrays.
    if (!(stages >= 0.0f))
    {
        stages = 0.0f;
    }
    if (stages >= static_cast<float>(CPhaser::MaxStages))
    {
        count = CPhaser::MaxStages;
        fraction = 0.0f;
    }
    else
    {
        count = static_cast<int>(stages);
        fraction = stages - static_cast<float>(count);
    }
}

const float silentSample = 0.0f;

// The loop gain allowed: a feedback of more than 99 % (up to the unit gain of 100 %) turns the
// loop into an integrator of its own rounding and of the swept stages' energy, and its level
// grows without end. Beyond 99 % the loop stays at 99 %, the strongest setting it holds.
const float maxFeedback = 99.0f * 0.01f;

// The loop's level is held within this factor (+40 dB) of the input's peak envelope. With its
// coefficient at rest the loop gain is at most 99 %, so the loop's steady level is at most 100
// times its input's (at its resonance, or a DC input with +99 %); the noise and music of normal
// renders stay below 60 times. Only a coefficient swept fast and deep enough to pump energy into
// the loop faster than the loop loses it (full depth at a fast rate for a low sample rate) drives
// the loop beyond: the whole state is then scaled back onto the bound, so the level stays there
// instead of climbing for ever, and a render that never reaches it is not changed at all.
const float loopHeadroom = 101.0f;

// The peak envelope falls by this much per second once the input falls quiet, or slower where
// the loop's own decay is slower (UpdateEnvelopeRelease).
const double envelopeReleaseDecibels = 10.0;

// No cascade value of audio comes near 2^64 (+385 dBFS): a state beyond it, or one that
// overflowed inside the cascade (a huge input sample), is cleared on the spot rather than rung
// out.
const float audioLimit = 1.8446744e19f;

// A state at or below the render's silence threshold is not heard.
const float silenceThreshold = 1e-10f;

inline float LimitFeedback(float feedback)
{
    return feedback > maxFeedback ? maxFeedback
                                  : (feedback < -maxFeedback ? -maxFeedback : feedback);
}

// Input that is not a finite number is taken as silence. A select, off the cascade's chain of
// dependent operations (a scan of the block before the loop costs more).
inline float FiniteOrSilence(float x)
{
    return std::fabs(x) <= FLT_MAX ? x : 0.0f;
}

// The output sample; a mix beyond the float range (a huge input at a high gain) is held at its
// end, and one that is no number (the dry and the wet part overflowing with opposite signs) is
// silence: the output is always finite. Dry 100 % and Wet 0 % at 0 dB pass the input through
// unchanged (also a denormal or -0, which arithmetic under the denormal guard would change).
inline float Mix(float x, float t, float dry, float wet)
{
    float mixed = x * dry + t * wet;
    if (__builtin_expect(!(std::fabs(mixed) <= FLT_MAX), 0))
    {
        mixed = mixed > 0.0f ? FLT_MAX : (mixed < 0.0f ? -FLT_MAX : 0.0f);
    }
    return dry == 1.0f && wet == 0.0f ? x : mixed;
}

// A ramp's values are computed, and where its mix moves its samples mixed, a run of this many
// samples at a time (a multiple of four).
constexpr int runLength = 128;

#if defined(__SSE2__)

// a when the mask is set, else b.
inline __m128 Select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// Mix on four lanes: the same operations on each.
inline __m128 MixLanes(__m128 x, __m128 t, __m128 dry, __m128 wet)
{
    __m128 mixed = _mm_add_ps(_mm_mul_ps(x, dry), _mm_mul_ps(t, wet));
    // No number becomes silence before the clamp (whose min and max would turn it into the
    // largest float).
    mixed = _mm_and_ps(_mm_cmpord_ps(mixed, mixed), mixed);
    mixed = _mm_max_ps(_mm_min_ps(mixed, _mm_set1_ps(FLT_MAX)), _mm_set1_ps(-FLT_MAX));
    const __m128 through =
        _mm_and_ps(_mm_cmpeq_ps(dry, _mm_set1_ps(1.0f)), _mm_cmpeq_ps(wet, _mm_setzero_ps()));
    return _mm_or_ps(_mm_and_ps(through, x), _mm_andnot_ps(through, mixed));
}

#endif

// n samples (the inputs as read, x, and the cascade's outputs, t) mixed at their dry and wet
// gains into a channel's output, as Mix mixes them one by one; the output moves on.
template <class TChannel>
__attribute__((always_inline)) inline void MixChannel(const float* x, const float* t, int n,
                                                      const float* dry, const float* wet,
                                                      TChannel& channel)
{
    float* out = channel.out;
    const int stride = channel.outStride;
    int i = 0;
#if defined(__SSE2__)
    if (stride == 1)
    {
        for (; i + 4 <= n; i += 4)
        {
            _mm_storeu_ps(out + i, MixLanes(_mm_load_ps(x + i), _mm_load_ps(t + i),
                                            _mm_loadu_ps(dry + i), _mm_loadu_ps(wet + i)));
        }
        out += i;
    }
#endif
    for (; i < n; ++i)
    {
        *out = Mix(x[i], t[i], dry[i], wet[i]);
        out += stride;
    }
    channel.out = out;
}

// Whether the writer's output over a block of length samples leaves alone every input sample of
// the reader that it would not have overwritten one sample at a time after the sample's read:
// the two are the same buffer at the same stride (in place), or lie apart.
template <class TChannel>
inline bool WritesApart(const TChannel& reader, const TChannel& writer, int length)
{
    if (length <= 1 ||
        (static_cast<const float*>(writer.out) == reader.in && writer.outStride == reader.inStride))
    {
        return true;
    }
    const auto span = [length](const float* at, int stride, uintptr_t& low, uintptr_t& high)
    {
        const intptr_t last =
            static_cast<intptr_t>(stride) * (length - 1) * static_cast<intptr_t>(sizeof(float));
        const uintptr_t first = reinterpret_cast<uintptr_t>(at);
        low = first + static_cast<uintptr_t>(last < 0 ? last : 0);
        high = first + static_cast<uintptr_t>(last > 0 ? last : 0) + sizeof(float);
    };
    uintptr_t readLow;
    uintptr_t readHigh;
    uintptr_t writeLow;
    uintptr_t writeHigh;
    span(reader.in, reader.inStride, readLow, readHigh);
    span(writer.out, writer.outStride, writeLow, writeHigh);
    return writeHigh <= readLow || readHigh <= writeLow;
}

} // namespace

CPhaser::CPhaser()
    : dryGain(0.0f), wetGain(0.0f), depth(0.0f), feedback(0.0f), stageCount(0), stageFraction(0.0f),
      currentLfo(nullptr), paramSets(), derivedFrom(), feedbackState(0.0f), inputEnvelope(0.0f),
      envelopeRelease(0.0f), loopPumped(false), releaseSettings(), releaseLoopGain(NAN),
      releaseLoopLog(0.0), releaseDecibels(NAN), releaseFactor(0.0f), parameterChanges(0),
      sharedWith(nullptr), sharedChanges(), allpassInputs(), allpassOutputs(),
      triangleLfo(TableSize), sineLfo(TableSize)
{
    ForgetDerivedValues();
    const CParamInfoCollection& descriptions = ParamDescriptions();
    SetInputParamInfos(descriptions);
    sineLfo.FillSine(-1.0f, 1.0f);
    triangleLfo.FillTriangle();
    currentLfo = &sineLfo;
    // The shared objects are built here, never on the audio thread.
    GetInfo();
    GetProcessInfo();
    GetPresets();
    DecibelTable();
    ParamLimits();
    // Until the first update the parameters stand at their defaults.
    Orvex::Audio::DSP::CParamsValues defaults(ParamCount, nullptr);
    for (int i = 0; i < ParamCount; ++i)
    {
        defaults.SetValueAt(i, descriptions.GetAt(i).GetDefault());
    }
    StoreParamSet(defaults, 0);
    UpdateDerivedValues();
}

CPhaser::CPhaser(const CPhaser& other)
    : IFilter(), CBaseCoreDSPFilter(other), dryGain(other.dryGain), wetGain(other.wetGain),
      depth(other.depth), feedback(other.feedback), stageCount(other.stageCount),
      stageFraction(other.stageFraction), currentLfo(nullptr), paramSets(), derivedFrom(),
      feedbackState(other.feedbackState), inputEnvelope(other.inputEnvelope),
      envelopeRelease(other.envelopeRelease), loopPumped(other.loopPumped), releaseSettings(),
      releaseLoopGain(NAN), releaseLoopLog(0.0), releaseDecibels(NAN), releaseFactor(0.0f),
      parameterChanges(0), sharedWith(nullptr), sharedChanges(), allpassInputs(), allpassOutputs(),
      triangleLfo(TableSize), sineLfo(TableSize)
{
    ForgetDerivedValues();
    std::memcpy(paramSets, other.paramSets, sizeof paramSets);
    std::memcpy(releaseSettings, other.releaseSettings, sizeof releaseSettings);
    std::memcpy(allpassInputs, other.allpassInputs, sizeof allpassInputs);
    std::memcpy(allpassOutputs, other.allpassOutputs, sizeof allpassOutputs);
    sineLfo.FillSine(-1.0f, 1.0f);
    triangleLfo.FillTriangle();
    currentLfo = other.currentLfo == &other.triangleLfo ? &triangleLfo : &sineLfo;
    // Without the rate and phase offset the copy's oscillator would stand still until the next
    // parameter update.
    currentLfo->CopySettingsFrom(*other.currentLfo);
}

Orvex::Audio::DSP::IFilter* CPhaser::Clone() const
{
    return new CPhaser(*this);
}

const Orvex::DataModel::Objects::IConstProductInfo& CPhaser::GetInfo() const
{
    static const Orvex::DataModel::Objects::CProductInfo info("Phaser", "2.0", makerNotice,
                                                              "Analog Phaser Effect");
    return info;
}

void CPhaser::SetParamValues(const Orvex::Containers::IConstValueVector<float>& values)
{
    if (sampleRate == 0.0)
    {
        return;
    }
    StoreParamSet(values, 0);
    UpdateDerivedValues();
}

Orvex::Audio::DSP::IProcessInfo& CPhaser::GetProcessInfo()
{
    static Orvex::Audio::DSP::CProcessInfo info(1, 1, nullptr, nullptr);
    return info;
}

const Orvex::Audio::DSP::ILegacyPresets& CPhaser::GetPresets() const
{
    using Orvex::Audio::DSP::CLegacyPreset;
    using Orvex::Audio::DSP::CParamsValues;
    struct SPresetRow
    {
        int type;
        const char* name;
        float values[ParamCount];
    };
    static const SPresetRow rows[] = {
        {0, "Crunch", {-3.0f, 28.0f, -84.0f, -47.0f, 28.0f, 82.0f, 0.1f, 0.0f, 0.0f}},
        {0, "Vibe", {-3.0f, 50.0f, 67.0f, 39.0f, 32.0f, 30.0f, 5.0f, 0.0f, 0.0f}},
        {0, "Mod", {-3.0f, 100.0f, -60.0f, 50.0f, 8.0f, 83.0f, 8.0f, 1.0f, 0.0f}},
        {0, "Treble", {-3.0f, 0.0f, 80.0f, -80.0f, 5.0f, 79.0f, 0.24f, 0.0f, 0.0f}},
        {0, "Voice", {-3.0f, 57.0f, -43.0f, -27.0f, 22.0f, 18.0f, 10.0f, 0.0f, 0.0f}},
        {0, "Deep Phase", {-3.0f, 96.0f, -100.0f, -84.0f, 23.0f, 72.0f, 0.48f, 1.0f, 0.0f}},
        {0, "Bath", {-3.0f, 0.0f, -60.0f, 80.0f, 20.0f, 74.0f, 0.1f, 0.0f, 0.0f}},
        {0, "No Effect", {0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        // A mask: the parameters marked 1 are drawn at random.
        {1, "Random", {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f}},
    };
    static const Orvex::Audio::DSP::CLegacyPresets presets = []
    {
        constexpr int count = sizeof rows / sizeof rows[0];
        const CParamsValues values[count] = {
            CParamsValues(ParamCount, rows[0].values), CParamsValues(ParamCount, rows[1].values),
            CParamsValues(ParamCount, rows[2].values), CParamsValues(ParamCount, rows[3].values),
            CParamsValues(ParamCount, rows[4].values), CParamsValues(ParamCount, rows[5].values),
            CParamsValues(ParamCount, rows[6].values), CParamsValues(ParamCount, rows[7].values),
            CParamsValues(ParamCount, rows[8].values),
        };
        const CLegacyPreset list[count] = {
            CLegacyPreset(rows[0].type, values[0], rows[0].name, ""),
            CLegacyPreset(rows[1].type, values[1], rows[1].name, ""),
            CLegacyPreset(rows[2].type, values[2], rows[2].name, ""),
            CLegacyPreset(rows[3].type, values[3], rows[3].name, ""),
            CLegacyPreset(rows[4].type, values[4], rows[4].name, ""),
            CLegacyPreset(rows[5].type, values[5], rows[5].name, ""),
            CLegacyPreset(rows[6].type, values[6], rows[6].name, ""),
            CLegacyPreset(rows[7].type, values[7], rows[7].name, ""),
            CLegacyPreset(rows[8].type, values[8], rows[8].name, ""),
        };
        return Orvex::Audio::DSP::CLegacyPresets(count, list);
    }();
    return presets;
}

float CPhaser::DecibelsToGain(float decibels)
{
    return GainOf(Table(), decibels);
}

void CPhaser::SkipSamples(int count)
{
    ClearState();
    // The sweep moves on at its rate, so that it is where it would have been had the block been
    // processed.
    currentLfo->SkipSamples(count);
}

// No cascade at all: a skipped block runs the oscillator and the parameters alone.
class CPhaser::CSkippedCascade
{
public:
    // Nothing reads the values: one loop for every ramp will do.
    static constexpr bool MadeForEachRamp = false;
    struct State
    {
    };
    State Start() const { return {}; }
    template <bool>
    State Sample(State state, float, const CLFO&, double, double, float, float, int, float, float,
                 float)
    {
        return state;
    }
    template <bool>
    State SampleUnmixed(State state, float, const CLFO&, double, double, float, float, int, float,
                        int)
    {
        return state;
    }
    void MixRun(State&, int, const float*, const float*) {}
    bool MixesRunsApart(int) const { return true; }
    void Finish(State) {}
};

void CPhaser::SkipBlock(int length, Orvex::Audio::DSP::IParamsVariations* variations)
{
    if (sampleRate == 0.0)
    {
        return;
    }
    const int orders = PrepareBlock(variations);
    ClearState();
    if (orders > 1)
    {
        // The ramp's own loop without a cascade: every step of the oscillator and every
        // parameter lands where processing would leave them.
        CSkippedCascade skipped;
        if (orders > 2)
        {
            RunRamp<true, false>(skipped, length);
        }
        else
        {
            RunRamp<false, false>(skipped, length);
        }
        currentLfo->Wrap();
    }
    else
    {
        currentLfo->SkipSamples(length);
    }
}

void CPhaser::OnSampleRateChanged(bool&)
{
    ++parameterChanges;
    // The oscillator's step follows the rate.
    ForgetDerivedValues();
    // NaN settings: the next update computes the release afresh at the new rate.
    for (float& setting : releaseSettings)
    {
        setting = NAN;
    }
    envelopeRelease =
        sampleRate > 0.0
            ? static_cast<float>(std::pow(10.0, -envelopeReleaseDecibels / 20.0 / sampleRate))
            : 0.0f;
    UpdateEnvelopeRelease();
}

void CPhaser::UpdateEnvelopeReleaseAs(const CPhaser& of)
{
    const float sweeping = of.currentLfo->GetStep() != 0.0 ? 1.0f : 0.0f;
    const float pumped = loopPumped ? 1.0f : 0.0f;
    // The stages a round of the loop passes: the partial one counts whole, whatever its weight
    // (a ramp of Stages within one stage leaves the release as it is).
    const int passed = of.stageCount + (of.stageFraction != 0.0f ? 1 : 0);
    const float feedback = of.feedback;
    const float depth = of.depth;
    const float settings[releaseSettingCount] = {feedback, depth, static_cast<float>(passed),
                                                 sweeping, pumped};
    uint32_t difference = 0;
    for (int i = 0; i < releaseSettingCount; ++i)
    {
        uint32_t now;
        uint32_t then;
        std::memcpy(&now, &settings[i], sizeof now);
        std::memcpy(&then, &releaseSettings[i], sizeof then);
        difference |= now ^ then;
    }
    if (difference == 0 || sampleRate <= 0.0)
    {
        return;
    }
    std::memcpy(releaseSettings, settings, sizeof settings);
    // Decibels per sample. The fastest: the fixed release.
    const double fixed = envelopeReleaseDecibels / sampleRate;
    double release = fixed;
    const double loopGain = std::fabs(static_cast<double>(feedback));
    if (loopGain > 0.0)
    {
        // The allpass stages delay a round of the loop by at most (1 + |c|) / (1 - |c|) samples
        // each (at 0 Hz or Nyquist), |c| at most the depth: the loop loses
        // -20 log10 |feedback| dB per round, the slowest decay it can have. Half of that leaves
        // a margin for where the resonance falls.
        const double m = depth < 0.0f ? 0.0 : static_cast<double>(depth);
        const double stages = passed;
        const double round = m < 1.0 ? 1.0 + stages * (1.0 + m) / (1.0 - m) : HUGE_VAL;
        // Half the loop's own decay is at least the fixed release below a loop gain of
        // 10^(-fixed × round / 10): well below it the release is the fixed one, without the
        // logarithm. The bound is worked out (with a margin far beyond the rounding of the
        // logarithm) once the round has stood still from one update to the next, as it does
        // while only the feedback moves.
        const bool boundHolds = round == fixedBoundRound && fixed == fixedBoundRelease;
        if (boundHolds && loopGain < fixedBoundGain)
        {
            release = fixed;
        }
        else
        {
            // The logarithm and the power below are kept with what they were taken of: a ramp
            // of the other settings needs them again.
            if (!(loopGain == releaseLoopGain))
            {
                releaseLoopGain = loopGain;
                releaseLoopLog = std::log10(loopGain);
                if (!boundHolds && round == releaseRound)
                {
                    fixedBoundRound = round;
                    fixedBoundRelease = fixed;
                    fixedBoundGain = std::pow(10.0, -fixed * round / 10.0) * (1.0 - 1e-6);
                }
            }
            const double loopDecay = -20.0 * releaseLoopLog / round;
            // A sweep may keep the loop from decaying: it falls at least at a quarter of the
            // fixed release, and at the fixed release once the bound has held it (the sweep
            // pumps energy in, and the loop would ring on at the bound). A loop at rest can
            // never run away, so nothing holds its release.
            const double floor =
                sweeping != 0.0f ? (pumped != 0.0f ? fixed : 0.25 * fixed) : 0.0;
            release = std::min(fixed, std::max(0.5 * loopDecay, floor));
        }
        releaseRound = round;
    }
    if (!(release == releaseDecibels))
    {
        releaseDecibels = release;
        releaseFactor = static_cast<float>(std::pow(10.0, -release / 20.0));
    }
    envelopeRelease = releaseFactor;
}

bool CPhaser::HasAudibleState() const
{
    if (std::fabs(feedbackState) > silenceThreshold)
    {
        return true;
    }
    const int used = stageCount + (stageFraction != 0.0f && stageCount < MaxStages ? 1 : 0);
    for (int j = 0; j < used; ++j)
    {
        if (std::fabs(allpassInputs[j]) > silenceThreshold ||
            std::fabs(allpassOutputs[j]) > silenceThreshold)
        {
            return true;
        }
    }
    return false;
}

void CPhaser::ResetState()
{
    ClearState();
    currentLfo->ResetPosition();
}

void CPhaser::ClearState()
{
    feedbackState = 0.0f;
    inputEnvelope = 0.0f;
    for (int j = 0; j < MaxStages; ++j)
    {
        allpassInputs[j] = 0.0f;
        allpassOutputs[j] = 0.0f;
    }
    ClearPumped();
}

void CPhaser::ClearPumped()
{
    // A loop starting afresh has not been pumped.
    if (loopPumped)
    {
        loopPumped = false;
        UpdateEnvelopeReleaseAs(leader != nullptr ? *leader : *this);
    }
}

void CPhaser::MarkPumped()
{
    if (!loopPumped)
    {
        loopPumped = true;
        UpdateEnvelopeReleaseAs(leader != nullptr ? *leader : *this);
    }
}

float CPhaser::HoldLoop(float t, float bound, int used)
{
    const float magnitude = std::fabs(t);
    if (!(magnitude <= audioLimit))
    {
        ClearState();
        return 0.0f;
    }
    MarkPumped();
    const float scale = bound / magnitude;
    for (int j = 0; j < used; ++j)
    {
        allpassInputs[j] *= scale;
        allpassOutputs[j] *= scale;
    }
    return t * scale;
}

namespace
{

// The number of orders of a block's variations (0 without any); a render's own variations are
// asked without a virtual call.
inline int VariationCountOf(const Orvex::Audio::DSP::IParamsVariations* variations)
{
    using Orvex::Audio::DSP::CDynamicParamsVariations;
    if (variations == nullptr)
    {
        return 0;
    }
    return &typeid(*variations) == &typeid(CDynamicParamsVariations)
               ? static_cast<const CDynamicParamsVariations*>(variations)->GetVariationCount()
               : variations->GetVariationCount();
}

// One value of a parameter vector as ReadParamSet reads it into the set of its order.
inline float ReadParamValue(float value, int order, int i, const SParamLimits& limits)
{
    if (order == 0)
    {
        if (std::isnan(value))
        {
            value = limits.defaults[i];
        }
        value = value < limits.min[i] ? limits.min[i]
                                      : (value > limits.max[i] ? limits.max[i] : value);
    }
    else if (!std::isfinite(value))
    {
        value = 0.0f;
    }
    const bool percent = i == CPhaser::ParamDry || i == CPhaser::ParamWet ||
                         i == CPhaser::ParamFeedback || i == CPhaser::ParamDepth ||
                         i == CPhaser::ParamPhase;
    return percent ? value * 0.01f : value;
}

// A parameter vector read into a set of its order (StoreParamSet); false, with nothing read, for
// a vector of another size.
template <class TValues> bool ReadParamSet(const TValues& values, int order, float* set)
{
    if (values.GetCount() != CPhaser::ParamCount)
    {
        return false;
    }
    const SParamLimits& limits = Limits();
    (void)limits;
    for (int i = 0; i < CPhaser::ParamCount; ++i)
    {
        float value = values.GetValueAt(i);
        if (order == 0)
        {
            // Values from outside the range (only a direct caller gives them: the plug-in keeps
            // its parameters in range) are held at its ends; a NaN takes the default.
            if (std::isnan(value))
            {
                value = limits.defaults[i];
            }
            value = value < limits.min[i] ? limits.min[i]
                                          : (value > limits.max[i] ? limits.max[i] : value);
        }
        else if (!std::isfinite(value))
        {
            // A change per sample that is no number leaves the parameter where it is.
            value = 0.0f;
        }
        set[i] = value;
    }
    // Percentages are kept as fractions.
    set[CPhaser::ParamDry] *= 0.01f;
    set[CPhaser::ParamWet] *= 0.01f;
    set[CPhaser::ParamFeedback] *= 0.01f;
    set[CPhaser::ParamDepth] *= 0.01f;
    set[CPhaser::ParamPhase] *= 0.01f;
    return true;
}

#if defined(__SSE2__)

// A render's parameter vector read as ReadParamSet reads it, four values at a time: the same
// selections and products on each lane (a value that is no percentage is not multiplied).
inline bool ReadPlainParamSet(const Orvex::Audio::DSP::CDynamicParamsValues& values, int order,
                              float* set, const SParamLimits& limits)
{
    constexpr int count = CPhaser::ParamCount;
    if (values.GetCount() != count)
    {
        return false;
    }
    constexpr int lanes = SParamLimits::Lanes;
    alignas(16) float read[lanes] = {};
    for (int i = 0; i < count; ++i)
    {
        read[i] = values.GetValueAt(i);
    }
    const float* const low = limits.laneMin;
    const float* const high = limits.laneMax;
    const float* const fallback = limits.laneDefaults;
    // The percentages: Dry, Wet, Feedback, Depth and Phase.
    alignas(16) static const int32_t percent[lanes] = {0, -1, -1, -1, 0, -1, 0, 0, -1, 0, 0, 0};
    alignas(16) float stored[lanes];
    for (int q = 0; q < lanes; q += 4)
    {
        __m128 v = _mm_load_ps(read + q);
        if (order == 0)
        {
            v = Select(_mm_cmpunord_ps(v, v), _mm_load_ps(fallback + q), v);
            const __m128 held =
                Select(_mm_cmpgt_ps(v, _mm_load_ps(high + q)), _mm_load_ps(high + q), v);
            v = Select(_mm_cmplt_ps(v, _mm_load_ps(low + q)), _mm_load_ps(low + q), held);
        }
        else
        {
            const __m128 magnitude = _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
            v = _mm_and_ps(_mm_cmple_ps(magnitude, _mm_set1_ps(FLT_MAX)), v);
        }
        const __m128 scaled = _mm_mul_ps(v, _mm_set1_ps(0.01f));
        _mm_store_ps(stored + q,
                     Select(_mm_load_ps(reinterpret_cast<const float*>(percent + q)), scaled, v));
    }
    std::memcpy(set, stored, sizeof(float) * count);
    return true;
}

#endif

} // namespace

void CPhaser::StoreParamSet(const Orvex::Containers::IConstValueVector<float>& values, int order)
{
    // The sets no longer hold what a render's variations held.
    readBlock = 0;
    if (ReadParamSet(values, order, paramSets[order]))
    {
        ++parameterChanges;
    }
}

void CPhaser::ForgetDerivedValues()
{
    for (float& value : derivedFrom)
    {
        value = NAN;
    }
}

namespace
{

inline bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

void CPhaser::UpdateDerivedValues()
{
    UpdateDerivedValuesHere();
}

inline __attribute__((always_inline)) void CPhaser::UpdateDerivedValuesHere()
{
    ++parameterChanges;
    const float* set = paramSets[0];
    // What derives from values that have not moved (bit for bit) is as it was computed.
    const auto moved = [this, set](int i)
    {
        uint32_t now;
        uint32_t then;
        std::memcpy(&now, &set[i], sizeof now);
        std::memcpy(&then, &derivedFrom[i], sizeof then);
        return now != then;
    };
    if (moved(ParamGain) || moved(ParamDry) || moved(ParamWet))
    {
        const float g = GainOf(Table(), set[ParamGain]);
        dryGain = g * set[ParamDry];
        wetGain = g * set[ParamWet];
    }
    const bool feedbackMoved = moved(ParamFeedback);
    const bool depthMoved = moved(ParamDepth);
    const bool stagesMoved = moved(ParamStages);
    const bool oscillatorMoved = moved(ParamShape) || moved(ParamRate) || moved(ParamPhase);
    if (feedbackMoved)
    {
        feedback = LimitFeedback(set[ParamFeedback]);
    }
    depth = set[ParamDepth];
    if (stagesMoved)
    {
        StagesFrom(set[ParamStages], stageCount, stageFraction);
    }
    if (oscillatorMoved)
    {
        double position = currentLfo->GetPosition();
        SelectOscillator(set[ParamShape], position);
        const CLFOSettings settings = {set[ParamRate], set[ParamPhase]};
        currentLfo->SetFrequency(settings, sampleRate);
    }
    // Of the oscillator the release follows only whether it sweeps: a move of its rate or phase
    // that leaves that as the release last took it leaves the release as it is.
    // Of the stages, only how many a round of the loop passes.
    const bool sweepMoved =
        oscillatorMoved && !SameBits(currentLfo->GetStep() != 0.0 ? 1.0f : 0.0f,
                                     releaseSettings[releaseSweepingSetting]);
    const bool passedMoved =
        stagesMoved &&
        !SameBits(static_cast<float>(stageCount + (stageFraction != 0.0f ? 1 : 0)),
                  releaseSettings[releaseStagesSetting]);
    if (feedbackMoved || depthMoved || passedMoved || sweepMoved)
    {
        UpdateEnvelopeRelease();
    }
    std::memcpy(derivedFrom, set, sizeof derivedFrom);
}

void CPhaser::SelectOscillator(float shape, double position)
{
    // The nearer of the two steps: a ramp between them changes shape at its midpoint.
    CLFO* selected = shape >= 0.5f ? &triangleLfo : &sineLfo;
    if (selected != currentLfo)
    {
        ++parameterChanges;
        // The phase runs on across a change of shape.
        selected->SetPosition(position);
        currentLfo = selected;
    }
}

int CPhaser::PrepareBlock(Orvex::Audio::DSP::IParamsVariations* variations)
{
    int orders = VariationCountOf(variations);
    orders = orders > 3 ? 3 : (orders < 0 ? 0 : orders);
    // A render's variations are read without a virtual call per value.
    using Orvex::Audio::DSP::CDynamicParamsVariations;
    const bool plain =
        variations != nullptr && &typeid(*variations) == &typeid(CDynamicParamsVariations);
    const SParamLimits& limits = Limits();
    if (plain && orders > 0)
    {
        // The render's variations of the block after the one last read, of no more orders than
        // were read since all of them last were: only the parameters they say may have changed
        // (and those a ramp moved on since) are read again, the others hold what they held.
        const auto& given = *static_cast<const CDynamicParamsVariations*>(variations);
        const bool follows = readBlock != 0 && &given == readFrom &&
                             given.GetBlockNumber() == readBlock + 1 && orders <= readOrders &&
                             given.GetValues(0).GetCount() == ParamCount;
        const uint32_t read = follows ? (given.GetChangedParams() | staleParams) : ~0u;
        readFrom = &given;
        readBlock = given.GetBlockNumber();
        staleParams = 0;
        if (read != ~0u)
        {
            for (uint32_t left = read & ((1u << ParamCount) - 1u); left != 0; left &= left - 1)
            {
                const int i = __builtin_ctz(left);
                for (int d = 0; d < orders; ++d)
                {
                    paramSets[d][i] = ReadParamValue(given.GetValues(d).GetValueAt(i), d, i, limits);
                }
            }
            // Their entries of the orders not read may have been written too (a block that
            // takes a step alone gives one order of the two written): the next block reads
            // every order of them.
            if (orders < readOrders)
            {
                staleParams = read;
            }
            ++parameterChanges;
            UpdateDerivedValuesHere();
            return orders;
        }
        readOrders = orders;
    }
    for (int d = 0; d < orders; ++d)
    {
        if (plain)
        {
            const auto& values =
                static_cast<const CDynamicParamsVariations*>(variations)->GetValues(d);
#if defined(__SSE2__)
            if (ReadPlainParamSet(values, d, paramSets[d], limits))
#else
            if (ReadParamSet(values, d, paramSets[d]))
#endif
            {
                ++parameterChanges;
            }
            else
            {
                // An order of another size is not read: the sets hold no block's values.
                readBlock = 0;
            }
        }
        else
        {
            StoreParamSet(variations->GetVariation(d), d);
        }
    }
    if (orders > 0)
    {
        UpdateDerivedValues();
    }
    return orders;
}

inline CPhaser::SChannel CPhaser::ChannelOf(const Orvex::Audio::DSP::IAudioStream& input,
                                            Orvex::Audio::DSP::IAudioStream& output, float& sink)
{
    using Orvex::Audio::DSP::CAudioStream;
    // The streams a host's render gives are plain streams, whose fields are read without a
    // virtual call. The type's own description (the same object wherever this code runs) tells
    // them at once; any other stream is asked.
    const std::type_info& plain = typeid(CAudioStream);
    const bool plainInput = &typeid(input) == &plain;
    const bool plainOutput = &typeid(output) == &plain;
    SChannel channel = {
        plainInput ? static_cast<const CAudioStream&>(input).GetConstBuffer()
                   : input.GetConstBuffer(),
        plainInput ? static_cast<const CAudioStream&>(input).GetStride() : input.GetStride(),
        plainOutput ? static_cast<CAudioStream&>(output).GetBuffer() : output.GetBuffer(),
        plainOutput ? static_cast<CAudioStream&>(output).GetStride() : output.GetStride()};
    if (channel.in == nullptr)
    {
        channel.in = &silentSample;
        channel.inStride = 0;
    }
    // An output without a write buffer, or a stride-0 one (a single float such as a shared zero),
    // is processed into a local sink: the state still moves.
    if (channel.out == nullptr || channel.outStride == 0)
    {
        channel.out = &sink;
        channel.outStride = 0;
    }
    return channel;
}

void CPhaser::ProcessAudio(
    const Orvex::Containers::IConstVector<Orvex::Audio::DSP::IAudioStream>& inputs,
    Orvex::Containers::IVector<Orvex::Audio::DSP::IAudioStream>& outputs, int length,
    Orvex::Audio::DSP::IParamsVariations* variations)
{
    using Orvex::Audio::DSP::MutableStreamAt;
    using Orvex::Audio::DSP::StreamAt;
    using Orvex::Audio::DSP::StreamCount;
    if (StreamCount(inputs) == 0 || StreamCount(outputs) == 0)
    {
        return;
    }
    // A block without values (the steady case) has nothing to prepare.
    const int orders = VariationCountOf(variations) > 0 ? PrepareBlock(variations) : 0;
    float sink = 0.0f;
    const SChannel channel = ChannelOf(StreamAt(inputs, 0), MutableStreamAt(outputs, 0), sink);
    const Orvex::Audio::DSP::CDenormalGuard denormalGuard;
    RunChannel(channel, length, orders);
}

// One channel's cascade: the feedback sum and the stages, sample by sample, on the phaser's own
// state. Each stage is y[n] = x[n-1] + c (y[n-1] - x[n]).
class CPhaser::CMonoCascade
{
public:
    // A loop of its own for each single ramp.
    static constexpr bool MadeForEachRamp = true;
    CMonoCascade(CPhaser& phaser, const SChannel& channel)
        : phaser(phaser), xs(phaser.allpassInputs), ys(phaser.allpassOutputs), channel(channel),
          release(phaser.envelopeRelease)
    {
    }

    // The fed-back value, the input's peak envelope and where the channel's samples are read and
    // written are handed from sample to sample by value, so that they stay in registers (the
    // output stores could alias a member, and calls on the rare paths take the cascade).
    struct State
    {
        float fedBack;
        float envelope;
        SChannel channel;
    };
    State Start() const { return {phaser.feedbackState, phaser.inputEnvelope, channel}; }

    // c is the coefficient at this sample; the oscillator it was read from (lfo, offset, step
    // and depth) serves a second channel.
    template <bool FedBack>
    __attribute__((always_inline)) State Sample(State state, float c, const CLFO&, double, double,
                                                float, float fb, int count, float fraction,
                                                float dry, float wet)
    {
        float x;
        State next = Cascade<FedBack>(state, c, fb, count, fraction, x);
        *next.channel.out = Mix(x, next.fedBack, dry, wet);
        next.channel.out += next.channel.outStride;
        return next;
    }

    // The same without the mix: the input and the cascade's output are kept at entry i of the
    // run, which MixRun mixes once the run's cascade is done.
    template <bool FedBack>
    __attribute__((always_inline)) State SampleUnmixed(State state, float c, const CLFO&, double,
                                                       double, float, float fb, int count,
                                                       float fraction, int i)
    {
        float x;
        const State next = Cascade<FedBack>(state, c, fb, count, fraction, x);
        inputs[i] = x;
        outputs[i] = next.fedBack;
        return next;
    }

    // The first n samples of the run mixed at their dry and wet gains (entry i for sample i), as
    // Sample mixes them.
    __attribute__((always_inline)) void MixRun(State& state, int n, const float* dry,
                                               const float* wet)
    {
        MixChannel(inputs, outputs, n, dry, wet, state.channel);
    }

    // Whether the samples of a block may be mixed a run after they were read: the output does not
    // overwrite input the run has still to read.
    bool MixesRunsApart(int length) const { return MixesRunsApart(channel, length); }
    static bool MixesRunsApart(const SChannel& channel, int length)
    {
        return WritesApart(channel, channel, length);
    }

    // What a ramp's block gives its caller: nothing.
    struct SNothing
    {
    };
    SNothing Result() const { return {}; }

    void Finish(State state)
    {
        phaser.feedbackState = state.fedBack;
        phaser.inputEnvelope = state.envelope;
    }

private:
    // The input, the envelope and the cascade at one sample; the input sample as read (x).
    template <bool FedBack>
    __attribute__((always_inline)) State Cascade(State state, float c, float fb, int count,
                                                 float fraction, float& x)
    {
        x = FiniteOrSilence(*state.channel.in);
        state.channel.in += state.channel.inStride;
        const float decayed = state.envelope * release;
        const float magnitude = std::fabs(x);
        const float envelope = magnitude > decayed ? magnitude : decayed;
        // Without feedback (a zero of either sign) the fed-back term is a zero, and the sum x:
        // the fed-back value is always finite (HoldLoop clears a state that is not), so leaving
        // the term out changes no bit and takes the wait for the last sample's cascade off the
        // chain.
        float t = FedBack ? Flush(state.fedBack * fb + x) : Flush(x);
        for (int j = 0; j < count; ++j)
        {
            const float w = Flush((ys[j] - t) * c + xs[j]);
            ys[j] = w;
            xs[j] = t;
            t = w;
        }
        if (fraction != 0.0f)
        {
            const float w = Flush((ys[count] - t) * c + xs[count]);
            ys[count] = w;
            xs[count] = t;
            t = t + (w - t) * fraction;
        }
        const float headroom = envelope * loopHeadroom;
        const float bound = headroom < audioLimit ? headroom : audioLimit;
        if (__builtin_expect(!(std::fabs(t) <= bound), 0))
        {
            t = phaser.HoldLoop(t, bound, count + (fraction != 0.0f ? 1 : 0));
        }
        return {t, envelope, state.channel};
    }

    CPhaser& phaser;
    float* const xs;
    float* const ys;
    const SChannel channel;
    const float release;
    // A run's inputs and cascade outputs, until it is mixed.
    alignas(16) float inputs[runLength];
    alignas(16) float outputs[runLength];
};

#if defined(__SSE2__)

namespace
{

// The stages' pipeline of a cascade without feedback: each stage's input is the previous stage's
// last output, so stage j may run sample n - j while stage 0 runs sample n. Lane j (of vector
// j / 4) holds stage j; every step moves each stage's input and coefficient one lane up, and the
// chain from step to step is one stage (a lane move, subtract, multiply, add) instead of the
// whole cascade. Each lane makes the operations of its stage in CMonoCascade's order, so every
// value is the same.
constexpr int pipelineRun = 256;

// [in lane 0, v lanes 0 .. 2].
inline __m128 ShiftIn(__m128 v, __m128 in)
{
    return _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)), in);
}

// [lower lane 3, v lanes 0 .. 2].
inline __m128 ShiftOn(__m128 lower, __m128 v)
{
    const __m128 edge = _mm_shuffle_ps(lower, v, _MM_SHUFFLE(0, 0, 3, 3));
    return _mm_shuffle_ps(edge, v, _MM_SHUFFLE(2, 1, 2, 0));
}

inline __m128 FlushLanes(__m128 w)
{
    const __m128i bits = _mm_and_si128(_mm_castps_si128(w), _mm_set1_epi32(0x7F800000));
    const __m128 zero = _mm_castsi128_ps(_mm_cmpeq_epi32(bits, _mm_setzero_si128()));
    if (__builtin_expect(_mm_movemask_ps(zero) != 0, 0))
    {
        w = _mm_andnot_ps(zero, w);
    }
    return w;
}

template <int Vectors> struct TStagePipeline
{
    __m128 xs[Vectors];
    __m128 ys[Vectors];
    __m128 cs[Vectors];

    // One step: in and c enter stage 0; a lane whose mask is clear keeps its state. Answers the
    // last vector's inputs (lastT) and outputs.
    template <bool Masked>
    __attribute__((always_inline)) __m128 Step(float in, float c, const __m128* masks,
                                               __m128& lastT)
    {
        __m128 t[Vectors];
        __m128 cn[Vectors];
        t[0] = ShiftIn(ys[0], _mm_set_ss(in));
        cn[0] = ShiftIn(cs[0], _mm_set_ss(c));
        for (int k = 1; k < Vectors; ++k)
        {
            t[k] = ShiftOn(ys[k - 1], ys[k]);
            cn[k] = ShiftOn(cs[k - 1], cs[k]);
        }
        for (int k = 0; k < Vectors; ++k)
        {
            const __m128 w =
                FlushLanes(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(ys[k], t[k]), cn[k]), xs[k]));
            if (Masked)
            {
                xs[k] = _mm_or_ps(_mm_and_ps(masks[k], t[k]), _mm_andnot_ps(masks[k], xs[k]));
                ys[k] = _mm_or_ps(_mm_and_ps(masks[k], w), _mm_andnot_ps(masks[k], ys[k]));
            }
            else
            {
                xs[k] = t[k];
                ys[k] = w;
            }
            cs[k] = cn[k];
        }
        lastT = t[Vectors - 1];
        return ys[Vectors - 1];
    }

    // The lanes of step s that run stage j on sample s - j: 0 <= s - j < n and j < used.
    static void Masks(int step, int n, int used, __m128* masks)
    {
        for (int k = 0; k < Vectors; ++k)
        {
            alignas(16) int32_t lanes[4];
            for (int l = 0; l < 4; ++l)
            {
                const int j = 4 * k + l;
                lanes[l] = j < used && step - j >= 0 && step - j < n ? -1 : 0;
            }
            masks[k] = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes)));
        }
    }

    // n samples through the used stages: in(s, c) gives sample s's cascade input and sets its
    // coefficient; out(i, t, w) takes the last stage's input and output vectors for sample i
    // (which leaves step i + used - 1) and answers false to stop (the state is then spoilt).
    template <class TIn, class TOut>
    __attribute__((always_inline)) bool Run(float* stageInputs, float* stageOutputs, int used,
                                            int n, TIn&& in, TOut&& out)
    {
        alignas(16) float x[4 * Vectors] = {};
        alignas(16) float y[4 * Vectors] = {};
        std::memcpy(x, stageInputs, sizeof(float) * used);
        std::memcpy(y, stageOutputs, sizeof(float) * used);
        for (int k = 0; k < Vectors; ++k)
        {
            xs[k] = _mm_load_ps(x + 4 * k);
            ys[k] = _mm_load_ps(y + 4 * k);
            cs[k] = _mm_setzero_ps();
        }
        __m128 masks[Vectors];
        __m128 t;
        int s = 0;
        for (; s < used - 1; ++s)
        {
            Masks(s, n, used, masks);
            float c;
            const float input = in(s, c);
            Step<true>(input, c, masks, t);
        }
        // Steps used - 1 .. n - 1 run every used stage; lanes past them run on, on values that
        // are never stored.
        bool going = true;
        for (; s < n && going; ++s)
        {
            float c;
            const float input = in(s, c);
            const __m128 w = Step<false>(input, c, masks, t);
            going = out(s - used + 1, t, w);
        }
        for (; s < n + used - 1 && going; ++s)
        {
            Masks(s, n, used, masks);
            const __m128 w = Step<true>(0.0f, 0.0f, masks, t);
            going = out(s - used + 1, t, w);
        }
        if (!going)
        {
            return false;
        }
        for (int k = 0; k < Vectors; ++k)
        {
            _mm_store_ps(x + 4 * k, xs[k]);
            _mm_store_ps(y + 4 * k, ys[k]);
        }
        std::memcpy(stageInputs, x, sizeof(float) * used);
        std::memcpy(stageOutputs, y, sizeof(float) * used);
        return true;
    }
};

// A lane of a vector (lane below 4).
inline float LaneOf(__m128 v, int lane)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    return lanes[lane];
}

} // namespace

// The steady block without feedback through the stages' pipeline, a run at a time: the
// oscillator and the input enter the first stage as the envelope and the bound take the last
// stage's samples; the run is mixed once it has passed. A run whose loop would meet its bound is
// given back (its state as before it), for the loop of one sample at a time, which holds the
// loop where it meets it. Answers the samples done.
int CPhaser::RunPipelined(const SChannel& channel, int length)
{
    const int count = stageCount;
    const int used = count + (stageFraction != 0.0f ? 1 : 0);
    // Below a few samples a stage the pipeline's start and end cost more than it saves.
    if (used < 2 || length < 2 * used || !WritesApart(channel, channel, length))
    {
        return 0;
    }
    switch ((used + 3) / 4)
    {
    case 1:
        return RunPipelinedWith<1>(channel, length);
    case 2:
        return RunPipelinedWith<2>(channel, length);
    case 3:
        return RunPipelinedWith<3>(channel, length);
    case 4:
        return RunPipelinedWith<4>(channel, length);
    case 5:
        return RunPipelinedWith<5>(channel, length);
    case 6:
        return RunPipelinedWith<6>(channel, length);
    case 7:
        return RunPipelinedWith<7>(channel, length);
    default:
        return RunPipelinedWith<8>(channel, length);
    }
}

template <int Vectors> int CPhaser::RunPipelinedWith(const SChannel& channel, int length)
{
    const float fraction = stageFraction;
    const int used = stageCount + (fraction != 0.0f ? 1 : 0);
    const int lastLane = (used - 1) & 3;
    const float dry = dryGain;
    const float wet = wetGain;
    const float c0 = depth;
    const float release = envelopeRelease;
    CLFO* const lfo = currentLfo;
    const double step = lfo->GetStep();
    const double offset = lfo->GetPhaseOffset();
    alignas(16) float raw[pipelineRun];
    alignas(16) float cascaded[pipelineRun];
        const float* in = channel.in;
    const int inStride = channel.inStride;
    float* out = channel.out;
    int done = 0;
    while (done < length)
    {
        const int n = std::min(pipelineRun, length - done);
        if (n < 2 * used)
        {
            break;
        }
        const double start = lfo->GetPosition();
        double position = start;
        float envelope = inputEnvelope;
        const float* read = in;
        TStagePipeline<Vectors> pipeline;
        const bool passed = pipeline.Run(
            allpassInputs, allpassOutputs, used, n,
            [&](int s, float& c) __attribute__((always_inline))
            {
                const float x = FiniteOrSilence(*read);
                read += inStride;
                raw[s] = x;
                const double p = offset + position;
                position += step;
                c = lfo->ReadAt(p) * c0;
                return Flush(x);
            },
            [&](int i, __m128 ts, __m128 ws) __attribute__((always_inline))
            {
                float t = LaneOf(ws, lastLane);
                if (fraction != 0.0f)
                {
                    const float u = LaneOf(ts, lastLane);
                    t = u + (t - u) * fraction;
                }
                const float x = raw[i];
                const float decayed = envelope * release;
                const float magnitude = std::fabs(x);
                envelope = magnitude > decayed ? magnitude : decayed;
                const float headroom = envelope * loopHeadroom;
                const float bound = headroom < audioLimit ? headroom : audioLimit;
                if (__builtin_expect(!(std::fabs(t) <= bound), 0))
                {
                    return false;
                }
                cascaded[i] = t;
                return true;
            });
        if (!passed)
        {
            // The stages' state and the oscillator are stored only by a run that passed.
            break;
        }
        in = read;
        const int outStride = channel.outStride;
        int i = 0;
        if (outStride == 1)
        {
            const __m128 dryLanes = _mm_set1_ps(dry);
            const __m128 wetLanes = _mm_set1_ps(wet);
            for (; i + 4 <= n; i += 4)
            {
                _mm_storeu_ps(out + i, MixLanes(_mm_load_ps(raw + i), _mm_load_ps(cascaded + i),
                                                dryLanes, wetLanes));
            }
            out += i;
        }
        for (; i < n; ++i)
        {
            *out = Mix(raw[i], cascaded[i], dry, wet);
            out += outStride;
        }
        lfo->SetPosition(position);
        inputEnvelope = envelope;
        feedbackState = cascaded[n - 1];
        done += n;
    }
    return done;
}

#endif

#if defined(__SSE2__)

namespace
{

// Flush on each lane of a pair (lanes 0 and 1; the upper two are unused and stay 0).
inline __m128 FlushPair(__m128 value)
{
    const __m128i exponent = _mm_and_si128(_mm_castps_si128(value), _mm_set1_epi32(0x7F800000));
    const __m128 clear = _mm_castsi128_ps(_mm_cmpeq_epi32(exponent, _mm_setzero_si128()));
    if (__builtin_expect((_mm_movemask_ps(clear) & 3) != 0, 0))
    {
        value = _mm_andnot_ps(clear, value);
    }
    return value;
}

inline __m128 AbsPair(__m128 value)
{
    return _mm_and_ps(value, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}

} // namespace

// The cascades of two phasers with the same coefficients, left in lane 0 and right in lane 1 of
// each vector: the same operations in the same order as CMonoCascade on each lane, so each
// channel's samples are those of its own cascade. The states of the stages the block can reach
// (loaded) are held interleaved for the block; the others stay where they are.
class CPhaser::CPairCascade
{
public:
    static constexpr bool MadeForEachRamp = true;
    CPairCascade(CPhaser& left, const SChannel& leftChannel, CPhaser& right,
                 const SChannel& rightChannel, int loaded)
        : left(left), right(right), leftChannel(leftChannel), rightChannel(rightChannel),
          rightPosition(right.currentLfo->GetPosition()), loaded(loaded),
          release(_mm_setr_ps(left.envelopeRelease, right.envelopeRelease, 0.0f, 0.0f))
    {
        for (int j = 0; j < loaded; ++j)
        {
            xs[j] = _mm_setr_ps(left.allpassInputs[j], right.allpassInputs[j], 0.0f, 0.0f);
            ys[j] = _mm_setr_ps(left.allpassOutputs[j], right.allpassOutputs[j], 0.0f, 0.0f);
        }
    }

    // Handed from sample to sample by value, so that it stays in registers (see CMonoCascade).
    struct State
    {
        __m128 fedBack;
        __m128 envelope;
        SChannel left;
        SChannel right;
        double rightPosition;
    };
    State Start() const
    {
        return {_mm_setr_ps(left.feedbackState, right.feedbackState, 0.0f, 0.0f),
                _mm_setr_ps(left.inputEnvelope, right.inputEnvelope, 0.0f, 0.0f), leftChannel,
                rightChannel, rightPosition};
    }

    // The right channel reads the left one's oscillator (the same table and settings) at its own
    // position, which may stand apart from the left one's (after one half played out its tail
    // while the other skipped it).
    template <bool FedBack>
    __attribute__((always_inline)) State Sample(State state, float c, const CLFO& lfo,
                                                double offset, double step, float c0, float fb,
                                                int count, float fraction, float dry, float wet)
    {
        __m128 x;
        State next = Cascade<FedBack>(state, c, lfo, offset, step, c0, fb, count, fraction, x);
        __m128 mixed =
            _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(dry)), _mm_mul_ps(next.fedBack, _mm_set1_ps(wet)));
        // As Mix: a lane that is no number becomes silence before the clamp (whose min and max
        // would turn it into the largest float).
        mixed = _mm_and_ps(_mm_cmpord_ps(mixed, mixed), mixed);
        alignas(16) float out[4];
        _mm_store_ps(out,
                     _mm_max_ps(_mm_min_ps(mixed, _mm_set1_ps(FLT_MAX)), _mm_set1_ps(-FLT_MAX)));
        if (dry == 1.0f && wet == 0.0f)
        {
            _mm_store_ps(out, x);
        }
        *next.left.out = out[0];
        *next.right.out = out[1];
        next.left.out += next.left.outStride;
        next.right.out += next.right.outStride;
        return next;
    }

    // The same without the mix: both channels' inputs and cascade outputs are kept at entry i of
    // the run, which MixRun mixes once the run's cascade is done.
    template <bool FedBack>
    __attribute__((always_inline)) State SampleUnmixed(State state, float c, const CLFO& lfo,
                                                       double offset, double step, float c0,
                                                       float fb, int count, float fraction, int i)
    {
        __m128 x;
        const State next =
            Cascade<FedBack>(state, c, lfo, offset, step, c0, fb, count, fraction, x);
        _mm_storel_pi(reinterpret_cast<__m64*>(inputs + 2 * i), x);
        _mm_storel_pi(reinterpret_cast<__m64*>(outputs + 2 * i), next.fedBack);
        return next;
    }

    // The first n samples of the run mixed at their dry and wet gains (entry i for sample i), each
    // channel as Mix mixes it. Two samples' pairs fill a vector, mixed at their samples' gains
    // (each taken twice), and four samples' vectors are parted into each channel's four.
    __attribute__((always_inline)) void MixRun(State& state, int n, const float* dry,
                                               const float* wet)
    {
        int i = 0;
        if (state.left.outStride == 1 && state.right.outStride == 1)
        {
            for (; i + 4 <= n; i += 4)
            {
                const __m128 d = _mm_loadu_ps(dry + i);
                const __m128 w = _mm_loadu_ps(wet + i);
                const __m128 low =
                    MixLanes(_mm_load_ps(inputs + 2 * i), _mm_load_ps(outputs + 2 * i),
                             _mm_unpacklo_ps(d, d), _mm_unpacklo_ps(w, w));
                const __m128 high =
                    MixLanes(_mm_load_ps(inputs + 2 * i + 4), _mm_load_ps(outputs + 2 * i + 4),
                             _mm_unpackhi_ps(d, d), _mm_unpackhi_ps(w, w));
                _mm_storeu_ps(state.left.out + i,
                              _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
                _mm_storeu_ps(state.right.out + i,
                              _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
            }
            state.left.out += i;
            state.right.out += i;
        }
        for (; i < n; ++i)
        {
            *state.left.out = Mix(inputs[2 * i], outputs[2 * i], dry[i], wet[i]);
            *state.right.out = Mix(inputs[2 * i + 1], outputs[2 * i + 1], dry[i], wet[i]);
            state.left.out += state.left.outStride;
            state.right.out += state.right.outStride;
        }
    }

    // Whether the samples of a block may be mixed a run after they were read: no output
    // overwrites input the run has still to read.
    bool MixesRunsApart(int length) const
    {
        return MixesRunsApart(leftChannel, rightChannel, length);
    }
    static bool MixesRunsApart(const SChannel& leftChannel, const SChannel& rightChannel,
                               int length)
    {
        return WritesApart(leftChannel, leftChannel, length) &&
               WritesApart(leftChannel, rightChannel, length) &&
               WritesApart(rightChannel, leftChannel, length) &&
               WritesApart(rightChannel, rightChannel, length);
    }

    double RightPosition() const { return rightPosition; }
    // What a ramp's block gives its caller: where the right channel's oscillator stands.
    double Result() const { return rightPosition; }

    void Finish(State state)
    {
        rightPosition = state.rightPosition;
        alignas(16) float lanes[4];
        for (int j = 0; j < loaded; ++j)
        {
            _mm_store_ps(lanes, xs[j]);
            left.allpassInputs[j] = lanes[0];
            right.allpassInputs[j] = lanes[1];
            _mm_store_ps(lanes, ys[j]);
            left.allpassOutputs[j] = lanes[0];
            right.allpassOutputs[j] = lanes[1];
        }
        _mm_store_ps(lanes, state.fedBack);
        left.feedbackState = lanes[0];
        right.feedbackState = lanes[1];
        _mm_store_ps(lanes, state.envelope);
        left.inputEnvelope = lanes[0];
        right.inputEnvelope = lanes[1];
    }

private:
    // Both channels' inputs, envelopes and cascades at one sample; the inputs as read (x).
    template <bool FedBack>
    __attribute__((always_inline)) State Cascade(State state, float c, const CLFO& lfo,
                                                 double offset, double step, float c0, float fb,
                                                 int count, float fraction, __m128& x)
    {
        const double p = offset + state.rightPosition;
        state.rightPosition += step;
        const float rightC = lfo.ReadAt(p) * c0;
        const __m128 raw = _mm_setr_ps(*state.left.in, *state.right.in, 0.0f, 0.0f);
        state.left.in += state.left.inStride;
        state.right.in += state.right.inStride;
        x = _mm_and_ps(_mm_cmple_ps(AbsPair(raw), _mm_set1_ps(FLT_MAX)), raw);
        const __m128 envelope = _mm_max_ps(AbsPair(x), _mm_mul_ps(state.envelope, release));
        const __m128 cs = _mm_setr_ps(c, rightC, 0.0f, 0.0f);
        // As in CMonoCascade: without feedback the sum is x.
        __m128 t = FedBack ? FlushPair(_mm_add_ps(_mm_mul_ps(state.fedBack, _mm_set1_ps(fb)), x))
                           : FlushPair(x);
        for (int j = 0; j < count; ++j)
        {
            const __m128 w = FlushPair(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(ys[j], t), cs), xs[j]));
            ys[j] = w;
            xs[j] = t;
            t = w;
        }
        if (fraction != 0.0f)
        {
            const __m128 w =
                FlushPair(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(ys[count], t), cs), xs[count]));
            ys[count] = w;
            xs[count] = t;
            t = _mm_add_ps(t, _mm_mul_ps(_mm_sub_ps(w, t), _mm_set1_ps(fraction)));
        }
        const __m128 bound =
            _mm_min_ps(_mm_mul_ps(envelope, _mm_set1_ps(loopHeadroom)), _mm_set1_ps(audioLimit));
        const __m128 beyond = _mm_cmpnle_ps(AbsPair(t), bound);
        if (__builtin_expect((_mm_movemask_ps(beyond) & 3) != 0, 0))
        {
            t = HoldLanes(t, bound, beyond, count + (fraction != 0.0f ? 1 : 0));
        }
        return {t, envelope, state.left, state.right, state.rightPosition};
    }

    // HoldLoop on each lane beyond its bound: the same scale on the same values.
    __m128 HoldLanes(__m128 t, __m128 bound, __m128 beyond, int used)
    {
        const __m128 magnitude = AbsPair(t);
        const __m128 audio = _mm_cmple_ps(magnitude, _mm_set1_ps(audioLimit));
        // 1 on the lanes within their bound, bound / |t| beyond it, 0 where t is beyond any
        // audio or no number.
        __m128 scale = _mm_or_ps(_mm_andnot_ps(beyond, _mm_set1_ps(1.0f)),
                                 _mm_and_ps(beyond, _mm_div_ps(bound, magnitude)));
        scale = _mm_and_ps(scale, audio);
        // The and keeps a lane that held no number from turning 0 x Inf into NaN.
        for (int j = 0; j < used; ++j)
        {
            xs[j] = _mm_and_ps(_mm_mul_ps(xs[j], scale), audio);
            ys[j] = _mm_and_ps(_mm_mul_ps(ys[j], scale), audio);
        }
        const int audioLanes = _mm_movemask_ps(audio);
        const int beyondLanes = _mm_movemask_ps(beyond);
        CPhaser* const phasers[2] = {&left, &right};
        for (int lane = 0; lane < 2; ++lane)
        {
            if (((audioLanes & beyondLanes) >> lane) & 1)
            {
                phasers[lane]->MarkPumped();
            }
            if (((audioLanes >> lane) & 1) == 0)
            {
                // As ClearState: the loop is no longer pumped, the stages beyond the loaded ones
                // are cleared as well, and so are the loaded ones beyond this sample's stages.
                phasers[lane]->ClearPumped();
                const __m128 keep = _mm_castsi128_ps(
                    _mm_setr_epi32(lane == 0 ? 0 : -1, lane == 1 ? 0 : -1, -1, -1));
                for (int j = used; j < loaded; ++j)
                {
                    xs[j] = _mm_and_ps(xs[j], keep);
                    ys[j] = _mm_and_ps(ys[j], keep);
                }
                for (int j = loaded; j < MaxStages; ++j)
                {
                    phasers[lane]->allpassInputs[j] = 0.0f;
                    phasers[lane]->allpassOutputs[j] = 0.0f;
                }
            }
        }
        return _mm_and_ps(_mm_mul_ps(t, scale), audio);
    }

    CPhaser& left;
    CPhaser& right;
    const SChannel leftChannel;
    const SChannel rightChannel;
    __m128 xs[MaxStages];
    __m128 ys[MaxStages];
    double rightPosition;
    const int loaded;
    const __m128 release;
    // A run's inputs and cascade outputs, until it is mixed: sample i's pair (left, right) at
    // entries 2 i and 2 i + 1.
    alignas(16) float inputs[2 * runLength];
    alignas(16) float outputs[2 * runLength];
};

#endif

inline bool CPhaser::RampsFractionAlone(int orders, int length) const
{
    const float* const steps = paramSets[1];
    if (steps[ParamStages] == 0.0f || orders != 2 || length > (1 << 24))
    {
        return false;
    }
#if defined(__SSE2__)
    // The four values before Stages and the four after it.
    static_assert(ParamStages == 4 && ParamCount == 9, "the values around Stages");
    const __m128 zero = _mm_setzero_ps();
    const __m128 moving = _mm_or_ps(_mm_cmpneq_ps(_mm_loadu_ps(steps), zero),
                                    _mm_cmpneq_ps(_mm_loadu_ps(steps + ParamStages + 1), zero));
    if (_mm_movemask_ps(moving) != 0)
    {
        return false;
    }
#else
    for (int i = 0; i < ParamCount; ++i)
    {
        if (i != ParamStages && steps[i] != 0.0f)
        {
            return false;
        }
    }
#endif
    // Along a straight course the values (and the whole stages of each) rise or fall with the
    // sample count, so the whole stages at the start and at the end hold in between.
    const float start = paramSets[0][ParamStages];
    int first;
    int last;
    float fraction;
    StagesFrom(start, first, fraction);
    StagesFrom(start + static_cast<float>(length) * steps[ParamStages], last, fraction);
    return first == stageCount && last == stageCount && stageCount < MaxStages;
}

inline void CPhaser::RunChannel(const SChannel& channel, int length, int orders)
{
    if (orders > 1)
    {
        if (RampsFractionAlone(orders, length))
        {
            RunMonoFractionRamp(channel, length);
        }
        else
        {
            RunMonoRamp(channel, length, orders);
        }
    }
    else
    {
        RunMonoSteady(channel, length);
    }
    currentLfo->Wrap();
}

void CPhaser::RunMonoSteady(const SChannel& channel, int length)
{
    if (feedback != 0.0f)
    {
        CMonoCascade cascade(*this, channel);
        RunSteady<true>(cascade, length);
        return;
    }
#if defined(__SSE2__)
    const int done = RunPipelined(channel, length);
    if (done == length)
    {
        return;
    }
    const SChannel rest{channel.in + static_cast<ptrdiff_t>(done) * channel.inStride,
                        channel.inStride,
                        channel.out + static_cast<ptrdiff_t>(done) * channel.outStride,
                        channel.outStride};
    CMonoCascade cascade(*this, rest);
    RunSteady<false>(cascade, length - done);
#else
    CMonoCascade cascade(*this, channel);
    RunSteady<false>(cascade, length);
#endif
}

bool CPhaser::ProcessAudioPair(Orvex::Audio::DSP::CBaseCoreDSPFilter& other,
                               const Orvex::Audio::DSP::IAudioStream& input,
                               Orvex::Audio::DSP::IAudioStream& output,
                               const Orvex::Audio::DSP::IAudioStream& otherInput,
                               Orvex::Audio::DSP::IAudioStream& otherOutput, int length,
                               Orvex::Audio::DSP::IParamsVariations* variations)
{
    // The other half is of this one's own type (the stereo wrapper's two halves are): cheaper to
    // ask than a cast through the hierarchy.
    if (typeid(other) != typeid(*this))
    {
        return false;
    }
    CPhaser* const right = static_cast<CPhaser*>(&other);
#if defined(__SSE2__)
    // A ramp of three orders (only a direct caller gives one) runs in each half alone.
    if (VariationCountOf(variations) > 2)
    {
        sharedWith = nullptr;
        return false;
    }
    // Taking the block's values twice (here, then in ProcessAudio when the pass is not shared)
    // gives the same values as taking them once.
    // A block without values (the steady case) has nothing to prepare in either half; after a
    // pass shared with the same half, with nothing changed in either since, the parameters are
    // still alike.
    const bool valuesGiven = VariationCountOf(variations) > 0;
    const bool wereAlike = sharedWith == right && sharedChanges[0] == parameterChanges &&
                           sharedChanges[1] == right->parameterChanges;
    const int orders = valuesGiven ? PrepareBlock(variations) : 0;
    if (valuesGiven && wereAlike)
    {
        // Alike before the block and given the same values, the right half would prepare what
        // the left one did: it takes that, with its oscillator at its own position and its own
        // release (which also follows whether its loop was pumped). A ramp's pass reads of the
        // right half only its state and its release, and the follow after the pass takes every
        // parameter: where the release already stands as it would, the parameters are taken
        // once, then, and a hold in the pass computes the release from the left half's.
        if (orders < 2 || !right->ReleaseTakenFrom(*this))
        {
            right->FollowParameters(*this, right->currentLfo->GetPosition());
            right->UpdateEnvelopeRelease();
        }
    }
    else if (!wereAlike && ((valuesGiven && right->PrepareBlock(variations) != orders) ||
                            !SharesParametersWith(*right, orders)))
    {
        sharedWith = nullptr;
        return false;
    }
    float leftSink = 0.0f;
    float rightSink = 0.0f;
    const SChannel leftChannel = ChannelOf(input, output, leftSink);
    const SChannel rightChannel = ChannelOf(otherInput, otherOutput, rightSink);
    const Orvex::Audio::DSP::CDenormalGuard denormalGuard;
    // A steady block reaches only the stages in use; a ramp of Stages may change their number,
    // within the most its course can reach over the block.
    const bool stagesMove = orders > 1 && (paramSets[1][ParamStages] != 0.0f ||
                                           (orders > 2 && paramSets[2][ParamStages] != 0.0f));
    const int loaded = stagesMove ? StagesReached(orders, length)
                                  : stageCount + (stageFraction != 0.0f ? 1 : 0);
    // A hold or a clear in the pass computes the right half's release from the parameters the
    // left half runs (a change of shape moves its oscillator at every sample), as the right
    // half's own would.
    right->leader = this;
    const double rightPosition =
        orders < 2 ? RunPairSteady(*right, leftChannel, rightChannel, loaded, length)
        : RampsFractionAlone(orders, length)
            ? RunPairFractionRamp(*right, leftChannel, rightChannel, stageCount + 1, length)
            : RunPairRamp(*right, leftChannel, rightChannel, loaded, length);
    right->leader = nullptr;
    if (orders > 1)
    {
        right->FollowParameters(*this, rightPosition);
    }
    else
    {
        // Without a ramp only the oscillator's position moved.
        right->currentLfo->SetPosition(rightPosition);
    }
    currentLfo->Wrap();
    right->currentLfo->Wrap();
    sharedWith = right;
    sharedChanges[0] = parameterChanges;
    sharedChanges[1] = right->parameterChanges;
    return true;
#else
    (void)input;
    (void)output;
    (void)otherInput;
    (void)otherOutput;
    (void)length;
    (void)variations;
    return false;
#endif
}

int CPhaser::StagesReached(int orders, int length) const
{
    // The course's largest magnitude at any sample of the block bounds the stages it runs (the
    // whole ones and a partial one); one more covers the rounding of the values along it.
    const double k = length;
    const double a = std::fabs(static_cast<double>(paramSets[0][ParamStages]));
    const double b = std::fabs(static_cast<double>(paramSets[1][ParamStages]));
    const double c = orders > 2 ? std::fabs(static_cast<double>(paramSets[2][ParamStages])) : 0.0;
    const double reach = a + k * b + 0.5 * k * (k + 1.0) * c;
    return reach < MaxStages - 2 ? static_cast<int>(reach) + 2 : MaxStages;
}

#if defined(__SSE2__)

double CPhaser::RunPairSteady(CPhaser& right, const SChannel& leftChannel,
                              const SChannel& rightChannel, int loaded, int length)
{
    CPairCascade cascade(*this, leftChannel, right, rightChannel, loaded);
    if (feedback != 0.0f)
    {
        RunSteady<true>(cascade, length);
    }
    else
    {
        RunSteady<false>(cascade, length);
    }
    return cascade.RightPosition();
}

#endif

namespace
{

template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

bool CPhaser::SharesParametersWith(const CPhaser& other, int orders) const
{
    const CLFO& lfo = *currentLfo;
    const CLFO& otherLfo = *other.currentLfo;
    const bool sameShape = (currentLfo == &triangleLfo) == (other.currentLfo == &other.triangleLfo);
    // The right channel reads the left one's tables, which hold the same entries when both
    // could be allocated (a missing table reads 0).
    const bool sameTables = (sineLfo.GetTable().GetData() != nullptr) ==
                                (other.sineLfo.GetTable().GetData() != nullptr) &&
                            (triangleLfo.GetTable().GetData() != nullptr) ==
                                (other.triangleLfo.GetTable().GetData() != nullptr);
    // The oscillators' positions may differ: each channel reads its own. In a ramp every
    // parameter moves along the same polynomial when the sets agree.
    return sameShape && sameTables && stageCount == other.stageCount &&
           SameBits(depth, other.depth) && SameBits(feedback, other.feedback) &&
           SameBits(stageFraction, other.stageFraction) && SameBits(dryGain, other.dryGain) &&
           SameBits(wetGain, other.wetGain) && SameBits(lfo.GetStep(), otherLfo.GetStep()) &&
           SameBits(lfo.GetPhaseOffset(), otherLfo.GetPhaseOffset()) &&
           (orders < 2 || (SameBits(sampleRate, other.sampleRate) &&
                           std::memcmp(paramSets, other.paramSets,
                                       sizeof paramSets[0] * static_cast<size_t>(orders)) == 0));
}

void CPhaser::FollowParameters(const CPhaser& leader, double position)
{
    ++parameterChanges;
    // Its own sets now hold the leader's, not what it last read.
    readBlock = 0;
    // Every set, whatever the block's orders: a copy of fixed size is a few moves, one of the
    // orders' size a call. The sets past a block's orders are written before they are read.
    std::memcpy(paramSets, leader.paramSets, sizeof paramSets);
    std::memcpy(derivedFrom, leader.derivedFrom, sizeof derivedFrom);
    dryGain = leader.dryGain;
    wetGain = leader.wetGain;
    depth = leader.depth;
    feedback = leader.feedback;
    stageCount = leader.stageCount;
    stageFraction = leader.stageFraction;
    currentLfo = leader.currentLfo == &leader.triangleLfo ? &triangleLfo : &sineLfo;
    currentLfo->CopySettingsFrom(*leader.currentLfo);
    // The release stays this half's own: both computed it at the block's start from the same
    // settings, and it also follows whether this half's loop was pumped.
    currentLfo->SetPosition(position);
}

bool CPhaser::ReleaseTakenFrom(const CPhaser& leader) const
{
    // The leader's release settings are its settings once it has prepared the block (every
    // change of them updates it then): the same settings here give the release it would compute
    // from them, with this half's own pumping.
    static_assert(releaseSettingCount == 5, "feedback, depth, stages passed, sweeping, pumped");
    uint64_t own[2];
    uint64_t led[2];
    std::memcpy(own, releaseSettings, sizeof own);
    std::memcpy(led, leader.releaseSettings, sizeof led);
    return ((own[0] ^ led[0]) | (own[1] ^ led[1])) == 0 && sampleRate > 0.0;
}

// Inlined into their callers, where the cascade's fields can live in registers.
template <bool FedBack, class TCascade>
inline __attribute__((always_inline)) void CPhaser::RunSteady(TCascade& cascade, int length)
{
    const float dry = dryGain;
    const float wet = wetGain;
    const float c0 = depth;
    const float fb = feedback;
    const float fraction = stageFraction;
    const int count = stageCount;
    CLFO* const lfo = currentLfo;
    const double step = lfo->GetStep();
    const double offset = lfo->GetPhaseOffset();
    double position = lfo->GetPosition();
    typename TCascade::State state = cascade.Start();
    for (int k = 0; k < length; ++k)
    {
        const double p = offset + position;
        position += step;
        const float c = lfo->ReadAt(p) * c0;
        state = cascade.template Sample<FedBack>(state, c, *lfo, offset, step, c0, fb, count,
                                                 fraction, dry, wet);
    }
    cascade.Finish(state);
    lfo->SetPosition(position);
}

namespace
{

// The decibel table read as GainOf reads it, its fields held apart from the table for a ramp's
// loop: there they stay in registers, where the cascade's stores (which could alias the table's
// fields) would have them read again at every sample.
class CGainReader
{
public:
    explicit CGainReader(const CDecibelTable& table)
        : points(table.GetPoints()), last(table.GetCount() - 1), min(table.GetMin()),
          max(table.GetMax()), scale(table.GetScale())
    {
    }

    // Selects in place of branches, so that a loop of look-ups can run several at once; the
    // operations on the values are the table's own.
    float operator()(float decibels) const
    {
        if (last < 1)
        {
            return decibels == 0.0f ? 1.0f : points[0];
        }
        // No number reads as the low end.
        float v = decibels >= min ? decibels : min;
        v = v > max ? max : v;
        const float x = (v - min) * scale;
        int i = static_cast<int>(x);
        i = i > last ? last : (i < 0 ? 0 : i);
        const float read = points[i] + (points[i + 1] - points[i]) * (x - static_cast<float>(i));
        return decibels == 0.0f ? 1.0f : read;
    }

    // The gains at four values where the vector unit has the lanes: the same operations on each
    // lane as above. A ramp's values lie close together, most four of them between the same two
    // points: the points (and their difference) of the last four read serve the next four while
    // all of them fall there, so that the points are looked up only where the values cross to
    // others (an index that matches needs no holding in range). Needs two points or more.
#if defined(__SSE2__)
    bool ReadsFourAtATime() const
    {
        return last >= 1;
    }

    // A loop's reads four at a time: the table's constants in lanes and the last four's points,
    // held by the loop (in registers) and given back to the reader at its end.
    struct SLanes
    {
        __m128 low;
        __m128 high;
        __m128 scale;
        __m128i segment;
        __m128 base;
        __m128 rise;
    };
    SLanes StartLanes() const
    {
        return {_mm_set1_ps(min), _mm_set1_ps(max), _mm_set1_ps(scale), segment, base, rise};
    }
    void EndLanes(const SLanes& lanes)
    {
        segment = lanes.segment;
        base = lanes.base;
        rise = lanes.rise;
    }

    __attribute__((always_inline)) __m128 Four(SLanes& lanes, __m128 decibels) const
    {
        // The selections above: max takes low for no number as well, and min and max take
        // either of two equal values.
        const __m128 v = _mm_min_ps(_mm_max_ps(decibels, lanes.low), lanes.high);
        const __m128 x = _mm_mul_ps(_mm_sub_ps(v, lanes.low), lanes.scale);
        const __m128i i = _mm_cvttps_epi32(x);
        __m128 read;
        if (__builtin_expect(_mm_movemask_epi8(_mm_cmpeq_epi32(i, lanes.segment)) == 0xFFFF, 1))
        {
            read =
                _mm_add_ps(lanes.base, _mm_mul_ps(lanes.rise, _mm_sub_ps(x, _mm_cvtepi32_ps(i))));
        }
        else
        {
            read = Cross(points, last, x, i, lanes);
        }
        const __m128 unity = _mm_cmpeq_ps(decibels, _mm_setzero_ps());
        return _mm_or_ps(_mm_and_ps(unity, _mm_set1_ps(1.0f)), _mm_andnot_ps(unity, read));
    }
#endif

    // The gains at n values (four at a time where it can).
    void Read(const float* decibels, float* gains, int n)
    {
        int k = 0;
#if defined(__SSE2__)
        if (ReadsFourAtATime())
        {
            SLanes lanes = StartLanes();
            for (; k + 4 <= n; k += 4)
            {
                _mm_storeu_ps(gains + k, Four(lanes, _mm_loadu_ps(decibels + k)));
            }
            EndLanes(lanes);
        }
#endif
        for (; k < n; ++k)
        {
            gains[k] = (*this)(decibels[k]);
        }
    }

private:
#if defined(__SSE2__)
    // Four values at x (their indices i) that do not all fall where the last four did: each
    // read between its own points, whose last lane's serve the next four (left in the lanes;
    // only the reads come back, in a register).
    __attribute__((always_inline)) static __m128 Cross(const float* points, int last, __m128 x,
                                                  __m128i i, SLanes& lanes)
    {
        const __m128i lastIndex = _mm_set1_epi32(last);
        const __m128i beyond = _mm_cmpgt_epi32(i, lastIndex);
        i = _mm_or_si128(_mm_and_si128(beyond, lastIndex), _mm_andnot_si128(beyond, i));
        i = _mm_andnot_si128(_mm_cmplt_epi32(i, _mm_setzero_si128()), i);
        alignas(16) int at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), i);
        const __m128 p0 = _mm_setr_ps(points[at[0]], points[at[1]], points[at[2]], points[at[3]]);
        const __m128 p1 =
            _mm_setr_ps(points[at[0] + 1], points[at[1] + 1], points[at[2] + 1], points[at[3] + 1]);
        const __m128 difference = _mm_sub_ps(p1, p0);
        lanes.segment = _mm_set1_epi32(at[3]);
        lanes.base = _mm_shuffle_ps(p0, p0, _MM_SHUFFLE(3, 3, 3, 3));
        lanes.rise = _mm_shuffle_ps(difference, difference, _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_add_ps(p0, _mm_mul_ps(difference, _mm_sub_ps(x, _mm_cvtepi32_ps(i))));
    }
#endif

    const float* const points;
    const int last;
    const float min;
    const float max;
    const float scale;
#if defined(__SSE2__)
    // The index and points of the last four read, kept from one call to the next (no index at
    // first: none matches).
    __m128i segment = _mm_set1_epi32(-1);
    __m128 base = _mm_setzero_ps();
    __m128 rise = _mm_setzero_ps();
#endif
};

// The oscillator's step at a rate, as CLFO::SetFrequency computes it (a rate of no number or
// beyond any range stands still).
inline double StepOf(int entries, float frequency, double sampleRate)
{
    const double step = entries * static_cast<double>(frequency) / sampleRate;
    return std::isfinite(step) ? step : 0.0;
}

// A parameter's course over a block: k samples after the block's start it stands at
// a + k b + k (k + 1) / 2 c, its entries in variation orders 0, 1 and 2 (c only in a quadratic
// course).
template <bool Quadratic> struct TParamCourse
{
    float a;
    float b;
    float c;

    // triangle is k (k + 1) / 2, shared by all the courses at one sample.
    float At(float k, float triangle) const
    {
        return Quadratic ? a + k * b + triangle * c : a + k * b;
    }
};

// The values of a ramp a run ahead: entry i of each run holds the value at sample begin + i + 1
// of the block. The runs are computed four samples at a time where the vector unit has the lanes,
// with the same operations on each lane as At and the derived values' own functions, so that
// every value is the one computed sample by sample; a run is filled up to a multiple of four
// (the entries past its end are not read).

#if defined(__SSE2__)

// The sample counts begin + i + 1 .. begin + i + 4 as floats (exact below 2^24).
inline __m128 SampleCounts(int begin, int i)
{
    return _mm_cvtepi32_ps(
        _mm_add_epi32(_mm_set1_epi32(begin + i + 1), _mm_setr_epi32(0, 1, 2, 3)));
}

template <bool Quadratic> inline __m128 CourseAt(const TParamCourse<Quadratic>& course, __m128 k)
{
    const __m128 linear = _mm_add_ps(_mm_set1_ps(course.a), _mm_mul_ps(k, _mm_set1_ps(course.b)));
    if (!Quadratic)
    {
        return linear;
    }
    const __m128 triangle =
        _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), k), _mm_add_ps(k, _mm_set1_ps(1.0f)));
    return _mm_add_ps(linear, _mm_mul_ps(triangle, _mm_set1_ps(course.c)));
}

// A course in lanes, for loops that call out (whose courses would otherwise be read again).
template <bool Quadratic> struct TCourseLanes
{
    explicit TCourseLanes(const TParamCourse<Quadratic>& course)
        : a(_mm_set1_ps(course.a)), b(_mm_set1_ps(course.b)), c(_mm_set1_ps(course.c))
    {
    }
    // As CourseAt.
    __m128 At(__m128 k) const
    {
        const __m128 linear = _mm_add_ps(a, _mm_mul_ps(k, b));
        if (!Quadratic)
        {
            return linear;
        }
        const __m128 triangle =
            _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), k), _mm_add_ps(k, _mm_set1_ps(1.0f)));
        return _mm_add_ps(linear, _mm_mul_ps(triangle, c));
    }
    __m128 a;
    __m128 b;
    __m128 c;
};

#endif

template <bool Quadratic>
inline void CourseRun(const TParamCourse<Quadratic>& course, int begin, int n, float* values)
{
#if defined(__SSE2__)
    for (int i = 0; i < n; i += 4)
    {
        _mm_store_ps(values + i, CourseAt(course, SampleCounts(begin, i)));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        const float k = static_cast<float>(begin + i + 1);
        values[i] = course.At(k, Quadratic ? 0.5f * k * (k + 1.0f) : 0.0f);
    }
#endif
}

// Feedback held within the loop gain allowed (as LimitFeedback; no number passes through).
template <bool Quadratic>
inline void FeedbackRun(const TParamCourse<Quadratic>& course, int begin, int n, float* values)
{
#if defined(__SSE2__)
    const __m128 high = _mm_set1_ps(maxFeedback);
    const __m128 low = _mm_set1_ps(-maxFeedback);
    for (int i = 0; i < n; i += 4)
    {
        const __m128 feedback = CourseAt(course, SampleCounts(begin, i));
        const __m128 held = Select(_mm_cmplt_ps(feedback, low), low, feedback);
        _mm_store_ps(values + i, Select(_mm_cmpgt_ps(feedback, high), high, held));
    }
#else
    CourseRun(course, begin, n, values);
    for (int i = 0; i < n; ++i)
    {
        values[i] = LimitFeedback(values[i]);
    }
#endif
}

// The whole stages and the partial one's weight, as StagesFrom gives them.
template <bool Quadratic>
inline void StagesRun(const TParamCourse<Quadratic>& course, int begin, int n, int* counts,
                      float* fractions)
{
#if defined(__SSE2__)
    const __m128 most = _mm_set1_ps(static_cast<float>(CPhaser::MaxStages));
    for (int i = 0; i < n; i += 4)
    {
        __m128 stages = CourseAt(course, SampleCounts(begin, i));
        // Negative or no number: no stage (+0).
        stages = _mm_and_ps(_mm_cmpge_ps(stages, _mm_setzero_ps()), stages);
        const __m128 all = _mm_cmpge_ps(stages, most);
        const __m128i whole = _mm_cvttps_epi32(stages);
        const __m128i count =
            _mm_or_si128(_mm_and_si128(_mm_castps_si128(all), _mm_set1_epi32(CPhaser::MaxStages)),
                         _mm_andnot_si128(_mm_castps_si128(all), whole));
        _mm_store_si128(reinterpret_cast<__m128i*>(counts + i), count);
        _mm_store_ps(fractions + i, _mm_andnot_ps(all, _mm_sub_ps(stages, _mm_cvtepi32_ps(whole))));
    }
#else
    CourseRun(course, begin, n, fractions);
    for (int i = 0; i < n; ++i)
    {
        StagesFrom(fractions[i], counts[i], fractions[i]);
    }
#endif
}

// The partial stage's weight along a straight course whose whole stages stay count (below
// MaxStages), as StagesRun gives it.
inline void FractionRun(const TParamCourse<false>& course, int count, int begin, int n,
                        float* fractions)
{
#if defined(__SSE2__)
    const __m128 whole = _mm_set1_ps(static_cast<float>(count));
    const __m128 a = _mm_set1_ps(course.a);
    const __m128 b = _mm_set1_ps(course.b);
    // The sample counts as floats, exact below 2^24 as SampleCounts gives them.
    __m128 k = SampleCounts(begin, 0);
    for (int i = 0; i < n; i += 4)
    {
        __m128 stages = _mm_add_ps(a, _mm_mul_ps(k, b));
        stages = _mm_and_ps(_mm_cmpge_ps(stages, _mm_setzero_ps()), stages);
        _mm_storeu_ps(fractions + i, _mm_sub_ps(stages, whole));
        k = _mm_add_ps(k, _mm_set1_ps(4.0f));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        int whole;
        StagesFrom(course.At(static_cast<float>(begin + i + 1), 0.0f), whole, fractions[i]);
    }
    (void)count;
#endif
}

// The dry and wet gains: the output gain (at each sample where gains are given, else gain) times
// Dry and Wet.
template <bool Quadratic>
inline void MixGainsRun(const float* gains, float gain, const TParamCourse<Quadratic>& dryCourse,
                        const TParamCourse<Quadratic>& wetCourse, int begin, int n, float* dry,
                        float* wet)
{
#if defined(__SSE2__)
    for (int i = 0; i < n; i += 4)
    {
        const __m128 k = SampleCounts(begin, i);
        const __m128 g = gains != nullptr ? _mm_load_ps(gains + i) : _mm_set1_ps(gain);
        _mm_storeu_ps(dry + i, _mm_mul_ps(g, CourseAt(dryCourse, k)));
        _mm_storeu_ps(wet + i, _mm_mul_ps(g, CourseAt(wetCourse, k)));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        const float k = static_cast<float>(begin + i + 1);
        const float triangle = Quadratic ? 0.5f * k * (k + 1.0f) : 0.0f;
        const float g = gains != nullptr ? gains[i] : gain;
        dry[i] = g * dryCourse.At(k, triangle);
        wet[i] = g * wetCourse.At(k, triangle);
    }
#endif
}

// The dry and wet gains where the output gain moves: the gain at each sample read from the
// decibel table, four at a time where the reader can (else as MixGainsRun after the reader).
template <bool Quadratic>
inline void GainRun(CGainReader& gainOf, TParamCourse<Quadratic> gainCourse,
                    TParamCourse<Quadratic> dryCourse, TParamCourse<Quadratic> wetCourse,
                    int begin, int n, float* dry, float* wet)
{
#if defined(__SSE2__)
    if (gainOf.ReadsFourAtATime())
    {
        CGainReader::SLanes lanes = gainOf.StartLanes();
        const TCourseLanes<Quadratic> gainLanes(gainCourse);
        if (!Quadratic && dryCourse.b == 0.0f && wetCourse.b == 0.0f)
        {
            // Dry and Wet stand still (the usual ramp of the gain alone): a + k b is a + b at
            // every sample count k of a block (k b is b, a zero of b's sign), computed once.
            const __m128 dryAt = _mm_add_ps(_mm_set1_ps(dryCourse.a), _mm_set1_ps(dryCourse.b));
            const __m128 wetAt = _mm_add_ps(_mm_set1_ps(wetCourse.a), _mm_set1_ps(wetCourse.b));
            for (int i = 0; i < n; i += 4)
            {
                const __m128 g = gainOf.Four(lanes, gainLanes.At(SampleCounts(begin, i)));
                _mm_storeu_ps(dry + i, _mm_mul_ps(g, dryAt));
                _mm_storeu_ps(wet + i, _mm_mul_ps(g, wetAt));
            }
            gainOf.EndLanes(lanes);
            return;
        }
        const TCourseLanes<Quadratic> dryLanes(dryCourse);
        const TCourseLanes<Quadratic> wetLanes(wetCourse);
        for (int i = 0; i < n; i += 4)
        {
            const __m128 k = SampleCounts(begin, i);
            const __m128 g = gainOf.Four(lanes, gainLanes.At(k));
            _mm_storeu_ps(dry + i, _mm_mul_ps(g, dryLanes.At(k)));
            _mm_storeu_ps(wet + i, _mm_mul_ps(g, wetLanes.At(k)));
        }
        gainOf.EndLanes(lanes);
        return;
    }
#endif
    alignas(16) float gains[runLength];
    CourseRun(gainCourse, begin, n, gains);
    gainOf.Read(gains, gains, (n + 3) & ~3);
    MixGainsRun(gains, 0.0f, dryCourse, wetCourse, begin, n, dry, wet);
}

// The oscillator's step at each rate (as StepOf).
template <bool Quadratic>
inline void StepRun(const TParamCourse<Quadratic>& course, int begin, int n, int entries,
                    double sampleRate, double* steps)
{
    alignas(16) float rates[runLength];
    CourseRun(course, begin, n, rates);
#if defined(__SSE2__)
    const __m128d size = _mm_set1_pd(static_cast<double>(entries));
    const __m128d rate = _mm_set1_pd(sampleRate);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    const __m128d largest = _mm_set1_pd(DBL_MAX);
    for (int i = 0; i < n; i += 2)
    {
        const __m128d frequency = _mm_cvtps_pd(
            _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rates + i))));
        const __m128d step = _mm_div_pd(_mm_mul_pd(size, frequency), rate);
        const __m128d finite = _mm_cmple_pd(_mm_and_pd(step, magnitude), largest);
        _mm_store_pd(steps + i, _mm_and_pd(finite, step));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        steps[i] = StepOf(entries, rates[i], sampleRate);
    }
#endif
}

// The oscillator's phase offset at each phase (as CLFO::SetFrequency gives it).
template <bool Quadratic>
inline void OffsetRun(const TParamCourse<Quadratic>& course, int begin, int n, int entries,
                      double* offsets)
{
    alignas(16) float phases[runLength];
    CourseRun(course, begin, n, phases);
    const float size = static_cast<float>(entries);
#if defined(__SSE2__)
    for (int i = 0; i < n; i += 4)
    {
        const __m128 offset = _mm_mul_ps(_mm_set1_ps(size), _mm_load_ps(phases + i));
        _mm_store_pd(offsets + i, _mm_cvtps_pd(offset));
        _mm_store_pd(offsets + i + 2, _mm_cvtps_pd(_mm_movehl_ps(offset, offset)));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        offsets[i] = size * phases[i];
    }
#endif
}

} // namespace

// The values a ramp's loop reads, one description each: the parameters it derives from, how it
// moves along the block (run ahead into a run of its own, or sample by sample), where the loop
// reads it and where it is kept between blocks. The masks of what moves, the runs, the loops made
// for what moves and the sample-by-sample loop all follow from the list at the end: a value is
// added there, and nowhere else.
class CPhaser::CRampValues
{
public:
    // A ramp's block: each parameter's course and whether it moves, and what the values' runs
    // read besides.
    template <bool Quadratic> struct TRamp
    {
        static constexpr bool IsQuadratic = Quadratic;
        TRamp(CPhaser& phaser, CGainReader& gainOf)
            : phaser(phaser), gainOf(gainOf), rate(phaser.sampleRate),
              entries(phaser.currentLfo->GetSize())
        {
            // The sets copied whole, the masks four values at a time (the ninth alone).
            std::memcpy(courses.a, phaser.paramSets[0], sizeof courses.a);
            std::memcpy(courses.b, phaser.paramSets[1], sizeof courses.b);
            if (Quadratic)
            {
                std::memcpy(courses.c, phaser.paramSets[2], sizeof courses.c);
            }
#if defined(__SSE2__)
            static_assert(ParamCount == 9, "eight values and one");
            const __m128 zero = _mm_setzero_ps();
            __m128 low = _mm_cmpneq_ps(_mm_loadu_ps(courses.b), zero);
            __m128 high = _mm_cmpneq_ps(_mm_loadu_ps(courses.b + 4), zero);
            bool last = courses.b[8] != 0.0f;
            if (Quadratic)
            {
                low = _mm_or_ps(low, _mm_cmpneq_ps(_mm_loadu_ps(courses.c), zero));
                high = _mm_or_ps(high, _mm_cmpneq_ps(_mm_loadu_ps(courses.c + 4), zero));
                last = last || courses.c[8] != 0.0f;
            }
            moving = _mm_movemask_ps(low) | _mm_movemask_ps(high) << 4 | (last ? 1 << 8 : 0);
#else
            int mask = 0;
            for (int i = 0; i < ParamCount; ++i)
            {
                mask |= courses[i].b != 0.0f || courses[i].c != 0.0f ? 1 << i : 0;
            }
            moving = mask;
#endif
        }
        // Whether any of the parameters (a mask of their indices) moves.
        __attribute__((always_inline)) bool MovesAny(int params) const
        {
            return (moving & params) != 0;
        }
        __attribute__((always_inline)) bool Moves(int param) const
        {
            return ((moving >> param) & 1) != 0;
        }

        CPhaser& phaser;
        CGainReader& gainOf;
        const double rate;
        const int entries;
        // Each parameter's course, by index.
        struct SCourses
        {
            TParamCourse<Quadratic> operator[](int i) const
            {
                return {a[i], b[i], Quadratic ? c[i] : 0.0f};
            }
            float a[ParamCount];
            float b[ParamCount];
            float c[Quadratic ? ParamCount : 1];
        } courses;
        // The parameters that move, a bit each (by index).
        int moving;
        // The output gain alone, read only where Dry or Wet moves without it (CMix).
        float gain;
    };

    // What a value does not do, for its description to leave out.
    struct SValueDefaults
    {
        // Computed a run ahead; false: the ramp takes every value sample by sample.
        static constexpr bool RunsAhead = true;
        // A ramp of it alone has a loop of its own (the host ramps one parameter linearly).
        static constexpr bool OwnLoop = true;
        // A ramp of it with this one alone has a loop of its own too.
        using LoopsWith = void;
        // Read by the mix after a run's cascade, not by the cascade.
        static constexpr bool Mixed = false;
        // Before the first run, in a loop made for it.
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Start(const TValues&, TRuns&)
        {
        }
        // After a run's cascade.
        template <class TCascade, class TState, class TRuns>
        __attribute__((always_inline)) static void EndRun(TCascade&, TState&, TRuns&, int)
        {
        }
        // After the last run.
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void EndLoop(TValues&, const TRuns&)
        {
        }
        // After the block, before the parameters are left where it ends.
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Finish(TRamp&, const TValues&, float, float)
        {
        }
    };

    // Gain, Dry and Wet: the dry and wet gains, read by the mix. The run holds them from the
    // sample that reads them on (entry 0 the first sample's), for the mix after the run's
    // cascade.
    struct CMix : SValueDefaults
    {
        static constexpr int Params = 1 << ParamGain | 1 << ParamDry | 1 << ParamWet;
        static constexpr bool Mixed = true;
        struct SValue
        {
            float dry;
            float wet;
        };
        struct SRun
        {
            alignas(16) float dryAt[runLength + 4];
            alignas(16) float wetAt[runLength + 4];
        };
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Load(TRamp& ramp, TValues& values)
        {
            values.dry = ramp.phaser.dryGain;
            values.wet = ramp.phaser.wetGain;
            const bool alone = ramp.MovesAny(Params) && !ramp.Moves(ParamGain);
            ramp.gain = alone ? ramp.gainOf(ramp.phaser.paramSets[0][ParamGain]) : 0.0f;
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const TValues& values)
        {
            phaser.dryGain = values.dry;
            phaser.wetGain = values.wet;
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(Params);
        }
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&,
                                                        TRuns& runs, int begin, int n)
        {
            const auto& courses = ramp.courses;
            if (ramp.Moves(ParamGain))
            {
                GainRun(ramp.gainOf, courses[ParamGain], courses[ParamDry], courses[ParamWet],
                        begin, n, runs.dryAt + 1, runs.wetAt + 1);
            }
            else
            {
                MixGainsRun(nullptr, ramp.gain, courses[ParamDry], courses[ParamWet], begin, n,
                            runs.dryAt + 1, runs.wetAt + 1);
            }
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Start(const TValues& values, TRuns& runs)
        {
            runs.dryAt[0] = values.dry;
            runs.wetAt[0] = values.wet;
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues& values, TRuns& runs,
                                                        int held)
        {
            for (int i = 0; i <= held; ++i)
            {
                runs.dryAt[i] = values.dry;
                runs.wetAt[i] = values.wet;
            }
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues&, const TRuns&, int)
        {
        }
        template <class TCascade, class TState, class TRuns>
        __attribute__((always_inline)) static void EndRun(TCascade& cascade, TState& state,
                                                          TRuns& runs, int n)
        {
            cascade.MixRun(state, n, runs.dryAt, runs.wetAt);
            runs.dryAt[0] = runs.dryAt[n];
            runs.wetAt[0] = runs.wetAt[n];
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void EndLoop(TValues& values, const TRuns& runs)
        {
            values.dry = runs.dryAt[0];
            values.wet = runs.wetAt[0];
        }
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            const auto& courses = ramp.courses;
            if (ramp.Moves(ParamGain))
            {
                ramp.gain = ramp.gainOf(courses[ParamGain].At(next, triangle));
            }
            values.dry = ramp.gain * courses[ParamDry].At(next, triangle);
            values.wet = ramp.gain * courses[ParamWet].At(next, triangle);
        }
    };

    // Feedback, held within the loop gain allowed.
    struct CFeedback : SValueDefaults
    {
        static constexpr int Params = 1 << ParamFeedback;
        struct SValue
        {
            float feedback;
        };
        struct SRun
        {
            alignas(16) float feedbackAt[runLength];
        };
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Load(const TRamp& ramp, TValues& values)
        {
            values.feedback = ramp.phaser.feedback;
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const TValues& values)
        {
            phaser.feedback = values.feedback;
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(Params);
        }
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&, TRuns& runs,
                                                        int begin, int n)
        {
            FeedbackRun(ramp.courses[ParamFeedback], begin, n, runs.feedbackAt);
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues& values, TRuns& runs,
                                                        int held)
        {
            for (int i = 0; i < held; ++i)
            {
                runs.feedbackAt[i] = values.feedback;
            }
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues& values, const TRuns& runs, int i)
        {
            values.feedback = runs.feedbackAt[i];
        }
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            values.feedback = LimitFeedback(ramp.courses[ParamFeedback].At(next, triangle));
        }
    };

    // Depth: the coefficient's scale.
    struct CDepth : SValueDefaults
    {
        static constexpr int Params = 1 << ParamDepth;
        struct SValue
        {
            float depth;
        };
        struct SRun
        {
            alignas(16) float depthAt[runLength];
        };
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Load(const TRamp& ramp, TValues& values)
        {
            values.depth = ramp.phaser.depth;
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const TValues& values)
        {
            phaser.depth = values.depth;
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(Params);
        }
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&, TRuns& runs,
                                                        int begin, int n)
        {
            CourseRun(ramp.courses[ParamDepth], begin, n, runs.depthAt);
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues& values, TRuns& runs,
                                                        int held)
        {
            for (int i = 0; i < held; ++i)
            {
                runs.depthAt[i] = values.depth;
            }
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues& values, const TRuns& runs, int i)
        {
            values.depth = runs.depthAt[i];
        }
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            values.depth = ramp.courses[ParamDepth].At(next, triangle);
        }
    };

    // Stages: the whole stages run and the partial one's weight.
    struct CStages : SValueDefaults
    {
        static constexpr int Params = 1 << ParamStages;
        struct SValue
        {
            int count;
            float fraction;
        };
        struct SRun
        {
            alignas(16) int countAt[runLength];
            alignas(16) float fractionAt[runLength];
        };
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Load(const TRamp& ramp, TValues& values)
        {
            values.count = ramp.phaser.stageCount;
            values.fraction = ramp.phaser.stageFraction;
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const TValues& values)
        {
            phaser.stageFraction = values.fraction;
            phaser.stageCount = values.count;
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(Params);
        }
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&, TRuns& runs,
                                                        int begin, int n)
        {
            StagesRun(ramp.courses[ParamStages], begin, n, runs.countAt, runs.fractionAt);
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues& values, TRuns& runs,
                                                        int held)
        {
            for (int i = 0; i < held; ++i)
            {
                runs.countAt[i] = values.count;
                runs.fractionAt[i] = values.fraction;
            }
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues& values, const TRuns& runs, int i)
        {
            values.count = runs.countAt[i];
            values.fraction = runs.fractionAt[i];
        }
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            StagesFrom(ramp.courses[ParamStages].At(next, triangle), values.count, values.fraction);
        }
    };

    // Rate: the oscillator's step, computed as SetFrequency would (a change of shape takes it
    // from the oscillator instead), which the oscillator takes once, at the end (COscillator).
    struct CStep : SValueDefaults
    {
        static constexpr int Params = 1 << ParamRate;
        struct SValue
        {
            double step;
        };
        struct SRun
        {
            alignas(16) double stepAt[runLength];
        };
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Load(const TRamp& ramp, TValues& values)
        {
            values.step = ramp.phaser.currentLfo->GetStep();
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser&, const TValues&)
        {
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(Params) && ramp.rate != 0.0 && !ramp.Moves(ParamShape);
        }
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&, TRuns& runs,
                                                        int begin, int n)
        {
            StepRun(ramp.courses[ParamRate], begin, n, ramp.entries, ramp.rate, runs.stepAt);
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues& values, TRuns& runs,
                                                        int held)
        {
            for (int i = 0; i < held; ++i)
            {
                runs.stepAt[i] = values.step;
            }
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues& values, const TRuns& runs, int i)
        {
            values.step = runs.stepAt[i];
        }
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            values.step =
                StepOf(ramp.entries, ramp.courses[ParamRate].At(next, triangle), ramp.rate);
        }
    };

    // Phase: the oscillator's phase offset, as CStep.
    struct COffset : SValueDefaults
    {
        static constexpr int Params = 1 << ParamPhase;
        using LoopsWith = CStep;
        struct SValue
        {
            double offset;
        };
        struct SRun
        {
            alignas(16) double offsetAt[runLength];
        };
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Load(const TRamp& ramp, TValues& values)
        {
            values.offset = ramp.phaser.currentLfo->GetPhaseOffset();
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser&, const TValues&)
        {
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(Params) && ramp.rate != 0.0 && !ramp.Moves(ParamShape);
        }
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&, TRuns& runs,
                                                        int begin, int n)
        {
            OffsetRun(ramp.courses[ParamPhase], begin, n, ramp.entries, runs.offsetAt);
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues& values, TRuns& runs,
                                                        int held)
        {
            for (int i = 0; i < held; ++i)
            {
                runs.offsetAt[i] = values.offset;
            }
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues& values, const TRuns& runs, int i)
        {
            values.offset = runs.offsetAt[i];
        }
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            values.offset =
                static_cast<float>(ramp.entries) * ramp.courses[ParamPhase].At(next, triangle);
        }
    };

    // Shape: the oscillator read. A change of shape switches the oscillator, which then gives
    // the step and the offset at every sample; the ramp takes every value sample by sample.
    struct COscillator : SValueDefaults
    {
        static constexpr int Params = 1 << ParamShape;
        static constexpr bool RunsAhead = false;
        static constexpr bool OwnLoop = false;
        struct SValue
        {
            CLFO* lfo;
        };
        struct SRun
        {
        };
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Load(const TRamp& ramp, TValues& values)
        {
            values.lfo = ramp.phaser.currentLfo;
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser&, const TValues&)
        {
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(Params);
        }
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp&, const TValues&, TRuns&, int, int)
        {
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues&, TRuns&, int)
        {
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues&, const TRuns&, int)
        {
        }
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            const auto& courses = ramp.courses;
            ramp.phaser.SelectOscillator(courses[ParamShape].At(next, triangle), values.position);
            values.lfo = ramp.phaser.currentLfo;
            const CLFOSettings settings = {courses[ParamRate].At(next, triangle),
                                           courses[ParamPhase].At(next, triangle)};
            values.lfo->SetFrequency(settings, ramp.phaser.sampleRate);
            values.step = values.lfo->GetStep();
            values.offset = values.lfo->GetPhaseOffset();
        }
        // Without a change of shape the oscillator takes the rate and phase where the block
        // ends.
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Finish(TRamp& ramp, const TValues& values,
                                                          float end, float endTriangle)
        {
            const auto& courses = ramp.courses;
            if (!ramp.Moves(ParamShape) && ramp.Moves(ParamRate) && ramp.rate != 0.0 &&
                end > 0.0f)
            {
                // The loop took the step at the block's end last, by SetFrequency's operations.
                values.lfo->SetSettings(values.step, static_cast<float>(ramp.entries) *
                                                         courses[ParamPhase].At(end, endTriangle));
            }
            else if (!ramp.Moves(ParamShape) && (ramp.Moves(ParamRate) || ramp.Moves(ParamPhase)))
            {
                const CLFOSettings settings = {courses[ParamRate].At(end, endTriangle),
                                               courses[ParamPhase].At(end, endTriangle)};
                values.lfo->SetFrequency(settings, ramp.phaser.sampleRate);
            }
        }
    };

    template <class T> struct TTag
    {
        using Type = T;
    };

    // The values in the order of their bits in the masks of what moves.
    template <class... TValue> struct TList
    {
        template <class F> __attribute__((always_inline)) static void ForEach(F&& f)
        {
            (f(TTag<TValue>()), ...);
        }
        // The values that move along a ramp, a bit each.
        template <class TRamp> __attribute__((always_inline)) static int MovingOf(const TRamp& ramp)
        {
            return ((TValue::Moves(ramp) ? BitOf<TValue>() : 0) | ...);
        }
        template <class T> static constexpr int BitOf()
        {
            constexpr bool same[] = {std::is_same<T, TValue>::value...};
            for (int i = 0; i < static_cast<int>(sizeof...(TValue)); ++i)
            {
                if (same[i])
                {
                    return 1 << i;
                }
            }
            return 0;
        }
        template <class T> static constexpr int PairBitOf()
        {
            if constexpr (std::is_void<typename T::LoopsWith>::value)
            {
                return 0;
            }
            else
            {
                return BitOf<T>() | BitOf<typename T::LoopsWith>();
            }
        }
        // Every value run ahead, and those read by the mix.
        static constexpr int RunAhead()
        {
            return ((TValue::RunsAhead ? BitOf<TValue>() : 0) | ...);
        }
        static constexpr int Mixed() { return ((TValue::Mixed ? BitOf<TValue>() : 0) | ...); }
        // The values the loop reads sample by sample, each as its own.
        struct SValues : TValue::SValue...
        {
            double position;
        };
        // Each value's run: entry i holds it at sample begin + i + 1, which follows the one that
        // reads it. One object, so that the loop reaches them all from one address.
        struct SRuns : TValue::SRun...
        {
        };
        // The masks of what moves that have loops made for them.
        struct SMadeLoops
        {
            int masks[2 * sizeof...(TValue)];
            int count;
        };
        static constexpr SMadeLoops MadeLoops()
        {
            SMadeLoops loops = {};
            const int alone[] = {TValue::OwnLoop ? BitOf<TValue>() : 0 ...};
            const int paired[] = {PairBitOf<TValue>()...};
            for (int mask : alone)
            {
                loops.masks[loops.count] = mask;
                loops.count += mask != 0 ? 1 : 0;
            }
            for (int mask : paired)
            {
                loops.masks[loops.count] = mask;
                loops.count += mask != 0 ? 1 : 0;
            }
            return loops;
        }
        __attribute__((always_inline)) static bool HasMadeLoop(int mask)
        {
            constexpr SMadeLoops loops = MadeLoops();
            for (int i = 0; i < loops.count; ++i)
            {
                if (loops.masks[i] == mask)
                {
                    return true;
                }
            }
            return false;
        }
        // f with the mask of the loop made for what moves (as a type); false when none is.
        template <class F, size_t... I>
        __attribute__((always_inline)) static bool RunMadeLoop(int moving, F& f,
                                                               std::index_sequence<I...>)
        {
            return ((moving == MadeLoops().masks[I] &&
                     (f(std::integral_constant<int, MadeLoops().masks[I]>()), true)) ||
                    ...);
        }
        template <class F> __attribute__((always_inline)) static bool RunMadeLoop(int moving, F& f)
        {
            return RunMadeLoop(moving, f, std::make_index_sequence<MadeLoops().count>());
        }
    };

    using Values = TList<CMix, CFeedback, CDepth, CStages, CStep, COffset, COscillator>;

    // The loop a block of a ramp takes.
    template <bool Quadratic, class TCascade, class TRamp, class F>
    __attribute__((always_inline)) static SRampLoop LoopFor(const TRamp& ramp, int length,
                                                            const F& mixesRunsApart)
    {
        const int moving = Values::MovingOf(ramp);
        const int made = Quadratic || !TCascade::MadeForEachRamp ? -1 : moving & Values::RunAhead();
        const bool mixesAtOnce =
            made != -1 && (made & Values::Mixed()) == 0 && Values::HasMadeLoop(made);
        // Only the loops that mix a run after its cascade need the output apart from the input.
        const bool runAhead = (moving & ~Values::RunAhead()) == 0 && length <= (1 << 24) &&
                              (mixesAtOnce || mixesRunsApart());
        return {moving, made, runAhead};
    }
};

template <bool Quadratic, bool FedBack, class TCascade>
inline __attribute__((always_inline)) void CPhaser::RunRamp(TCascade& cascade, int length)
{
    // Each moving parameter's value is computed afresh at every sample from the block's start:
    // added up sample by sample, the rounding of each step would build up over a long block and
    // leave the ramp away from where the host's ramp ends, to jump there at the next block. The
    // courses live in locals (the cascade's stores could alias members), and only the values of
    // moving parameters are recomputed: the rest keep their values.
    CGainReader gainOf(Table());
    CRampValues::TRamp<Quadratic> ramp(*this, gainOf);
    const SRampLoop chosen = CRampValues::LoopFor<Quadratic, TCascade>(
        ramp, length, [&] { return cascade.MixesRunsApart(length); });
    RunRampFrom<FedBack, RampLoopChosen>(ramp, chosen, cascade, length);
}

template <bool FedBack, int Only, class TRamp, class TCascade>
inline __attribute__((always_inline)) void CPhaser::RunRampFrom(TRamp& ramp, SRampLoop chosen,
                                                                TCascade& cascade, int length)
{
    using Values = CRampValues::Values;
    constexpr bool Quadratic = TRamp::IsQuadratic;
    typename Values::SValues values;
    values.position = currentLfo->GetPosition();
    Values::ForEach([&](auto value) __attribute__((always_inline)) {
        decltype(value)::Type::Load(ramp, values);
    });
    // A block in the loop made for what moves runs ahead: nothing else moves.
    constexpr bool Made = Only >= 0;
    const int moving = Made ? Only : chosen.moving;

    // Where the block ends, in sample counts.
    const float end = static_cast<float>(length);
    const float endTriangle = Quadratic ? 0.5f * end * (end + 1.0f) : 0.0f;

    typename TCascade::State state = cascade.Start();
    // Where every moving value runs ahead, the values are computed a run of samples ahead, value
    // by value, into local arrays, and the sample loop only reads them: the work of the courses
    // stays apart from the cascade's chain of dependent operations. The same operations on the
    // same values give the same values as at each sample (the sample counts are exact as floats
    // within 2^24). A ramp of one value (or of the oscillator's two) has a loop made for what
    // moves: only those values are computed a run ahead and read from their runs, the others keep
    // their values (in registers). The rest share the loop that reads every value from its run.
    // A caller that has found the loop made for this block (Only) runs it alone.
    const int made = chosen.made;
    const bool runAhead = Made || chosen.runAhead;
    constexpr int run = runLength;
    typename Values::SRuns runs;
    const auto runAheadWith = [&](auto madeFor) __attribute__((always_inline))
    {
        // The values this loop is made for: every one (read from its run), or those that move.
        constexpr int Made = decltype(madeFor)::value;
        // The values in a local of the loop's own, so that they live in registers.
        typename Values::SValues loop = values;
        const auto each = [&](auto&& f) __attribute__((always_inline))
        {
            Values::ForEach([&](auto value) __attribute__((always_inline)) {
                using T = typename decltype(value)::Type;
                if constexpr ((Made & Values::template BitOf<T>()) != 0)
                {
                    f(value);
                }
            });
        };
        each([&](auto value)
                 __attribute__((always_inline)) { decltype(value)::Type::Start(loop, runs); });
        for (int begin = 0; begin < length; begin += run)
        {
            const int n = length - begin < run ? length - begin : run;
            each([&](auto value) __attribute__((always_inline)) {
                using T = typename decltype(value)::Type;
                // A loop made for what moves fills every run it reads.
                if (Made != Values::RunAhead() || (moving & Values::template BitOf<T>()) != 0)
                {
                    T::Fill(ramp, loop, runs, begin, n);
                }
            });
            for (int i = 0; i < n; ++i)
            {
                const double p = loop.offset + loop.position;
                loop.position += loop.step;
                const float c = loop.lfo->ReadAt(p) * loop.depth;
                if constexpr ((Made & Values::Mixed()) != 0)
                {
                    state = cascade.template SampleUnmixed<FedBack>(
                        state, c, *loop.lfo, loop.offset, loop.step, loop.depth, loop.feedback,
                        loop.count, loop.fraction, i);
                }
                else
                {
                    state = cascade.template Sample<FedBack>(
                        state, c, *loop.lfo, loop.offset, loop.step, loop.depth, loop.feedback,
                        loop.count, loop.fraction, loop.dry, loop.wet);
                }
                each([&](auto value) __attribute__((always_inline)) {
                    decltype(value)::Type::Read(loop, runs, i);
                });
            }
            each([&](auto value) __attribute__((always_inline)) {
                decltype(value)::Type::EndRun(cascade, state, runs, n);
            });
        }
        each([&](auto value)
                 __attribute__((always_inline)) { decltype(value)::Type::EndLoop(loop, runs); });
        values = loop;
    };
    if constexpr (Made)
    {
        runAheadWith(std::integral_constant<int, Only>());
    }
    else if (runAhead && (Only == RampSharedLoops || !Values::RunMadeLoop(made, runAheadWith)))
    {
        // No run is read beyond the block's length (nor the mix's entries beyond its end).
        const int held = length < run ? length : run;
        Values::ForEach([&](auto value) __attribute__((always_inline)) {
            decltype(value)::Type::Hold(values, runs, held);
        });
        runAheadWith(std::integral_constant<int, Values::RunAhead()>());
    }
    // A value that does not run ahead (or a block too long for float sample counts) takes the
    // values sample by sample. The sample count as a float is exact up to 2^24 samples.
    float next = 0.0f;
    for (int k = runAhead ? length : 0; k < length; ++k)
    {
        const double p = values.offset + values.position;
        values.position += values.step;
        const float c = values.lfo->ReadAt(p) * values.depth;
        state = cascade.template Sample<FedBack>(state, c, *values.lfo, values.offset, values.step,
                                                 values.depth, values.feedback, values.count,
                                                 values.fraction, values.dry, values.wet);
        // The values at the next sample.
        next += 1.0f;
        const float triangle = Quadratic ? 0.5f * next * (next + 1.0f) : 0.0f;
        Values::ForEach([&](auto value) __attribute__((always_inline)) {
            using T = typename decltype(value)::Type;
            if ((moving & Values::template BitOf<T>()) != 0)
            {
                T::Step(ramp, values, next, triangle);
            }
        });
    }
    Values::ForEach([&](auto value) __attribute__((always_inline)) {
        decltype(value)::Type::Finish(ramp, values, end, endTriangle);
    });
    // The parameters where the block leaves them, as the next block (or a second channel that
    // follows this one) finds them.
    // The sets no longer hold the variations' values of what moved: the next block reads them
    // again.
    staleParams |= static_cast<uint32_t>(ramp.moving);
    for (unsigned left = static_cast<unsigned>(ramp.moving); left != 0; left &= left - 1)
    {
        const int i = __builtin_ctz(left);
        {
            // What derives from it was computed along the ramp: the next update computes it
            // afresh.
            derivedFrom[i] = NAN;
            paramSets[0][i] = ramp.courses[i].At(end, endTriangle);
            if (Quadratic)
            {
                paramSets[1][i] = ramp.courses[i].b + end * ramp.courses[i].c;
            }
        }
    }
    ++parameterChanges;
    Values::ForEach([&](auto value) __attribute__((always_inline)) {
        decltype(value)::Type::Store(*this, values);
    });
    cascade.Finish(state);
    values.lfo->SetPosition(values.position);
}

template <bool FedBack, class TCascade>
inline __attribute__((always_inline)) void CPhaser::RunFractionRamp(TCascade& cascade, int length)
{
    // RunSteady's loop, the partial stage's weight computed a run ahead: RunRamp's values, sample
    // for sample.
    const float dry = dryGain;
    const float wet = wetGain;
    const float c0 = depth;
    const float fb = feedback;
    const int count = stageCount;
    const TParamCourse<false> course = {paramSets[0][ParamStages], paramSets[1][ParamStages],
                                        0.0f};
    CLFO* const lfo = currentLfo;
    const double step = lfo->GetStep();
    const double offset = lfo->GetPhaseOffset();
    double position = lfo->GetPosition();
    // Entry 0 holds the weight at the run's first sample (the block's own, then the one the last
    // run left), entry i + 1 the weight at the sample after entry i's.
    alignas(16) float fractions[runLength + 4];
    fractions[0] = stageFraction;
    typename TCascade::State state = cascade.Start();
    for (int begin = 0; begin < length; begin += runLength)
    {
        const int n = length - begin < runLength ? length - begin : runLength;
        FractionRun(course, count, begin, n, fractions + 1);
        for (int i = 0; i < n; ++i)
        {
            const double p = offset + position;
            position += step;
            const float c = lfo->ReadAt(p) * c0;
            state = cascade.template Sample<FedBack>(state, c, *lfo, offset, step, c0, fb, count,
                                                     fractions[i], dry, wet);
        }
        fractions[0] = fractions[n];
    }
    cascade.Finish(state);
    lfo->SetPosition(position);
    // Stages where the block leaves it, as RunRamp leaves a parameter that moved.
    stageFraction = fractions[0];
    staleParams |= 1u << ParamStages;
    derivedFrom[ParamStages] = NAN;
    paramSets[0][ParamStages] = course.At(static_cast<float>(length), 0.0f);
    ++parameterChanges;
}

void CPhaser::RunMonoFractionRamp(const SChannel& channel, int length)
{
    CMonoCascade cascade(*this, channel);
    if (feedback != 0.0f)
    {
        RunFractionRamp<true>(cascade, length);
    }
    else
    {
        RunFractionRamp<false>(cascade, length);
    }
}

#if defined(__SSE2__)

double CPhaser::RunPairFractionRamp(CPhaser& right, const SChannel& leftChannel,
                                    const SChannel& rightChannel, int loaded, int length)
{
    CPairCascade cascade(*this, leftChannel, right, rightChannel, loaded);
    if (feedback != 0.0f)
    {
        RunFractionRamp<true>(cascade, length);
    }
    else
    {
        RunFractionRamp<false>(cascade, length);
    }
    return cascade.RightPosition();
}

#endif

inline bool CPhaser::FeedsBack(int orders) const
{
    return feedback != 0.0f || paramSets[1][ParamFeedback] != 0.0f ||
           (orders > 2 && paramSets[2][ParamFeedback] != 0.0f);
}

template <class TCascade, bool FedBack, int Only, class TRamp, class... TArgs>
__attribute__((noinline)) auto CPhaser::RunRampIn(TRamp& ramp, SRampLoop chosen, int length,
                                                  TArgs&... args)
{
    TCascade cascade(*this, args...);
    RunRampFrom<FedBack, Only>(ramp, chosen, cascade, length);
    return cascade.Result();
}

void CPhaser::RunQuadraticRamp(const SChannel& channel, int length)
{
    // Only a direct caller gives a ramp of three orders (a host's render gives two at most): one
    // loop serves it, with the fed-back term, which changes no bit where the feedback is a zero.
    CMonoCascade cascade(*this, channel);
    RunRamp<true, true>(cascade, length);
}

// A linear ramp of what has a loop made for it runs in a function of that loop alone, so that
// the loop's values stay in registers whatever the other loops hold (GCC lays out one function
// as a whole); every other block runs in the function of the shared loops.
template <class TCascade, class F, class... TArgs>
inline __attribute__((always_inline)) auto
CPhaser::RunLinearRamp(int length, const F& mixesRunsApart, TArgs&... args)
{
    using Values = CRampValues::Values;
    CGainReader gainOf(Table());
    CRampValues::TRamp<false> ramp(*this, gainOf);
    const bool fedBack = FeedsBack(2);
    const SRampLoop chosen = CRampValues::LoopFor<false, TCascade>(ramp, length, mixesRunsApart);
    constexpr int Shared = RampSharedLoops;
    decltype(RunRampIn<TCascade, true, Shared>(ramp, chosen, length, args...)) result{};
    const auto runMade = [&](auto made) __attribute__((always_inline))
    {
        constexpr int Made = decltype(made)::value;
        result = fedBack ? RunRampIn<TCascade, true, Made>(ramp, chosen, length, args...)
                         : RunRampIn<TCascade, false, Made>(ramp, chosen, length, args...);
    };
    if (chosen.runAhead && chosen.made != -1 && Values::RunMadeLoop(chosen.made, runMade))
    {
        return result;
    }
    return fedBack ? RunRampIn<TCascade, true, Shared>(ramp, chosen, length, args...)
                   : RunRampIn<TCascade, false, Shared>(ramp, chosen, length, args...);
}

void CPhaser::RunMonoRamp(const SChannel& channel, int length, int orders)
{
    if (orders == 2)
    {
        RunLinearRamp<CMonoCascade>(
            length, [&] { return CMonoCascade::MixesRunsApart(channel, length); }, channel);
        return;
    }
    RunQuadraticRamp(channel, length);
}

#if defined(__SSE2__)

double CPhaser::RunPairRamp(CPhaser& right, const SChannel& leftChannel,
                            const SChannel& rightChannel, int loaded, int length)
{
    return RunLinearRamp<CPairCascade>(
        length, [&] { return CPairCascade::MixesRunsApart(leftChannel, rightChannel, length); },
        leftChannel, right, rightChannel, loaded);
}

#endif

} // namespace PluginsFilters

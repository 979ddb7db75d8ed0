#pragma once

// The phaser's parameters and their limits: the descriptions' ranges and defaults as the audio
// thread reads them, the decibel table, a value vector read into a set of parameters, and the
// values derived from them (the gains, the stages, the feedback held within the loop gain
// allowed).

#include "audio/dsp/CDynamicParamsValues.h"
#include "core/Containers/IValueVector.h"
#include "core/Core/TLookupTable.h"
#include "core/CoreUtilities/TCollection.h"
#include "datamodel/Objects/CParamInfo.h"
#include "effects/phaser/CPhaser.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PluginsFilters::Phaser
{

using Orvex::Audio::DSP::Algorithm::CLFO;
using Orvex::Audio::DSP::Algorithm::CLFOSettings;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::IConstParamInfo;
using CParamInfoCollection = Orvex::CoreUtilities::TCollection<CParamInfo, IConstParamInfo>;
using CDecibelTable =
    Orvex::Core::TLookupTable<float, Orvex::Core::TLinearInterpolator<float, float>>;

// The nine descriptions, built on the first construction of a phaser and shared by all.
const CParamInfoCollection& ParamDescriptions();

// The range and default of each parameter, read from the descriptions once: the audio thread
// holds values in range without a virtual call per value.
struct SParamLimits
{
    float min[CPhaser::ParamCount];
    float max[CPhaser::ParamCount];
    float defaults[CPhaser::ParamCount];
    // What a value is multiplied by where it is kept: 0.01 for a percentage (kept as a
    // fraction); 1 for the others, which are kept as they are read (a tiny number too).
    float scale[CPhaser::ParamCount];
    // The same, padded to whole lanes of four (the padding 0, the scale's 1).
    static constexpr int Lanes = (CPhaser::ParamCount + 3) & ~3;
    alignas(16) float laneMin[Lanes];
    alignas(16) float laneMax[Lanes];
    alignas(16) float laneDefaults[Lanes];
    alignas(16) float laneScale[Lanes];
};

// The shared limits and decibel table, built on first use (a phaser's construction builds them,
// never the audio thread).
const SParamLimits& ParamLimits();
const CDecibelTable& DecibelTable();
// Set once they are built.
inline std::atomic<const SParamLimits*> builtLimits{nullptr};
inline std::atomic<const CDecibelTable*> builtTable{nullptr};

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

// The loop gain allowed: a feedback of more than 99 % (up to the unit gain of 100 %) turns the
// loop into an integrator of its own rounding and of the swept stages' energy, and its level
// grows without end. Beyond 99 % the loop stays at 99 %, the strongest setting it holds.
inline constexpr float maxFeedback = 99.0f * 0.01f;

inline float LimitFeedback(float feedback)
{
    return feedback > maxFeedback ? maxFeedback
                                  : (feedback < -maxFeedback ? -maxFeedback : feedback);
}

#if defined(__SSE2__)

// a when the mask is set, else b.
inline __m128 Select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

#endif

// One value of a parameter vector as ReadParamSet reads it into the set of its order.
inline float ReadParamValue(float value, int order, int i, const SParamLimits& limits)
{
    if (order == 0)
    {
        if (std::isnan(value))
        {
            value = limits.defaults[i];
        }
        value =
            value < limits.min[i] ? limits.min[i] : (value > limits.max[i] ? limits.max[i] : value);
    }
    else if (!std::isfinite(value))
    {
        value = 0.0f;
    }
    return limits.scale[i] != 1.0f ? value * limits.scale[i] : value;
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
    for (int i = 0; i < CPhaser::ParamCount; ++i)
    {
        set[i] = ReadParamValue(values.GetValueAt(i), order, i, limits);
    }
    return true;
}

#if defined(__SSE2__)

// A render's parameter vector read as ReadParamSet reads it, four values at a time: the same
// selections and products on each lane.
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
    const float* const scale = limits.laneScale;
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
        const __m128 factor = _mm_load_ps(scale + q);
        _mm_store_ps(stored + q,
                     Select(_mm_cmpneq_ps(factor, _mm_set1_ps(1.0f)), _mm_mul_ps(v, factor), v));
    }
    std::memcpy(set, stored, sizeof(float) * count);
    return true;
}

#endif

// The parameters whose entry in a set is not a zero, a bit each (by index): four at a time.
inline int NonZeroParams(const float* set)
{
    constexpr int count = CPhaser::ParamCount;
    int mask = 0;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
    {
        mask |= _mm_movemask_ps(_mm_cmpneq_ps(_mm_loadu_ps(set + i), _mm_setzero_ps())) << i;
    }
#endif
    for (; i < count; ++i)
    {
        mask |= set[i] != 0.0f ? 1 << i : 0;
    }
    return mask;
}

template <class T> inline bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The parameters whose values in two sets differ, bit for bit: a bit each (by index), four at a
// time.
inline int ChangedParams(const float* set, const float* other)
{
    constexpr int count = CPhaser::ParamCount;
    int mask = 0;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
    {
        const __m128i same =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(set + i)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(other + i)));
        mask |= (~_mm_movemask_ps(_mm_castsi128_ps(same)) & 15) << i;
    }
#endif
    for (; i < count; ++i)
    {
        mask |= SameBits(set[i], other[i]) ? 0 : 1 << i;
    }
    return mask;
}

} // namespace PluginsFilters::Phaser

namespace PluginsFilters
{

inline void CPhaser::UpdateEnvelopeReleaseAs(const CPhaser& of)
{
    // The stages a round of the loop passes: the partial one counts whole, whatever its weight
    // (a ramp of Stages within one stage leaves the release as it is).
    const int passed = of.stageCount + (of.stageFraction != 0.0f ? 1 : 0);
    const float settings[releaseSettingCount] = {of.feedback, of.depth, static_cast<float>(passed),
                                                 of.currentLfo->GetStep() != 0.0 ? 1.0f : 0.0f,
                                                 loopPumped ? 1.0f : 0.0f};
    if (std::memcmp(settings, releaseSettings, sizeof settings) != 0 && !(sampleRate <= 0.0))
    {
        ComputeEnvelopeRelease(settings);
    }
}

} // namespace PluginsFilters

#pragma once

// The values a ramp's loop reads, each described once; the masks of what moves, the runs and the
// loops made for what moves follow from their list.

#include "effects/phaser/PhaserOscillator.h"

#include <type_traits>
#include <utility>

namespace PluginsFilters::Phaser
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
                    TParamCourse<Quadratic> dryCourse, TParamCourse<Quadratic> wetCourse, int begin,
                    int n, float* dry, float* wet)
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

} // namespace PluginsFilters::Phaser

namespace PluginsFilters
{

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
        TRamp(CPhaser& phaser, Phaser::CGainReader& gainOf)
            : phaser(phaser), gainOf(gainOf), rate(phaser.sampleRate),
              entries(phaser.currentLfo->GetSize())
        {
            // The sets copied whole, the masks four values at a time.
            std::memcpy(courses.a, phaser.paramSets[0], sizeof courses.a);
            std::memcpy(courses.b, phaser.paramSets[1], sizeof courses.b);
            if (Quadratic)
            {
                std::memcpy(courses.c, phaser.paramSets[2], sizeof courses.c);
            }
            moving = Phaser::NonZeroParams(courses.b) |
                     (Quadratic ? Phaser::NonZeroParams(courses.c) : 0);
            // The output gain alone, where Dry or Wet moves without it.
            constexpr int mixed = 1 << ParamGain | 1 << ParamDry | 1 << ParamWet;
            gain = MovesAny(mixed) && !Moves(ParamGain) ? gainOf(phaser.paramSets[0][ParamGain])
                                                        : 0.0f;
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
        Phaser::CGainReader& gainOf;
        const double rate;
        const int entries;
        // Each parameter's course, by index.
        struct SCourses
        {
            Phaser::TParamCourse<Quadratic> operator[](int i) const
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
            alignas(16) float dryAt[Phaser::runLength + 4];
            alignas(16) float wetAt[Phaser::runLength + 4];
        };
        template <class TValues>
        __attribute__((always_inline)) static void Load(const CPhaser& phaser, TValues& values)
        {
            values.dry = phaser.dryGain;
            values.wet = phaser.wetGain;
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
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&, TRuns& runs,
                                                        int begin, int n)
        {
            const auto& courses = ramp.courses;
            if (ramp.Moves(ParamGain))
            {
                Phaser::GainRun(ramp.gainOf, courses[ParamGain], courses[ParamDry],
                                courses[ParamWet], begin, n, runs.dryAt + 1, runs.wetAt + 1);
            }
            else
            {
                Phaser::MixGainsRun(nullptr, ramp.gain, courses[ParamDry], courses[ParamWet], begin,
                                    n, runs.dryAt + 1, runs.wetAt + 1);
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

    // The steps of a value that is one parameter's (D::Param) and one field of the loop's values
    // (D::Held) and of its runs (D::Run), kept between blocks in a field of the phaser (D::Kept):
    // its run filled by D::FillRun, its value at a sample D::Of the parameter's.
    template <class D> struct TOneValue : SValueDefaults
    {
        template <class TValues>
        __attribute__((always_inline)) static void Load(const CPhaser& phaser, TValues& values)
        {
            D::Held(values) = D::Kept(phaser);
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const TValues& values)
        {
            D::Kept(phaser) = D::Held(values);
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(1 << D::Param);
        }
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&, TRuns& runs,
                                                        int begin, int n)
        {
            D::FillRun(ramp, ramp.courses[D::Param], begin, n, D::Run(runs));
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues& values, TRuns& runs,
                                                        int held)
        {
            for (int i = 0; i < held; ++i)
            {
                D::Run(runs)[i] = D::Held(values);
            }
        }
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues& values, const TRuns& runs, int i)
        {
            D::Held(values) = D::Run(runs)[i];
        }
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            D::Held(values) = D::Of(ramp, ramp.courses[D::Param].At(next, triangle));
        }
    };

    // Feedback, held within the loop gain allowed.
    struct CFeedback : TOneValue<CFeedback>
    {
        static constexpr int Param = ParamFeedback;
        struct SValue
        {
            float feedback;
        };
        struct SRun
        {
            alignas(16) float feedbackAt[Phaser::runLength];
        };
        template <class T> static auto& Kept(T& phaser) { return phaser.feedback; }
        template <class T> static auto& Held(T& values) { return values.feedback; }
        template <class T> static auto& Run(T& runs) { return runs.feedbackAt; }
        template <class TRamp, class TCourse>
        __attribute__((always_inline)) static void FillRun(const TRamp&, const TCourse& course,
                                                           int begin, int n, float* run)
        {
            Phaser::FeedbackRun(course, begin, n, run);
        }
        template <class TRamp> static float Of(const TRamp&, float value)
        {
            return Phaser::LimitFeedback(value);
        }
    };

    // Depth: the coefficient's scale.
    struct CDepth : TOneValue<CDepth>
    {
        static constexpr int Param = ParamDepth;
        struct SValue
        {
            float depth;
        };
        struct SRun
        {
            alignas(16) float depthAt[Phaser::runLength];
        };
        template <class T> static auto& Kept(T& phaser) { return phaser.depth; }
        template <class T> static auto& Held(T& values) { return values.depth; }
        template <class T> static auto& Run(T& runs) { return runs.depthAt; }
        template <class TRamp, class TCourse>
        __attribute__((always_inline)) static void FillRun(const TRamp&, const TCourse& course,
                                                           int begin, int n, float* run)
        {
            Phaser::CourseRun(course, begin, n, run);
        }
        template <class TRamp> static float Of(const TRamp&, float value) { return value; }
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
            alignas(16) int countAt[Phaser::runLength];
            alignas(16) float fractionAt[Phaser::runLength];
        };
        template <class TValues>
        __attribute__((always_inline)) static void Load(const CPhaser& phaser, TValues& values)
        {
            values.count = phaser.stageCount;
            values.fraction = phaser.stageFraction;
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
            Phaser::StagesRun(ramp.courses[ParamStages], begin, n, runs.countAt, runs.fractionAt);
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
            Phaser::StagesFrom(ramp.courses[ParamStages].At(next, triangle), values.count,
                               values.fraction);
        }
    };

    // The steps of a value the oscillator keeps (D::Kept reads it) and takes once, at the block's
    // end (COscillator), computed as SetFrequency would; a change of shape takes it from the
    // oscillator at every sample instead.
    template <class D> struct TOscillatorValue : TOneValue<D>
    {
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser&, const TValues&)
        {
        }
        template <class TRamp> __attribute__((always_inline)) static bool Moves(const TRamp& ramp)
        {
            return ramp.MovesAny(1 << D::Param) && ramp.rate != 0.0 && !ramp.Moves(ParamShape);
        }
    };

    // Rate: the oscillator's step.
    struct CStep : TOscillatorValue<CStep>
    {
        static constexpr int Param = ParamRate;
        struct SValue
        {
            double step;
        };
        struct SRun
        {
            alignas(16) double stepAt[Phaser::runLength];
        };
        static double Kept(const CPhaser& phaser) { return phaser.currentLfo->GetStep(); }
        template <class T> static auto& Held(T& values) { return values.step; }
        template <class T> static auto& Run(T& runs) { return runs.stepAt; }
        template <class TRamp, class TCourse>
        __attribute__((always_inline)) static void FillRun(const TRamp& ramp, const TCourse& course,
                                                           int begin, int n, double* run)
        {
            Phaser::StepRun(course, begin, n, ramp.entries, ramp.rate, run);
        }
        template <class TRamp> static double Of(const TRamp& ramp, float rate)
        {
            return Phaser::StepOf(ramp.entries, rate, ramp.rate);
        }
    };

    // Phase: the oscillator's phase offset.
    struct COffset : TOscillatorValue<COffset>
    {
        static constexpr int Param = ParamPhase;
        using LoopsWith = CStep;
        struct SValue
        {
            double offset;
        };
        struct SRun
        {
            alignas(16) double offsetAt[Phaser::runLength];
        };
        static double Kept(const CPhaser& phaser) { return phaser.currentLfo->GetPhaseOffset(); }
        template <class T> static auto& Held(T& values) { return values.offset; }
        template <class T> static auto& Run(T& runs) { return runs.offsetAt; }
        template <class TRamp, class TCourse>
        __attribute__((always_inline)) static void FillRun(const TRamp& ramp, const TCourse& course,
                                                           int begin, int n, double* run)
        {
            Phaser::OffsetRun(course, begin, n, ramp.entries, run);
        }
        template <class TRamp> static float Of(const TRamp& ramp, float phase)
        {
            return static_cast<float>(ramp.entries) * phase;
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
            Phaser::CLFO* lfo;
        };
        struct SRun
        {
        };
        template <class TValues>
        __attribute__((always_inline)) static void Load(const CPhaser& phaser, TValues& values)
        {
            values.lfo = phaser.currentLfo;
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
            const Phaser::CLFOSettings settings = {courses[ParamRate].At(next, triangle),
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
            if (!ramp.Moves(ParamShape) && ramp.Moves(ParamRate) && ramp.rate != 0.0 && end > 0.0f)
            {
                // The loop took the step at the block's end last, by SetFrequency's operations.
                values.lfo->SetSettings(values.step, static_cast<float>(ramp.entries) *
                                                         courses[ParamPhase].At(end, endTriangle));
            }
            else if (!ramp.Moves(ParamShape) && (ramp.Moves(ParamRate) || ramp.Moves(ParamPhase)))
            {
                const Phaser::CLFOSettings settings = {courses[ParamRate].At(end, endTriangle),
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
        // The values where the phaser holds them.
        __attribute__((always_inline)) static SValues Load(const CPhaser& phaser)
        {
            SValues values;
            values.position = phaser.currentLfo->GetPosition();
            (TValue::Load(phaser, values), ...);
            return values;
        }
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

} // namespace PluginsFilters

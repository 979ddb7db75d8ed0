#pragma once

// The values a ramp's loop reads, each described once; the masks of what moves, the runs, the
// loops made for what moves, the update of the values from the parameters and the comparison of
// two phasers' values follow from their list.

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

// The values a ramp's loop reads, one description each: the parameters it derives from, where
// the phaser keeps it between blocks, where the loop holds it, its runs and the function that
// fills them, and its value at a sample. One set of steps (TValue) serves every description: the
// masks of what moves, the runs, the loops made for what moves, the sample-by-sample loop, the
// update of the kept values from a set of parameters and the comparison of two phasers all
// follow from the list at the end: a value is added there, and nowhere else.
class CPhaser::CRampValues
{
public:
    // What a value's steps read besides the parameters: the phaser, the sample rate, the
    // oscillator's entries and the parameters that move (a bit each, by index).
    struct SContext
    {
        __attribute__((always_inline)) bool MovesAny(int params) const
        {
            return (moving & params) != 0;
        }
        __attribute__((always_inline)) bool Moves(int param) const
        {
            return ((moving >> param) & 1) != 0;
        }

        CPhaser& phaser;
        const double rate;
        const int entries;
        int moving;
    };

    // A ramp's block: each parameter's course, those that move, and the decibel table's reader
    // its runs read.
    template <bool Quadratic> struct TRamp : SContext
    {
        static constexpr bool IsQuadratic = Quadratic;
        TRamp(CPhaser& phaser, Phaser::CGainReader& gainOf)
            : SContext{phaser, phaser.sampleRate, phaser.currentLfo->GetSize(), 0}, gainOf(gainOf)
        {
            // The sets copied whole, the mask four values at a time.
            std::memcpy(courses.a, phaser.paramSets[0], sizeof courses.a);
            std::memcpy(courses.b, phaser.paramSets[1], sizeof courses.b);
            if (Quadratic)
            {
                std::memcpy(courses.c, phaser.paramSets[2], sizeof courses.c);
            }
            moving = Phaser::NonZeroParams(courses.b) |
                     (Quadratic ? Phaser::NonZeroParams(courses.c) : 0);
        }

        Phaser::CGainReader& gainOf;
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
    };

    // A value's fields where an object holds them (by reference, as Tie gives them, or read off
    // it): Apply gives them to f, At (of runs) their entries i.
    template <class... T> struct TFields;
    template <class A> struct TFields<A>
    {
        A a;
        template <class F> __attribute__((always_inline)) void Apply(F&& f) const { f(a); }
        __attribute__((always_inline)) auto At(int i) const { return Tie(a[i]); }
    };
    template <class A, class B> struct TFields<A, B>
    {
        A a;
        B b;
        template <class F> __attribute__((always_inline)) void Apply(F&& f) const { f(a, b); }
        __attribute__((always_inline)) auto At(int i) const { return Tie(a[i], b[i]); }
    };
    template <class... T> __attribute__((always_inline)) static TFields<T&...> Tie(T&... fields)
    {
        return {fields...};
    }
    // f on the fields of two objects, pair by pair.
    template <class A, class B, class F>
    __attribute__((always_inline)) static void EachPair(const A& a, const B& b, F&& f)
    {
        a.Apply([&](auto&... x) __attribute__((always_inline)) {
            b.Apply([&](auto&... y) __attribute__((always_inline)) { (f(x, y), ...); });
        });
    }
    // The fields of one object take those of another.
    template <class A, class B>
    __attribute__((always_inline)) static void Assign(const A& to, const B& from)
    {
        EachPair(
            to, from, [](auto& x, const auto& y) __attribute__((always_inline)) { x = y; });
    }

    // The steps of a value, from its description D: the parameters it derives from (D::Params),
    // where the phaser keeps it between blocks (D::Kept, a tie of its fields there), its fields
    // where the loop holds it (D::Held), their runs (D::Runs) and the function that fills them
    // (D::FillRun), and its value at a sample (D::Of, from a context and the parameters' values
    // there, at(i): along a ramp, or set 0 where the phaser updates what derives from it). A
    // run's entry i holds the value at sample begin + i + 1, which follows the one that reads it;
    // the mix's runs hold it from the sample that reads it on (entry 0 the first sample's), for
    // the mix after the run's cascade.
    template <class D> struct TValue
    {
        // Computed a run ahead; false: the ramp takes every value sample by sample.
        static constexpr bool RunsAhead = true;
        // A ramp of it alone has a loop of its own (the host ramps one parameter linearly).
        static constexpr bool OwnLoop = true;
        // A ramp of it with this one alone has a loop of its own too.
        using LoopsWith = void;
        // Read by the mix after a run's cascade, not by the cascade.
        static constexpr bool Mixed = false;

        template <class TValues>
        __attribute__((always_inline)) static void Load(const CPhaser& phaser, TValues& values)
        {
            Assign(D::Held(values), D::Kept(phaser));
        }
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const TValues& values)
        {
            Assign(D::Kept(phaser), D::Held(values));
        }
        // Whether two phasers hold it alike, bit for bit.
        template <class TValues>
        static bool Same(const CPhaser&, const TValues& a, const CPhaser&, const TValues& b)
        {
            bool same = true;
            EachPair(D::Held(a), D::Held(b),
                     [&](const auto& x, const auto& y) { same = same && Phaser::SameBits(x, y); });
            return same;
        }
        template <class TContext>
        __attribute__((always_inline)) static bool Moves(const TContext& context)
        {
            return context.MovesAny(D::Params);
        }
        // Its runs for n samples from begin.
        template <class TRamp, class TValues, class TRuns>
        __attribute__((always_inline)) static void Fill(TRamp& ramp, const TValues&, TRuns& runs,
                                                        int begin, int n)
        {
            D::Runs(runs).Apply([&](auto&... run) __attribute__((always_inline)) {
                D::FillRun(ramp, begin, n, (run + (D::Mixed ? 1 : 0))...);
            });
        }
        // Its runs standing still over a run (held samples).
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Hold(const TValues& values, TRuns& runs,
                                                        int held)
        {
            if constexpr (D::RunsAhead)
            {
                for (int i = 0; i < held + (D::Mixed ? 1 : 0); ++i)
                {
                    Assign(D::Runs(runs).At(i), D::Held(values));
                }
            }
        }
        // The loop's fields at sample i of a run.
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Read(TValues& values, const TRuns& runs, int i)
        {
            if constexpr (!D::Mixed)
            {
                Assign(D::Held(values), D::Runs(runs).At(i));
            }
        }
        // Before the first run, in a loop made for it.
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void Start(const TValues& values, TRuns& runs)
        {
            if constexpr (D::Mixed)
            {
                Assign(D::Runs(runs).At(0), D::Held(values));
            }
        }
        // After a run's cascade: the mix's run mixed, its last entry the next run's first.
        template <class TCascade, class TState, class TRuns>
        __attribute__((always_inline)) static void EndRun(TCascade& cascade, TState& state,
                                                          TRuns& runs, int n)
        {
            if constexpr (D::Mixed)
            {
                D::Runs(runs).Apply([&](auto&... run) __attribute__((always_inline)) {
                    cascade.MixRun(state, n, run...);
                });
                Assign(D::Runs(runs).At(0), D::Runs(runs).At(n));
            }
        }
        // After the last run.
        template <class TValues, class TRuns>
        __attribute__((always_inline)) static void EndLoop(TValues& values, const TRuns& runs)
        {
            if constexpr (D::Mixed)
            {
                Assign(D::Held(values), D::Runs(runs).At(0));
            }
        }
        // At the sample count next of a ramp (triangle: next (next + 1) / 2).
        template <class TRamp, class TValues>
        __attribute__((always_inline)) static void Step(TRamp& ramp, TValues& values, float next,
                                                        float triangle)
        {
            D::Of(
                ramp,
                [&](int param) __attribute__((always_inline)) {
                    return ramp.courses[param].At(next, triangle);
                },
                values);
        }
    };

    // Gain, Dry and Wet: the dry and wet gains, read by the mix.
    struct CMix : TValue<CMix>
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
        template <class T> static auto Kept(T& phaser)
        {
            return Tie(phaser.dryGain, phaser.wetGain);
        }
        template <class T> static auto Held(T& values) { return Tie(values.dry, values.wet); }
        template <class T> static auto Runs(T& runs) { return Tie(runs.dryAt, runs.wetAt); }
        template <class TRamp>
        __attribute__((always_inline)) static void FillRun(TRamp& ramp, int begin, int n,
                                                           float* dry, float* wet)
        {
            const auto& courses = ramp.courses;
            if (ramp.Moves(ParamGain))
            {
                Phaser::GainRun(ramp.gainOf, courses[ParamGain], courses[ParamDry],
                                courses[ParamWet], begin, n, dry, wet);
            }
            else
            {
                Phaser::MixGainsRun(nullptr, ramp.gainOf(courses.a[ParamGain]), courses[ParamDry],
                                    courses[ParamWet], begin, n, dry, wet);
            }
        }
        template <class TContext, class TAt, class TValues>
        __attribute__((always_inline)) static void Of(const TContext&, const TAt& at,
                                                      TValues& values)
        {
            const float g = Phaser::GainOf(Phaser::Table(), at(ParamGain));
            values.dry = g * at(ParamDry);
            values.wet = g * at(ParamWet);
        }
    };

    // Feedback, held within the loop gain allowed.
    struct CFeedback : TValue<CFeedback>
    {
        static constexpr int Params = 1 << ParamFeedback;
        struct SValue
        {
            float feedback;
        };
        struct SRun
        {
            alignas(16) float feedbackAt[Phaser::runLength];
        };
        template <class T> static auto Kept(T& phaser) { return Tie(phaser.feedback); }
        template <class T> static auto Held(T& values) { return Tie(values.feedback); }
        template <class T> static auto Runs(T& runs) { return Tie(runs.feedbackAt); }
        template <class TRamp>
        __attribute__((always_inline)) static void FillRun(TRamp& ramp, int begin, int n,
                                                           float* run)
        {
            Phaser::FeedbackRun(ramp.courses[ParamFeedback], begin, n, run);
        }
        template <class TContext, class TAt, class TValues>
        __attribute__((always_inline)) static void Of(const TContext&, const TAt& at,
                                                      TValues& values)
        {
            values.feedback = Phaser::LimitFeedback(at(ParamFeedback));
        }
    };

    // Depth: the coefficient's scale.
    struct CDepth : TValue<CDepth>
    {
        static constexpr int Params = 1 << ParamDepth;
        struct SValue
        {
            float depth;
        };
        struct SRun
        {
            alignas(16) float depthAt[Phaser::runLength];
        };
        template <class T> static auto Kept(T& phaser) { return Tie(phaser.depth); }
        template <class T> static auto Held(T& values) { return Tie(values.depth); }
        template <class T> static auto Runs(T& runs) { return Tie(runs.depthAt); }
        template <class TRamp>
        __attribute__((always_inline)) static void FillRun(TRamp& ramp, int begin, int n,
                                                           float* run)
        {
            Phaser::CourseRun(ramp.courses[ParamDepth], begin, n, run);
        }
        template <class TContext, class TAt, class TValues>
        __attribute__((always_inline)) static void Of(const TContext&, const TAt& at,
                                                      TValues& values)
        {
            values.depth = at(ParamDepth);
        }
    };

    // Stages: the whole stages run and the partial one's weight.
    struct CStages : TValue<CStages>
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
        template <class T> static auto Kept(T& phaser)
        {
            return Tie(phaser.stageCount, phaser.stageFraction);
        }
        template <class T> static auto Held(T& values)
        {
            return Tie(values.count, values.fraction);
        }
        template <class T> static auto Runs(T& runs) { return Tie(runs.countAt, runs.fractionAt); }
        template <class TRamp>
        __attribute__((always_inline)) static void FillRun(TRamp& ramp, int begin, int n,
                                                           int* counts, float* fractions)
        {
            Phaser::StagesRun(ramp.courses[ParamStages], begin, n, counts, fractions);
        }
        template <class TContext, class TAt, class TValues>
        __attribute__((always_inline)) static void Of(const TContext&, const TAt& at,
                                                      TValues& values)
        {
            Phaser::StagesFrom(at(ParamStages), values.count, values.fraction);
        }
    };

    // Shape: the oscillator read, which keeps the step and the offset too. A change of shape
    // switches the oscillator, which then gives the step and the offset at every sample; the
    // ramp takes every value sample by sample.
    struct COscillator : TValue<COscillator>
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
        template <class T> static auto Kept(T& phaser) { return Tie(phaser.currentLfo); }
        template <class T> static auto Held(T& values) { return Tie(values.lfo); }
        // The oscillator in use (a change of shape has selected it already, and a half that
        // follows another selects its own of the other's shape) takes the loop's step and
        // offset.
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const TValues& values)
        {
            phaser.currentLfo->SetSettings(values.step, static_cast<float>(values.offset));
        }
        // The same shape, read from tables alike (the right channel of a pair reads the left
        // one's tables, which hold the same entries when both could be allocated; a missing
        // table reads 0).
        template <class TValues>
        static bool Same(const CPhaser& a, const TValues&, const CPhaser& b, const TValues&)
        {
            const auto filled = [](const Phaser::CLFO& lfo)
            { return lfo.GetTable().GetData() != nullptr; };
            return (a.currentLfo == &a.triangleLfo) == (b.currentLfo == &b.triangleLfo) &&
                   filled(a.sineLfo) == filled(b.sineLfo) &&
                   filled(a.triangleLfo) == filled(b.triangleLfo);
        }
        template <class TContext, class TAt, class TValues>
        __attribute__((always_inline)) static void Of(const TContext& context, const TAt& at,
                                                      TValues& values)
        {
            context.phaser.SelectOscillator(at(ParamShape), values.position);
            values.lfo = context.phaser.currentLfo;
            const Phaser::CLFOSettings settings = {at(ParamRate), at(ParamPhase)};
            values.lfo->SetFrequency(settings, context.rate);
            values.step = values.lfo->GetStep();
            values.offset = values.lfo->GetPhaseOffset();
        }
    };

    // A value the oscillator keeps (kept there as the oscillator's step and offset): while the
    // shape moves the oscillator gives it at every sample, and without a sample rate it stands
    // still, as the oscillator does.
    template <class D> struct TOscillatorValue : TValue<D>
    {
        template <class TValues>
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const TValues& values)
        {
            COscillator::Store(phaser, values);
        }
        template <class TContext>
        __attribute__((always_inline)) static bool Moves(const TContext& context)
        {
            return context.MovesAny(D::Params) && context.rate != 0.0 && !context.Moves(ParamShape);
        }
    };

    // Rate: the oscillator's step.
    struct CStep : TOscillatorValue<CStep>
    {
        static constexpr int Params = 1 << ParamRate;
        struct SValue
        {
            double step;
        };
        struct SRun
        {
            alignas(16) double stepAt[Phaser::runLength];
        };
        template <class T> static auto Kept(T& phaser)
        {
            return TFields<double>{phaser.currentLfo->GetStep()};
        }
        template <class T> static auto Held(T& values) { return Tie(values.step); }
        template <class T> static auto Runs(T& runs) { return Tie(runs.stepAt); }
        template <class TRamp>
        __attribute__((always_inline)) static void FillRun(TRamp& ramp, int begin, int n,
                                                           double* run)
        {
            Phaser::StepRun(ramp.courses[ParamRate], begin, n, ramp.entries, ramp.rate, run);
        }
        template <class TContext, class TAt, class TValues>
        __attribute__((always_inline)) static void Of(const TContext& context, const TAt& at,
                                                      TValues& values)
        {
            values.step = Phaser::StepOf(context.entries, at(ParamRate), context.rate);
        }
    };

    // Phase: the oscillator's phase offset.
    struct COffset : TOscillatorValue<COffset>
    {
        static constexpr int Params = 1 << ParamPhase;
        using LoopsWith = CStep;
        struct SValue
        {
            double offset;
        };
        struct SRun
        {
            alignas(16) double offsetAt[Phaser::runLength];
        };
        template <class T> static auto Kept(T& phaser)
        {
            return TFields<double>{phaser.currentLfo->GetPhaseOffset()};
        }
        template <class T> static auto Held(T& values) { return Tie(values.offset); }
        template <class T> static auto Runs(T& runs) { return Tie(runs.offsetAt); }
        template <class TRamp>
        __attribute__((always_inline)) static void FillRun(TRamp& ramp, int begin, int n,
                                                           double* run)
        {
            Phaser::OffsetRun(ramp.courses[ParamPhase], begin, n, ramp.entries, run);
        }
        template <class TContext, class TAt, class TValues>
        __attribute__((always_inline)) static void Of(const TContext& context, const TAt& at,
                                                      TValues& values)
        {
            values.offset = static_cast<float>(context.entries) * at(ParamPhase);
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
        // The values where the phaser keeps them.
        __attribute__((always_inline)) static void Store(CPhaser& phaser, const SValues& values)
        {
            (TValue::Store(phaser, values), ...);
        }
        // Whether two phasers keep every value alike (the oscillators' positions may differ).
        static bool Same(const CPhaser& a, const CPhaser& b)
        {
            const SValues x = Load(a);
            const SValues y = Load(b);
            return (TValue::Same(a, x, b, y) && ...);
        }
        // The kept values derived afresh from set 0 where a parameter they read has changed (a
        // bit each); answers the values that moved, a bit each.
        __attribute__((always_inline)) static int Update(CPhaser& phaser, int changed)
        {
            const SContext context{phaser, phaser.sampleRate, phaser.currentLfo->GetSize(),
                                   changed};
            const float* const set = phaser.paramSets[0];
            const auto at = [set](int param) __attribute__((always_inline))
            {
                return set[param];
            };
            SValues values = Load(phaser);
            int moved = 0;
            ForEach([&](auto value) __attribute__((always_inline)) {
                using T = typename decltype(value)::Type;
                if (T::Moves(context))
                {
                    T::Of(context, at, values);
                    T::Store(phaser, values);
                    moved |= BitOf<T>();
                }
            });
            return moved;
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

inline __attribute__((always_inline)) void CPhaser::UpdateDerivedValuesHere()
{
    ++parameterChanges;
    // What derives from values that have not moved (bit for bit) is as it was computed. The
    // release follows what the loop reads, not the mix.
    using Values = CRampValues::Values;
    if ((Values::Update(*this, Phaser::ChangedParams(paramSets[0], derivedFrom)) &
         ~Values::Mixed()) != 0)
    {
        UpdateEnvelopeRelease();
    }
    std::memcpy(derivedFrom, paramSets[0], sizeof derivedFrom);
}

} // namespace PluginsFilters

#pragma once

// The cascades the sample loops run: one channel's, two channels' in the lanes of one vector
// register, none (a skipped block), and the stages' pipeline of a steady block without feedback;
// with the mix of the input and the cascade's output.

#include "effects/phaser/PhaserCourses.h"

#include <cstddef>

namespace PluginsFilters::Phaser
{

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

inline constexpr float silentSample = 0.0f;

// The loop's level is held within this factor (+40 dB) of the input's peak envelope. With its
// coefficient at rest the loop gain is at most 99 %, so the loop's steady level is at most 100
// times its input's (at its resonance, or a DC input with +99 %); the noise and music of normal
// renders stay below 60 times. Only a coefficient swept fast and deep enough to pump energy into
// the loop faster than the loop loses it (full depth at a fast rate for a low sample rate) drives
// the loop beyond: the whole state is then scaled back onto the bound, so the level stays there
// instead of climbing for ever, and a render that never reaches it is not changed at all.
inline constexpr float loopHeadroom = 101.0f;

// The peak envelope falls by this much per second once the input falls quiet, or slower where
// the loop's own decay is slower (UpdateEnvelopeRelease).
inline constexpr double envelopeReleaseDecibels = 10.0;

// No cascade value of audio comes near 2^64 (+385 dBFS): a state beyond it, or one that
// overflowed inside the cascade (a huge input sample), is cleared on the spot rather than rung
// out.
inline constexpr float audioLimit = 1.8446744e19f;

// A state at or below the render's silence threshold is not heard.
inline constexpr float silenceThreshold = 1e-10f;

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

#if defined(__SSE2__)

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

#if defined(__SSE2__)

// The stages' pipeline of a cascade without feedback: each stage's input is the previous stage's
// last output, so stage j may run sample n - j while stage 0 runs sample n. Lane j (of vector
// j / 4) holds stage j; every step moves each stage's input and coefficient one lane up, and the
// chain from step to step is one stage (a lane move, subtract, multiply, add) instead of the
// whole cascade. Each lane makes the operations of its stage in CMonoCascade's order, so every
// value is the same.
inline constexpr int pipelineRun = 256;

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

#endif

} // namespace PluginsFilters::Phaser

namespace PluginsFilters
{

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
    template <bool, class TValues> State Sample(State state, float, const TValues&)
    {
        return state;
    }
    template <bool, class TValues> State SampleUnmixed(State state, float, const TValues&, int)
    {
        return state;
    }
    void MixRun(State&, int, const float*, const float*) {}
    bool MixesRunsApart(int) const { return true; }
    void Finish(State) {}
};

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

    // c is the coefficient at this sample, at the loop's values there (the oscillator it was read
    // from, lfo, offset, step and depth, serves a second channel).
    template <bool FedBack, class TValues>
    __attribute__((always_inline)) State Sample(State state, float c, const TValues& at)
    {
        float x;
        State next = Cascade<FedBack>(state, c, at.feedback, at.count, at.fraction, x);
        *next.channel.out = Phaser::Mix(x, next.fedBack, at.dry, at.wet);
        next.channel.out += next.channel.outStride;
        return next;
    }

    // The same without the mix: the input and the cascade's output are kept at entry i of the
    // run, which MixRun mixes once the run's cascade is done.
    template <bool FedBack, class TValues>
    __attribute__((always_inline)) State SampleUnmixed(State state, float c, const TValues& at,
                                                       int i)
    {
        float x;
        const State next = Cascade<FedBack>(state, c, at.feedback, at.count, at.fraction, x);
        inputs[i] = x;
        outputs[i] = next.fedBack;
        return next;
    }

    // The first n samples of the run mixed at their dry and wet gains (entry i for sample i), as
    // Sample mixes them.
    __attribute__((always_inline)) void MixRun(State& state, int n, const float* dry,
                                               const float* wet)
    {
        Phaser::MixChannel(inputs, outputs, n, dry, wet, state.channel);
    }

    // Whether the samples of a block may be mixed a run after they were read: the output does not
    // overwrite input the run has still to read.
    bool MixesRunsApart(int length) const { return MixesRunsApart(channel, length); }
    static bool MixesRunsApart(const SChannel& channel, int length)
    {
        return Phaser::WritesApart(channel, channel, length);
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
        x = Phaser::FiniteOrSilence(*state.channel.in);
        state.channel.in += state.channel.inStride;
        const float decayed = state.envelope * release;
        const float magnitude = std::fabs(x);
        const float envelope = magnitude > decayed ? magnitude : decayed;
        // Without feedback (a zero of either sign) the fed-back term is a zero, and the sum x:
        // the fed-back value is always finite (HoldLoop clears a state that is not), so leaving
        // the term out changes no bit and takes the wait for the last sample's cascade off the
        // chain.
        float t = FedBack ? Phaser::Flush(state.fedBack * fb + x) : Phaser::Flush(x);
        for (int j = 0; j < count; ++j)
        {
            const float w = Phaser::Flush((ys[j] - t) * c + xs[j]);
            ys[j] = w;
            xs[j] = t;
            t = w;
        }
        if (fraction != 0.0f)
        {
            const float w = Phaser::Flush((ys[count] - t) * c + xs[count]);
            ys[count] = w;
            xs[count] = t;
            t = t + (w - t) * fraction;
        }
        const float headroom = envelope * Phaser::loopHeadroom;
        const float bound = headroom < Phaser::audioLimit ? headroom : Phaser::audioLimit;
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
    alignas(16) float inputs[Phaser::runLength];
    alignas(16) float outputs[Phaser::runLength];
};

#if defined(__SSE2__)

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
    template <bool FedBack, class TValues>
    __attribute__((always_inline)) State Sample(State state, float c, const TValues& at)
    {
        // Taken apart first: so the compiler keeps the steady loop's values in registers (read
        // from the struct inside, they cost about a tenth more per sample).
        return MixedSample<FedBack>(state, c, *at.lfo, at.offset, at.step, at.depth, at.feedback,
                                    at.count, at.fraction, at.dry, at.wet);
    }

    // The same without the mix: both channels' inputs and cascade outputs are kept at entry i of
    // the run, which MixRun mixes once the run's cascade is done.
    template <bool FedBack, class TValues>
    __attribute__((always_inline)) State SampleUnmixed(State state, float c, const TValues& at,
                                                       int i)
    {
        __m128 x;
        const State next = Cascade<FedBack>(state, c, *at.lfo, at.offset, at.step, at.depth,
                                            at.feedback, at.count, at.fraction, x);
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
                    Phaser::MixLanes(_mm_load_ps(inputs + 2 * i), _mm_load_ps(outputs + 2 * i),
                                     _mm_unpacklo_ps(d, d), _mm_unpacklo_ps(w, w));
                const __m128 high = Phaser::MixLanes(_mm_load_ps(inputs + 2 * i + 4),
                                                     _mm_load_ps(outputs + 2 * i + 4),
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
            *state.left.out = Phaser::Mix(inputs[2 * i], outputs[2 * i], dry[i], wet[i]);
            *state.right.out = Phaser::Mix(inputs[2 * i + 1], outputs[2 * i + 1], dry[i], wet[i]);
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
        return Phaser::WritesApart(leftChannel, leftChannel, length) &&
               Phaser::WritesApart(leftChannel, rightChannel, length) &&
               Phaser::WritesApart(rightChannel, leftChannel, length) &&
               Phaser::WritesApart(rightChannel, rightChannel, length);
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
    // Sample, the values taken apart.
    template <bool FedBack>
    __attribute__((always_inline)) State
    MixedSample(State state, float c, const Phaser::CLFO& lfo, double offset, double step, float c0,
                float fb, int count, float fraction, float dry, float wet)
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

    // Both channels' inputs, envelopes and cascades at one sample; the inputs as read (x).
    template <bool FedBack>
    __attribute__((always_inline)) State Cascade(State state, float c, const Phaser::CLFO& lfo,
                                                 double offset, double step, float c0, float fb,
                                                 int count, float fraction, __m128& x)
    {
        const double p = offset + state.rightPosition;
        state.rightPosition += step;
        const float rightC = lfo.ReadAt(p) * c0;
        const __m128 raw = _mm_setr_ps(*state.left.in, *state.right.in, 0.0f, 0.0f);
        state.left.in += state.left.inStride;
        state.right.in += state.right.inStride;
        x = _mm_and_ps(_mm_cmple_ps(Phaser::AbsPair(raw), _mm_set1_ps(FLT_MAX)), raw);
        const __m128 envelope = _mm_max_ps(Phaser::AbsPair(x), _mm_mul_ps(state.envelope, release));
        const __m128 cs = _mm_setr_ps(c, rightC, 0.0f, 0.0f);
        // As in CMonoCascade: without feedback the sum is x.
        __m128 t =
            FedBack ? Phaser::FlushPair(_mm_add_ps(_mm_mul_ps(state.fedBack, _mm_set1_ps(fb)), x))
                    : Phaser::FlushPair(x);
        for (int j = 0; j < count; ++j)
        {
            const __m128 w =
                Phaser::FlushPair(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(ys[j], t), cs), xs[j]));
            ys[j] = w;
            xs[j] = t;
            t = w;
        }
        if (fraction != 0.0f)
        {
            const __m128 w =
                Phaser::FlushPair(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(ys[count], t), cs), xs[count]));
            ys[count] = w;
            xs[count] = t;
            t = _mm_add_ps(t, _mm_mul_ps(_mm_sub_ps(w, t), _mm_set1_ps(fraction)));
        }
        const __m128 bound = _mm_min_ps(_mm_mul_ps(envelope, _mm_set1_ps(Phaser::loopHeadroom)),
                                        _mm_set1_ps(Phaser::audioLimit));
        const __m128 beyond = _mm_cmpnle_ps(Phaser::AbsPair(t), bound);
        if (__builtin_expect((_mm_movemask_ps(beyond) & 3) != 0, 0))
        {
            t = HoldLanes(t, bound, beyond, count + (fraction != 0.0f ? 1 : 0));
        }
        return {t, envelope, state.left, state.right, state.rightPosition};
    }

    // HoldLoop on each lane beyond its bound: the same scale on the same values.
    __m128 HoldLanes(__m128 t, __m128 bound, __m128 beyond, int used)
    {
        const __m128 magnitude = Phaser::AbsPair(t);
        const __m128 audio = _mm_cmple_ps(magnitude, _mm_set1_ps(Phaser::audioLimit));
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
    alignas(16) float inputs[2 * Phaser::runLength];
    alignas(16) float outputs[2 * Phaser::runLength];
};

#endif

} // namespace PluginsFilters

// The render entry: a block's parameter values read, the loop chosen for it, and the sample
// loops over one channel or both halves' in one pass.

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDenormalGuard.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/IParamsVariations.h"
#include "effects/phaser/PhaserCascades.h"
#include "effects/phaser/PhaserRampValues.h"

#include <algorithm>
#include <typeinfo>

namespace PluginsFilters
{

using namespace Phaser;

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

} // namespace

void CPhaser::UpdateDerivedValues()
{
    UpdateDerivedValuesHere();
}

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
                    paramSets[d][i] =
                        ReadParamValue(given.GetValues(d).GetValueAt(i), d, i, limits);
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

struct CPhaser::SDepthCourse
{
    TParamCourse<false> course;
    float next;
};

template <int Vectors, bool DepthMoves>
int CPhaser::RunPipelinedWith(const SChannel& channel, int length, SDepthCourse* moving)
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
    // Entry 0 the depth at the run's first sample, entry i + 1 the one at the sample after i's
    // (filled four at a time, from an aligned entry).
    alignas(16) float depthRun[DepthMoves ? pipelineRun + 8 : 1];
    float* const depthAt = depthRun + (DepthMoves ? 3 : 0);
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
        if constexpr (DepthMoves)
        {
            depthAt[0] = moving->next;
            CourseRun(moving->course, done, n, depthAt + 1);
        }
        TStagePipeline<Vectors> pipeline;
        const bool passed = pipeline.Run(
            allpassInputs, allpassOutputs, used, n,
            [&](int s, float& c) __attribute__((always_inline)) {
                const float x = FiniteOrSilence(*read);
                read += inStride;
                raw[s] = x;
                const double p = offset + position;
                position += step;
                c = lfo->ReadAt(p) * (DepthMoves ? depthAt[s] : c0);
                return Flush(x);
            },
            [&](int i, __m128 ts, __m128 ws) __attribute__((always_inline)) {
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
        if constexpr (DepthMoves)
        {
            moving->next = depthAt[n];
        }
        done += n;
    }
    return done;
}

inline bool CPhaser::RampsFractionAlone(int orders, int length) const
{
    const float* const steps = paramSets[1];
    if (orders != 2 || length > (1 << 24) || NonZeroParams(steps) != 1 << ParamStages)
    {
        return false;
    }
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
    const SChannel rest{
        channel.in + static_cast<ptrdiff_t>(done) * channel.inStride, channel.inStride,
        channel.out + static_cast<ptrdiff_t>(done) * channel.outStride, channel.outStride};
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
    const int loaded =
        stagesMove ? StagesReached(orders, length) : stageCount + (stageFraction != 0.0f ? 1 : 0);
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

bool CPhaser::SharesParametersWith(const CPhaser& other, int orders) const
{
    // In a ramp every parameter moves along the same polynomial when the sets agree.
    return CRampValues::Values::Same(*this, other) &&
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
    // The values the loop keeps between blocks, as their descriptions keep them, on its own
    // oscillator of the leader's shape. The release stays this half's own: both computed it at
    // the block's start from the same settings, and it also follows whether this half's loop
    // was pumped.
    currentLfo = leader.currentLfo == &leader.triangleLfo ? &triangleLfo : &sineLfo;
    CRampValues::Values::Store(*this, CRampValues::Values::Load(leader));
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
    // The loop's values, as a ramp's loop holds them, standing still.
    const auto at = CRampValues::Values::Load(*this);
    CLFO* const lfo = at.lfo;
    double position = at.position;
    typename TCascade::State state = cascade.Start();
    for (int k = 0; k < length; ++k)
    {
        const double p = at.offset + position;
        position += at.step;
        const float c = lfo->ReadAt(p) * at.depth;
        state = cascade.template Sample<FedBack>(state, c, at);
    }
    cascade.Finish(state);
    lfo->SetPosition(position);
}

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
    typename Values::SValues values = Values::Load(*this);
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
                    state = cascade.template SampleUnmixed<FedBack>(state, c, loop, i);
                }
                else
                {
                    state = cascade.template Sample<FedBack>(state, c, loop);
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
        state = cascade.template Sample<FedBack>(state, c, values);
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
    Values::Store(*this, values);
    cascade.Finish(state);
    values.lfo->SetPosition(values.position);
}

template <bool FedBack, class TCascade>
inline __attribute__((always_inline)) void CPhaser::RunFractionRamp(TCascade& cascade, int length)
{
    // RunSteady's loop, the partial stage's weight computed a run ahead: RunRamp's values, sample
    // for sample.
    auto at = CRampValues::Values::Load(*this);
    const TParamCourse<false> course = {paramSets[0][ParamStages], paramSets[1][ParamStages], 0.0f};
    CLFO* const lfo = at.lfo;
    double position = at.position;
    // Entry 0 holds the weight at the run's first sample (the block's own, then the one the last
    // run left), entry i + 1 the weight at the sample after entry i's.
    alignas(16) float fractions[runLength + 4];
    fractions[0] = stageFraction;
    typename TCascade::State state = cascade.Start();
    for (int begin = 0; begin < length; begin += runLength)
    {
        const int n = length - begin < runLength ? length - begin : runLength;
        FractionRun(course, at.count, begin, n, fractions + 1);
        for (int i = 0; i < n; ++i)
        {
            const double p = at.offset + position;
            position += at.step;
            const float c = lfo->ReadAt(p) * at.depth;
            at.fraction = fractions[i];
            state = cascade.template Sample<FedBack>(state, c, at);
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

bool CPhaser::RunMonoDepthRamp(const SChannel& channel, int length)
{
#if defined(__SSE2__)
    // The host's everyday ramp: the depth is read from a run where the steady pipeline holds it,
    // the same operations on the same values as RunRamp's loop made for Depth.
    const float* const steps = paramSets[1];
    const int used = stageCount + (stageFraction != 0.0f ? 1 : 0);
    if (feedback != 0.0f || used < 2 || used > 8 || length < 2 * used || length > (1 << 24) ||
        NonZeroParams(steps) != 1 << ParamDepth || !WritesApart(channel, channel, length))
    {
        return false;
    }
    SDepthCourse moving = {{paramSets[0][ParamDepth], steps[ParamDepth], 0.0f}, depth};
    const int done = used > 4 ? RunPipelinedWith<2, true>(channel, length, &moving)
                              : RunPipelinedWith<1, true>(channel, length, &moving);
    if (done < length)
    {
        // The rest a sample at a time, as the pipeline leaves a run that meets its bound.
        const SChannel rest{
            channel.in + static_cast<ptrdiff_t>(done) * channel.inStride, channel.inStride,
            channel.out + static_cast<ptrdiff_t>(done) * channel.outStride, channel.outStride};
        CMonoCascade cascade(*this, rest);
        const auto at = CRampValues::Values::Load(*this);
        CLFO* const lfo = at.lfo;
        double position = at.position;
        alignas(16) float depthRun[runLength + 8];
        float* const depths = depthRun + 3;
        depths[0] = moving.next;
        auto state = cascade.Start();
        for (int begin = done; begin < length; begin += runLength)
        {
            const int n = length - begin < runLength ? length - begin : runLength;
            CourseRun(moving.course, begin, n, depths + 1);
            for (int i = 0; i < n; ++i)
            {
                const double p = at.offset + position;
                position += at.step;
                const float c = lfo->ReadAt(p) * depths[i];
                state = cascade.template Sample<false>(state, c, at);
            }
            depths[0] = depths[n];
        }
        cascade.Finish(state);
        lfo->SetPosition(position);
        moving.next = depths[0];
    }
    // Depth where the block leaves it, as RunRamp leaves a parameter that moved.
    depth = moving.next;
    staleParams |= 1u << ParamDepth;
    derivedFrom[ParamDepth] = NAN;
    paramSets[0][ParamDepth] = moving.course.At(static_cast<float>(length), 0.0f);
    ++parameterChanges;
    return true;
#else
    (void)channel;
    (void)length;
    return false;
#endif
}

void CPhaser::RunMonoRamp(const SChannel& channel, int length, int orders)
{
    if (orders == 2 && RunMonoDepthRamp(channel, length))
    {
        return;
    }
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

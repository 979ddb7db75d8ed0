#pragma once

#include "audio/dsp/Algorithm/CLFO.h"
#include "audio/dsp/CBaseCoreDSPFilter.h"

#include <cmath>
#include <cstdint>

namespace PluginsFilters
{

// The mono analog-style phaser: a cascade of up to 32 first-order allpass stages whose common
// coefficient follows a sine or triangle oscillator, fed back on itself, mixed with the dry
// signal and scaled by an output gain. One input and one output channel; no published outputs,
// no latency; after its input falls silent it plays out its state while that is above the
// silence threshold. The loop gain stays at or below 99 %, and the loop's level within 101 times
// (+40 dB) the input's peak envelope, which falls no faster than the loop's own decay, so that no
// setting whose sweep leaves the loop stable reaches it, and at 10 dB/s once a sweep has pumped
// the loop onto the bound, so that it falls silent soon after its input; input that is not a
// finite number is silence, and the output is finite for every finite input. Dry 100 %, Wet 0 % at
// 0 dB pass the input through unchanged. Parameters, in the order of every value vector: Gain (dB),
// Dry, Wet, Feedback (%), Stages, Depth (%), Rate (Hz), Shape (0 sine, 1 triangle), Phase (%).
class CPhaser : public Orvex::Audio::DSP::CBaseCoreDSPFilter
{
public:
    enum
    {
        ParamGain = 0,
        ParamDry,
        ParamWet,
        ParamFeedback,
        ParamStages,
        ParamDepth,
        ParamRate,
        ParamShape,
        ParamPhase,
        ParamCount
    };
    static constexpr int MaxStages = 32;
    static constexpr int TableSize = 4096;

    CPhaser();
    // The copy takes the parameters and the filter state; its oscillators are built afresh (their
    // read position restarts at 0) with the current oscillator's rate and phase offset.
    CPhaser(const CPhaser& other);
    CPhaser& operator=(const CPhaser&) = delete;

    Orvex::Audio::DSP::IFilter* Clone() const override;
    const Orvex::DataModel::Objects::IConstProductInfo& GetInfo() const override;
    // Ignored until a sample rate is set; a vector of any size but 9 is ignored.
    void SetParamValues(const Orvex::Containers::IConstValueVector<float>& values) override;
    Orvex::Audio::DSP::IProcessInfo& GetProcessInfo() override;
    const Orvex::Audio::DSP::ILegacyPresets& GetPresets() const override;

    // Read-only views of the derived state, for inspection.
    float GetDryGain() const { return dryGain; }
    float GetWetGain() const { return wetGain; }
    float GetDepth() const { return depth; }
    float GetFeedback() const { return feedback; }
    int GetStageCount() const { return stageCount; }
    float GetStageFraction() const { return stageFraction; }
    const Orvex::Audio::DSP::Algorithm::CLFO& GetCurrentLfo() const { return *currentLfo; }
    // The current value of a parameter, percentages as fractions (set 0).
    float GetParamSetValue(int index) const { return paramSets[0][index]; }

    // Gain in dB to a gain factor through the shared decibel table (-60 .. 60 dB, clamped; NaN
    // reads as -60 dB); 0 dB is exactly 1.
    static float DecibelsToGain(float decibels);

protected:
    void SkipSamples(int count) override;
    // Clears the state and moves the oscillator along the block's parameter course (a ramp of
    // Rate or Shape included), leaving it and the parameters where processing would.
    void SkipBlock(int length, Orvex::Audio::DSP::IParamsVariations* variations) override;
    void OnSampleRateChanged(bool& applyDefaults) override;
    // Any stage in use, or the fed-back value, above the silence threshold (1e-10).
    bool HasAudibleState() const override;
    void ResetState() override;
    void
    ProcessAudio(const Orvex::Containers::IConstVector<Orvex::Audio::DSP::IAudioStream>& inputs,
                 Orvex::Containers::IVector<Orvex::Audio::DSP::IAudioStream>& outputs, int length,
                 Orvex::Audio::DSP::IParamsVariations* variations) override;
    // Two phasers with the same parameters over the block (the halves of the stereo build) run
    // their cascades in one pass, the two channels in two lanes of one vector register, so that
    // the latency of the cascade's chain of dependent operations is paid once for both; every
    // output sample is what ProcessAudio gives. Each reads the oscillator at its own position
    // (they part when one plays out its tail while the other skips it). False when other is no
    // phaser or the parameters differ: the block's parameter values may then be applied already,
    // which ProcessAudio does again to the same effect.
    bool ProcessAudioPair(Orvex::Audio::DSP::CBaseCoreDSPFilter& other,
                          const Orvex::Audio::DSP::IAudioStream& input,
                          Orvex::Audio::DSP::IAudioStream& output,
                          const Orvex::Audio::DSP::IAudioStream& otherInput,
                          Orvex::Audio::DSP::IAudioStream& otherOutput, int length,
                          Orvex::Audio::DSP::IParamsVariations* variations) override;

private:
    // Where one channel's samples are read and written.
    struct SChannel
    {
        const float* in;
        int inStride;
        float* out;
        int outStride;
    };
    class CMonoCascade;
    class CPairCascade;
    class CSkippedCascade;
    // The values a ramp moves, one description each (where it comes from, how it moves, where
    // the loop reads it), from which RunRamp's masks, runs and loops follow.
    class CRampValues;

    void StoreParamSet(const Orvex::Containers::IConstValueVector<float>& values, int order);
    void UpdateDerivedValues();
    // The same, inlined where a render's block is read (the path of every ramp's block).
    void UpdateDerivedValuesHere();
    // The next update computes every derived value afresh.
    void ForgetDerivedValues();
    // The fall of the input's peak envelope per sample: no faster than the loop's own slowest
    // decay at these settings, so that a loop that rings out on its own never meets the bound;
    // the fixed release once a sweep has pumped the loop onto the bound.
    void UpdateEnvelopeRelease() { UpdateEnvelopeReleaseAs(*this); }
    // The same from another phaser's settings (those this one is about to take), and whether
    // this one's loop was pumped. Inline, as every update of the parameters asks: the release is
    // computed afresh (ComputeEnvelopeRelease) only where the settings differ from those it was
    // last computed from.
    void UpdateEnvelopeReleaseAs(const CPhaser& settings);
    void ComputeEnvelopeRelease(const float* settings);
    // The bound held the loop (audio thread, inside a block: the release takes effect from the
    // next block).
    void MarkPumped();
    // Shape from 0.5 up selects the triangle; a new oscillator takes over the position.
    void SelectOscillator(float shape, double position);
    void ClearState();
    // The loop starts afresh: no longer pumped (its release then follows).
    void ClearPumped();
    // The loop beyond its bound at this sample (t, the cascade's output): the stages in use
    // (used) and t are scaled back onto the bound; a t beyond any audio, or no number, clears
    // the state. Answers the new t.
    float HoldLoop(float t, float bound, int used);
    // The block's parameter values from its variations; answers the number of orders in use.
    int PrepareBlock(Orvex::Audio::DSP::IParamsVariations* variations);
    // The block's streams; an output without a write buffer (or of stride 0) goes to sink.
    __attribute__((always_inline)) static inline SChannel
    ChannelOf(const Orvex::Audio::DSP::IAudioStream& input, Orvex::Audio::DSP::IAudioStream& output,
              float& sink);
    // Runs one channel's block (ProcessAudio after PrepareBlock).
    __attribute__((always_inline)) inline void RunChannel(const SChannel& channel, int length,
                                                          int orders);
    // The block's sample loops, steady or ramped, over this phaser's channel or over both
    // halves' (the pair's answer the right half's oscillator position at the end). Each is a
    // function of its own, so that what one loop's cascade needs in memory does not keep
    // another's from living in registers.
    __attribute__((noinline)) void RunMonoSteady(const SChannel& channel, int length);
    // The steady block without feedback with its stages pipelined (the first samples of it, as
    // many as it answers; the rest runs a sample at a time).
    int RunPipelined(const SChannel& channel, int length);
    // Depth's course over a block where it alone moves, and its value at the next sample to run.
    struct SDepthCourse;
    template <int Vectors, bool DepthMoves = false>
    int RunPipelinedWith(const SChannel& channel, int length, SDepthCourse* moving = nullptr);
    // A linear ramp of Depth alone without feedback at few stages: the steady block's pipeline
    // with the depth read from a run at each sample. False where it does not apply.
    __attribute__((noinline)) bool RunMonoDepthRamp(const SChannel& channel, int length);
    __attribute__((noinline)) void RunMonoRamp(const SChannel& channel, int length, int orders);
    // A linear ramp of Stages alone that keeps the whole stages over the block (only the partial
    // stage's weight moves): the steady loop with that weight read from a run at each sample.
    __attribute__((noinline)) void RunMonoFractionRamp(const SChannel& channel, int length);
    __attribute__((noinline)) double RunPairSteady(CPhaser& right, const SChannel& leftChannel,
                                                   const SChannel& rightChannel, int loaded,
                                                   int length);
    __attribute__((noinline)) double RunPairRamp(CPhaser& right, const SChannel& leftChannel,
                                                 const SChannel& rightChannel, int loaded,
                                                 int length);
    __attribute__((noinline)) double RunPairFractionRamp(CPhaser& right,
                                                         const SChannel& leftChannel,
                                                         const SChannel& rightChannel, int loaded,
                                                         int length);
    // Whether the block is a linear ramp of Stages alone (orders variation orders of length
    // samples) whose whole stages stay those of its start at every sample and at its end.
    bool RampsFractionAlone(int orders, int length) const;
    // Whether other runs the same parameters as this one at every sample of a block with orders
    // variation orders (equal bit for bit; the oscillators' positions may differ), so that the
    // two can share one pass.
    bool SharesParametersWith(const CPhaser& other, int orders) const;
    // The stages (from the first) that a block of length samples with a ramp of Stages can run.
    int StagesReached(int orders, int length) const;
    // After a shared ramp: takes the parameters and the oscillator from the phaser that ran it,
    // the oscillator at its own position.
    void FollowParameters(const CPhaser& leader, double position);
    // Whether this half's envelope release stands as it would after taking the parameters of a
    // leader that has prepared its block.
    bool ReleaseTakenFrom(const CPhaser& leader) const;
    // The sample loops (audio thread), over one cascade or two: parameters constant over the
    // block, or moving along their polynomials (of the first or second degree) after every
    // sample. Inlined into their callers (declared so here, as the callers come first), where the
    // cascade's fields can live in registers.
    // FedBack false leaves the fed-back term out, for a feedback that is a zero throughout.
    template <bool FedBack, class TCascade>
    __attribute__((always_inline)) inline void RunSteady(TCascade& cascade, int length);
    template <bool Quadratic, bool FedBack, class TCascade>
    __attribute__((always_inline)) inline void RunRamp(TCascade& cascade, int length);
    // The loop a ramp's block takes: what moves (a bit each value), the loop made for it (its
    // mask, or -1 for the shared ones), and whether the values run ahead.
    struct SRampLoop
    {
        int moving;
        int made;
        bool runAhead;
    };
    // RunRamp after its courses are read (ramp) and its loop chosen (chosen): Only is the loop
    // made for what moves (its mask), to run alone, RampLoopChosen the one chosen, or
    // RampSharedLoops the shared ones (chosen has found no loop made for the block).
    static constexpr int RampLoopChosen = -1;
    static constexpr int RampSharedLoops = -2;
    template <bool FedBack, int Only, class TRamp, class TCascade>
    __attribute__((always_inline)) inline void RunRampFrom(TRamp& ramp, SRampLoop chosen,
                                                           TCascade& cascade, int length);
    // RunRampFrom on a cascade of its own (made of args), in a function of its own.
    template <class TCascade, bool FedBack, int Only, class TRamp, class... TArgs>
    __attribute__((noinline)) auto RunRampIn(TRamp& ramp, SRampLoop chosen, int length,
                                             TArgs&... args);
    // A ramp of three orders (RunRamp's quadratic loop) over this phaser's channel.
    __attribute__((noinline)) void RunQuadraticRamp(const SChannel& channel, int length);
    // A linear ramp's block (RunRamp), its loop chosen before the cascade is made.
    template <class TCascade, class F, class... TArgs>
    __attribute__((always_inline)) inline auto RunLinearRamp(int length, const F& mixesRunsApart,
                                                             TArgs&... args);
    // The loop of RampsFractionAlone's ramps.
    template <bool FedBack, class TCascade>
    __attribute__((always_inline)) inline void RunFractionRamp(TCascade& cascade, int length);
    // Whether a ramp of orders variation orders has the fed-back term: the term is left out
    // while the feedback stays a zero over the whole block.
    bool FeedsBack(int orders) const;

    float dryGain;
    float wetGain;
    float depth;
    float feedback;
    int stageCount;
    float stageFraction;
    Orvex::Audio::DSP::Algorithm::CLFO* currentLfo;
    float paramSets[3][ParamCount];
    // The render's variations the sets were last read from (never dereferenced), the number of
    // that block (0: the sets hold what no block held, and the next read reads every value) and
    // of orders read since every value was; the parameters a ramp has moved on since (bit i
    // for parameter i), which the next block reads again.
    const void* readFrom = nullptr;
    uint64_t readBlock = 0;
    int readOrders = 0;
    uint32_t staleParams = 0;
    // The values of set 0 the derived values were last computed from (NaN: not to be trusted):
    // an update recomputes only what derives from values that moved since.
    float derivedFrom[ParamCount];
    float feedbackState;
    // The peak of the loop's input, falling slowly, and its fall per sample at the sample rate.
    float inputEnvelope;
    float envelopeRelease;
    // Whether the bound has held the loop since its state was last cleared: a sweep pumps it.
    bool loopPumped;
    // The settings envelopeRelease was computed from (it is recomputed only when they change):
    // feedback, depth, the stages a round of the loop passes, sweeping, pumped.
    static constexpr int releaseSettingCount = 5;
    static constexpr int releaseStagesSetting = 2;
    static constexpr int releaseSweepingSetting = 3;
    float releaseSettings[releaseSettingCount];
    // Inside a pass of both halves, the left half, whose parameters this one runs (and takes
    // only after a ramp's pass): a hold or a clear computes the release from them. Else none.
    const CPhaser* leader = nullptr;
    // The last loop gain and release (dB per sample) the release was computed from, with the
    // logarithm and the power taken of them.
    double releaseLoopGain;
    double releaseLoopLog;
    double releaseDecibels;
    float releaseFactor;
    // The round of the loop (in samples) the release was last computed for, and the loop gain
    // below which the release is the fixed one at a round and a fixed release (NaN: none yet).
    double releaseRound = NAN;
    double fixedBoundRound = NAN;
    double fixedBoundRelease = NAN;
    double fixedBoundGain = NAN;
    // Counts the changes of the parameters and of what derives from them (values, oscillator,
    // sample rate): a pass that found the halves' parameters alike and left them so need not
    // compare them again while neither count moves.
    uint64_t parameterChanges;
    // The right half this one last shared a pass with, and both counts when it ended.
    const CPhaser* sharedWith;
    uint64_t sharedChanges[2];
    float allpassInputs[MaxStages];
    float allpassOutputs[MaxStages];
    Orvex::Audio::DSP::Algorithm::CLFO triangleLfo;
    Orvex::Audio::DSP::Algorithm::CLFO sineLfo;
};

} // namespace PluginsFilters

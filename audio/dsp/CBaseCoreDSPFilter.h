#pragma once

#include "audio/dsp/CAudioStreamToStreams.h"
#include "audio/dsp/CProcessBlock.h"
#include "audio/dsp/IFilter.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CStringInfo.h"
#include "datamodel/Objects/CSurfaceInfo.h"

#include <cstdint>

namespace Orvex::Audio::DSP
{

// The base of the mono "core" effects: owns the description collections, the sample rate, the
// tail length and the latency, and implements block and tail processing, sample-rate changes and
// reset through the protected hooks below. A filter publishes nothing unless it overrides the
// output getters (which here answer shared empty objects). The audio-thread operations allocate
// nothing.
class CBaseCoreDSPFilter : public virtual IFilter
{
public:
    using CParamInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
                                                          DataModel::Objects::IConstParamInfo>;
    using CStringInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CStringInfo,
                                                           DataModel::Objects::IConstStringInfo>;
    using CCurveInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo,
                                                          DataModel::Objects::IConstCurveInfo>;
    using CSurfaceInfos = CoreUtilities::TDynamicCollection<DataModel::Objects::CSurfaceInfo,
                                                            DataModel::Objects::IConstSurfaceInfo>;

    CBaseCoreDSPFilter();
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other);
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;

    void SetSampleRate(double sampleRate, bool& applyDefaults) override;
    void NoOperation() override;
    const Containers::IVector<DataModel::Objects::IConstParamInfo>&
    GetConstParamInfos() const override;
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetParamInfos() override;
    void SetParamValues(const Containers::IConstValueVector<float>& values) override;
    int GetTailLength() const override;
    int GetLatency() const override;
    void Process(const CProcessBlock& block) override;
    bool ProcessTail(const CProcessBlock& block) override;
    // None of its own; inline, as a stereo wrapper asks its halves in every block.
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    void Reset() override;

    const Containers::IVector<DataModel::Objects::IConstParamInfo>&
    GetConstOutputParamInfos() const override;
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() override;
    const Containers::IConstValueVector<float>& GetOutputParamValues() const override;
    const Containers::IVector<DataModel::Objects::IConstStringInfo>&
    GetConstStringInfos() const override;
    Containers::IVector<DataModel::Objects::IConstStringInfo>& GetStringInfos() override;
    const Containers::IConstValueVector<const char*>& GetStringValues() const override;
    const Containers::IVector<DataModel::Objects::IConstCurveInfo>&
    GetConstCurveInfos() const override;
    Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetCurveInfos() override;
    const Containers::IConstValueVector<const Math::IFunction&>& GetCurves() const override;
    Containers::IVector<Core::IDirty>& GetCurveDirtyFlags() override;
    const Containers::IVector<DataModel::Objects::IConstSurfaceInfo>&
    GetConstSurfaceInfos() const override;
    Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetSurfaceInfos() override;
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetSurfaces() const override;
    Containers::IVector<Core::IDirty>& GetSurfaceDirtyFlags() override;
    const ILegacyPresets& GetPresets() const override;

    // Processes this filter's channel and other's in one pass when the effect can (two channels
    // of one effect sharing their coefficients): as Process on each with a block of the one
    // stream in and out, the two chains of dependent operations overlapping. False, with nothing
    // done, when it cannot (or a stream is missing); the caller then processes the blocks one
    // after the other.
    // Inline: a stereo wrapper calls it on halves of a known type in every block, so the calls
    // it makes need no virtual dispatch there; it takes the streams themselves, so that no
    // channel set is built or asked for them unless the halves' own hooks want their blocks.
    bool ProcessPair(CBaseCoreDSPFilter& other, IAudioStream* input, IAudioStream* output,
                     IAudioStream* otherInput, IAudioStream* otherOutput, int length,
                     IParamsVariations* variations, int reserved)
    {
        if (&other == this || input == nullptr || output == nullptr || otherInput == nullptr ||
            otherOutput == nullptr)
        {
            return false;
        }
        if (!ProcessAudioPair(other, *input, *output, *otherInput, *otherOutput, length,
                              variations))
        {
            return false;
        }
        samplesSinceProcess = 0;
        other.samplesSinceProcess = 0;
        CAudioStreamToStreams inputs(input, false);
        CAudioStreamToStreams outputs(output, false);
        CAudioStreamToStreams otherInputs(otherInput, false);
        CAudioStreamToStreams otherOutputs(otherOutput, false);
        OnBlockProcessed(CProcessBlock{&inputs, &outputs, length, variations, reserved});
        other.OnBlockProcessed(
            CProcessBlock{&otherInputs, &otherOutputs, length, variations, reserved});
        return true;
    }

    double GetSampleRate() const { return sampleRate; }
    int64_t GetSamplesSinceProcess() const { return samplesSinceProcess; }

protected:
    // Called once the tail is over: count samples pass without output.
    virtual void SkipSamples(int count);
    // A block skipped once the tail is over: takes the values at the block's start, then
    // SkipSamples(length). An effect whose state moves with its parameters within a block (an
    // oscillator whose rate is ramped) overrides it to follow them as processing would.
    virtual void SkipBlock(int length, IParamsVariations* variations);
    virtual void ResetProcessing();
    virtual void ResetOutputs();
    // Right after the rate is stored; may clear applyDefaults.
    virtual void OnSampleRateChanged(bool& applyDefaults);
    // Clears the processing state when the rate changes.
    virtual void ResetState();
    // Nothing in the base.
    virtual void OnBlockProcessed(const CProcessBlock&) {}
    // The effect's sample loop (audio thread).
    virtual void ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs,
                              Containers::IVector<IAudioStream>& outputs, int length,
                              IParamsVariations* variations);
    // Whether the effect's own state would still be heard after its input fell silent: tail
    // processing goes on while it is, beyond the tail length. None in the base.
    virtual bool HasAudibleState() const;
    // The sample loop of this filter and other over one channel each (a stream in, a stream
    // out), in one pass; the result is what ProcessAudio on each would give with sets of those
    // streams. False, with nothing touched, when the effect has no such loop or other is not of
    // its kind: none in the base.
    virtual bool ProcessAudioPair(CBaseCoreDSPFilter& other, const IAudioStream& input,
                                  IAudioStream& output, const IAudioStream& otherInput,
                                  IAudioStream& otherOutput, int length,
                                  IParamsVariations* variations);

    // For the effect's constructor: the input collection becomes copies of infos, in order.
    void
    SetInputParamInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos);

    double sampleRate;
    int tailLength;
    int latency;
    CParamInfos inputParamInfos;
    CParamInfos outputParamInfos;
    CStringInfos stringInfos;
    CCurveInfos curveInfos;
    CSurfaceInfos surfaceInfos;
    int64_t samplesSinceProcess;
};

} // namespace Orvex::Audio::DSP

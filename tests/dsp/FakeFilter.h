/*
 * Lets a test watch a filter base class from the derived side: the overrides count their calls,
 * keep the last arguments and answer with data the filter holds itself. Parameters and
 * descriptions are set up in the constructor, and a clone takes over settings and counters but
 * points at its own values. The output values exist twice and change places at each processing
 * reset, so a test can notice when someone still holds the set from before it.
 */
#pragma once

// A mono filter on the core base that records what the base and its callers do with it. Its
// sample loop writes input * inputGain + constant, so a test can tell processed from dry audio.

#include "audio/dsp/CBaseCoreDSPFilter.h"
#include "audio/dsp/CLegacyPresets.h"
#include "audio/dsp/COutputDataSync.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/CProcessInfo.h"
#include "audio/dsp/IParamsVariations.h"
#include "core/Containers/TValueVector.h"
#include "datamodel/Objects/CProductInfo.h"

#include <vector>

namespace DSPTests
{

// currentOutputValues has to point at one of this object's own two sets; the constructors and
// ResetProcessing keep it so.
class CFakeFilter : public Orvex::Audio::DSP::CBaseCoreDSPFilter
{
public:
    CFakeFilter()
        : processInfo(1, 1, inputSource(), outputSource()), outputValuesA(2, nullptr),
          outputValuesB(2, nullptr), currentOutputValues(&outputValuesA)
    {
        using Orvex::DataModel::Objects::CParamInfo;
        const CParamInfo params[2] = {CParamInfo(2, 0.0f, 1.0f, 0.25f, "P0", "%"),
                                      CParamInfo(1, 0.0f, 8.0f, 3.0f, "P1")};
        // The array only refers to params, and both end with the constructor, so
        // SetInputParamInfos must have taken what it needs by the time it returns.
        ParamArray array(params);
        SetInputParamInfos(array);
        // The two descriptions match the two values in each output set, index 0 for A and 1 for B,
        // so the sizes have to change together.
        outputParamInfos.SetSize(2, false);
        outputParamInfos.GetElement(0) = CParamInfo(2, -60.0f, 0.0f, -60.0f, "A", "dB");
        outputParamInfos.GetElement(1) = CParamInfo(2, 0.0f, 1.0f, 0.0f, "B");
        stringInfos.SetSize(1, false);
        stringInfos.GetElement(0).SetName("Status");
        stringInfos.GetElement(0).SetDefault("idle");
        strings.SetSize(1);
        // The current text starts out equal to the default given in its description.
        strings.SetValueAt(0, "idle");
    }

    // The set pointer cannot simply be copied, as it would lead into the other filter. It is
    // chosen by position instead: if the source is on its set B, the copy starts on its own B.
    // Counters are carried over, so a clone of a filter with 3 audio calls starts at 3, while
    // ownSync starts fresh. IFilter is named because a virtual base is initialised by the most
    // derived class.
    CFakeFilter(const CFakeFilter& other)
        : IFilter(), CBaseCoreDSPFilter(other), inputGain(other.inputGain),
          constant(other.constant), hasOwnSync(other.hasOwnSync), processInfo(other.processInfo),
          outputValuesA(other.outputValuesA), outputValuesB(other.outputValuesB),
          currentOutputValues(other.currentOutputValues == &other.outputValuesA ? &outputValuesA
                                                                                : &outputValuesB),
          strings(other.strings), ownSync(), audioCalls(other.audioCalls),
          silentAudioCalls(other.silentAudioCalls), blocksProcessed(other.blocksProcessed),
          skipped(other.skipped), resets(other.resets), resetStates(other.resetStates),
          lastValues(other.lastValues), lastAudioLength(other.lastAudioLength),
          lastAudioInputCount(other.lastAudioInputCount)
    {
    }

    // The clone is allocated with new, so whoever asks for it has to see to its deletion.
    IFilter* Clone() const override { return new CFakeFilter(*this); }
    const Orvex::DataModel::Objects::IConstProductInfo& GetInfo() const override
    {
        static const Orvex::DataModel::Objects::CProductInfo info("Fake", "1.0", "", "test");
        return info;
    }
    Orvex::Audio::DSP::IProcessInfo& GetProcessInfo() override { return processInfo; }
    void SetParamValues(const Orvex::Containers::IConstValueVector<float>& values) override
    {
        // Assigning first gives the copy exactly the new length, so nothing remains of a longer
        // earlier set and an empty one leaves it empty.
        lastValues.assign(values.GetCount(), 0.0f);
        for (int i = 0; i < values.GetCount(); ++i)
        {
            lastValues[i] = values.GetValueAt(i);
        }
    }
    Orvex::Audio::DSP::IOutputDataSync* GetOutputDataSync() override
    {
        // Null stands for a filter without a sync of its own; a test sets hasOwnSync to get the
        // other case.
        if (!hasOwnSync)
        {
            return nullptr;
        }
        Orvex::Audio::DSP::IOutputDataSync& sync = ownSync;
        return &sync;
    }
    const Orvex::Containers::IConstValueVector<float>& GetOutputParamValues() const override
    {
        // The reference names the set that is current now. After ResetProcessing a caller has to
        // ask again, or it goes on reading the other set.
        return *currentOutputValues;
    }
    const Orvex::Containers::IConstValueVector<const char*>& GetStringValues() const override
    {
        return strings;
    }
    const Orvex::Audio::DSP::ILegacyPresets& GetPresets() const override
    {
        static const Orvex::Audio::DSP::CLegacyPresets presets(0, nullptr);
        return presets;
    }

    // tailLength is inherited, as is samplesSinceProcess below; these setters let a test put the
    // base into a given state.
    void SetTailLength(int samples) { tailLength = samples; }
    // Only the current set is written. A value set to -12 disappears from view at the next
    // ResetProcessing and returns with the one after, because the sets are swapped and not
    // cleared.
    void SetOutputValue(int index, float value) { currentOutputValues->SetValueAt(index, value); }
    const Orvex::Containers::IConstValueVector<float>* GetCurrentOutputValues() const
    {
        return currentOutputValues;
    }
    void SetSamplesSinceProcess(int64_t samples) { samplesSinceProcess = samples; }

    float inputGain = 1.0f;
    float constant = 0.0f;
    bool hasOwnSync = false;

private:
    // A view of the constructor's array that owns nothing. The fixed count of 2 has to match that
    // array's length.
    struct ParamArray : Orvex::Containers::IConstVector<Orvex::DataModel::Objects::IConstParamInfo>
    {
        explicit ParamArray(const Orvex::DataModel::Objects::CParamInfo* infos) : infos(infos) {}
        int GetCount() const override { return 2; }
        const Orvex::DataModel::Objects::IConstParamInfo& GetAt(int index) const override
        {
            return infos[index];
        }
        const Orvex::DataModel::Objects::CParamInfo* infos;
    };

    static const Orvex::Audio::DSP::CInputInfo* inputSource()
    {
        // A function static lives until the program ends, so the address stays valid for each
        // filter and clone that uses it.
        static const Orvex::Audio::DSP::CInputInfo info("Mic", "mono in");
        return &info;
    }
    static const Orvex::Audio::DSP::COutputInfo* outputSource()
    {
        static const Orvex::Audio::DSP::COutputInfo info("Speaker", "mono out");
        return &info;
    }

protected:
    void ProcessAudio(const Orvex::Containers::IConstVector<Orvex::Audio::DSP::IAudioStream>& in,
                      Orvex::Containers::IVector<Orvex::Audio::DSP::IAudioStream>& out, int length,
                      Orvex::Audio::DSP::IParamsVariations*) override
    {
        // Recording comes before the early return, so calls without an output are counted as well.
        ++audioCalls;
        lastAudioLength = length;
        lastAudioInputCount = in.GetCount();
        // An input with a null buffer and a stride of 0 is counted as silent.
        if (in.GetCount() > 0 && in.GetAt(0).GetBuffer() == nullptr && in.GetAt(0).GetStride() == 0)
        {
            ++silentAudioCalls;
        }
        if (out.GetCount() == 0 || out.GetMutableAt(0).GetBuffer() == nullptr)
        {
            return;
        }
        float* y = out.GetMutableAt(0).GetBuffer();
        const int yStride = out.GetMutableAt(0).GetStride();
        // Without an input, or with a null buffer, x is null and the loop writes just the
        // constant.
        const float* x = in.GetCount() > 0 ? in.GetAt(0).GetConstBuffer() : nullptr;
        const int xStride = in.GetCount() > 0 ? in.GetAt(0).GetStride() : 0;
        for (int k = 0; k < length; ++k)
        {
            const float input = x != nullptr ? x[k * xStride] : 0.0f;
            // Strides allow interleaved buffers: with a stride of 2 the samples go to y[0], y[2],
            // y[4]. For example, input 0.25 with gain 2 and constant 0.5 gives 1.0, while the
            // defaults of 1 and 0 pass the input through unchanged.
            y[k * yStride] = input * inputGain + constant;
        }
    }
    // Adds up samples, not calls: two skips of 64 give 128.
    void SkipSamples(int count) override { skipped += count; }
    void OnBlockProcessed(const Orvex::Audio::DSP::CProcessBlock&) override { ++blocksProcessed; }
    void ResetProcessing() override
    {
        ++resets;
        // Swapping the sets changes the address that GetCurrentOutputValues returns, so a test can
        // see the reset without comparing values.
        currentOutputValues =
            currentOutputValues == &outputValuesA ? &outputValuesB : &outputValuesA;
    }
    void ResetState() override { ++resetStates; }

private:
    Orvex::Audio::DSP::CProcessInfo processInfo;
    Orvex::Audio::DSP::CParamsValues outputValuesA;
    Orvex::Audio::DSP::CParamsValues outputValuesB;
    Orvex::Audio::DSP::CParamsValues* currentOutputValues;
    Orvex::Containers::TValueVector<const char*, Orvex::Core::CCharString> strings;
    Orvex::Audio::DSP::COutputDataSync ownSync;

public:
    int audioCalls = 0;
    int silentAudioCalls = 0;
    int blocksProcessed = 0;
    int skipped = 0;
    int resets = 0;
    int resetStates = 0;
    std::vector<float> lastValues;
    // -1 means that ProcessAudio has not run yet, since 0 could be a real length or input count.
    int lastAudioLength = -1;
    int lastAudioInputCount = -1;
};

} // namespace DSPTests

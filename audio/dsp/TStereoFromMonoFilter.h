#pragma once

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreamToStreams.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CConstParamsValuesMux.h"
#include "audio/dsp/COutputDataSyncMux.h"
#include "audio/dsp/CProcessInfo.h"
#include "audio/dsp/IFilter.h"
#include "audio/dsp/TMonoToStereoInfo.h"
#include "core/Containers/TConstValueVectorMux.h"
#include "core/Containers/TVectorMux.h"
#include "core/Core/IDirty.h"
#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CStringInfo.h"
#include "datamodel/Objects/CSurfaceInfo.h"
#include "math/CConstFunctionValuesMux.h"
#include "math/IBinaryFunction.h"

#include <cmath>
#include <cstddef>
#include <typeinfo>

namespace Orvex::Audio::DSP
{

// A stereo filter made of two mono filters F: the left half processes channel 0, the right half
// channel 1. Input parameters, presets and product information are the left half's own (every
// value reaches both halves); the channel layout is doubled; everything published becomes the
// left half's entries followed by the right half's, named with " (L)" and " (R)". F must be
// default- and copy-constructible and implement IFilter. Keeps no state of its own: the halves
// share nothing, and the left half always finishes a call before the right one starts.
template <class F> class TStereoFromMonoFilter : public virtual IFilter
{
public:
    TStereoFromMonoFilter()
        : leftFilter(), rightFilter(), outputParamInfos(leftFilter.GetOutputParamInfos()),
          stringInfos(leftFilter.GetStringInfos()), curveInfos(leftFilter.GetCurveInfos()),
          surfaceInfos(leftFilter.GetSurfaceInfos()),
          outputParamValues(&leftFilter.GetOutputParamValues(),
                            &rightFilter.GetOutputParamValues()),
          stringValues(&leftFilter.GetStringValues(), &rightFilter.GetStringValues()),
          curves(&leftFilter.GetCurves(), &rightFilter.GetCurves()),
          surfaces(&leftFilter.GetSurfaces(), &rightFilter.GetSurfaces()),
          curveDirtyFlags(&leftFilter.GetCurveDirtyFlags(), &rightFilter.GetCurveDirtyFlags()),
          surfaceDirtyFlags(&leftFilter.GetSurfaceDirtyFlags(),
                            &rightFilter.GetSurfaceDirtyFlags()),
          inputCount(2 * leftFilter.GetProcessInfo().GetInputs().GetCount()),
          outputCount(2 * leftFilter.GetProcessInfo().GetOutputs().GetCount()),
          processInfo(inputCount, outputCount, nullptr, nullptr),
          outputDataSync(&leftFilter, &rightFilter)
    {
        // Every stereo channel is described like the mono filter's first channel.
        IProcessInfo& mono = leftFilter.GetProcessInfo();
        for (int i = 0; i < inputCount; ++i)
        {
            processInfo.GetInputInfo(i).CopyFrom(mono.GetInputs().GetAt(0));
        }
        for (int i = 0; i < outputCount; ++i)
        {
            processInfo.GetOutputInfo(i).CopyFrom(mono.GetOutputs().GetAt(0));
        }
    }

    // For Clone: copies the halves and the channel layout; the lists and multiplexers are built
    // again over the new halves.
    TStereoFromMonoFilter(const TStereoFromMonoFilter& other)
        : IFilter(), leftFilter(other.leftFilter), rightFilter(other.rightFilter),
          outputParamInfos(leftFilter.GetOutputParamInfos()),
          stringInfos(leftFilter.GetStringInfos()), curveInfos(leftFilter.GetCurveInfos()),
          surfaceInfos(leftFilter.GetSurfaceInfos()),
          outputParamValues(&leftFilter.GetOutputParamValues(),
                            &rightFilter.GetOutputParamValues()),
          stringValues(&leftFilter.GetStringValues(), &rightFilter.GetStringValues()),
          curves(&leftFilter.GetCurves(), &rightFilter.GetCurves()),
          surfaces(&leftFilter.GetSurfaces(), &rightFilter.GetSurfaces()),
          curveDirtyFlags(&leftFilter.GetCurveDirtyFlags(), &rightFilter.GetCurveDirtyFlags()),
          surfaceDirtyFlags(&leftFilter.GetSurfaceDirtyFlags(),
                            &rightFilter.GetSurfaceDirtyFlags()),
          inputCount(other.inputCount), outputCount(other.outputCount),
          processInfo(other.processInfo), outputDataSync(&leftFilter, &rightFilter)
    {
    }

    TStereoFromMonoFilter& operator=(const TStereoFromMonoFilter&) = delete;

    IFilter* Clone() const override { return new TStereoFromMonoFilter(*this); }

    const DataModel::Objects::IConstProductInfo& GetInfo() const override
    {
        return leftFilter.GetInfo();
    }

    // The flag the left half may clear reaches the right half cleared.
    void SetSampleRate(double sampleRate, bool& applyDefaults) override
    {
        leftFilter.SetSampleRate(sampleRate, applyDefaults);
        rightFilter.SetSampleRate(sampleRate, applyDefaults);
    }

    void NoOperation() override {}

    const Containers::IVector<DataModel::Objects::IConstParamInfo>&
    GetConstParamInfos() const override
    {
        return leftFilter.GetConstParamInfos();
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetParamInfos() override
    {
        return leftFilter.GetParamInfos();
    }

    void SetParamValues(const Containers::IConstValueVector<float>& values) override
    {
        leftFilter.SetParamValues(values);
        rightFilter.SetParamValues(values);
    }

    IProcessInfo& GetProcessInfo() override { return processInfo; }

    int GetTailLength() const override
    {
        const int left = leftFilter.GetTailLength();
        const int right = rightFilter.GetTailLength();
        return left > right ? left : right;
    }

    int GetLatency() const override
    {
        const int left = leftFilter.GetLatency();
        const int right = rightFilter.GetLatency();
        return left > right ? left : right;
    }

    // Audio thread: the one-stream views and derived blocks live on the stack. When the halves
    // can process their channels in one pass (the mono filter says so), they do, given the
    // streams themselves; otherwise the left half runs, then the right one, each on its views.
    // The output is the same either way. A half whose channel is silent over the block runs its
    // tail processing, as a render gives the mono filter's silent blocks: each channel comes out
    // as the mono filter's render gives it, also where one channel falls silent and the other
    // plays on.
    void Process(const CProcessBlock& block) override
    {
        // The views only read the input streams; they are handed on as read-only sets. Each set's
        // count is asked once; the render's own sets are read without a virtual call.
        const int inputsGiven = CountOf(block.inputs, inputCount);
        const int outputsGiven = CountOf(block.outputs, outputCount);
        IAudioStream* const leftIn =
            inputsGiven > 0 ? const_cast<IAudioStream*>(&StreamAt(*block.inputs, 0)) : nullptr;
        IAudioStream* const leftOut =
            outputsGiven > 0 ? &MutableStreamAt(*block.outputs, 0) : nullptr;
        IAudioStream* const rightIn =
            inputsGiven > 1 ? const_cast<IAudioStream*>(&StreamAt(*block.inputs, 1)) : nullptr;
        IAudioStream* const rightOut =
            outputsGiven > 1 ? &MutableStreamAt(*block.outputs, 1) : nullptr;
        const bool leftSilent = IsSilent(leftIn, block.length);
        const bool rightSilent = IsSilent(rightIn, block.length);
        if (!leftSilent && !rightSilent &&
            ProcessInOnePass(leftFilter, rightFilter, leftIn, leftOut, rightIn, rightOut, block, 0))
        {
            return;
        }
        ProcessHalf(leftFilter, leftIn, leftOut, leftSilent, block);
        ProcessHalf(rightFilter, rightIn, rightOut, rightSilent, block);
    }

    // Both halves always run; true while either still produces a tail.
    bool ProcessTail(const CProcessBlock& block) override
    {
        const bool left = ProcessHalfTail(leftFilter, block, 0);
        const bool right = ProcessHalfTail(rightFilter, block, 1);
        return left || right;
    }

    // Asked in every block. The halves are members of type F, whose own syncs are asked without
    // a virtual call: the mux when either has one (what the mux's GetSync answers), else none.
    IOutputDataSync* GetOutputDataSync() override
    {
        const bool either = leftFilter.F::GetOutputDataSync() != nullptr ||
                            rightFilter.F::GetOutputDataSync() != nullptr;
        if (!either)
            return nullptr;
        return &outputDataSync;
    }

    void Reset() override
    {
        leftFilter.Reset();
        rightFilter.Reset();
        outputParamValues.SetSources(&leftFilter.GetOutputParamValues(),
                                     &rightFilter.GetOutputParamValues());
        curves.SetSources(&leftFilter.GetCurves(), &rightFilter.GetCurves());
    }

    const Containers::IVector<DataModel::Objects::IConstParamInfo>&
    GetConstOutputParamInfos() const override
    {
        return outputParamInfos;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() override
    {
        return outputParamInfos;
    }
    const Containers::IConstValueVector<float>& GetOutputParamValues() const override
    {
        return outputParamValues;
    }

    const Containers::IVector<DataModel::Objects::IConstStringInfo>&
    GetConstStringInfos() const override
    {
        return stringInfos;
    }
    Containers::IVector<DataModel::Objects::IConstStringInfo>& GetStringInfos() override
    {
        return stringInfos;
    }
    const Containers::IConstValueVector<const char*>& GetStringValues() const override
    {
        return stringValues;
    }

    const Containers::IVector<DataModel::Objects::IConstCurveInfo>&
    GetConstCurveInfos() const override
    {
        return curveInfos;
    }
    Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetCurveInfos() override
    {
        return curveInfos;
    }
    const Containers::IConstValueVector<const Math::IFunction&>& GetCurves() const override
    {
        return curves;
    }
    Containers::IVector<Core::IDirty>& GetCurveDirtyFlags() override { return curveDirtyFlags; }

    const Containers::IVector<DataModel::Objects::IConstSurfaceInfo>&
    GetConstSurfaceInfos() const override
    {
        return surfaceInfos;
    }
    Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetSurfaceInfos() override
    {
        return surfaceInfos;
    }
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetSurfaces() const override
    {
        return surfaces;
    }
    Containers::IVector<Core::IDirty>& GetSurfaceDirtyFlags() override { return surfaceDirtyFlags; }

    const ILegacyPresets& GetPresets() const override { return leftFilter.GetPresets(); }

    F& GetLeftFilter() { return leftFilter; }
    F& GetRightFilter() { return rightFilter; }

private:
    // The streams a set holds, or 0 when the layout has no channels or the set is missing.
    static int CountOf(const Containers::IConstVector<IAudioStream>* streams, int count)
    {
        return count == 0 || streams == nullptr ? 0 : StreamCount(*streams);
    }

    // Stream index of a set, or null when the layout has no such channel or the set is missing
    // or too short.
    static IAudioStream* TakeOutput(Containers::IVector<IAudioStream>* streams, int count,
                                    int index)
    {
        if (count == 0 || streams == nullptr || streams->GetCount() <= index)
        {
            return nullptr;
        }
        return &streams->GetMutableAt(index);
    }

    // A mono filter with ProcessPair (F& other, the two channels' streams, length, variations,
    // reserved) -> bool may process both channels in one pass; any other cannot.
    template <class G>
    static auto ProcessInOnePass(G& left, G& right, IAudioStream* leftIn, IAudioStream* leftOut,
                                 IAudioStream* rightIn, IAudioStream* rightOut,
                                 const CProcessBlock& block, int)
        -> decltype(left.ProcessPair(right, leftIn, leftOut, rightIn, rightOut, block.length,
                                     block.variations, block.reserved))
    {
        return left.ProcessPair(right, leftIn, leftOut, rightIn, rightOut, block.length,
                                block.variations, block.reserved);
    }
    template <class G>
    static bool ProcessInOnePass(G&, G&, IAudioStream*, IAudioStream*, IAudioStream*, IAudioStream*,
                                 const CProcessBlock&, long)
    {
        return false;
    }

    // Whether every sample of a channel's block lies within the render's silence threshold
    // (1e-10) of zero, as the render tests a block before it chooses tail processing (a sample
    // that is no number counts as silent there too). A missing stream is not tested: its half
    // gets an empty set, as before. Stops at the first sample above the threshold, mostly the
    // first one.
    static bool IsSilent(const IAudioStream* stream, int length)
    {
        if (stream == nullptr)
        {
            return false;
        }
        // A render's own streams are plain streams, read without a virtual call.
        const bool plain = &typeid(*stream) == &typeid(CAudioStream);
        const float* samples = plain ? static_cast<const CAudioStream*>(stream)->GetConstBuffer()
                                     : stream->GetConstBuffer();
        if (samples == nullptr)
        {
            return false;
        }
        const int stride =
            plain ? static_cast<const CAudioStream*>(stream)->GetStride() : stream->GetStride();
        const int count = stride == 0 && length > 0 ? 1 : length;
        for (int k = 0; k < count; ++k)
        {
            if (std::fabs(static_cast<double>(samples[static_cast<ptrdiff_t>(k) * stride])) > 1e-10)
            {
                return false;
            }
        }
        return true;
    }

    // One half's block over its channel: its tail processing when the channel is silent.
    static void ProcessHalf(F& half, IAudioStream* in, IAudioStream* out, bool silent,
                            const CProcessBlock& block)
    {
        CAudioStreamToStreams input(in, false);
        CAudioStreamToStreams output(out, false);
        const CProcessBlock halfBlock = {&input, &output, block.length, block.variations,
                                         block.reserved};
        if (silent)
        {
            half.ProcessTail(halfBlock);
        }
        else
        {
            half.Process(halfBlock);
        }
    }

    bool ProcessHalfTail(F& half, const CProcessBlock& block, int channel)
    {
        CAudioStreamToStreams output(TakeOutput(block.outputs, outputCount, channel), false);
        const CProcessBlock halfBlock = {block.inputs, &output, block.length, block.variations,
                                         block.reserved};
        return half.ProcessTail(halfBlock);
    }

    using CStereoParamInfos =
        TMonoToStereoInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using CStereoStringInfos =
        TMonoToStereoInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
    using CStereoCurveInfos =
        TMonoToStereoInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using CStereoSurfaceInfos =
        TMonoToStereoInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;
    using CDirtyMux = Containers::TVectorMux<Core::IDirty, Containers::IVector<Core::IDirty>>;

    F leftFilter;
    F rightFilter;
    CStereoParamInfos outputParamInfos;
    CStereoStringInfos stringInfos;
    CStereoCurveInfos curveInfos;
    CStereoSurfaceInfos surfaceInfos;
    CConstParamsValuesMux outputParamValues;
    Containers::TConstValueVectorMux<const char*> stringValues;
    Math::CConstFunctionValuesMux curves;
    Containers::TConstValueVectorMux<const Math::IBinaryFunction&> surfaces;
    CDirtyMux curveDirtyFlags;
    CDirtyMux surfaceDirtyFlags;
    int inputCount;
    int outputCount;
    CProcessInfo processInfo;
    COutputDataSyncMux outputDataSync;
};

} // namespace Orvex::Audio::DSP

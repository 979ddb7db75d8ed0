/*
 * Supplies the behaviour a filter starts from: it keeps the descriptions of parameters, strings,
 * curves and surfaces, and answers with shared empty sets where a filter publishes no values.
 * SetSampleRate prepares it, then Process and ProcessTail pass each block to ProcessAudio and
 * OnBlockProcessed. They share samplesSinceProcess, which Process sets to 0 and ProcessTail
 * raises, to tell when the tail has been played. Most hooks do nothing here, so a filter replaces
 * just the ones it needs.
 */
#include "audio/dsp/CBaseCoreDSPFilter.h"

#include "audio/dsp/AudioStreamFunctions.h"
#include "audio/dsp/CEmptyStreams.h"
#include "audio/dsp/CLegacyPresets.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/IParamsVariations.h"
#include "audio/dsp/IProcessInfo.h"
#include "core/Containers/TPointersValueVector.h"
#include "core/Containers/TValueVector.h"
#include "core/Core/CDirty.h"
#include "core/CoreUtilities/TCollection.h"
#include "math/IBinaryFunction.h"
#include "math/IFunction.h"

namespace Orvex::Audio::DSP
{

namespace
{

using CDirtyFlags = CoreUtilities::TCollection<Core::CDirty, Core::IDirty>;

// The shared answers of a filter that publishes nothing: built on first use, once per process,
// and never written afterwards.
const CParamsValues& EmptyParamValues()
{
    // A function-local static is initialised once, even when several threads build their first
    // filters at the same time.
    static const CParamsValues values(0, nullptr);
    return values;
}

const Containers::TValueVector<const char*, Core::CCharString>& EmptyStringValues()
{
    static const Containers::TValueVector<const char*, Core::CCharString> values;
    return values;
}

const Containers::TPointersValueVector<Math::IFunction>& EmptyCurves()
{
    static const Containers::TPointersValueVector<Math::IFunction> curves;
    return curves;
}

const Containers::TPointersValueVector<Math::IBinaryFunction>& EmptySurfaces()
{
    static const Containers::TPointersValueVector<Math::IBinaryFunction> surfaces;
    return surfaces;
}

// The reference is not const, yet with a count of 0 there is no flag through which one filter
// could affect another.
CDirtyFlags& EmptyCurveDirtyFlags()
{
    static CDirtyFlags flags(0, nullptr);
    return flags;
}

CDirtyFlags& EmptySurfaceDirtyFlags()
{
    static CDirtyFlags flags(0, nullptr);
    return flags;
}

const CLegacyPresets& EmptyPresets()
{
    static const CLegacyPresets presets(0, nullptr);
    return presets;
}

} // namespace

CBaseCoreDSPFilter::CBaseCoreDSPFilter()
    : sampleRate(0.0), tailLength(0), latency(0), samplesSinceProcess(0)
{
    // The shared answers are built with the first filter, never on the audio thread.
    EmptyParamValues();
    EmptyStringValues();
    EmptyCurves();
    EmptySurfaces();
    EmptyCurveDirtyFlags();
    EmptySurfaceDirtyFlags();
    EmptyPresets();
}

// The tail count is copied too, so a copy made in mid tail has as many samples left to play as the
// original.
CBaseCoreDSPFilter::CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other)
    : IFilter(), sampleRate(other.sampleRate), tailLength(other.tailLength), latency(other.latency),
      inputParamInfos(other.inputParamInfos), outputParamInfos(other.outputParamInfos),
      stringInfos(other.stringInfos), curveInfos(other.curveInfos),
      surfaceInfos(other.surfaceInfos), samplesSinceProcess(other.samplesSinceProcess)
{
}

// The rate is stored before the hook runs, so the hook can already read the new one. Defaults are
// applied before the resets, which therefore start from the values the filter will run with.
void CBaseCoreDSPFilter::SetSampleRate(double newSampleRate, bool& applyDefaults)
{
    sampleRate = newSampleRate;
    OnSampleRateChanged(applyDefaults);
    if (applyDefaults)
    {
        const int count = inputParamInfos.GetCount();
        CParamsValues defaults(count, nullptr);
        for (int i = 0; i < count; ++i)
        {
            defaults.SetValueAt(i, inputParamInfos.GetAt(i).GetDefault());
        }
        SetParamValues(defaults);
    }
    // The filter now counts as having just processed: with a tail length above 0, ProcessTail
    // processes silence until the count reaches that length.
    samplesSinceProcess = 0;
    ResetState();
    Reset();
}

void CBaseCoreDSPFilter::NoOperation() {}

// With this answer the tail ends by the sample count alone.
bool CBaseCoreDSPFilter::HasAudibleState() const
{
    return false;
}

const Containers::IVector<DataModel::Objects::IConstParamInfo>&
CBaseCoreDSPFilter::GetConstParamInfos() const
{
    return inputParamInfos;
}

// Gives the same set SetSampleRate reads, so a default changed through it takes effect the next
// time defaults are applied.
Containers::IVector<DataModel::Objects::IConstParamInfo>& CBaseCoreDSPFilter::GetParamInfos()
{
    return inputParamInfos;
}

void CBaseCoreDSPFilter::SetParamValues(const Containers::IConstValueVector<float>&) {}

int CBaseCoreDSPFilter::GetTailLength() const
{
    return tailLength;
}

int CBaseCoreDSPFilter::GetLatency() const
{
    return latency;
}

// The count restarts and OnBlockProcessed runs even when the block has no inputs or outputs, so
// that hook has to cope with null streams.
void CBaseCoreDSPFilter::Process(const CProcessBlock& block)
{
    samplesSinceProcess = 0;
    if (block.inputs != nullptr && block.outputs != nullptr)
    {
        ProcessAudio(*block.inputs, *block.outputs, block.length, block.variations);
    }
    OnBlockProcessed(block);
}

bool CBaseCoreDSPFilter::ProcessAudioPair(CBaseCoreDSPFilter&, const IAudioStream&, IAudioStream&,
                                          const IAudioStream&, IAudioStream&, int,
                                          IParamsVariations*)
{
    return false;
}

// Answers true when the block was processed and false when it was zeroed. The tail is played in
// whole blocks: with a tail length of 1000 and blocks of 512, the count is 0, 512 and then 1024,
// so two blocks are processed and the third is silent. Without outputs nothing happens, and the
// count stays where it was.
bool CBaseCoreDSPFilter::ProcessTail(const CProcessBlock& block)
{
    if (block.outputs == nullptr)
    {
        return false;
    }
    // Only the count uses the clamped length, so that a negative one cannot move it back; the
    // calls below get block.length itself.
    const int length = block.length > 0 ? block.length : 0;
    // A state that still rings is played out as processing would play it, so that the output
    // does not depend on where the blocks fall.
    if (samplesSinceProcess < static_cast<int64_t>(GetTailLength()) || HasAudibleState())
    {
        samplesSinceProcess += length;
        // Silent input lives on the stack: the tail allocates nothing.
        CEmptyStreams silence(GetProcessInfo().GetInputs().GetCount(), block.length);
        ProcessAudio(silence, *block.outputs, block.length, block.variations);
        // The hook is shown the silence that was really processed, not the caller's inputs, which
        // may be null. Both the block and the silence end with this call, so the hook must not
        // keep pointers to them.
        const CProcessBlock silentBlock = {&silence, block.outputs, block.length, block.variations,
                                           block.reserved};
        OnBlockProcessed(silentBlock);
        return true;
    }
    // Parameters and time still move on while the output is silent, so that the filter is up to
    // date when audio returns.
    SkipBlock(block.length, block.variations);
    ZeroAudioStreams(*block.outputs);
    // The count stops rising before it would overflow; a negative count would start the tail
    // again. The subtraction itself cannot overflow, as length is at least 0.
    if (samplesSinceProcess <= INT64_MAX - length)
    {
        samplesSinceProcess += length;
    }
    return false;
}

// Leaves out ResetState and samplesSinceProcess, which SetSampleRate handles itself, so a reset in
// mid tail neither restarts nor ends the count.
void CBaseCoreDSPFilter::Reset()
{
    ResetProcessing();
    ResetOutputs();
}

const Containers::IVector<DataModel::Objects::IConstParamInfo>&
CBaseCoreDSPFilter::GetConstOutputParamInfos() const
{
    return outputParamInfos;
}

Containers::IVector<DataModel::Objects::IConstParamInfo>& CBaseCoreDSPFilter::GetOutputParamInfos()
{
    return outputParamInfos;
}

// Stays empty however many output parameters are described, so a filter that describes some has to
// supply its own values. The same goes for strings, curves and surfaces.
const Containers::IConstValueVector<float>& CBaseCoreDSPFilter::GetOutputParamValues() const
{
    return EmptyParamValues();
}

const Containers::IVector<DataModel::Objects::IConstStringInfo>&
CBaseCoreDSPFilter::GetConstStringInfos() const
{
    return stringInfos;
}

Containers::IVector<DataModel::Objects::IConstStringInfo>& CBaseCoreDSPFilter::GetStringInfos()
{
    return stringInfos;
}

const Containers::IConstValueVector<const char*>& CBaseCoreDSPFilter::GetStringValues() const
{
    return EmptyStringValues();
}

const Containers::IVector<DataModel::Objects::IConstCurveInfo>&
CBaseCoreDSPFilter::GetConstCurveInfos() const
{
    return curveInfos;
}

Containers::IVector<DataModel::Objects::IConstCurveInfo>& CBaseCoreDSPFilter::GetCurveInfos()
{
    return curveInfos;
}

const Containers::IConstValueVector<const Math::IFunction&>& CBaseCoreDSPFilter::GetCurves() const
{
    return EmptyCurves();
}

Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetCurveDirtyFlags()
{
    return EmptyCurveDirtyFlags();
}

const Containers::IVector<DataModel::Objects::IConstSurfaceInfo>&
CBaseCoreDSPFilter::GetConstSurfaceInfos() const
{
    return surfaceInfos;
}

Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& CBaseCoreDSPFilter::GetSurfaceInfos()
{
    return surfaceInfos;
}

const Containers::IConstValueVector<const Math::IBinaryFunction&>&
CBaseCoreDSPFilter::GetSurfaces() const
{
    return EmptySurfaces();
}

Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetSurfaceDirtyFlags()
{
    return EmptySurfaceDirtyFlags();
}

const ILegacyPresets& CBaseCoreDSPFilter::GetPresets() const
{
    return EmptyPresets();
}

void CBaseCoreDSPFilter::SkipSamples(int) {}

// Only variation 0 is applied; any later ones in the block are not read. The values are set before
// the skip, so that a filter whose movement depends on them moves by the new ones. Without
// variations it keeps those it has.
void CBaseCoreDSPFilter::SkipBlock(int length, IParamsVariations* variations)
{
    if (variations != nullptr && variations->GetVariationCount() > 0)
    {
        SetParamValues(variations->GetVariation(0));
    }
    SkipSamples(length);
}

void CBaseCoreDSPFilter::ResetProcessing() {}

void CBaseCoreDSPFilter::ResetOutputs() {}

// Leaving the flag alone keeps the caller's choice; a filter may change it here to force or
// prevent the defaults.
void CBaseCoreDSPFilter::OnSampleRateChanged(bool&) {}

void CBaseCoreDSPFilter::ResetState() {}

// Writes nothing, so the outputs keep what they held.
void CBaseCoreDSPFilter::ProcessAudio(const Containers::IConstVector<IAudioStream>&,
                                      Containers::IVector<IAudioStream>&, int, IParamsVariations*)
{
}

void CBaseCoreDSPFilter::SetInputParamInfos(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos)
{
    const int count = infos.GetCount();
    // Sized first, so that every index below has an element to copy into. SetSampleRate takes its
    // defaults from this set, so the descriptions have to be in place before defaults are applied.
    inputParamInfos.SetSize(count, false);
    for (int i = 0; i < count; ++i)
    {
        inputParamInfos.GetElement(i).CopyFrom(infos.GetAt(i));
    }
}

} // namespace Orvex::Audio::DSP

/*
 * Switches an effect in and out by blending its output with the unprocessed input. The active flag
 * is the side being headed for, mix is the effect's current share (1 for effect only, 0 for input
 * only) and step is the signed change of mix per sample. While a fade runs or the effect is off,
 * the filter still runs but writes to the scratch channels. SetSampleRate comes before
 * SetFadeTime, which derives step from the stored rate.
 */
#include "audio/dsp/CFilterBypassManagerBase.h"

#include "audio/dsp/AudioStreamFunctions.h"
#include "audio/dsp/CEmptyStreams.h"
#include "audio/dsp/IFilter.h"
#include "audio/dsp/IProcessInfo.h"

namespace Orvex::Audio::DSP
{

CFilterBypassManagerBase::CFilterBypassManagerBase(CAudioStreamCollection* scratch)
    : scratch(scratch), sampleRate(0.0), fading(false), mix(0.0f), step(0.0f), active(true),
      starting(true)
{
}

void CFilterBypassManagerBase::SetSampleRate(double newSampleRate)
{
    sampleRate = newSampleRate;
    fading = false;
    mix = active ? 1.0f : 0.0f;
    starting = true;
}

void CFilterBypassManagerBase::SetFadeTime(float milliseconds)
{
    // 1 divided by the float nearest 0.001.
    if (sampleRate > 0.0 && milliseconds > 0.0f)
    {
        // 10 ms at 48000 Hz is 480 samples, so step is about 1/480 and a full fade lasts 480
        // samples.
        step = static_cast<float>(999.999952502551 / (milliseconds * sampleRate));
    }
    else
    {
        step = 0.0f;
    }
    if (!active)
    {
        step = -step;
    }
}

void CFilterBypassManagerBase::Switch()
{
    active = !active;
    step = -step;
    if (starting)
    {
        // Nothing has been heard yet: there is nothing to fade from.
        mix = active ? 1.0f : 0.0f;
        fading = false;
        return;
    }
    // A switch during a fade leaves mix where it is and turns back from there: at 0.4 and falling,
    // it climbs from 0.4. A zero step means no fade.
    fading = step != 0.0f;
}

// Sizing for the longest block beforehand lets later blocks of up to maxLength samples reuse the
// channel storage.
void CFilterBypassManagerBase::Reserve(IFilter& filter, int maxLength)
{
    SizeScratch(filter, maxLength > 0 ? maxLength : 0);
}

void CFilterBypassManagerBase::SizeScratch(IFilter& filter, int length)
{
    const int channels = filter.GetProcessInfo().GetOutputs().GetCount();
    scratch->SetSize(channels, false);
    for (int c = 0; c < channels; ++c)
    {
        scratch->GetElement(c).SetLength(length);
    }
}

// Expects a running fade or a switched-off effect: active is not checked, and without a fade the
// input goes straight to the outputs.
void CFilterBypassManagerBase::ProcessSwitched(IFilter& filter, const CProcessBlock& block)
{
    // A block without channel sets is treated as having none.
    const CEmptyStreams none(0, 0);
    const Containers::IConstVector<IAudioStream>& inputs =
        block.inputs != nullptr ? *block.inputs : none;
    CEmptyStreams noOutputs(0, 0);
    Containers::IVector<IAudioStream>& outputs =
        block.outputs != nullptr ? *block.outputs : noOutputs;
    SizeScratch(filter, block.length);
    if (fading)
    {
        const CProcessBlock scratchBlock = {block.inputs, scratch, block.length, block.variations,
                                            block.reserved};
        // The filter must read the input before the cross-fade writes the outputs, as the two may
        // share buffers.
        filter.Process(scratchBlock);
        fading = CrossFadeAudioStreams(inputs, *scratch, outputs, block.length, mix, step);
        return;
    }
    const CProcessBlock tailBlock = {nullptr, scratch, block.length, block.variations,
                                     block.reserved};
    // Nothing reads this output; running the tail without input lets the filter's state move on
    // while bypassed.
    filter.ProcessTail(tailBlock);
    CopyAudioStreams(inputs, outputs, block.length);
}

bool CFilterBypassManagerBase::ProcessTail(IFilter& filter, const CProcessBlock& block)
{
    starting = false;
    if (!fading && active)
    {
        return filter.ProcessTail(block);
    }
    // The bypassed signal is the input itself, however quiet: a block the host counts as silent
    // may still hold samples, which bypass passes on unchanged.
    const CEmptyStreams silence(filter.GetProcessInfo().GetOutputs().GetCount(), block.length);
    // Missing inputs become silence with one channel per filter output, so the dry side matches
    // scratch.
    const Containers::IConstVector<IAudioStream>& dry =
        block.inputs != nullptr ? *block.inputs : silence;
    CEmptyStreams noOutputs(0, 0);
    Containers::IVector<IAudioStream>& outputs =
        block.outputs != nullptr ? *block.outputs : noOutputs;
    SizeScratch(filter, block.length);
    const CProcessBlock scratchBlock = {block.inputs, scratch, block.length, block.variations,
                                        block.reserved};
    if (fading)
    {
        const bool result = filter.ProcessTail(scratchBlock);
        fading = CrossFadeAudioStreams(dry, *scratch, outputs, block.length, mix, step);
        return result;
    }
    CopyAudioStreams(dry, outputs, block.length);
    // The input has already gone out unchanged; this call moves the filter's state on and supplies
    // the return value.
    return filter.ProcessTail(scratchBlock);
}

} // namespace Orvex::Audio::DSP

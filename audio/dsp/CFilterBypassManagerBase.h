#pragma once

#include "audio/dsp/CAudioStreamCollection.h"
#include "audio/dsp/CProcessBlock.h"
#include "audio/dsp/IFilter.h"

namespace Orvex::Audio::DSP
{

// The fade state and work of the bypass switch: bypassed, the input goes straight to the output;
// switching cross-fades between the input and the filter's output. While bypassed the filter
// still runs its tail processing into scratch channels, so its state decays and its oscillators
// move on. Process, ProcessTail and SetBypass run on the audio thread; SetSampleRate and
// SetFadeTime at initialisation.
class CFilterBypassManagerBase
{
public:
    explicit CFilterBypassManagerBase(CAudioStreamCollection* scratch);
    virtual ~CFilterBypassManagerBase() = default;

    CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
    CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase&) = delete;

    // Ends any fade: fully processed when active, fully bypassed otherwise. Until the next block
    // the instance counts as starting.
    void SetSampleRate(double sampleRate);
    // A step of 0 (no sample rate or no fade time) makes switches immediate.
    void SetFadeTime(float milliseconds);
    // A switch while running cross-fades; one before the first block after construction or a
    // new sample rate takes effect at once, so an instance starts in the state it was given.
    // Inline, as every block sets it, nearly always to what it was.
    void SetBypass(bool bypass)
    {
        if (!bypass != active)
        {
            Switch();
        }
    }
    // Sizes the scratch channels for the filter's outputs and blocks of up to maxLength samples,
    // outside the audio thread, so that processing allocates only for longer blocks.
    void Reserve(IFilter& filter, int maxLength);

    // Active and not fading, the block goes to the filter as it is (inline: the usual case).
    void Process(IFilter& filter, const CProcessBlock& block)
    {
        starting = false;
        if (!fading && active)
        {
            filter.Process(block);
            return;
        }
        ProcessSwitched(filter, block);
    }
    // Answers the filter's own result.
    bool ProcessTail(IFilter& filter, const CProcessBlock& block);

    bool IsFading() const { return fading; }
    bool IsActive() const { return active; }
    float GetMix() const { return mix; }
    float GetStep() const { return step; }

private:
    // The switch to the other state.
    void Switch();
    // A block while bypassed or fading.
    void ProcessSwitched(IFilter& filter, const CProcessBlock& block);
    // One scratch channel per filter output, each length samples; grows, never shrinks.
    void SizeScratch(IFilter& filter, int length);

    CAudioStreamCollection* scratch;
    double sampleRate;
    bool fading;
    float mix;
    float step;
    bool active;
    // No block has been processed since construction or the last sample rate.
    bool starting;
};

} // namespace Orvex::Audio::DSP

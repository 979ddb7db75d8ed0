#pragma once

#include "audio/dsp/IOutputDataSync.h"

#include <climits>

namespace Orvex::Audio::DSP
{

// The sample counter of the plug-in core (and of filters with output data of their own). A
// period of 0 (no sample rate or no refresh rate yet) makes data always due. Used on the audio
// thread; the rates are set at initialisation, between blocks.
class COutputDataSync : public virtual IOutputDataSync
{
public:
    COutputDataSync();

    // These three run in every block: final and inline.
    bool IsDataDue() const final { return counter >= period; }
    void ResetCounter() final { counter = 0; }
    // The counter is left as it is.
    void SetRefreshRate(double hz) override;
    double GetRefreshRate() const override;

    // Recomputes the period and sets the counter to it, so the next check is due at once.
    void SetSampleRate(double rate);
    // The counter stops at its largest value rather than wrapping.
    void AddSamples(int count)
    {
        if (count > 0 && counter > INT_MAX - count)
        {
            counter = INT_MAX;
            return;
        }
        counter += count;
    }

    int GetPeriod() const { return period; }

private:
    // (int)(sampleRate / refreshRate) truncated; 0 without a refresh rate. A quotient that is
    // not a number or negative gives 0, one beyond the int range the largest int.
    static int ComputePeriod(double sampleRate, double refreshRate);

    int counter;
    int period;
    double refreshRate;
    double sampleRate;
};

} // namespace Orvex::Audio::DSP

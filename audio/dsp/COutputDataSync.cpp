/*
 * Turns the two rates into a whole number of samples between publications. Each setter combines
 * its new rate with the stored other one, so they may be called in either order.
 */
#include "audio/dsp/COutputDataSync.h"

#include <climits>

namespace Orvex::Audio::DSP
{

COutputDataSync::COutputDataSync() : counter(0), period(0), refreshRate(0.0), sampleRate(0.0) {}

void COutputDataSync::SetRefreshRate(double hz)
{
    refreshRate = hz;
    period = ComputePeriod(sampleRate, hz);
}

double COutputDataSync::GetRefreshRate() const
{
    return refreshRate;
}

void COutputDataSync::SetSampleRate(double rate)
{
    sampleRate = rate;
    period = ComputePeriod(rate, refreshRate);
    counter = period;
}

int COutputDataSync::ComputePeriod(double sampleRate, double refreshRate)
{
    if (refreshRate == 0.0)
    {
        return 0;
    }
    const double quotient = sampleRate / refreshRate;
    // Negated because every comparison with NaN is false.
    if (!(quotient >= 0.0))
    {
        return 0;
    }
    if (quotient >= static_cast<double>(INT_MAX))
    {
        return INT_MAX;
    }
    // 44100 / 24 = 1837.5 gives 1837.
    return static_cast<int>(quotient);
}

} // namespace Orvex::Audio::DSP

#pragma once

namespace Orvex::Audio::DSP
{

// Decides, on the audio thread, when a filter's output data is next due for publication: a
// counter of processed samples against a period of sample rate / refresh rate. The render asks
// IsDataDue after each block and calls ResetCounter when it publishes.
class IOutputDataSync
{
public:
    virtual bool IsDataDue() const = 0;
    virtual void ResetCounter() = 0;
    virtual void SetRefreshRate(double hz) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() = default;
};

} // namespace Orvex::Audio::DSP

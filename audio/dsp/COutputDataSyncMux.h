#pragma once

#include "audio/dsp/IOutputDataSync.h"

namespace Orvex::Audio::DSP
{

class IFilter;

// The output data syncs of two filters (borrowed) seen as one; a filter without a sync of its
// own is skipped.
class COutputDataSyncMux : public virtual IOutputDataSync
{
public:
    COutputDataSyncMux(IFilter* first, IFilter* second);

    // Due when either sync is due; never without a sync.
    bool IsDataDue() const override;
    void ResetCounter() override;
    void SetRefreshRate(double hz) override;
    // The larger of 0 and the two syncs' rates.
    double GetRefreshRate() const override;

    // This mux when at least one filter has a sync, null otherwise.
    IOutputDataSync* GetSync();

private:
    IFilter* first;
    IFilter* second;
};

} // namespace Orvex::Audio::DSP

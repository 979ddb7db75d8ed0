/*
 * Forwards each sync call to two filters, asking them for their syncs again every time instead of
 * keeping the pointers, so the answer follows whatever the filters return at that moment. Both
 * filters must be non-null and outlive the mux.
 */
#include "audio/dsp/COutputDataSyncMux.h"

#include "audio/dsp/IFilter.h"

namespace Orvex::Audio::DSP
{

COutputDataSyncMux::COutputDataSyncMux(IFilter* first, IFilter* second)
    : first(first), second(second)
{
}

bool COutputDataSyncMux::IsDataDue() const
{
    const IOutputDataSync* a = first->GetOutputDataSync();
    const IOutputDataSync* b = second->GetOutputDataSync();
    // The second sync is not asked once the first is due.
    return (a != nullptr && a->IsDataDue()) || (b != nullptr && b->IsDataDue());
}

// Both syncs restart together, even when only one of them was due.
void COutputDataSyncMux::ResetCounter()
{
    if (IOutputDataSync* a = first->GetOutputDataSync())
    {
        a->ResetCounter();
    }
    if (IOutputDataSync* b = second->GetOutputDataSync())
    {
        b->ResetCounter();
    }
}

void COutputDataSyncMux::SetRefreshRate(double hz)
{
    if (IOutputDataSync* a = first->GetOutputDataSync())
    {
        a->SetRefreshRate(hz);
    }
    if (IOutputDataSync* b = second->GetOutputDataSync())
    {
        b->SetRefreshRate(hz);
    }
}

double COutputDataSyncMux::GetRefreshRate() const
{
    // Starting at 0 covers the case without syncs; rates of 30 and 60 give 60.
    double rate = 0.0;
    if (const IOutputDataSync* a = first->GetOutputDataSync())
    {
        if (a->GetRefreshRate() > rate)
        {
            rate = a->GetRefreshRate();
        }
    }
    if (const IOutputDataSync* b = second->GetOutputDataSync())
    {
        if (b->GetRefreshRate() > rate)
        {
            rate = b->GetRefreshRate();
        }
    }
    return rate;
}

IOutputDataSync* COutputDataSyncMux::GetSync()
{
    if (first->GetOutputDataSync() != nullptr || second->GetOutputDataSync() != nullptr)
    {
        return this;
    }
    return nullptr;
}

} // namespace Orvex::Audio::DSP

/*
 * Manages a list of value vectors, one per order, all of one width: resizing the list evens out
 * the widths, and trimming shortens it from the top.
 */
#include "audio/dsp/CDynamicParamsVariations.h"

namespace Orvex::Audio::DSP
{

CDynamicParamsVariations::CDynamicParamsVariations(int orderCount, int paramCount)
    : orders(0, Core::CStepGrowthStrategy(1)), paramCount(paramCount > 0 ? paramCount : 0)
{
    SetVariationCount(orderCount);
}

const Containers::IConstValueVector<float>& CDynamicParamsVariations::GetVariation(int order) const
{
    return orders.data[order];
}

void CDynamicParamsVariations::SetVariationCount(int orderCount)
{
    orders.SetSize(orderCount, false);
    // An order that already has paramCount values is not cleared, so the caller must write it
    // before it is read.
    for (int i = 0; i < orders.count; ++i)
    {
        if (orders.data[i].GetCount() != paramCount)
        {
            orders.data[i].SetCount(paramCount);
        }
    }
}

void CDynamicParamsVariations::TrimZeroOrders()
{
    while (orders.count > 1)
    {
        const CDynamicParamsValues& highest = orders.data[orders.count - 1];
        for (int i = 0; i < highest.GetCount(); ++i)
        {
            // One nonzero value ends the trimming: with order 2 all 0 and order 1 holding 0.5, 3
            // orders become 2, even if order 0 is all 0.
            if (highest.GetValueAt(i) != 0.0f)
            {
                return;
            }
        }
        orders.SetSize(orders.count - 1, false);
    }
}

} // namespace Orvex::Audio::DSP

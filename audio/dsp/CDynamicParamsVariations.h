#pragma once

#include "audio/dsp/CDynamicParamsValues.h"
#include "audio/dsp/IParamsVariations.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex::Audio::DSP
{

// The variations a render fills per block: one CDynamicParamsValues per order. The order list
// never gives back its storage, so a steady render allocates nothing after its first block.
class CDynamicParamsVariations final : public IParamsVariations
{
public:
    CDynamicParamsVariations(int orderCount, int paramCount);

    // Inline: a filter that knows it holds these variations asks without a virtual call.
    int GetVariationCount() const override { return orders.count; }
    // Not range checked.
    const Containers::IConstValueVector<float>& GetVariation(int order) const override;
    CDynamicParamsValues& GetMutableVariation(int order);
    // The order's values as what they are: a filter that knows it holds these variations reads
    // them without a virtual call per value. Not range checked.
    const CDynamicParamsValues& GetValues(int order) const { return orders.data[order]; }

    // Resizes the order list without shrinking its storage. Every order keeps as many values as
    // order 0, so an order reached again is ready to be written.
    void SetVariationCount(int orderCount);

    // Drops the highest orders while they are all zero (or empty), always keeping one.
    void TrimZeroOrders();

private:
    Core::TDynamicVector<CDynamicParamsValues, Core::CStepGrowthStrategy,
                         Core::TEqualOperatorCopier>
        orders;
    int paramCount;
};

} // namespace Orvex::Audio::DSP

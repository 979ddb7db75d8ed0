#pragma once

#include "audio/dsp/CDynamicParamsValues.h"
#include "audio/dsp/IParamsVariations.h"
#include "core/Core/TDynamicVector.h"

#include <cstdint>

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
    CDynamicParamsValues& GetMutableVariation(int order) { return orders.data[order]; }
    // The order's values as what they are: a filter that knows it holds these variations reads
    // them without a virtual call per value. Not range checked.
    const CDynamicParamsValues& GetValues(int order) const { return orders.data[order]; }

    // Resizes the order list without shrinking its storage. Every order keeps as many values as
    // order 0, so an order reached again is ready to be written.
    void SetVariationCount(int orderCount);

    // Drops the highest orders while they are all zero (or empty), always keeping one.
    void TrimZeroOrders();

    // For a filter given the same variations block after block: which values it need read
    // again. The filler numbers each block whose values it writes (MarkWritten) and says which
    // parameters' entries, of any order, may differ from those of the block numbered one less;
    // the others hold the same values in every order. A filter that read that block may read
    // only those; block 0 (never marked) says nothing. Parameters from index 32 on have no bit:
    // a filler of more parameters marks every one.
    uint64_t GetBlockNumber() const { return blockNumber; }
    uint32_t GetChangedParams() const { return changedParams; }
    void MarkWritten(uint32_t changed)
    {
        ++blockNumber;
        changedParams = changed;
    }

private:
    Core::TDynamicVector<CDynamicParamsValues, Core::CStepGrowthStrategy,
                         Core::TEqualOperatorCopier>
        orders;
    int paramCount;
    uint64_t blockNumber = 0;
    uint32_t changedParams = ~0u;
};

} // namespace Orvex::Audio::DSP

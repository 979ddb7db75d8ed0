#pragma once

// The host parameters of one instance as the framework's parameter vectors: the input
// parameters (Bypass first, then the filter's) and the output parameters. Both hold their
// adapters by value, grown one element at a time; they are sized once, when the instance is
// made, so the adapters never move.

#include "aax/AAXPlugin/CAAXPluginParamAdapter.h"
#include "core/Core/TDynamicVector.h"
#include "core/CoreUtilities/TDynamicCollection.h"

#include <atomic>
#include <cstdint>

namespace OrvexExt::AAXPlugin
{

typedef Orvex::DataModel::TICaptureObject<float, Orvex::DataModel::Objects::IConstParamInfo>
    TAAXPluginParam;

class CAAXPluginParamsAdapter
    : public Orvex::CoreUtilities::TDynamicCollection<
          CAAXPluginParamAdapter, TAAXPluginParam, Orvex::Containers::IVector<TAAXPluginParam>,
          Orvex::Core::TNCDynamicVector<CAAXPluginParamAdapter, Orvex::Core::CStepGrowthStrategy>>
{
public:
    // One adapter per description, numbered from firstNumber: identifier "P<number>".
    void Fill(CAAXPluginParamAdapter::TParamInfos& descriptions, int32_t firstNumber);

    // Any thread: how many times the adapters' values have changed since they were filled. A
    // reader that finds the count it saw last may take every value as it read them then.
    uint64_t GetChangeCount() const { return changes.load(); }
    // Any thread: the adapters whose values have changed since the last call (bit i for adapter
    // i, bit 63 for any from 63 on), cleared. A change made meanwhile sets its bit again.
    uint64_t TakeChangedBits() { return changedBits.exchange(0); }

private:
    std::atomic<uint64_t> changes{0};
    std::atomic<uint64_t> changedBits{0};
};

// The output parameters: the framework only reads them (the core hands them to the editor as
// read-only values); the render object writes them when it publishes.
class CAAXPluginConstParamsAdapter : public CAAXPluginParamsAdapter
{
};

} // namespace OrvexExt::AAXPlugin

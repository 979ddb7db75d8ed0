#pragma once

// The host parameters of one instance as the framework's parameter vectors: the input
// parameters (Bypass first, then the filter's) and the output parameters. Both hold their
// adapters by value, grown one element at a time; they are sized once, when the instance is
// made, so the adapters never move.

#include "aax/AAXPlugin/CAAXPluginParamAdapter.h"
#include "core/Core/TDynamicVector.h"
#include "core/CoreUtilities/TDynamicCollection.h"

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
};

// The output parameters: the framework only reads them (the core hands them to the editor as
// read-only values); the render object writes them when it publishes.
class CAAXPluginConstParamsAdapter : public CAAXPluginParamsAdapter
{
};

} // namespace OrvexExt::AAXPlugin

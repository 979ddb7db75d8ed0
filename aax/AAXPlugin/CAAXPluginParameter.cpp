#include "aax/AAXPlugin/CAAXPluginParameter.h"

#include "AAX_CLinearTaperDelegate.h"
#include "aax/AAXExtString.h"
#include "aax/AAXPlugin/CAAXPluginDisplayDelegate.h"
#include "aax/AAXPlugin/CAAXPluginParamAdapter.h"
#include "datamodel/Objects/ParamSteps.h"

#include <math.h>

#include <cmath>

namespace OrvexExt::AAXPlugin
{

using Orvex::DataModel::Objects::IConstParamInfo;

namespace
{

uint32_t StepCount(const IConstParamInfo& info)
{
    switch (info.GetType())
    {
    case IConstParamInfo::TypeBoolean:
    case IConstParamInfo::TypeTwoState:
        return 2;
    case IConstParamInfo::TypeInteger:
        return uint32_t(fabsf(info.GetMax() - info.GetMin())) + 1;
    default:
        return AAX_kContinuousSteps;
    }
}

} // namespace

CAAXPluginParameter::CAAXPluginParameter(CAAXPluginParamAdapter& owner, const char* namePrefix)
    : AAXExtParameter<float>(
          owner.GetIdentifier(), AAXExtString(""), owner.GetInfo().GetDefault(),
          AAX_CLinearTaperDelegate<float, -1>(owner.GetInfo().GetMin(), owner.GetInfo().GetMax()),
          CAAXPluginDisplayDelegate(owner.GetInfo().GetValueToText()), true),
      adapter(&owner)
{
    const IConstParamInfo& info = owner.GetInfo();
    adapter->SetHostParameter(this);
    SetValueWithFloat(info.GetDefault());
    SetNumberOfSteps(StepCount(info));
    SetType(info.GetType() == IConstParamInfo::TypeFloat ? AAX_eParameterType_Continuous
                                                         : AAX_eParameterType_Discrete);
    AAXExtString name(namePrefix);
    name.Append(info.GetName());
    SetName(name);
}

CAAXPluginParameter::~CAAXPluginParameter()
{
    // The adapter outlives its host parameter: it must not reach it once it is gone.
    if (adapter->GetHostParameter() == this)
    {
        adapter->SetHostParameter(nullptr);
    }
}

void CAAXPluginParameter::UpdateNormalizedValue(double normalizedValue)
{
    // Neither the host parameter nor the framework's takes a value that is no number.
    if (!std::isfinite(normalizedValue))
    {
        return;
    }
    // A parameter with steps holds one of them, whatever the host sends (automation, a set
    // request answered, a stored session); the host is told of the step.
    const IConstParamInfo& info = adapter->GetInfo();
    if (Orvex::DataModel::Objects::ParamSteps::HasSteps(info))
    {
        const AAX_ITaperDelegate<float>& taper = GetTaperDelegate();
        normalizedValue = taper.RealToNormalized(Orvex::DataModel::Objects::ParamSteps::NearestStep(
            info, taper.NormalizedToReal(normalizedValue)));
    }
    AAXExtParameter<float>::UpdateNormalizedValue(normalizedValue);
    adapter->UpdateFromHost(normalizedValue);
}

} // namespace OrvexExt::AAXPlugin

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

// The step that a normalised value from the host holds: the step nearest its real value, the
// upper of two from the halfway point between them on (NearestStep). The taper gives the real
// value as a float, which can round a value just short of a halfway point onto it, or one just
// past it back (one frame from the middle of a ramp of 2^25 frames is within a float's rounding
// of 0.5): which side of that point the value lies on is decided on the normalised value the
// host sent, against the halfway point's own.
float StepOfNormalized(const IConstParamInfo& info, const AAX_ITaperDelegate<float>& taper,
                       double normalized)
{
    using Orvex::DataModel::Objects::ParamSteps::NearestStep;
    const float real = taper.NormalizedToReal(normalized);
    const float step = NearestStep(info, real);
    if (real == step)
    {
        return step;
    }
    // The neighbouring step on the real value's side: one up or down for whole numbers, the
    // range's other end for two steps.
    const float distance = info.GetType() == IConstParamInfo::TypeInteger
                               ? 1.0f
                               : fabsf(info.GetMax() - info.GetMin());
    const float other = NearestStep(info, real > step ? step + distance : step - distance);
    if (other == step)
    {
        return step;
    }
    const float lower = other < step ? other : step;
    const float upper = other < step ? step : other;
    const float halfway = float(double(lower) + (double(upper) - double(lower)) * 0.5);
    const double lowerAt = taper.RealToNormalized(lower);
    const double upperAt = taper.RealToNormalized(upper);
    const double halfwayAt = taper.RealToNormalized(halfway);
    if (lowerAt == upperAt)
    {
        return step;
    }
    const bool reached = upperAt > lowerAt ? normalized >= halfwayAt : normalized <= halfwayAt;
    return reached ? upper : lower;
}

} // namespace

CAAXPluginParameter::CAAXPluginParameter(CAAXPluginParamAdapter& owner, const char* namePrefix)
    : AAXExtParameter<float>(
          owner.GetIdentifier(), AAXExtString(""), owner.GetInfo().GetDefault(),
          AAX_CLinearTaperDelegate<float, -1>(owner.GetInfo().GetMin(), owner.GetInfo().GetMax()),
          CAAXPluginDisplayDelegate(owner.GetInfo().GetValueToText()), true),
      adapter(&owner), stepped(Orvex::DataModel::Objects::ParamSteps::HasSteps(owner.GetInfo()))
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
    const AAX_ITaperDelegate<float>& taper = GetTaperDelegate();
    if (stepped)
    {
        normalizedValue =
            taper.RealToNormalized(StepOfNormalized(adapter->GetInfo(), taper, normalizedValue));
    }
    const float real = taper.NormalizedToReal(normalizedValue);
    UpdateNormalizedValueTo(normalizedValue, real);
    adapter->UpdateFromHost(normalizedValue, real);
}

} // namespace OrvexExt::AAXPlugin

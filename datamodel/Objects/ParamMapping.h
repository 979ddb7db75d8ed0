#pragma once

#include "datamodel/Objects/IConstParamInfo.h"
#include "math/FunctionsLibrary.h"
#include "math/IFunction.h"

// The forward mapping of a value from one float parameter into another through a curve, shared
// by the links and connections between parameters.
namespace Orvex::DataModel::Objects::ParamMapping
{

// A position bounded to 0 .. 1; written so that NaN fails the first test and becomes 0.
inline float BoundPosition(float t)
{
    if (!(t >= 0.0f))
    {
        return 0.0f;
    }
    if (t > 1.0f)
    {
        return 1.0f;
    }
    return t;
}

// v mirrored within the range of info.
inline float Reversed(float v, const IConstParamInfo& info)
{
    return info.GetMin() + (info.GetMax() - v);
}

// Normalised: x's position in the from range, through the curve, optionally reversed, bounded and
// placed in the to range.
inline float MapNormalized(const Math::IFunction& curve, float x, bool reverse,
                           const IConstParamInfo& fromInfo, const IConstParamInfo& toInfo)
{
    float t =
        curve.Evaluate(Math::FunctionsLibrary::Normalize(x, fromInfo.GetMin(), fromInfo.GetMax()));
    if (reverse)
    {
        t = 1.0f - t;
    }
    return Math::FunctionsLibrary::Denormalize(BoundPosition(t), toInfo.GetMin(), toInfo.GetMax());
}

// Plain: the curve of x, optionally reversed within the to range.
inline float MapPlain(const Math::IFunction& curve, float x, bool reverse,
                      const IConstParamInfo& toInfo)
{
    const float v = curve.Evaluate(x);
    return reverse ? Reversed(v, toInfo) : v;
}

} // namespace Orvex::DataModel::Objects::ParamMapping

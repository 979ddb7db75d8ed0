#pragma once

#include "datamodel/Objects/IConstParamInfo.h"

#include <cmath>
#include <cstdint>

// The steps of a parameter whose description has them: the boolean and two-state kinds hold their
// range's two ends, the integer kind the whole numbers from its minimum up to its maximum. Such a
// parameter holds one of its steps on every way in, so that what the host, the editor, the state
// and the audio make of it agree.
namespace Orvex::DataModel::Objects::ParamSteps
{

inline bool HasSteps(const IConstParamInfo& info)
{
    const int type = info.GetType();
    return type == IConstParamInfo::TypeBoolean || type == IConstParamInfo::TypeInteger ||
           type == IConstParamInfo::TypeTwoState;
}

// The step nearest value for a description with steps; a value halfway between two steps takes
// the upper one, as a host's step value and the value texts do, and a value beyond the range its
// nearer end. Other descriptions' values, and NaN, are returned as they are.
inline float NearestStep(const IConstParamInfo& info, float value)
{
    if (!HasSteps(info) || std::isnan(value))
    {
        return value;
    }
    const double min = info.GetMin();
    const double max = info.GetMax();
    const double low = min < max ? min : max;
    const double high = min < max ? max : min;
    const double v = value < low ? low : (value > high ? high : double(value));
    if (info.GetType() != IConstParamInfo::TypeInteger)
    {
        return float(v >= low + (high - low) * 0.5 ? high : low);
    }
    double step = low + std::floor(v - low + 0.5);
    if (step > high)
    {
        step -= 1.0;
    }
    return float(step);
}

// The step that a position from 0 to 1 along the range of a parameter with count steps holds:
// the nearest one, the upper of two at exactly halfway between them, as NearestStep takes it. A
// host that ramps a parameter with steps and the plug-in's own Bypass (0 Off, 1 On) take a step
// by this one rule.
inline int64_t StepAt(double position, int64_t count)
{
    return int64_t(std::floor(position * double(count - 1) + 0.5));
}

// The step at frame frame of a ramp whose line runs from step from (frame 0) to step to (frame
// frames): StepAt of the line's position, the nearest step and the upper of two at exactly
// halfway, worked out in whole numbers. A position in floating point rounds onto or across a
// halfway point on a long ramp (one frame from halfway on 2^25 frames is within a float's
// rounding of it), so a host that steps by this rule and sends the step itself agrees with the
// plug-in on every frame of any length.
inline int64_t RampStepAt(int64_t from, int64_t to, int64_t frame, int64_t frames)
{
    if (frames <= 0)
    {
        return to;
    }
    // from + floor((to - from) * frame / frames + 1/2), as one floored quotient.
    const __int128 numerator = __int128(2) * (to - from) * frame + frames;
    const __int128 denominator = __int128(2) * frames;
    __int128 quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
    {
        --quotient;
    }
    return from + int64_t(quotient);
}

} // namespace Orvex::DataModel::Objects::ParamSteps

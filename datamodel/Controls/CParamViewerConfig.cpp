/*
 * Converts parameter values to display positions and back. A value is normalized over the range,
 * linearly or by logarithm, then bent by a response curve, mirrored if reversed, snapped to the
 * position grid, and finally zoomed and shifted; PositionToValue undoes these steps in the
 * opposite order. Setters store one setting and notify configChanged, while a change of the
 * description goes through OnInfoChanged, which refreshes the cached range factors first.
 */
#include "datamodel/Controls/CParamViewerConfig.h"

#include "datamodel/ClampToInt.h"
#include "datamodel/Controls/GetResponseCurve.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "math/IFunction.h"

#include <cmath>

namespace Orvex::DataModel::Controls
{

namespace
{

// GetResponseCurve has no case for this number, so its default branch supplies the identity curve
// for both directions.
const int IdentityResponseCurve = 6;

bool IsTwoStateType(int type)
{
    return type == Objects::IConstParamInfo::TypeBoolean ||
           type == Objects::IConstParamInfo::TypeTwoState;
}

} // namespace

// The info pointer must be set before SetParamInfo runs, as that call first removes the listener
// from the current description. It also reaches the virtual UpdatePositionsCount, and during
// construction this class's version runs even for a derived object.
CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo& paramInfo)
    : positionsCount(-1), reverse(false), log(false), info(&paramInfo),
      positionToValueCurve(nullptr), valueToPositionCurve(nullptr), zoom(1.0f), offset(0.0f),
      min(paramInfo.GetMin()), max(paramInfo.GetMax()), inverseRange(0.0f), inverseLogRatio(0.0f),
      ratio(1.0f), offsetTerm(0.0f), inverseZoom(1.0f),
      infoListener(this, &CParamViewerConfig::OnInfoChanged), zoomPositions(true)
{
    GetResponseCurve(IdentityResponseCurve, positionToValueCurve, valueToPositionCurve);
    SetParamInfo(paramInfo);
}

CParamViewerConfig::~CParamViewerConfig()
{
    info->GetInfoChangedEventProvider().RemoveListener(&infoListener);
}

void CParamViewerConfig::SetReverse(bool value)
{
    if (value == reverse)
    {
        return;
    }
    reverse = value;
    reverseChanged.Notify();
    configChanged.Notify();
}

bool CParamViewerConfig::IsReverse() const
{
    return reverse;
}

Core::IEventProvider& CParamViewerConfig::GetReverseChangedEventProvider()
{
    return reverseChanged;
}

const Objects::IConstParamInfo& CParamViewerConfig::GetParamInfo() const
{
    return *info;
}

void CParamViewerConfig::SetParamInfo(const Objects::IConstParamInfo& paramInfo)
{
    // Removing the listener first keeps the old description from calling back after the switch,
    // and avoids a second registration when the same description is passed again. The old
    // description must therefore still exist here.
    info->GetInfoChangedEventProvider().RemoveListener(&infoListener);
    info = &paramInfo;
    info->GetInfoChangedEventProvider().AddListener(&infoListener);
    OnInfoChanged();
    infoReplaced.Notify();
}

void CParamViewerConfig::SetResponseCurve(int type)
{
    GetResponseCurve(type, positionToValueCurve, valueToPositionCurve);
    configChanged.Notify();
}

// Both pointers are used without a null check. Unless the two functions are inverses of each
// other, a value converted to a position and back will move.
void CParamViewerConfig::SetResponseCurveFunctions(const Math::IFunction* positionToValue,
                                                   const Math::IFunction* valueToPosition)
{
    positionToValueCurve = positionToValue;
    valueToPositionCurve = valueToPosition;
    configChanged.Notify();
}

void CParamViewerConfig::SetLog(bool value)
{
    if (value == log)
    {
        return;
    }
    log = value;
    configChanged.Notify();
}

void CParamViewerConfig::SetZoom(float value)
{
    // Written as a negation so that NaN, which fails both comparisons, is ignored just like an
    // unchanged value.
    if (!(value < zoom || value > zoom))
    {
        return;
    }
    zoom = value >= 1.0f ? value : 1.0f;
    // The shift of the zoomed range, cached for both conversions. With zoom 4 and offset 0.5 it is
    // 1.5, so the visible positions 0 to 1 cover 0.375 to 0.625 of the full range.
    offsetTerm = (zoom - 1.0f) * offset;
    inverseZoom = 1.0f / zoom;
    zoomChanged.Notify();
    configChanged.Notify();
}

float CParamViewerConfig::GetZoom() const
{
    return zoom;
}

void CParamViewerConfig::SetOffset(float value)
{
    if (!(value < offset || value > offset))
    {
        return;
    }
    offset = value;
    offsetTerm = offset * (zoom - 1.0f);
    offsetChanged.Notify();
    configChanged.Notify();
}

float CParamViewerConfig::GetOffset() const
{
    return offset;
}

void CParamViewerConfig::SetZoomPositions(bool value)
{
    if (value == zoomPositions)
    {
        return;
    }
    zoomPositions = value;
    configChanged.Notify();
}

bool CParamViewerConfig::GetZoomPositions() const
{
    return zoomPositions;
}

void CParamViewerConfig::SetPositionsCount(int count)
{
    // The request may be capped, so the stored count is compared before and after, and listeners
    // hear only of a real change.
    const int previous = positionsCount;
    UpdatePositionsCount(count);
    if (positionsCount != previous)
    {
        configChanged.Notify();
    }
}

void CParamViewerConfig::UpdatePositionsCount(int count)
{
    if (info->GetType() != Objects::IConstParamInfo::TypeFloat)
    {
        // An integer range of 0 to 10 has 11 values, so a request for 20 or for -1 becomes 11. A
        // type that is neither float, integer nor two-state gives -1 here, which makes each
        // request end as continuous.
        const int typeCount = GetTypePositionsCount(*info);
        if (count > typeCount || count < 0)
        {
            count = typeCount;
        }
    }
    if (count == positionsCount)
    {
        return;
    }
    if (count == 0)
    {
        positionsCount = 1;
    }
    else if (count < 0)
    {
        positionsCount = -1;
    }
    else
    {
        positionsCount = count;
    }
}

int CParamViewerConfig::GetPositionsCount() const
{
    if (zoomPositions)
    {
        return positionsCount;
    }
    // Here the grid grows with the zoom, so the visible spacing stays the same: 11 positions at
    // zoom 2 become 10 * 2 + 1 = 21. A continuous mapping stays negative, because zoom is at least
    // 1.
    return ClampToInt(static_cast<float>(positionsCount - 1) * zoom + 1.0f);
}

float CParamViewerConfig::GetVisiblePositionsCount() const
{
    if (positionsCount < 0)
    {
        return -1.0f;
    }
    // Counts the grid positions within one visible span: 11 positions at zoom 2 give 10 / 2 + 1 =
    // 6.
    return static_cast<float>(GetPositionsCount() - 1) * inverseZoom + 1.0f;
}

void CParamViewerConfig::ResetPositionsCount()
{
    SetPositionsCount(GetTypePositionsCount(*info));
}

float CParamViewerConfig::GetDefaultPosition(bool clip) const
{
    return ValueToPosition(info->GetDefault(), clip);
}

float CParamViewerConfig::GetLowPosition(bool clip) const
{
    // Reversing puts the maximum at the low end, so the two ends of the range trade places.
    return ValueToPosition(reverse ? info->GetMax() : info->GetMin(), clip);
}

float CParamViewerConfig::GetHighPosition(bool clip) const
{
    return ValueToPosition(reverse ? info->GetMin() : info->GetMax(), clip);
}

// Rounds a position to the nearest of count evenly spaced positions. The integer part is taken
// in floating point, so values far outside the range (or NaN) never reach an int conversion.
float CParamViewerConfig::SnapToPositions(float position, int count) const
{
    const float steps = static_cast<float>(count - 1);
    // Adding a half before truncating rounds to the nearest step: with 5 positions, 0.3 gives 1.2
    // + 0.5, truncated to step 1, which is position 0.25.
    const double k = std::trunc(static_cast<double>(steps * position) + 0.5);
    // A single position has zero steps, so the division is skipped and the result is 0 for finite
    // input.
    if (count >= 2)
    {
        return static_cast<float>(k / static_cast<double>(steps));
    }
    return static_cast<float>(k);
}

float CParamViewerConfig::ValueToPosition(float value, bool clip) const
{
    float t;
    if (log)
    {
        // For a range of 20 to 20000, the value 200 gives log(10) / log(1000), one third. A
        // minimum of 0 has no logarithmic scale, so each value maps to 0.
        t = min != 0.0f ? std::log(value / min) * inverseLogRatio : 0.0f;
    }
    else
    {
        t = (value - min) * inverseRange;
    }
    float p = valueToPositionCurve->Evaluate(t);
    if (reverse)
    {
        p = 1.0f - p;
    }
    if (positionsCount != -1)
    {
        p = SnapToPositions(p, GetPositionsCount());
    }
    // Zoom comes after snapping, so the grid belongs to the full range and does not shift with the
    // visible part.
    p = p * zoom - offsetTerm;
    if (clip)
    {
        // The negated test also catches NaN, which leaves as 1.
        if (!(p < 1.0f))
        {
            p = 1.0f;
        }
        if (p <= 0.0f)
        {
            p = 0.0f;
        }
    }
    return p;
}

float CParamViewerConfig::PositionToValue(float position) const
{
    float p = (position + offsetTerm) * inverseZoom;
    const int count = GetPositionsCount();
    if (count > 1)
    {
        p = SnapToPositions(p, count);
    }
    else if (count == 1)
    {
        // With a single position the curve input no longer depends on the position: it is 0, or 1
        // when reversed.
        p = 0.0f;
    }
    const float t = positionToValueCurve->Evaluate(reverse ? 1.0f - p : p);
    float value;
    if (log)
    {
        // The inverse of the logarithmic case: 20 * 1000^(1/3) gives back 200.
        value = std::pow(ratio, t) * min;
    }
    else
    {
        value = min + (max - min) * t;
    }
    const int type = info->GetType();
    if (type == Objects::IConstParamInfo::TypeFloat)
    {
        return value;
    }
    if (IsTwoStateType(type))
    {
        // The midpoint of the range, read afresh, so that a range not starting at 0 splits
        // evenly as well.
        const float low = info->GetMin();
        const float high = info->GetMax();
        // A value exactly on the midpoint counts as low.
        return value > low + (high - low) * 0.5f ? high : low;
    }
    // Rounds halves away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    return value > 0.0f ? std::trunc(value + 0.5f) : std::trunc(value - 0.5f);
}

Core::IEventProvider& CParamViewerConfig::GetConfigChangedEventProvider()
{
    return configChanged;
}

Core::IEventProvider& CParamViewerConfig::GetZoomChangedEventProvider()
{
    return zoomChanged;
}

Core::IEventProvider& CParamViewerConfig::GetOffsetChangedEventProvider()
{
    return offsetChanged;
}

Core::IEventProvider& CParamViewerConfig::GetExtraEventProvider()
{
    return infoReplaced;
}

int CParamViewerConfig::GetTypePositionsCount(const Objects::IConstParamInfo& paramInfo)
{
    const int type = paramInfo.GetType();
    if (type == Objects::IConstParamInfo::TypeInteger)
    {
        // Both ends count, so -2 to 2 gives 5. The sum is done in float, before any conversion to
        // int.
        return ClampToInt((paramInfo.GetMax() + 1.0f) - paramInfo.GetMin());
    }
    if (IsTwoStateType(type))
    {
        return 2;
    }
    return -1;
}

void CParamViewerConfig::OnInfoChanged()
{
    const int typeCount = GetTypePositionsCount(*info);
    int candidate = typeCount;
    // A chosen count survives if the new description can still hold it: 5 stays 5 for the range 0
    // to 10, but becomes 3 for 0 to 2. A continuous mapping takes the type's count.
    if (positionsCount != -1 && (typeCount >= positionsCount || typeCount == -1))
    {
        candidate = positionsCount;
    }
    // Uses the silent update so that listeners are told once, at the end, when the factors match
    // the new range.
    UpdatePositionsCount(candidate);

    min = info->GetMin();
    max = info->GetMax();
    // The factors stay 0 when the range is empty or the ratio is 1, avoiding a division by zero;
    // finite values then normalize to 0.
    inverseRange = 0.0f;
    inverseLogRatio = 0.0f;
    if (max - min != 0.0f)
    {
        inverseRange = 1.0f / (max - min);
    }
    if (min != 0.0f)
    {
        ratio = max / min;
        if (ratio != 1.0f)
        {
            inverseLogRatio = 1.0f / std::log(ratio);
        }
    }
    configChanged.Notify();
}

} // namespace Orvex::DataModel::Controls

/*
 * Adds writing to the viewer. SetPosition does not store a position: it sets the parameter's
 * value, and the position follows when the base class hears of the change. controlled and the base
 * class's pointer must name the same parameter, so Connect sets both; ConnectParam alone would
 * move only the viewing side.
 */
#include "datamodel/Controls/CParamControl.h"

#include "datamodel/ClampToInt.h"
#include "datamodel/Objects/IConstParamInfo.h"

namespace Orvex::DataModel::Controls
{

CParamControl::CParamControl(TControlledParam& param)
    : CBaseParamViewer(param), controlled(&param), controlFactor(5.0f), fineRatio(10),
      fineMode(false)
{
    ConnectParam(param);
}

CParamControl::~CParamControl() {}

void CParamControl::SetEnabled(bool enabled)
{
    enable.SetEnabled(enabled);
}

bool CParamControl::IsEnabled() const
{
    return enable.IsEnabled();
}

Core::IEventProvider& CParamControl::GetEnableChangedEventProvider()
{
    return enable.GetEnableChangedEventProvider();
}

void CParamControl::Connect(TControlledParam& param)
{
    controlled = &param;
    ConnectParam(param);
}

void CParamControl::BeginCapture()
{
    if (captured)
    {
        return;
    }
    // Set before notifying, so a listener that calls BeginCapture again returns at once.
    captured = true;
    beginCapture.Notify();
    controlled->BeginCapture();
}

void CParamControl::EndCapture()
{
    if (!captured)
    {
        return;
    }
    captured = false;
    endCapture.Notify();
    controlled->EndCapture();
}

void CParamControl::SetPosition(float position)
{
    if (!enable.IsEnabled())
    {
        return;
    }
    // The negated test also catches NaN: 1.7 and NaN become 1, while -0.2 becomes 0 below.
    if (!(position < 1.0f))
    {
        position = 1.0f;
    }
    if (position <= 0.0f)
    {
        position = 0.0f;
    }
    controlled->SetValue(PositionToValue(position));
}

void CParamControl::ResetToDefault()
{
    if (!enable.IsEnabled())
    {
        return;
    }
    controlled->SetValue(controlled->GetInfo().GetDefault());
}

CParamControl::TControlledParam* CParamControl::GetControlledParam() const
{
    return controlled;
}

float CParamControl::GetControlFactor() const
{
    return controlFactor;
}

void CParamControl::SetFineMode(bool on)
{
    if (on == fineMode)
    {
        return;
    }
    fineMode = on;
    const int count = GetPositionsCount();
    if (count == -1)
    {
        return;
    }
    // The ratio applies to the intervals between positions: 11 positions have 10 intervals, times
    // a ratio of 10 is 100, so 101 positions. Leaving gives 100 / 10 + 1 = 11.
    if (on)
    {
        // In 64 bits: a count near the int maximum times the ratio must not overflow.
        const int fineCount = ClampToInt((static_cast<long long>(count) - 1) * fineRatio + 1);
        SetPositionsCount(fineCount);
        if (GetPositionsCount() != fineCount)
        {
            // The description's type caps the count: fine mode is refused.
            SetPositionsCount(count);
            fineMode = false;
        }
    }
    else
    {
        // Without notifying: the position follows at the parameter's next change.
        UpdatePositionsCount(ClampToInt((static_cast<long long>(count) - 1) / fineRatio + 1));
    }
}

bool CParamControl::IsFineMode() const
{
    return fineMode;
}

void CParamControl::SetFineRatio(int ratio)
{
    const int value = ratio > 0 ? ratio : 1;
    if (value == fineRatio)
    {
        return;
    }
    if (fineMode)
    {
        // Leaves with the ratio that was used to enter: 101 returns to 11, and a new ratio of 4
        // then gives 41. With 4 stored first, 100 / 4 + 1 would give 26.
        SetFineMode(false);
        fineRatio = value;
        SetFineMode(true);
    }
    else
    {
        fineRatio = value;
    }
}

int CParamControl::GetFineRatio() const
{
    return fineRatio;
}

// Acts on the capture object that the parameter's capture events also drive; captured and the
// parameter are left alone.
void CParamControl::BeginViewerCapture()
{
    GetCapture().BeginCapture();
}

void CParamControl::EndViewerCapture()
{
    GetCapture().EndCapture();
}

} // namespace Orvex::DataModel::Controls

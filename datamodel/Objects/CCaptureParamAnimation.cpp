/*
 * Puts a value of its own in front of a float parameter and lets an embedded link carry it over.
 * SetValue stores and announces the value; the link has the animator as source and the parameter
 * as target. Changes that others make to the parameter come back through OnParamValueChanged,
 * where settingValue and link.IsUpdating() filter out the animator's own writes. The link's target
 * also records which parameter is connected.
 */
#include "datamodel/Objects/CCaptureParamAnimation.h"

namespace Orvex::DataModel::Objects
{

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider& timer, TParam* parameter)
    : value(0.0f), captured(false), enabled(true), duration(250), link(&timer, nullptr, nullptr),
      description(IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, nullptr,
                  0),
      paramValueListener(this, &CCaptureParamAnimation::OnParamValueChanged),
      paramInfoListener(this, &CCaptureParamAnimation::OnParamInfoChanged), settingValue(false)
{
    if (!link.IsEnabled())
    {
        link.SetEnabled(true);
    }
    if (parameter != nullptr)
    {
        Connect(*parameter);
    }
}

CCaptureParamAnimation::~CCaptureParamAnimation()
{
    Disconnect();
}

void CCaptureParamAnimation::Connect(TParam& parameter)
{
    Disconnect();
    // The description is copied first because SetValue clamps to it. The value is taken over while
    // the link has no source, so this change cannot start a move.
    description.CopyFrom(parameter.GetInfo());
    link.SetTarget(&parameter);
    SetValue(parameter.GetValue());
    link.SetSource(this);
    parameter.GetValueChangedEventProvider().AddListenerRef(&paramValueListener);
    parameter.GetInfo().GetInfoChangedEventProvider().AddListenerRef(&paramInfoListener);
}

void CCaptureParamAnimation::Disconnect()
{
    // The link holds the only pointer to the connected parameter, so the listeners must come off
    // before its target is cleared. The parameter must still be alive here.
    TParam* parameter = link.GetTarget();
    if (parameter != nullptr)
    {
        parameter->GetValueChangedEventProvider().RemoveListener(&paramValueListener);
        parameter->GetInfo().GetInfoChangedEventProvider().RemoveListener(&paramInfoListener);
    }
    link.SetTarget(nullptr);
    link.SetSource(nullptr);
}

const IConstObjectInfo& CCaptureParamAnimation::GetObjectInfo() const
{
    return description;
}

const IConstParamInfo& CCaptureParamAnimation::GetInfo() const
{
    return description;
}

float CCaptureParamAnimation::GetValue() const
{
    return value;
}

void CCaptureParamAnimation::SetValue(float newValue)
{
    // While this is set, OnParamValueChanged ignores parameter changes caused by the notification
    // below.
    settingValue = true;
    if (newValue == value)
    {
        settingValue = false;
        return;
    }
    // With a range of 0 to 10 and a value of 10, setting 12 passes the equality test, is clamped
    // back to 10 and still notifies. NaN ends up as the minimum.
    value = newValue;
    if (newValue > description.GetMax())
    {
        value = description.GetMax();
    }
    else if (!(value >= description.GetMin()))
    {
        value = description.GetMin();
    }
    valueChanged.Notify();
    settingValue = false;
}

void CCaptureParamAnimation::BeginCapture()
{
    if (!captured)
    {
        // Captures are not counted: one EndCapture ends any number of BeginCapture calls. The flag
        // changes before the notification, so listeners already see the new state.
        captured = true;
        beginCapture.Notify();
    }
}

void CCaptureParamAnimation::EndCapture()
{
    if (captured)
    {
        captured = false;
        endCapture.Notify();
    }
}

Core::IEventProvider& CCaptureParamAnimation::GetValueChangedEventProvider()
{
    return valueChanged;
}

Core::IEventProvider& CCaptureParamAnimation::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CCaptureParamAnimation::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CCaptureParamAnimation::IsCaptured() const
{
    return captured;
}

void CCaptureParamAnimation::SetEnabled(bool on)
{
    if (on == enabled)
    {
        return;
    }
    enabled = on;
    // Only the link's duration drops to 0; the member keeps, say, 250 for the next enabling.
    const int linkDuration = enabled ? duration : 0;
    if (static_cast<double>(linkDuration) != link.GetDuration())
    {
        link.SetDuration(linkDuration);
    }
    enableChanged.Notify();
}

bool CCaptureParamAnimation::IsEnabled() const
{
    return enabled;
}

Core::IEventProvider& CCaptureParamAnimation::GetEnableChangedEventProvider()
{
    return enableChanged;
}

void CCaptureParamAnimation::SetRefreshTime(int periodMs)
{
    link.SetRefreshTime(periodMs);
}

int CCaptureParamAnimation::GetRefreshTime() const
{
    return link.GetRefreshTime();
}

void CCaptureParamAnimation::Pause(bool paused)
{
    link.Pause(paused);
}

void CCaptureParamAnimation::SetDuration(int ms)
{
    duration = ms;
    if (enabled && link.GetDuration() != static_cast<double>(ms))
    {
        link.SetDuration(ms);
    }
}

void CCaptureParamAnimation::OnParamValueChanged()
{
    TParam* parameter = link.GetTarget();
    if (parameter != nullptr && !settingValue && !link.IsUpdating())
    {
        SetValue(parameter->GetValue());
    }
}

void CCaptureParamAnimation::OnParamInfoChanged()
{
    TParam* parameter = link.GetTarget();
    if (parameter != nullptr)
    {
        // Only the description follows. A value of 8 stays 8 when the maximum drops to 5, until
        // the next SetValue.
        description.CopyFrom(parameter->GetInfo());
    }
}

} // namespace Orvex::DataModel::Objects

#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IEnable.h"
#include "core/Core/IRefreshTime.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConnect.h"
#include "datamodel/IDisconnectAndPause.h"
#include "datamodel/Objects/CCaptureParamTimeLink.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TICaptureObjectWrapper.h"

namespace Orvex::System
{
class ITimerProvider;
}

namespace Orvex::DataModel::Objects
{

// An animator: a float parameter of its own in front of a connected parameter, which glides to
// every new value of the animator over the duration (250 ms by default) instead of jumping, one
// step per tick of the timer provider. When anyone else changes the connected parameter, the
// animator takes that value without starting a move. Disabled, the animator makes the parameter
// jump; paused, it lets the parameter be until resumed. Its description is a copy of the
// connected parameter's, which bounds its value.
//
// The connected parameter must stay alive while connected; the timer provider must outlive the
// animator and tick on the thread that owns both. No lock.
class CCaptureParamAnimation
    : public virtual TICaptureObjectWrapper<float, IConstParamInfo>,
      public virtual Core::TIConnect<TICaptureObject<float, IConstParamInfo>>,
      public virtual Core::IEnable,
      public virtual IDisconnectAndPause,
      public virtual Core::IRefreshTime
{
public:
    typedef TICaptureObject<float, IConstParamInfo> TParam;

    CCaptureParamAnimation(System::ITimerProvider& timer, TParam* parameter);
    ~CCaptureParamAnimation() override;

    CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
    CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;

    // Releases any previous parameter first; the animator starts where the parameter is.
    void Connect(TParam& parameter) override;
    // Releases the parameter; the value and description keep what they had.
    void Disconnect() override;

    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    float GetValue() const override;
    // Clamps to the copied range and notifies unless value equals the current one (compared
    // before clamping); the connected parameter then moves towards it.
    void SetValue(float value) override;
    void BeginCapture() override;
    void EndCapture() override;
    Core::IEventProvider& GetValueChangedEventProvider() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;

    void SetRefreshTime(int periodMs) override;
    int GetRefreshTime() const override;
    void Pause(bool paused) override;

    // Used while enabled; a disabled animator keeps it for the next enabling.
    void SetDuration(int ms);
    int GetDuration() const { return duration; }

    // The embedded link that moves the connected parameter.
    const CCaptureParamTimeLink& GetLink() const { return link; }

private:
    void OnParamValueChanged();
    void OnParamInfoChanged();

    float value;
    bool captured;
    bool enabled;
    int duration;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::CEventProvider enableChanged;
    CCaptureParamTimeLink link;
    CParamInfo description;
    Core::TCommand<CCaptureParamAnimation> paramValueListener;
    Core::TCommand<CCaptureParamAnimation> paramInfoListener;
    bool settingValue;
};

} // namespace Orvex::DataModel::Objects

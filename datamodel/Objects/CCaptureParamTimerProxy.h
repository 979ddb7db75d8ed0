#pragma once

#include "datamodel/Objects/CConstCaptureParamTimerProxy.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TICaptureObjectTimerProxy.h"

namespace Orvex::DataModel::Objects
{

// The writable timer proxy: writes and captures go through to the source at once and are
// announced at once, on the writer's thread (the timer provider's); the source's own
// notification of such a write is not announced again at the next tick.
class CCaptureParamTimerProxy
    : public CConstCaptureParamTimerProxy,
      public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                               TICaptureObject<float, IConstParamInfo>>
{
public:
    typedef TICaptureObject<float, IConstParamInfo> TWritableSource;

    CCaptureParamTimerProxy(TWritableSource* source, System::ITimerProvider* timerProvider);
    ~CCaptureParamTimerProxy() override;

    void BeginCapture() override;
    void EndCapture() override;
    void SetValue(float value) override;

private:
    TWritableSource* writableSource;
};

} // namespace Orvex::DataModel::Objects

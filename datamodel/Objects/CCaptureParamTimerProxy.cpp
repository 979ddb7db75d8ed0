/*
 * Passes writes and captures straight to the source and announces them on the caller's thread
 * instead of waiting for a tick. It shares its flags with the base class's tick: publishedCaptured
 * is set before the source is called, so the next tick finds both capture flags equal and stays
 * silent.
 */
#include "datamodel/Objects/CCaptureParamTimerProxy.h"

namespace Orvex::DataModel::Objects
{

CCaptureParamTimerProxy::CCaptureParamTimerProxy(TWritableSource* source,
                                                 System::ITimerProvider* timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), writableSource(source)
{
}

CCaptureParamTimerProxy::~CCaptureParamTimerProxy() {}

void CCaptureParamTimerProxy::BeginCapture()
{
    const bool was = publishedCaptured.exchange(true);
    writableSource->BeginCapture();
    if (!was)
    {
        beginCapture.Notify();
    }
}

void CCaptureParamTimerProxy::EndCapture()
{
    const bool was = publishedCaptured.exchange(false);
    writableSource->EndCapture();
    if (was)
    {
        endCapture.Notify();
    }
}

void CCaptureParamTimerProxy::SetValue(float value)
{
    const float old = writableSource->GetValue();
    // A change signalled before the write is announced now, with the write.
    const bool pending = changePending.exchange(false);
    // While this id is set, OnSourceValueChanged drops notifications arriving on this thread; a
    // change signalled from another thread still sets changePending.
    writingThread = std::this_thread::get_id();
    writableSource->SetValue(value);
    writingThread = std::thread::id();
    if (value < old || value > old || pending)
    {
        valueChanged.Notify();
    }
}

} // namespace Orvex::DataModel::Objects

/*
 * Turns the value of one parameter into a clipped position and announces the position when it
 * moves. Value changes arrive through Update and mapping changes through the config listener, and
 * both end in Refresh. The parameter's own captures go to the capture object, while captured,
 * beginCapture and endCapture are left to derived classes.
 */
#include "datamodel/Controls/CBaseParamViewer.h"

#include "datamodel/Objects/IConstParamInfo.h"

namespace Orvex::DataModel::Controls
{

CBaseParamViewer::CBaseParamViewer(TParam& viewed)
    : CParamViewerConfig(viewed.GetInfo()), captured(false), position(0.0f), param(&viewed),
      valueListener(this, &CBaseParamViewer::Update),
      beginListener(&capture, &Core::CCapture::BeginCapture),
      endListener(&capture, &Core::CCapture::EndCapture),
      configListener(this, &CBaseParamViewer::Refresh)
{
    GetConfigChangedEventProvider().AddListener(&configListener);
    ConnectParam(viewed);
}

CBaseParamViewer::~CBaseParamViewer()
{
    RemoveParamListeners();
    GetConfigChangedEventProvider().RemoveListener(&configListener);
}

void CBaseParamViewer::RemoveParamListeners()
{
    param->GetValueChangedEventProvider().RemoveListener(&valueListener);
    param->GetBeginCaptureEventProvider().RemoveListener(&beginListener);
    param->GetEndCaptureEventProvider().RemoveListener(&endListener);
}

void CBaseParamViewer::ConnectParam(TParam& viewed)
{
    RemoveParamListeners();
    // Switched before SetParamInfo, since a mapping change announced there runs Refresh, which
    // must read the new parameter's value.
    param = &viewed;
    param->GetValueChangedEventProvider().AddListener(&valueListener);
    param->GetBeginCaptureEventProvider().AddListener(&beginListener);
    param->GetEndCaptureEventProvider().AddListener(&endListener);
    SetParamInfo(param->GetInfo());
    // Needed even if the mapping stays the same, as the new parameter can hold another value.
    Refresh();
}

void CBaseParamViewer::Refresh()
{
    const float p = ValueToPosition(param->GetValue(), true);
    // Both comparisons are false for an equal position and for NaN, so neither is stored or
    // announced: 0.25 after 0.25 is silent, 0.5 after 0.25 notifies.
    if (p < position || p > position)
    {
        position = p;
        positionChanged.Notify();
    }
}

void CBaseParamViewer::Update()
{
    Refresh();
}

Core::IEventProvider& CBaseParamViewer::GetPositionChangedEventProvider()
{
    return positionChanged;
}

CBaseParamViewer::TParam* CBaseParamViewer::GetParam() const
{
    return param;
}

float CBaseParamViewer::GetPosition() const
{
    return position;
}

Core::ICapture& CBaseParamViewer::GetCapture()
{
    return capture;
}

Core::IEventProvider& CBaseParamViewer::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CBaseParamViewer::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CBaseParamViewer::IsCaptured() const
{
    return captured;
}

} // namespace Orvex::DataModel::Controls

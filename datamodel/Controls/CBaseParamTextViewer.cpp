/*
 * Keeps a rendered text of one float parameter and passes its capture events on. Value,
 * description and formatter changes all lead to Update, which formats the current value, compares
 * it with the stored text and notifies only on a difference. Having no parameter is a valid state:
 * listener handling is skipped and the text becomes empty.
 */
#include "datamodel/Controls/CBaseParamTextViewer.h"

namespace Orvex::DataModel::Controls
{

CBaseParamTextViewer::CBaseParamTextViewer(TParam& viewed)
    : formatter("%.1f", false, "{text_value} {unit}"), param(&viewed),
      updateListener(this, &CBaseParamTextViewer::Update),
      beginRelay(this, &CBaseParamTextViewer::OnParamBeginCapture),
      endRelay(this, &CBaseParamTextViewer::OnParamEndCapture),
      infoListener(this, &CBaseParamTextViewer::OnParamInfoChanged)
{
    ConnectParam(&viewed);
    const int type = viewed.GetInfo().GetType();
    if (type == Objects::IConstParamInfo::TypeBoolean ||
        type == Objects::IConstParamInfo::TypeInteger ||
        type == Objects::IConstParamInfo::TypeTwoState)
    {
        formatter.SetFormat("%.0f");
    }
    formatter.GetChangedEventProvider().AddListener(&updateListener);
}

CBaseParamTextViewer::~CBaseParamTextViewer()
{
    // The parameter must still exist here unless ConnectParam(nullptr) came before, because its
    // event providers are asked to drop the listeners.
    RemoveListeners();
    formatter.GetChangedEventProvider().RemoveListener(&updateListener);
}

void CBaseParamTextViewer::AddListeners()
{
    if (!param)
    {
        return;
    }
    param->GetValueChangedEventProvider().AddListener(&updateListener);
    param->GetBeginCaptureEventProvider().AddListener(&beginRelay);
    param->GetEndCaptureEventProvider().AddListener(&endRelay);
    param->GetInfo().GetInfoChangedEventProvider().AddListener(&infoListener);
}

void CBaseParamTextViewer::RemoveListeners()
{
    if (!param)
    {
        return;
    }
    param->GetValueChangedEventProvider().RemoveListener(&updateListener);
    param->GetBeginCaptureEventProvider().RemoveListener(&beginRelay);
    param->GetEndCaptureEventProvider().RemoveListener(&endRelay);
    param->GetInfo().GetInfoChangedEventProvider().RemoveListener(&infoListener);
}

void CBaseParamTextViewer::ConnectParam(TParam* viewed)
{
    // Detaches while param still names the old parameter; after the assignment its providers could
    // no longer be reached.
    RemoveListeners();
    param = viewed;
    AddListeners();
    if (param)
    {
        formatter.SetParamInfo(param->GetInfo());
    }
    Update();
}

void CBaseParamTextViewer::Update()
{
    if (!param)
    {
        if (text.GetLength() > 0)
        {
            text.SetString(nullptr);
            valueChanged.Notify();
        }
        return;
    }
    char* rendered = nullptr;
    formatter.ValueToText(param->GetValue(), rendered);
    if (text.IsDifferentFrom(rendered))
    {
        text.SetString(rendered);
        // ValueToText allocated the buffer and this method owns it. It is freed before listeners
        // run, and the text is already the new one when they call GetValue.
        delete[] rendered;
        valueChanged.Notify();
        return;
    }
    delete[] rendered;
}

// The stored text is what Update compares with. After "abc" is set over "2.5 dB", the next Update
// renders "2.5 dB" again, sees a difference and notifies, although the parameter did not change.
void CBaseParamTextViewer::SetText(const char* value)
{
    text.SetString(value);
}

void CBaseParamTextViewer::NotifyValueChanged()
{
    valueChanged.Notify();
}

void CBaseParamTextViewer::OnParamBeginCapture()
{
    beginCapture.Notify();
}

void CBaseParamTextViewer::OnParamEndCapture()
{
    endCapture.Notify();
}

void CBaseParamTextViewer::OnParamInfoChanged()
{
    // param needs no null check: this listener is attached only to a connected parameter and
    // detached before param changes.
    formatter.SetParamInfo(param->GetInfo());
    Update();
}

Core::IEventProvider& CBaseParamTextViewer::GetValueChangedEventProvider()
{
    return valueChanged;
}

const char* CBaseParamTextViewer::GetValue() const
{
    return text.GetString();
}

CBaseParamTextViewer::TParam* CBaseParamTextViewer::GetParam() const
{
    return param;
}

Core::IEventProvider& CBaseParamTextViewer::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CBaseParamTextViewer::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CBaseParamTextViewer::IsCaptured() const
{
    return param && param->IsCaptured();
}

} // namespace Orvex::DataModel::Controls

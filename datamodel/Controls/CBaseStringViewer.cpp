/*
 * Serves the text and descriptions of the connected source without storing them, and repeats the
 * source's value events through its own provider. ConnectSource moves the relay from one source to
 * the next. The constructor calls it with the same source on both sides, which attaches the relay
 * without announcing anything.
 */
#include "datamodel/Controls/CBaseStringViewer.h"

#include "core/Core/CCharString.h"

namespace Orvex::DataModel::Controls
{

CBaseStringViewer::CBaseStringViewer(TSource& initial)
    : captured(false), source(&initial), relay(this, &CBaseStringViewer::OnSourceValueChanged)
{
    ConnectSource(initial);
}

CBaseStringViewer::~CBaseStringViewer()
{
    source->GetValueChangedEventProvider().RemoveListener(&relay);
}

void CBaseStringViewer::ConnectSource(TSource& next)
{
    source->GetValueChangedEventProvider().RemoveListener(&relay);
    // Read before the switch, because GetValue follows source. Going from "A" to "A" is silent
    // even if the description differs; "A" to "B" notifies.
    const Core::CCharString previous(source->GetValue());
    source = &next;
    source->GetValueChangedEventProvider().AddListener(&relay);
    if (previous.IsDifferentFrom(source->GetValue()))
    {
        valueChanged.Notify();
    }
}

void CBaseStringViewer::OnSourceValueChanged()
{
    valueChanged.Notify();
}

Core::IEventProvider& CBaseStringViewer::GetValueChangedEventProvider()
{
    return valueChanged;
}

const char* CBaseStringViewer::GetValue() const
{
    return source->GetValue();
}

const IConstObjectInfo& CBaseStringViewer::GetObjectInfo() const
{
    return source->GetObjectInfo();
}

const Objects::IConstStringInfo& CBaseStringViewer::GetInfo() const
{
    return source->GetInfo();
}

Core::IEventProvider& CBaseStringViewer::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CBaseStringViewer::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CBaseStringViewer::IsCaptured() const
{
    return captured;
}

} // namespace Orvex::DataModel::Controls

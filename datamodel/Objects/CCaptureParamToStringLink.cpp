/*
 * Keeps a string object showing a float parameter as text. The formatter's changed event drives
 * the rewrites: a new source only replaces the formatter's description, and OnFormatterChanged
 * then calls UpdateTarget, which reads the value and writes the text.
 */
#include "datamodel/Objects/CCaptureParamToStringLink.h"

#include "core/Core/CCharString.h"
#include "datamodel/Objects/CParamInfo.h"

namespace Orvex::DataModel::Objects
{

CCaptureParamToStringLink::CCaptureParamToStringLink(TSource* source, TTarget* target)
    : TBaseCaptureObjectLink<TSource, TTarget>(source, target),
      formatter("%.1f", false, "{text_value} {unit}"),
      formatterListener(this, &CCaptureParamToStringLink::OnFormatterChanged)
{
    // The base construction cannot reach this class's OnSourceChanged: the first source's
    // description is given here, before the formatter is listened to, so nothing is written.
    if (source != nullptr)
    {
        formatter.SetParamInfo(source->GetInfo());
    }
    formatter.GetChangedEventProvider().AddListenerRef(&formatterListener);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink()
{
    // The listener is declared after the formatter and so is destroyed first; it comes off here so
    // that the formatter is not left pointing at it.
    formatter.GetChangedEventProvider().RemoveListener(&formatterListener);
}

CParamDataToText& CCaptureParamToStringLink::GetFormatter()
{
    return formatter;
}

void CCaptureParamToStringLink::UpdateTarget()
{
    if (source == nullptr || target == nullptr)
    {
        return;
    }
    char* text = nullptr;
    formatter.ValueToText(source->GetValue(), text);
    // Takes over the text so that it is released on return, once the target has been given it.
    Core::CCharString owned;
    owned.Attach(text);
    target->SetValue(owned.GetString());
}

void CCaptureParamToStringLink::OnSourceChanged()
{
    if (source != nullptr)
    {
        formatter.SetParamInfo(source->GetInfo());
    }
    else
    {
        // With no source, UpdateTarget returns early, so the string keeps its last text.
        formatter.SetParamInfo(CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, nullptr,
                                          nullptr, nullptr, nullptr, 0));
    }
}

void CCaptureParamToStringLink::OnFormatterChanged()
{
    if (!triggerOnModify)
    {
        UpdateTarget();
    }
}

} // namespace Orvex::DataModel::Objects

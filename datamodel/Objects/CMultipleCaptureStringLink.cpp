#include "datamodel/Objects/CMultipleCaptureStringLink.h"

namespace Orvex::DataModel::Objects
{

CMultipleCaptureStringLink::CMultipleCaptureStringLink() {}

CMultipleCaptureStringLink::~CMultipleCaptureStringLink() {}

void CMultipleCaptureStringLink::SetSeparator(const char* newSeparator)
{
    if (separator.IsEqualTo(newSeparator != nullptr ? newSeparator : ""))
    {
        return;
    }
    separator.SetString(newSeparator);
    Refresh();
}

const char* CMultipleCaptureStringLink::GetSeparator() const
{
    return separator.GetString();
}

void CMultipleCaptureStringLink::UpdateTargets(const TSource* /*changed*/)
{
    Core::CCharString text("");
    bool first = true;
    for (const CItem& item : items)
    {
        if (!first)
        {
            text.AppendString(separator);
        }
        text.Append(item.source->GetValue());
        first = false;
    }
    // Every target is written, also one that is the source that changed.
    for (TTarget* target : targets)
    {
        target->SetValue(text.GetString());
    }
}

} // namespace Orvex::DataModel::Objects

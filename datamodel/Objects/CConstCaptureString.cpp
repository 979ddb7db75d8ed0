/*
 * Keeps one text with its description and hands out both, along with the three event providers,
 * straight from its own members. No method here changes the text, sets the capture flag or
 * notifies a provider; that is left to derived classes, which reach the protected members.
 */
#include "datamodel/Objects/CConstCaptureString.h"

namespace Orvex::DataModel::Objects
{

CConstCaptureString::CConstCaptureString(const char* initialText)
    : text(initialText), captured(false)
{
}

CConstCaptureString::~CConstCaptureString() {}

Core::IEventProvider& CConstCaptureString::GetValueChangedEventProvider()
{
    return valueChanged;
}

const char* CConstCaptureString::GetValue() const
{
    return text.GetString();
}

const IConstObjectInfo& CConstCaptureString::GetObjectInfo() const
{
    return info;
}

const IConstStringInfo& CConstCaptureString::GetInfo() const
{
    return info;
}

CStringInfo& CConstCaptureString::GetInfo()
{
    return info;
}

Core::IEventProvider& CConstCaptureString::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CConstCaptureString::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CConstCaptureString::IsCaptured() const
{
    return captured;
}

} // namespace Orvex::DataModel::Objects

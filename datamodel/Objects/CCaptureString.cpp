/*
 * Adds writing and capturing to the read-only text object, notifying only when the state really
 * changes. Captures are a flag, not a count: after two BeginCapture calls a single EndCapture ends
 * the capture.
 */
#include "datamodel/Objects/CCaptureString.h"

namespace Orvex::DataModel::Objects
{

CCaptureString::CCaptureString() : CConstCaptureString(nullptr) {}

CCaptureString::~CCaptureString() {}

void CCaptureString::SetValue(const char* value)
{
    if (text.IsEqualTo(value))
    {
        return;
    }
    StoreValue(value);
    valueChanged.Notify();
}

void CCaptureString::BeginCapture()
{
    if (!captured)
    {
        captured = true;
        beginCapture.Notify();
    }
}

void CCaptureString::EndCapture()
{
    if (captured)
    {
        captured = false;
        endCapture.Notify();
    }
}

void CCaptureString::StoreValue(const char* value)
{
    text.SetString(value);
}

} // namespace Orvex::DataModel::Objects

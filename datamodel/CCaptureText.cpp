/*
 * Keeps a text and a captured state and reports changes through three separate providers. Each
 * change is stored before its notification, so a listener that reads back sees the new state.
 */
#include "datamodel/CCaptureText.h"

namespace Orvex::DataModel
{

CCaptureText::CCaptureText(const char* initialText) : text(initialText), captured(false) {}

CCaptureText::~CCaptureText() {}

Core::IEventProvider& CCaptureText::GetValueChangedEventProvider()
{
    return valueChanged;
}

const char* CCaptureText::GetValue() const
{
    return text.GetString();
}

void CCaptureText::SetValue(const char* value)
{
    text.SetString(value);
    valueChanged.Notify();
}

Core::IEventProvider& CCaptureText::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CCaptureText::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CCaptureText::IsCaptured() const
{
    return captured;
}

void CCaptureText::BeginCapture()
{
    // Captures do not nest: a second BeginCapture is silent, and one EndCapture ends the capture
    // however many begins came before.
    if (!captured)
    {
        captured = true;
        beginCapture.Notify();
    }
}

void CCaptureText::EndCapture()
{
    if (captured)
    {
        captured = false;
        endCapture.Notify();
    }
}

} // namespace Orvex::DataModel

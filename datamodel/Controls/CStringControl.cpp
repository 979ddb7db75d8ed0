/*
 * Writes text and captures through to a string source, keeping the writable pointer and the base
 * viewer on the same object.
 */
#include "datamodel/Controls/CStringControl.h"

namespace Orvex::DataModel::Controls
{

CStringControl::CStringControl(TControlledSource& source)
    : CBaseStringViewer(source), controlled(&source)
{
    ConnectSource(source);
}

CStringControl::~CStringControl() {}

void CStringControl::SetValue(const char* text)
{
    controlled->SetValue(text);
}

void CStringControl::BeginCapture()
{
    if (captured)
    {
        return;
    }
    // The flag changes before anyone is notified, so a listener that calls BeginCapture again
    // returns at once.
    captured = true;
    beginCapture.Notify();
    controlled->BeginCapture();
}

void CStringControl::EndCapture()
{
    if (!captured)
    {
        return;
    }
    captured = false;
    endCapture.Notify();
    controlled->EndCapture();
}

void CStringControl::Connect(TControlledSource& source)
{
    controlled = &source;
    ConnectSource(source);
}

} // namespace Orvex::DataModel::Controls

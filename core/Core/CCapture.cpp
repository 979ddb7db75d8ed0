/*
 * Keeps a flag with an event for each of its two changes; a call that would not change the flag
 * does nothing.
 */
#include "core/Core/CCapture.h"

namespace Orvex
{
namespace Core
{

CCapture::CCapture() : captured(false) {}

CCapture::~CCapture() {}

IEventProvider& CCapture::GetBeginCaptureEventProvider()
{
    return beginCaptureEvent;
}

IEventProvider& CCapture::GetEndCaptureEventProvider()
{
    return endCaptureEvent;
}

bool CCapture::IsCaptured() const
{
    return captured;
}

void CCapture::BeginCapture()
{
    if (captured)
        return;
    // Set before notifying, so a listener already reads the new state.
    captured = true;
    beginCaptureEvent.Notify();
}

void CCapture::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    endCaptureEvent.Notify();
}

} // namespace Core
} // namespace Orvex

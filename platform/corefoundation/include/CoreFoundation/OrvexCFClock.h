#pragma once
// Stand-in extension for tests: replaces the clock behind CFAbsoluteTimeGetCurrent, which also
// decides when run-loop timers are due. Pass null to go back to the wall clock. A waiting run loop
// does not notice the clock moving: wake it (CFRunLoopWakeUp) after advancing a manual clock, or
// run it with a zero timeout.

#include <CoreFoundation/CFDate.h>

extern "C"
{
    typedef CFAbsoluteTime (*OrvexCFClockFunction)(void* context);
    void OrvexCFSetClock(OrvexCFClockFunction clock, void* context);
}

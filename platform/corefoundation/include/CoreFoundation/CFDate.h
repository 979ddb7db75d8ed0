#pragma once
// Absolute time: seconds since 1 January 2001 00:00:00 UTC, as a double.

#include <CoreFoundation/CFBase.h>

typedef double CFTimeInterval;
typedef CFTimeInterval CFAbsoluteTime;

extern "C"
{
    extern const CFTimeInterval kCFAbsoluteTimeIntervalSince1970;
    extern const CFTimeInterval kCFAbsoluteTimeIntervalSince1904;

    // The wall clock, unless a test installed its own clock (OrvexCFClock.h).
    CFAbsoluteTime CFAbsoluteTimeGetCurrent(void);
}

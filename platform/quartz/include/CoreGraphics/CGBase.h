#pragma once
// Quartz base types. CGFloat is a 32-bit float, as on the 32-bit platform the system targets.

#include <CoreFoundation/CFBase.h>
#include <float.h>
#include <stdbool.h>
#include <stddef.h>

typedef float CGFloat;
#define CGFLOAT_IS_DOUBLE 0
#define CGFLOAT_MIN FLT_MIN
#define CGFLOAT_MAX FLT_MAX

typedef SInt32 CGError;
enum
{
    kCGErrorSuccess = 0,
    kCGErrorFailure = 1000,
    kCGErrorIllegalArgument = 1001
};

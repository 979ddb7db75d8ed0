#pragma once
// Colour spaces: device grey and device RGB (the generic and calibrated ones are the same here).

#include <CoreGraphics/CGBase.h>

typedef struct OrvexCGColorSpace* CGColorSpaceRef;

typedef enum
{
    kCGColorSpaceModelUnknown = -1,
    kCGColorSpaceModelMonochrome = 0,
    kCGColorSpaceModelRGB = 1,
    kCGColorSpaceModelCMYK = 2,
    kCGColorSpaceModelLab = 3,
    kCGColorSpaceModelDeviceN = 4,
    kCGColorSpaceModelIndexed = 5,
    kCGColorSpaceModelPattern = 6
} CGColorSpaceModel;

typedef enum
{
    kCGRenderingIntentDefault,
    kCGRenderingIntentAbsoluteColorimetric,
    kCGRenderingIntentRelativeColorimetric,
    kCGRenderingIntentPerceptual,
    kCGRenderingIntentSaturation
} CGColorRenderingIntent;

extern "C"
{
    extern const CFStringRef kCGColorSpaceGenericGray;
    extern const CFStringRef kCGColorSpaceGenericRGB;
    extern const CFStringRef kCGColorSpaceSRGB;

    CFTypeID CGColorSpaceGetTypeID(void);
    CGColorSpaceRef CGColorSpaceCreateDeviceGray(void);
    CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void);
    // The grey or RGB space for the names above; null for other names.
    CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name);
    CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space);
    void CGColorSpaceRelease(CGColorSpaceRef space);
    size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space);
    CGColorSpaceModel CGColorSpaceGetModel(CGColorSpaceRef space);
}

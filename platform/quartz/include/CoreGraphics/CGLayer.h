#pragma once
// Layers: offscreen 32-bit drawing targets made for a context, drawn back like images (the
// layer's bottom-left corner at the given point). A layer's context is not a bitmap context.

#include <CoreFoundation/CFDictionary.h>
#include <CoreGraphics/CGContext.h>

typedef struct OrvexCGLayer* CGLayerRef;

extern "C"
{
    CFTypeID CGLayerGetTypeID(void);
    // Null for a null context or a size with a side below 1.
    CGLayerRef CGLayerCreateWithContext(CGContextRef context, CGSize size,
                                        CFDictionaryRef auxiliaryInfo);
    CGLayerRef CGLayerRetain(CGLayerRef layer);
    void CGLayerRelease(CGLayerRef layer);
    CGSize CGLayerGetSize(CGLayerRef layer);
    // Owned by the layer.
    CGContextRef CGLayerGetContext(CGLayerRef layer);
    void CGContextDrawLayerInRect(CGContextRef context, CGRect rect, CGLayerRef layer);
    void CGContextDrawLayerAtPoint(CGContextRef context, CGPoint point, CGLayerRef layer);
}

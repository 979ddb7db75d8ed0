#pragma once
// Shapes: sets of rectangles (regions) in float coordinates, kept to 1/256 of a unit. Operations
// are exact for coordinates that are multiples of 1/256 (integers in particular). The functions
// that answer OSStatus answer noErr, or paramErr for a null shape.

#include <CoreFoundation/CFBase.h>
#include <CoreGraphics/CGContext.h>
#include <CoreGraphics/CGGeometry.h>

typedef const struct OrvexHIShape* HIShapeRef;
typedef struct OrvexHIShape* HIMutableShapeRef;

extern "C"
{
    CFTypeID HIShapeGetTypeID(void);
    HIShapeRef HIShapeCreateEmpty(void);
    HIShapeRef HIShapeCreateWithRect(const CGRect* inRect);
    HIShapeRef HIShapeCreateCopy(HIShapeRef inShape);
    HIShapeRef HIShapeCreateIntersection(HIShapeRef inShape1, HIShapeRef inShape2);
    HIShapeRef HIShapeCreateDifference(HIShapeRef inShape1, HIShapeRef inShape2);
    HIShapeRef HIShapeCreateUnion(HIShapeRef inShape1, HIShapeRef inShape2);
    HIMutableShapeRef HIShapeCreateMutable(void);
    HIMutableShapeRef HIShapeCreateMutableCopy(HIShapeRef inOrig);
    // A rectangle with a side of 0 or less gives an empty shape.
    HIMutableShapeRef HIShapeCreateMutableWithRect(const CGRect* inRect);

    bool HIShapeIsEmpty(HIShapeRef inShape);
    bool HIShapeIsRectangular(HIShapeRef inShape);
    bool HIShapeContainsPoint(HIShapeRef inShape, const CGPoint* inPoint);
    bool HIShapeIntersectsRect(HIShapeRef inShape, const CGRect* inRect);
    // Writes and answers outRect: the bounding box, (0, 0, 0, 0) for an empty shape.
    CGRect* HIShapeGetBounds(HIShapeRef inShape, CGRect* outRect);

    // The result may be one of the inputs.
    OSStatus HIShapeIntersect(HIShapeRef inShape1, HIShapeRef inShape2,
                              HIMutableShapeRef outResult);
    OSStatus HIShapeDifference(HIShapeRef inShape1, HIShapeRef inShape2,
                               HIMutableShapeRef outResult);
    OSStatus HIShapeUnion(HIShapeRef inShape1, HIShapeRef inShape2, HIMutableShapeRef outResult);
    OSStatus HIShapeXor(HIShapeRef inShape1, HIShapeRef inShape2, HIMutableShapeRef outResult);
    OSStatus HIShapeOffset(HIMutableShapeRef inShape, CGFloat inDX, CGFloat inDY);
    OSStatus HIShapeSetEmpty(HIMutableShapeRef inShape);
    OSStatus HIShapeSetWithShape(HIMutableShapeRef inDestShape, HIShapeRef inSrcShape);
    OSStatus HIShapeUnionWithRect(HIMutableShapeRef inShape, const CGRect* inRect);
    OSStatus HIShapeIntersectWithRect(HIMutableShapeRef inShape, const CGRect* inRect);

    // Adds the shape's area to the context's path.
    OSStatus HIShapeReplacePathInCGContext(HIShapeRef inShape, CGContextRef inContext);

    // Stand-in extension: the shape's disjoint rectangles (banded, top to bottom in increasing y,
    // then left to right). Answers how many there are; writes at most maxCount of them.
    CFIndex OrvexHIShapeGetRects(HIShapeRef inShape, CGRect* outRects, CFIndex maxCount);
}

/*
 * Declares the shape type that drawing contexts take, with the functions that build, share, query
 * and walk it. A caller creates a mutable path, appends to it, then passes it on as the const
 * handle that CGContextAddPath and the queries accept. CGPathApply hands the stored elements one
 * by one to a callback.
 */
#pragma once
// Paths: subpaths of lines and curves, built in the coordinates they are given (a transform given
// to an Add function is applied to the points first).

#include <CoreGraphics/CGAffineTransform.h>

typedef struct OrvexCGPath* CGMutablePathRef;
// A mutable path converts to this type implicitly; the reverse needs a cast, so builders reject a
// read-only path at compile time.
typedef const struct OrvexCGPath* CGPathRef;

typedef enum
{
    kCGPathElementMoveToPoint,
    kCGPathElementAddLineToPoint,
    kCGPathElementAddQuadCurveToPoint,
    kCGPathElementAddCurveToPoint,
    kCGPathElementCloseSubpath
} CGPathElementType;

// There is no count, so type tells how many points may be read: one for a move or line, two for a
// quadratic curve, three for a cubic, none for a close. Control points precede the end point.
typedef struct
{
    CGPathElementType type;
    CGPoint* points;
} CGPathElement;

typedef void (*CGPathApplierFunction)(void* info, const CGPathElement* element);

// With two nested rectangles wound the same way, the inner area has winding 2: Fill paints it,
// while EOFill leaves a hole because 2 is even.
typedef enum
{
    kCGPathFill,
    kCGPathEOFill,
    kCGPathStroke,
    kCGPathFillStroke,
    kCGPathEOFillStroke
} CGPathDrawingMode;

// A line of width 4 from x = 0 to 10 covers 0 to 10 with butt caps and -2 to 12 with square ones.
typedef enum
{
    kCGLineCapButt,
    kCGLineCapRound,
    kCGLineCapSquare
} CGLineCap;

typedef enum
{
    kCGLineJoinMiter,
    kCGLineJoinRound,
    kCGLineJoinBevel
} CGLineJoin;

extern "C"
{
    CFTypeID CGPathGetTypeID(void);
    CGMutablePathRef CGPathCreateMutable(void);
    CGPathRef CGPathCreateCopy(CGPathRef path);
    CGMutablePathRef CGPathCreateMutableCopy(CGPathRef path);
    CGPathRef CGPathCreateWithRect(CGRect rect, const CGAffineTransform* transform);
    CGPathRef CGPathCreateWithEllipseInRect(CGRect rect, const CGAffineTransform* transform);
    CGPathRef CGPathRetain(CGPathRef path);
    void CGPathRelease(CGPathRef path);

    void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
    void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x,
                              CGFloat y);
    void CGPathAddQuadCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cpx,
                                   CGFloat cpy, CGFloat x, CGFloat y);
    void CGPathAddCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cp1x,
                               CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y);
    void CGPathCloseSubpath(CGMutablePathRef path);
    void CGPathAddRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect);
    void CGPathAddRects(CGMutablePathRef path, const CGAffineTransform* m, const CGRect* rects,
                        size_t count);
    void CGPathAddLines(CGMutablePathRef path, const CGAffineTransform* m, const CGPoint* points,
                        size_t count);
    void CGPathAddEllipseInRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect);
    // Angles are in radians.
    void CGPathAddArc(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y,
                      CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void CGPathAddPath(CGMutablePathRef path1, const CGAffineTransform* m, CGPathRef path2);

    bool CGPathIsEmpty(CGPathRef path);
    bool CGPathIsRect(CGPathRef path, CGRect* rect);
    CGPoint CGPathGetCurrentPoint(CGPathRef path);
    // The box of all points, control points included; CGRectNull for an empty path.
    CGRect CGPathGetBoundingBox(CGPathRef path);
    bool CGPathEqualToPath(CGPathRef path1, CGPathRef path2);
    bool CGPathContainsPoint(CGPathRef path, const CGAffineTransform* m, CGPoint point,
                             bool eoFill);
    void CGPathApply(CGPathRef path, void* info, CGPathApplierFunction function);
}

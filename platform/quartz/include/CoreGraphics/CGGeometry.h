#pragma once
// Points, sizes and rectangles in float coordinates, with the usual helpers. A rectangle may have
// a negative size; the helpers work on its standardised form. CGRectNull is the empty set.

#include <CoreGraphics/CGBase.h>

struct CGPoint
{
    CGFloat x;
    CGFloat y;
};
typedef struct CGPoint CGPoint;

struct CGSize
{
    CGFloat width;
    CGFloat height;
};
typedef struct CGSize CGSize;

struct CGVector
{
    CGFloat dx;
    CGFloat dy;
};
typedef struct CGVector CGVector;

struct CGRect
{
    CGPoint origin;
    CGSize size;
};
typedef struct CGRect CGRect;

typedef enum
{
    CGRectMinXEdge,
    CGRectMinYEdge,
    CGRectMaxXEdge,
    CGRectMaxYEdge
} CGRectEdge;

extern "C"
{
    extern const CGPoint CGPointZero;
    extern const CGSize CGSizeZero;
    extern const CGRect CGRectZero;
    extern const CGRect CGRectNull;
    extern const CGRect CGRectInfinite;

    CGFloat CGRectGetMinX(CGRect rect);
    CGFloat CGRectGetMidX(CGRect rect);
    CGFloat CGRectGetMaxX(CGRect rect);
    CGFloat CGRectGetMinY(CGRect rect);
    CGFloat CGRectGetMidY(CGRect rect);
    CGFloat CGRectGetMaxY(CGRect rect);
    CGFloat CGRectGetWidth(CGRect rect);
    CGFloat CGRectGetHeight(CGRect rect);

    bool CGPointEqualToPoint(CGPoint point1, CGPoint point2);
    bool CGSizeEqualToSize(CGSize size1, CGSize size2);
    bool CGRectEqualToRect(CGRect rect1, CGRect rect2);

    CGRect CGRectStandardize(CGRect rect);
    bool CGRectIsEmpty(CGRect rect);
    bool CGRectIsNull(CGRect rect);
    bool CGRectIsInfinite(CGRect rect);
    CGRect CGRectInset(CGRect rect, CGFloat dx, CGFloat dy);
    // The smallest rectangle with integer coordinates that contains the rectangle.
    CGRect CGRectIntegral(CGRect rect);
    CGRect CGRectUnion(CGRect r1, CGRect r2);
    // CGRectNull when they do not overlap.
    CGRect CGRectIntersection(CGRect r1, CGRect r2);
    CGRect CGRectOffset(CGRect rect, CGFloat dx, CGFloat dy);
    void CGRectDivide(CGRect rect, CGRect* slice, CGRect* remainder, CGFloat amount,
                      CGRectEdge edge);
    // A point on the maximum x or y edge lies outside.
    bool CGRectContainsPoint(CGRect rect, CGPoint point);
    bool CGRectContainsRect(CGRect rect1, CGRect rect2);
    bool CGRectIntersectsRect(CGRect rect1, CGRect rect2);
}

inline CGPoint CGPointMake(CGFloat x, CGFloat y)
{
    CGPoint p = {x, y};
    return p;
}

inline CGSize CGSizeMake(CGFloat width, CGFloat height)
{
    CGSize s = {width, height};
    return s;
}

inline CGVector CGVectorMake(CGFloat dx, CGFloat dy)
{
    CGVector v = {dx, dy};
    return v;
}

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
    CGRect r = {{x, y}, {width, height}};
    return r;
}

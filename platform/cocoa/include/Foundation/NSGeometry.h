#pragma once

// Cocoa's geometry: float points, sizes and rectangles with the origin at the bottom-left (y
// grows upwards) unless a view is flipped. Laid out as the Quartz types and convertible to them.

#include <CoreGraphics/CGGeometry.h>
#include <objc/message.h>

struct _NSPoint
{
    CGFloat x;
    CGFloat y;
};
typedef struct _NSPoint NSPoint;

struct _NSSize
{
    CGFloat width;
    CGFloat height;
};
typedef struct _NSSize NSSize;

struct _NSRect
{
    NSPoint origin;
    NSSize size;
};
typedef struct _NSRect NSRect;

OBJC_DECLARE_TYPE_ENCODING(NSPoint, "{_NSPoint=ff}");
OBJC_DECLARE_TYPE_ENCODING(NSSize, "{_NSSize=ff}");
OBJC_DECLARE_TYPE_ENCODING(NSRect, "{_NSRect={_NSPoint=ff}{_NSSize=ff}}");

inline NSPoint NSMakePoint(CGFloat x, CGFloat y)
{
    return NSPoint{x, y};
}

inline NSSize NSMakeSize(CGFloat width, CGFloat height)
{
    return NSSize{width, height};
}

inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
    return NSRect{NSPoint{x, y}, NSSize{width, height}};
}

inline CGFloat NSMinX(NSRect r)
{
    return r.origin.x;
}
inline CGFloat NSMinY(NSRect r)
{
    return r.origin.y;
}
inline CGFloat NSMaxX(NSRect r)
{
    return r.origin.x + r.size.width;
}
inline CGFloat NSMaxY(NSRect r)
{
    return r.origin.y + r.size.height;
}
inline CGFloat NSWidth(NSRect r)
{
    return r.size.width;
}
inline CGFloat NSHeight(NSRect r)
{
    return r.size.height;
}

inline bool NSIsEmptyRect(NSRect r)
{
    return !(r.size.width > 0) || !(r.size.height > 0);
}

inline bool NSEqualPoints(NSPoint a, NSPoint b)
{
    return a.x == b.x && a.y == b.y;
}

inline bool NSEqualSizes(NSSize a, NSSize b)
{
    return a.width == b.width && a.height == b.height;
}

inline bool NSEqualRects(NSRect a, NSRect b)
{
    return NSEqualPoints(a.origin, b.origin) && NSEqualSizes(a.size, b.size);
}

// Whether the point lies in the rectangle; the top edge counts in a flipped view, the bottom
// edge in an unflipped one.
inline bool NSMouseInRect(NSPoint p, NSRect r, bool flipped)
{
    if (NSIsEmptyRect(r) || p.x < NSMinX(r) || p.x >= NSMaxX(r))
    {
        return false;
    }
    return flipped ? (p.y >= NSMinY(r) && p.y < NSMaxY(r)) : (p.y > NSMinY(r) && p.y <= NSMaxY(r));
}

inline bool NSPointInRect(NSPoint p, NSRect r)
{
    return NSMouseInRect(p, r, true);
}

// The overlap of two rectangles; the zero rectangle when they do not overlap.
inline NSRect NSIntersectionRect(NSRect a, NSRect b)
{
    const CGFloat left = NSMinX(a) > NSMinX(b) ? NSMinX(a) : NSMinX(b);
    const CGFloat bottom = NSMinY(a) > NSMinY(b) ? NSMinY(a) : NSMinY(b);
    const CGFloat right = NSMaxX(a) < NSMaxX(b) ? NSMaxX(a) : NSMaxX(b);
    const CGFloat top = NSMaxY(a) < NSMaxY(b) ? NSMaxY(a) : NSMaxY(b);
    if (right <= left || top <= bottom)
    {
        return NSMakeRect(0, 0, 0, 0);
    }
    return NSMakeRect(left, bottom, right - left, top - bottom);
}

// The smallest rectangle holding both; an empty rectangle does not count.
inline NSRect NSUnionRect(NSRect a, NSRect b)
{
    if (NSIsEmptyRect(a))
    {
        return b;
    }
    if (NSIsEmptyRect(b))
    {
        return a;
    }
    const CGFloat left = NSMinX(a) < NSMinX(b) ? NSMinX(a) : NSMinX(b);
    const CGFloat bottom = NSMinY(a) < NSMinY(b) ? NSMinY(a) : NSMinY(b);
    const CGFloat right = NSMaxX(a) > NSMaxX(b) ? NSMaxX(a) : NSMaxX(b);
    const CGFloat top = NSMaxY(a) > NSMaxY(b) ? NSMaxY(a) : NSMaxY(b);
    return NSMakeRect(left, bottom, right - left, top - bottom);
}

inline NSRect NSOffsetRect(NSRect r, CGFloat dx, CGFloat dy)
{
    return NSMakeRect(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height);
}

inline CGRect NSRectToCGRect(NSRect r)
{
    return CGRect{CGPoint{r.origin.x, r.origin.y}, CGSize{r.size.width, r.size.height}};
}

inline NSRect NSRectFromCGRect(CGRect r)
{
    return NSMakeRect(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

inline CGPoint NSPointToCGPoint(NSPoint p)
{
    return CGPoint{p.x, p.y};
}

inline NSPoint NSPointFromCGPoint(CGPoint p)
{
    return NSMakePoint(p.x, p.y);
}

inline CGSize NSSizeToCGSize(NSSize s)
{
    return CGSize{s.width, s.height};
}

inline NSSize NSSizeFromCGSize(CGSize s)
{
    return NSMakeSize(s.width, s.height);
}

extern "C"
{
    extern const NSPoint NSZeroPoint;
    extern const NSSize NSZeroSize;
    extern const NSRect NSZeroRect;
}

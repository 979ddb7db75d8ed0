// Geometry, affine transforms and window levels.
#include "QuartzInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
// Serves as the origin of CGRectNull, and an infinite origin is what CGRectIsNull looks for, so
// the two must change together.
const CGFloat kInfinity = INFINITY;
} // namespace

extern "C"
{
    const CGPoint CGPointZero = {0, 0};
    const CGSize CGSizeZero = {0, 0};
    const CGRect CGRectZero = {{0, 0}, {0, 0}};
    // The size is zero, but it is the infinite origin that marks the rect as null. CGRectZero is
    // empty without being null.
    const CGRect CGRectNull = {{kInfinity, kInfinity}, {0, 0}};
    // The values are huge but finite, so CGRectIsNull is false for it and its far edge, -FLT_MAX /
    // 2 + FLT_MAX, still fits in a float.
    const CGRect CGRectInfinite = {{-FLT_MAX / 2, -FLT_MAX / 2}, {FLT_MAX, FLT_MAX}};
    const CGAffineTransform CGAffineTransformIdentity = {1, 0, 0, 1, 0, 0};

    // Rewrites a rect with negative sizes so that its origin is the minimum corner, covering the
    // same area. {10, 0, -4, 2} becomes {6, 0, 4, 2}. Most functions below run their input through
    // this first, so they can treat the origin as the minimum edge.
    CGRect CGRectStandardize(CGRect r)
    {
        if (r.size.width < 0)
        {
            // The origin has to move while the width is still negative; flipping the sign first
            // would push it the wrong way.
            r.origin.x += r.size.width;
            r.size.width = -r.size.width;
        }
        if (r.size.height < 0)
        {
            r.origin.y += r.size.height;
            r.size.height = -r.size.height;
        }
        return r;
    }

    CGFloat CGRectGetMinX(CGRect r)
    {
        return CGRectStandardize(r).origin.x;
    }
    CGFloat CGRectGetMinY(CGRect r)
    {
        return CGRectStandardize(r).origin.y;
    }
    CGFloat CGRectGetMaxX(CGRect r)
    {
        r = CGRectStandardize(r);
        return r.origin.x + r.size.width;
    }
    CGFloat CGRectGetMaxY(CGRect r)
    {
        r = CGRectStandardize(r);
        return r.origin.y + r.size.height;
    }
    CGFloat CGRectGetMidX(CGRect r)
    {
        r = CGRectStandardize(r);
        return r.origin.x + r.size.width / 2;
    }
    CGFloat CGRectGetMidY(CGRect r)
    {
        r = CGRectStandardize(r);
        return r.origin.y + r.size.height / 2;
    }
    // The absolute value equals the standardized width, so there is no need to work out the origin
    // as well.
    CGFloat CGRectGetWidth(CGRect r)
    {
        return std::fabs(r.size.width);
    }
    CGFloat CGRectGetHeight(CGRect r)
    {
        return std::fabs(r.size.height);
    }

    bool CGPointEqualToPoint(CGPoint a, CGPoint b)
    {
        return a.x == b.x && a.y == b.y;
    }
    bool CGSizeEqualToSize(CGSize a, CGSize b)
    {
        return a.width == b.width && a.height == b.height;
    }

    // One infinite coordinate is enough, and the size is not looked at. This makes a null rect
    // recognisable even if its size fields differ from those of CGRectNull.
    bool CGRectIsNull(CGRect r)
    {
        return std::isinf(r.origin.x) || std::isinf(r.origin.y);
    }

    // All null rects are equal to each other and to nothing else. Other rects are compared after
    // standardizing, so {10, 0, -4, 2} equals {6, 0, 4, 2}. The comparison is exact, with no
    // tolerance for rounding.
    bool CGRectEqualToRect(CGRect a, CGRect b)
    {
        if (CGRectIsNull(a) || CGRectIsNull(b))
            return CGRectIsNull(a) && CGRectIsNull(b);
        a = CGRectStandardize(a);
        b = CGRectStandardize(b);
        return CGPointEqualToPoint(a.origin, b.origin) && CGSizeEqualToSize(a.size, b.size);
    }

    // A negative width or height does not count as empty, because such a rect still covers an area
    // once standardized.
    bool CGRectIsEmpty(CGRect r)
    {
        return CGRectIsNull(r) || r.size.width == 0 || r.size.height == 0;
    }

    bool CGRectIsInfinite(CGRect r)
    {
        return CGRectEqualToRect(r, CGRectInfinite);
    }

    // Moves each edge inward by dx or dy; negative values grow the rect. A width of 10 with dx 5
    // leaves a valid rect of zero width, while dx 6 gives -2 and so the null rect.
    CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy)
    {
        // A null rect has zero size, so without this exit an inset of -5 would hand it back with a
        // size of 10.
        if (CGRectIsNull(r))
            return r;
        r = CGRectStandardize(r);
        r.origin.x += dx;
        r.origin.y += dy;
        r.size.width -= 2 * dx;
        r.size.height -= 2 * dy;
        if (r.size.width < 0 || r.size.height < 0)
            return CGRectNull;
        return r;
    }

    // Rounds outward to whole coordinates, so the result covers the input. An x of 0.5 with width
    // 1.2 spans 0.5 to 1.7 and becomes 0 to 2.
    CGRect CGRectIntegral(CGRect r)
    {
        // Subtracting the infinite edges of a null rect would give a NaN size.
        if (CGRectIsNull(r))
            return r;
        r = CGRectStandardize(r);
        // The far edges are rounded as positions and the size is taken from them afterwards.
        // Rounding the width on its own could miss part of the area: in the example above, 0 plus
        // ceil(1.2) happens to reach 2, but x 0.9 with width 1.2 needs 3.
        CGFloat x0 = std::floor(r.origin.x), y0 = std::floor(r.origin.y);
        CGFloat x1 = std::ceil(r.origin.x + r.size.width);
        CGFloat y1 = std::ceil(r.origin.y + r.size.height);
        return CGRectMake(x0, y0, x1 - x0, y1 - y0);
    }

    // Null is the neutral element here, so the other rect comes back standardized. An empty rect
    // that is not null still counts by its position: {0, 0, 2, 2} joined with {5, 5, 0, 0} gives
    // {0, 0, 5, 5}.
    CGRect CGRectUnion(CGRect a, CGRect b)
    {
        if (CGRectIsNull(a))
            return CGRectStandardize(b);
        if (CGRectIsNull(b))
            return CGRectStandardize(a);
        a = CGRectStandardize(a);
        b = CGRectStandardize(b);
        CGFloat x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
        CGFloat x1 = std::max(CGRectGetMaxX(a), CGRectGetMaxX(b));
        CGFloat y1 = std::max(CGRectGetMaxY(a), CGRectGetMaxY(b));
        return CGRectMake(x0, y0, x1 - x0, y1 - y0);
    }

    // The overlap runs from the larger minimum to the smaller maximum on each axis. Disjoint rects
    // give null.
    CGRect CGRectIntersection(CGRect a, CGRect b)
    {
        if (CGRectIsNull(a) || CGRectIsNull(b))
            return CGRectNull;
        a = CGRectStandardize(a);
        b = CGRectStandardize(b);
        CGFloat x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
        CGFloat x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
        CGFloat y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
        // The test is strict, so rects that only share an edge yield a rect of zero width or
        // height at that edge, not null.
        if (x1 < x0 || y1 < y0)
            return CGRectNull;
        return CGRectMake(x0, y0, x1 - x0, y1 - y0);
    }

    CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy)
    {
        if (CGRectIsNull(r))
            return r;
        r = CGRectStandardize(r);
        r.origin.x += dx;
        r.origin.y += dy;
        return r;
    }

    // Cuts a strip of the given thickness off one edge and returns it and the rest. With {0, 0,
    // 10, 4}, amount 3 and CGRectMaxXEdge, the slice is {7, 0, 3, 4} and the remainder {0, 0, 7,
    // 4}. The amount is held between zero and the rect's extent, so neither part gets a negative
    // size. Either output pointer may be null.
    void CGRectDivide(CGRect r, CGRect* slice, CGRect* remainder, CGFloat amount, CGRectEdge edge)
    {
        r = CGRectStandardize(r);
        amount = std::max<CGFloat>(0, amount);
        CGRect s = r, rest = r;
        switch (edge)
        {
        case CGRectMinXEdge:
            amount = std::min(amount, r.size.width);
            s.size.width = amount;
            rest.origin.x += amount;
            rest.size.width -= amount;
            break;
        case CGRectMaxXEdge:
            amount = std::min(amount, r.size.width);
            s.origin.x = CGRectGetMaxX(r) - amount;
            s.size.width = amount;
            rest.size.width -= amount;
            break;
        case CGRectMinYEdge:
            amount = std::min(amount, r.size.height);
            s.size.height = amount;
            rest.origin.y += amount;
            rest.size.height -= amount;
            break;
        case CGRectMaxYEdge:
            amount = std::min(amount, r.size.height);
            s.origin.y = CGRectGetMaxY(r) - amount;
            s.size.height = amount;
            rest.size.height -= amount;
            break;
        }
        if (slice)
            *slice = s;
        if (remainder)
            *remainder = rest;
    }

    // The minimum edges are inside and the maximum edges outside, so a point on the border between
    // two adjoining rects belongs to just one of them, and an empty rect contains no point.
    bool CGRectContainsPoint(CGRect r, CGPoint p)
    {
        if (CGRectIsNull(r))
            return false;
        r = CGRectStandardize(r);
        return p.x >= r.origin.x && p.x < CGRectGetMaxX(r) && p.y >= r.origin.y &&
               p.y < CGRectGetMaxY(r);
    }

    // b lies inside a exactly when joining it to a changes nothing. A null b has to be ruled out
    // first, since the union would leave a unchanged and report it as contained.
    bool CGRectContainsRect(CGRect a, CGRect b)
    {
        return !CGRectIsNull(b) && CGRectEqualToRect(CGRectUnion(a, b), CGRectStandardize(a));
    }

    // Tests for empty instead of null because rects that merely touch have a zero-sized
    // intersection, which does not count as overlap.
    bool CGRectIntersectsRect(CGRect a, CGRect b)
    {
        return !CGRectIsEmpty(CGRectIntersection(a, b));
    }

    CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx,
                                            CGFloat ty)
    {
        CGAffineTransform t = {a, b, c, d, tx, ty};
        return t;
    }

    CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty)
    {
        return CGAffineTransformMake(1, 0, 0, 1, tx, ty);
    }

    CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy)
    {
        return CGAffineTransformMake(sx, 0, 0, sy, 0, 0);
    }

    // The angle is in radians. A positive angle turns the x axis towards the y axis: (1, 0) maps
    // to (cos, sin).
    CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle)
    {
        CGFloat c = std::cos(angle), s = std::sin(angle);
        return CGAffineTransformMake(c, s, -s, c, 0, 0);
    }

    bool CGAffineTransformIsIdentity(CGAffineTransform t)
    {
        return CGAffineTransformEqualToTransform(t, CGAffineTransformIdentity);
    }

    // Applies t1 first and then t2; swapping the arguments generally gives a different transform.
    CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2)
    {
        return OrvexQuartz::Multiply(t1, t2);
    }

    // The new step goes in front of t, so it acts in t's own coordinates. Translating a scale of 2
    // by (3, 0) gives a tx of 3 * 2 = 6, not 3. Scale and rotate below use the same order.
    CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, CGFloat tx, CGFloat ty)
    {
        return OrvexQuartz::Multiply(CGAffineTransformMakeTranslation(tx, ty), t);
    }

    CGAffineTransform CGAffineTransformScale(CGAffineTransform t, CGFloat sx, CGFloat sy)
    {
        return OrvexQuartz::Multiply(CGAffineTransformMakeScale(sx, sy), t);
    }

    CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, CGFloat angle)
    {
        return OrvexQuartz::Multiply(CGAffineTransformMakeRotation(angle), t);
    }

    // Divides the adjugate by the determinant. A scale of (2, 4) with translation (6, 8) has
    // determinant 8 and inverts to scale (0.5, 0.25) with translation (-3, -2). A transform with
    // no usable determinant comes back unchanged, so the result alone does not tell a caller that
    // inversion failed.
    CGAffineTransform CGAffineTransformInvert(CGAffineTransform t)
    {
        double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
        if (det == 0 || !std::isfinite(det))
            return t;
        CGAffineTransform r;
        r.a = static_cast<CGFloat>(t.d / det);
        r.b = static_cast<CGFloat>(-t.b / det);
        r.c = static_cast<CGFloat>(-t.c / det);
        r.d = static_cast<CGFloat>(t.a / det);
        r.tx = static_cast<CGFloat>(
            (static_cast<double>(t.c) * t.ty - static_cast<double>(t.d) * t.tx) / det);
        r.ty = static_cast<CGFloat>(
            (static_cast<double>(t.b) * t.tx - static_cast<double>(t.a) * t.ty) / det);
        return r;
    }

    bool CGAffineTransformEqualToTransform(CGAffineTransform x, CGAffineTransform y)
    {
        return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
    }

    CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t)
    {
        return CGPointMake(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
    }

    // A size has no position, so tx and ty are left out. The result can be negative: a vertical
    // flip turns {3, 4} into {3, -4}.
    CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t)
    {
        return CGSizeMake(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
    }

    // Returns the upright box around the transformed rect, which for a rotation can be larger than
    // the rect itself. Transforming {0, 0, 2, 1} by a quarter turn gives {-1, 0, 1, 2}, apart from
    // rounding.
    CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t)
    {
        if (CGRectIsNull(r))
            return r;
        r = CGRectStandardize(r);
        // All four corners are needed because under rotation or skew any of them may become an
        // extreme.
        CGPoint corners[4] = {
            CGPointApplyAffineTransform(r.origin, t),
            CGPointApplyAffineTransform(CGPointMake(CGRectGetMaxX(r), r.origin.y), t),
            CGPointApplyAffineTransform(CGPointMake(r.origin.x, CGRectGetMaxY(r)), t),
            CGPointApplyAffineTransform(CGPointMake(CGRectGetMaxX(r), CGRectGetMaxY(r)), t)};
        CGFloat x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const CGPoint& p : corners)
        {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return CGRectMake(x0, y0, x1 - x0, y1 - y0);
    }

    // Looks the level up by key, so the entries must stay in the order of the CGWindowLevelKey
    // values. Levels do not rise with the key: modal panel is 8 although it follows status at 25.
    // A key out of range gets 0, the same as the normal level.
    CGWindowLevel CGWindowLevelForKey(CGWindowLevelKey key)
    {
        static const CGWindowLevel levels[kCGNumberOfWindowLevelKeys] = {
            0,           // base
            -2147483643, // minimum
            -2147483623, // desktop
            -20,         // backstop menu
            0,           // normal
            3,           // floating
            3,           // torn-off menu
            20,          // dock
            24,          // main menu
            25,          // status
            8,           // modal panel
            101,         // pop-up menu
            500,         // dragging
            1000,        // screen saver
            2147483631,  // maximum
            102,         // overlay
            200,         // help
            19,          // utility
            -2147483603, // desktop icon
            2147483630,  // cursor
            1500         // assistive technology high
        };
        if (key < 0 || key >= kCGNumberOfWindowLevelKeys)
            return 0;
        return levels[key];
    }
}

namespace OrvexQuartz
{
// Treats points as row vectors, p * t1 * t2, which is why t1 acts first. The translation of t1
// passes through the linear part of t2 before t2's own translation is added.
CGAffineTransform Multiply(const CGAffineTransform& t1, const CGAffineTransform& t2)
{
    CGAffineTransform r;
    r.a = t1.a * t2.a + t1.b * t2.c;
    r.b = t1.a * t2.b + t1.b * t2.d;
    r.c = t1.c * t2.a + t1.d * t2.c;
    r.d = t1.c * t2.b + t1.d * t2.d;
    r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return r;
}

// Cairo takes its arguments as xx, yx, xy, yy, x0, y0, and computes x as xx * x + xy * y + x0.
// That matches CGPointApplyAffineTransform, so the six values pass through in order with no swap
// of b and c.
cairo_matrix_t ToCairo(const CGAffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Uses the same determinant test as CGAffineTransformInvert and also demands a finite translation.
// The products are formed in double so that large or tiny scales are less likely to overflow or
// vanish.
bool IsInvertible(const CGAffineTransform& t)
{
    double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    return det != 0 && std::isfinite(det) && std::isfinite(t.tx) && std::isfinite(t.ty);
}
} // namespace OrvexQuartz

// Shapes as pixman regions in fixed point: 256 steps per unit.
#include "QuartzInternal.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace
{
// Wraps pixman regions, sets of boxes with integer coordinates, in Core Foundation objects.
// Coordinates enter through Fixed, rounded to 1/256 of a unit, and leave through ToRect. Functions
// that read a shape resolve it with Shape; those that change one use MutableShape, which also
// turns away immutable shapes. Combinations run through Apply, and the functions that create a
// combined shape fill a mutable one first and freeze it afterwards.
const double kScale = 256.0;
// 8.0e6 * 256 is 2,048,000,000, just under the int32_t maximum of 2,147,483,647.
const double kLimit = 8.0e6; // units: keeps scaled coordinates inside 32 bits

CFTypeID ShapeType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("HIShape");
    return type;
}

// Rounds to the nearest step: 0.3 * 256 = 76.8 becomes 77. Values beyond the limit are clamped,
// not wrapped.
int32_t Fixed(double v)
{
    // lround has no defined result for these. NaN fails the comparison and so ends at -kLimit,
    // like negative infinity.
    if (!std::isfinite(v))
        v = v > 0 ? kLimit : -kLimit;
    v = std::max(-kLimit, std::min(kLimit, v));
    return static_cast<int32_t>(std::lround(v * kScale));
}
} // namespace

struct OrvexHIShape : OrvexCFObject
{
    OrvexHIShape() : OrvexCFObject(ShapeType()) { pixman_region32_init(&region); }
    ~OrvexHIShape() override { pixman_region32_fini(&region); }
    // Compares area only, so a mutable and an immutable shape can be equal. The cast is unchecked:
    // other must be a shape.
    bool Equals(const OrvexCFObject& other) const override
    {
        return pixman_region32_equal(
            const_cast<pixman_region32_t*>(&region),
            const_cast<pixman_region32_t*>(&static_cast<const OrvexHIShape&>(other).region));
    }
    void SetRect(const CGRect* r)
    {
        // Frees the old boxes and leaves a valid empty region, which is what the early returns
        // below rely on.
        pixman_region32_fini(&region);
        pixman_region32_init(&region);
        if (!r)
            return;
        CGRect s = CGRectStandardize(*r);
        // Standardizing has already turned a negative size around: x 10 with width -4 became x 6
        // with width 4. The negated comparisons also catch NaN sizes.
        if (CGRectIsNull(*r) || !(s.size.width > 0) || !(s.size.height > 0))
            return;
        int32_t x0 = Fixed(s.origin.x), y0 = Fixed(s.origin.y);
        // The far edge is rounded, not the width, so rectangles that share an edge still meet.
        // From 0.1 to 0.2 gives steps 26 to 51, and a neighbour starting at 0.2 starts at 51 too.
        int32_t x1 = Fixed(static_cast<double>(s.origin.x) + s.size.width);
        int32_t y1 = Fixed(static_cast<double>(s.origin.y) + s.size.height);
        // A sliver can round to nothing: 0 to 0.001 is 0.256 steps, so both edges become 0 and the
        // region stays empty.
        if (x1 > x0 && y1 > y0)
            pixman_region32_init_rect(&region, x0, y0, static_cast<unsigned>(x1 - x0),
                                      static_cast<unsigned>(y1 - y0));
    }
    // Drops const for pixman calls that take plain pointers. Callers use the result for reading
    // only; writes go to region directly.
    pixman_region32_t* Region() const { return const_cast<pixman_region32_t*>(&region); }

    pixman_region32_t region;
    // Enforced by MutableShape alone; code that reaches region directly bypasses it.
    bool isMutable = false;
};

namespace
{
OrvexHIShape* Shape(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexHIShape>(ref, ShapeType());
}

OrvexHIShape* MutableShape(CFTypeRef ref)
{
    OrvexHIShape* s = Shape(ref);
    return s && s->isMutable ? s : nullptr;
}

OrvexHIShape* NewShape(const CGRect* rect, bool isMutable)
{
    OrvexHIShape* s = new OrvexHIShape;
    s->SetRect(rect);
    s->isMutable = isMutable;
    return s;
}

OrvexHIShape* Copy(const OrvexHIShape* from, bool isMutable)
{
    OrvexHIShape* s = new OrvexHIShape;
    // The destination must already be initialized, which the constructor has done.
    pixman_region32_copy(&s->region, from->Region());
    s->isMutable = isMutable;
    return s;
}

// Gives back the rounded values: 0.3 went in as 77 and comes out as 0.30078125.
CGRect ToRect(const pixman_box32_t& b)
{
    return CGRectMake(static_cast<CGFloat>(b.x1 / kScale), static_cast<CGFloat>(b.y1 / kScale),
                      static_cast<CGFloat>((b.x2 - b.x1) / kScale),
                      static_cast<CGFloat>((b.y2 - b.y1) / kScale));
}

typedef pixman_bool_t (*Combine)(pixman_region32_t*, const pixman_region32_t*,
                                 const pixman_region32_t*);

// All three references are checked before anything is written, so on paramErr the result keeps its
// old area.
OSStatus Apply(Combine combine, HIShapeRef a, HIShapeRef b, HIMutableShapeRef result)
{
    OrvexHIShape* x = Shape(a);
    OrvexHIShape* y = Shape(b);
    OrvexHIShape* out = MutableShape(result);
    if (!x || !y || !out)
        return paramErr;
    // pixman allows the result to be one of the operands.
    combine(&out->region, x->Region(), y->Region());
    return noErr;
}

pixman_bool_t Xor(pixman_region32_t* out, const pixman_region32_t* a, const pixman_region32_t* b)
{
    pixman_region32_t ab, ba;
    pixman_region32_init(&ab);
    pixman_region32_init(&ba);
    // Both differences are taken before out is written, because out may be a or b. For spans 0 to
    // 10 and 5 to 15 they are 0 to 5 and 10 to 15.
    pixman_region32_subtract(&ab, a, b);
    pixman_region32_subtract(&ba, b, a);
    pixman_bool_t ok = pixman_region32_union(out, &ab, &ba);
    pixman_region32_fini(&ab);
    pixman_region32_fini(&ba);
    return ok;
}
} // namespace

extern "C"
{
    CFTypeID HIShapeGetTypeID(void)
    {
        return ShapeType();
    }
    HIShapeRef HIShapeCreateEmpty(void)
    {
        return NewShape(nullptr, false);
    }
    HIShapeRef HIShapeCreateWithRect(const CGRect* inRect)
    {
        return NewShape(inRect, false);
    }

    HIShapeRef HIShapeCreateCopy(HIShapeRef inShape)
    {
        OrvexHIShape* s = Shape(inShape);
        return s ? Copy(s, false) : nullptr;
    }

    HIShapeRef HIShapeCreateIntersection(HIShapeRef a, HIShapeRef b)
    {
        HIMutableShapeRef out = HIShapeCreateMutable();
        if (HIShapeIntersect(a, b, out) != noErr)
        {
            CFRelease(out);
            return nullptr;
        }
        // Cleared only now, since Apply refuses an immutable result.
        out->isMutable = false;
        return out;
    }

    HIShapeRef HIShapeCreateDifference(HIShapeRef a, HIShapeRef b)
    {
        HIMutableShapeRef out = HIShapeCreateMutable();
        if (HIShapeDifference(a, b, out) != noErr)
        {
            CFRelease(out);
            return nullptr;
        }
        out->isMutable = false;
        return out;
    }

    HIShapeRef HIShapeCreateUnion(HIShapeRef a, HIShapeRef b)
    {
        HIMutableShapeRef out = HIShapeCreateMutable();
        if (HIShapeUnion(a, b, out) != noErr)
        {
            CFRelease(out);
            return nullptr;
        }
        out->isMutable = false;
        return out;
    }

    HIMutableShapeRef HIShapeCreateMutable(void)
    {
        return NewShape(nullptr, true);
    }

    HIMutableShapeRef HIShapeCreateMutableCopy(HIShapeRef inOrig)
    {
        OrvexHIShape* s = Shape(inOrig);
        return s ? Copy(s, true) : nullptr;
    }

    HIMutableShapeRef HIShapeCreateMutableWithRect(const CGRect* inRect)
    {
        return NewShape(inRect, true);
    }

    bool HIShapeIsEmpty(HIShapeRef inShape)
    {
        OrvexHIShape* s = Shape(inShape);
        // A null reference counts as empty.
        return !s || !pixman_region32_not_empty(s->Region());
    }

    bool HIShapeIsRectangular(HIShapeRef inShape)
    {
        OrvexHIShape* s = Shape(inShape);
        // An empty shape has no boxes and so is not rectangular; an L shape needs at least two.
        return s && pixman_region32_n_rects(s->Region()) == 1;
    }

    bool HIShapeContainsPoint(HIShapeRef inShape, const CGPoint* inPoint)
    {
        OrvexHIShape* s = Shape(inShape);
        if (!s || !inPoint)
            return false;
        // Right and bottom edges are outside. With a right edge at 10 (step 2560), x = 9.999 also
        // rounds to 2560 and misses.
        return pixman_region32_contains_point(s->Region(), Fixed(inPoint->x), Fixed(inPoint->y),
                                              nullptr);
    }

    bool HIShapeIntersectsRect(HIShapeRef inShape, const CGRect* inRect)
    {
        OrvexHIShape* s = Shape(inShape);
        if (!s || !inRect)
            return false;
        OrvexHIShape r;
        r.SetRect(inRect);
        pixman_region32_t both;
        pixman_region32_init(&both);
        // Shapes that merely touch along an edge share no area and do not count as a hit.
        pixman_region32_intersect(&both, s->Region(), &r.region);
        bool hit = pixman_region32_not_empty(&both);
        pixman_region32_fini(&both);
        return hit;
    }

    CGRect* HIShapeGetBounds(HIShapeRef inShape, CGRect* outRect)
    {
        if (!outRect)
            return nullptr;
        OrvexHIShape* s = Shape(inShape);
        // An empty shape and an invalid reference both give CGRectZero.
        if (!s || !pixman_region32_not_empty(s->Region()))
            *outRect = CGRectZero;
        else
            *outRect = ToRect(*pixman_region32_extents(s->Region()));
        return outRect;
    }

    OSStatus HIShapeIntersect(HIShapeRef a, HIShapeRef b, HIMutableShapeRef out)
    {
        return Apply(pixman_region32_intersect, a, b, out);
    }

    OSStatus HIShapeDifference(HIShapeRef a, HIShapeRef b, HIMutableShapeRef out)
    {
        return Apply(pixman_region32_subtract, a, b, out);
    }

    OSStatus HIShapeUnion(HIShapeRef a, HIShapeRef b, HIMutableShapeRef out)
    {
        return Apply(pixman_region32_union, a, b, out);
    }

    OSStatus HIShapeXor(HIShapeRef a, HIShapeRef b, HIMutableShapeRef out)
    {
        return Apply(Xor, a, b, out);
    }

    OSStatus HIShapeOffset(HIMutableShapeRef inShape, CGFloat inDX, CGFloat inDY)
    {
        OrvexHIShape* s = MutableShape(inShape);
        if (!s)
            return paramErr;
        // The offset is rounded on its own, so small moves add up their error: ten moves of 0.3
        // shift by 770 steps, about 3.008 units.
        pixman_region32_translate(&s->region, Fixed(inDX), Fixed(inDY));
        return noErr;
    }

    OSStatus HIShapeSetEmpty(HIMutableShapeRef inShape)
    {
        OrvexHIShape* s = MutableShape(inShape);
        if (!s)
            return paramErr;
        s->SetRect(nullptr);
        return noErr;
    }

    OSStatus HIShapeSetWithShape(HIMutableShapeRef inDestShape, HIShapeRef inSrcShape)
    {
        OrvexHIShape* d = MutableShape(inDestShape);
        OrvexHIShape* s = Shape(inSrcShape);
        if (!d || !s)
            return paramErr;
        if (d != s)
            pixman_region32_copy(&d->region, s->Region());
        return noErr;
    }

    OSStatus HIShapeUnionWithRect(HIMutableShapeRef inShape, const CGRect* inRect)
    {
        OrvexHIShape* s = MutableShape(inShape);
        if (!s || !inRect)
            return paramErr;
        OrvexHIShape r;
        r.SetRect(inRect);
        // An empty rectangle leaves the shape as it was and is no error.
        pixman_region32_union(&s->region, &s->region, &r.region);
        return noErr;
    }

    OSStatus HIShapeIntersectWithRect(HIMutableShapeRef inShape, const CGRect* inRect)
    {
        OrvexHIShape* s = MutableShape(inShape);
        if (!s || !inRect)
            return paramErr;
        OrvexHIShape r;
        r.SetRect(inRect);
        // Here an empty rectangle empties the shape, still returning noErr.
        pixman_region32_intersect(&s->region, &s->region, &r.region);
        return noErr;
    }

    OSStatus HIShapeReplacePathInCGContext(HIShapeRef inShape, CGContextRef inContext)
    {
        OrvexHIShape* s = Shape(inShape);
        if (!s || !inContext)
            return paramErr;
        // The first call only counts, the second fills the array.
        std::vector<CGRect> rects(static_cast<size_t>(OrvexHIShapeGetRects(inShape, nullptr, 0)));
        OrvexHIShapeGetRects(inShape, rects.data(), static_cast<CFIndex>(rects.size()));
        // Discards the context's current path; an empty shape then adds no rectangles to the new
        // one.
        CGContextBeginPath(inContext);
        CGContextAddRects(inContext, rects.data(), rects.size());
        return noErr;
    }

    // Returns the full number of boxes even when fewer are written: with 5 boxes and maxCount 3,
    // three are stored and 5 is returned.
    CFIndex OrvexHIShapeGetRects(HIShapeRef inShape, CGRect* outRects, CFIndex maxCount)
    {
        OrvexHIShape* s = Shape(inShape);
        if (!s)
            return 0;
        int count = 0;
        // The boxes belong to the region and must not be freed here.
        pixman_box32_t* boxes = pixman_region32_rectangles(s->Region(), &count);
        for (int i = 0; outRects && i < count && i < maxCount; ++i)
            outRects[i] = ToRect(boxes[i]);
        return count;
    }
}

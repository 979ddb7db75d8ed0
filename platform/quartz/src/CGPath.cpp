// Paths as lists of elements.
#include "QuartzInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
// The static is set on the first call, which registers the type; later calls return that same ID,
// so type checks and the constructor agree.
CFTypeID PathType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CGPath");
    return type;
}

// Coordinates are transformed once, on the way in, and the transform itself is not kept. A null m
// leaves the point as it is.
CGPoint Apply(const CGAffineTransform* m, CGFloat x, CGFloat y)
{
    CGPoint p = CGPointMake(x, y);
    return m ? CGPointApplyAffineTransform(p, *m) : p;
}

// Appends one element and keeps start and current in step with it. The points must come in drawing
// order with the end point last, because the last one becomes the current point.
void Add(OrvexCGPath* path, CGPathElementType type, std::initializer_list<CGPoint> points)
{
    OrvexCGPath::Element e;
    e.type = type;
    size_t i = 0;
    for (const CGPoint& p : points)
        e.points[i++] = p;
    path->elements.push_back(e);
    if (type == kCGPathElementMoveToPoint)
        path->start = e.points[0];
    // A close carries no points, so the pen goes back to where the subpath began. start itself
    // stays, so a line added after a close begins there.
    if (type == kCGPathElementCloseSubpath)
        path->current = path->start;
    else if (i > 0)
        path->current = e.points[i - 1];
}

// A point on a circle as the path's arcs are drawn (y up, angles counter-clockwise).
CGPoint OnCircle(CGFloat x, CGFloat y, CGFloat r, double angle)
{
    return CGPointMake(static_cast<CGFloat>(x + r * std::cos(angle)),
                       static_cast<CGFloat>(y + r * std::sin(angle)));
}

// How many entries of Element::points mean something for the type. Loops over an element's points
// must stop here; move and line fall under the default.
size_t PointCount(CGPathElementType type)
{
    switch (type)
    {
    case kCGPathElementAddQuadCurveToPoint:
        return 2;
    case kCGPathElementAddCurveToPoint:
        return 3;
    case kCGPathElementCloseSubpath:
        return 0;
    default:
        return 1;
    }
}
} // namespace

OrvexCGPath::OrvexCGPath() : OrvexCFObject(PathType()) {}

// Compares element by element, in order and without tolerance, so the same shape drawn from
// another corner is not equal. The cast is unchecked: other must already be known to be a path.
bool OrvexCGPath::Equals(const OrvexCFObject& other) const
{
    const OrvexCGPath& o = static_cast<const OrvexCGPath&>(other);
    if (o.elements.size() != elements.size())
        return false;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        if (elements[i].type != o.elements[i].type)
            return false;
        for (size_t k = 0; k < PointCount(elements[i].type); ++k)
            if (!CGPointEqualToPoint(elements[i].points[k], o.elements[i].points[k]))
                return false;
    }
    return true;
}

namespace OrvexQuartz
{
OrvexCGPath* Path(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGPath>(ref, PathType());
}
} // namespace OrvexQuartz

extern "C"
{
    CFTypeID CGPathGetTypeID(void)
    {
        return PathType();
    }

    CGMutablePathRef CGPathCreateMutable(void)
    {
        return new OrvexCGPath;
    }

    // Gives a new, empty path when the source is not a path, where CGPathCreateCopy gives null.
    // start and current are copied along with the elements so that drawing can go on in the copy's
    // last subpath.
    CGMutablePathRef CGPathCreateMutableCopy(CGPathRef path)
    {
        OrvexCGPath* copy = new OrvexCGPath;
        if (const OrvexCGPath* p = OrvexQuartz::Path(path))
        {
            copy->elements = p->elements;
            copy->start = p->start;
            copy->current = p->current;
        }
        return copy;
    }

    CGPathRef CGPathCreateCopy(CGPathRef path)
    {
        return OrvexQuartz::Path(path) ? CGPathCreateMutableCopy(path) : nullptr;
    }

    CGPathRef CGPathCreateWithRect(CGRect rect, const CGAffineTransform* transform)
    {
        CGMutablePathRef path = CGPathCreateMutable();
        CGPathAddRect(path, transform, rect);
        return path;
    }

    CGPathRef CGPathCreateWithEllipseInRect(CGRect rect, const CGAffineTransform* transform)
    {
        CGMutablePathRef path = CGPathCreateMutable();
        CGPathAddEllipseInRect(path, transform, rect);
        return path;
    }

    CGPathRef CGPathRetain(CGPathRef path)
    {
        return static_cast<CGPathRef>(CFRetain(path));
    }

    void CGPathRelease(CGPathRef path)
    {
        CFRelease(path);
    }

    void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y)
    {
        if (OrvexCGPath* p = OrvexQuartz::Path(path))
            Add(p, kCGPathElementMoveToPoint, {Apply(m, x, y)});
    }

    void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x,
                              CGFloat y)
    {
        if (OrvexCGPath* p = OrvexQuartz::Path(path))
            Add(p, kCGPathElementAddLineToPoint, {Apply(m, x, y)});
    }

    void CGPathAddQuadCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cpx,
                                   CGFloat cpy, CGFloat x, CGFloat y)
    {
        if (OrvexCGPath* p = OrvexQuartz::Path(path))
            Add(p, kCGPathElementAddQuadCurveToPoint, {Apply(m, cpx, cpy), Apply(m, x, y)});
    }

    void CGPathAddCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cp1x,
                               CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y)
    {
        if (OrvexCGPath* p = OrvexQuartz::Path(path))
            Add(p, kCGPathElementAddCurveToPoint,
                {Apply(m, cp1x, cp1y), Apply(m, cp2x, cp2y), Apply(m, x, y)});
    }

    // On an empty path there is no subpath to close, so nothing is added.
    void CGPathCloseSubpath(CGMutablePathRef path)
    {
        if (OrvexCGPath* p = OrvexQuartz::Path(path))
            if (!p->elements.empty())
                Add(p, kCGPathElementCloseSubpath, {});
    }

    // Standardizing first makes width and height non-negative, which fixes the order of the
    // corners. A rectangle at (10, 10) sized (-4, 6) becomes one at (6, 10) sized (4, 6), drawn as
    // (6, 10), (10, 10), (10, 16), (6, 16). The transform is applied to each corner afterwards, so
    // a rotation yields a turned quadrilateral and not its bounding rectangle.
    void CGPathAddRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect)
    {
        rect = CGRectStandardize(rect);
        CGFloat x0 = rect.origin.x, y0 = rect.origin.y;
        CGFloat x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
        CGPathMoveToPoint(path, m, x0, y0);
        CGPathAddLineToPoint(path, m, x1, y0);
        CGPathAddLineToPoint(path, m, x1, y1);
        CGPathAddLineToPoint(path, m, x0, y1);
        CGPathCloseSubpath(path);
    }

    void CGPathAddRects(CGMutablePathRef path, const CGAffineTransform* m, const CGRect* rects,
                        size_t count)
    {
        for (size_t i = 0; rects && i < count; ++i)
            CGPathAddRect(path, m, rects[i]);
    }

    // The first point opens a new subpath, which is left open at the end. Null points or a zero
    // count leave the path unchanged.
    void CGPathAddLines(CGMutablePathRef path, const CGAffineTransform* m, const CGPoint* points,
                        size_t count)
    {
        for (size_t i = 0; points && i < count; ++i)
        {
            if (i == 0)
                CGPathMoveToPoint(path, m, points[i].x, points[i].y);
            else
                CGPathAddLineToPoint(path, m, points[i].x, points[i].y);
        }
    }

    void CGPathAddEllipseInRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect)
    {
        rect = CGRectStandardize(rect);
        // Four cubic quarter arcs.
        const CGFloat k = 0.5522847498f;
        CGFloat rx = rect.size.width / 2, ry = rect.size.height / 2;
        CGFloat cx = rect.origin.x + rx, cy = rect.origin.y + ry;
        CGPathMoveToPoint(path, m, cx + rx, cy);
        // Each quarter runs between two extreme points of the ellipse, with control points k radii
        // along the tangents. For a 200 by 100 rectangle at the origin, the first goes from (200,
        // 50) to (100, 100) with controls near (200, 77.6) and (155.2, 100).
        CGPathAddCurveToPoint(path, m, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
        CGPathAddCurveToPoint(path, m, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
        CGPathAddCurveToPoint(path, m, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
        CGPathAddCurveToPoint(path, m, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
        CGPathCloseSubpath(path);
    }

    void CGPathAddArc(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y,
                      CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise)
    {
        OrvexCGPath* p = OrvexQuartz::Path(path);
        if (!p)
            return;
        double start = startAngle, end = endAngle;
        const double full = 2 * M_PI;
        // Moves end by whole turns until it lies on the side of start that the direction asks for.
        // Clockwise from 0 to 3π/2 becomes 0 to -π/2, a quarter turn. An end already on that side
        // is kept, so a sweep of more than a full turn is drawn in full.
        if (clockwise)
            while (end > start)
                end -= full;
        else
            while (end < start)
                end += full;
        CGPoint first = OnCircle(x, y, radius, start);
        // In a path that has elements the arc continues the subpath with a straight line to its
        // first point; only an empty path gets a move.
        if (p->elements.empty())
            CGPathMoveToPoint(path, m, first.x, first.y);
        else
            CGPathAddLineToPoint(path, m, first.x, first.y);
        // Cubic pieces of at most a quarter turn each.
        int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(end - start) / (M_PI / 2))));
        // step carries the sign of the direction. A sweep of 2 radians is about 1.27 quarter
        // turns, so it takes two pieces of 1 radian each; equal angles still give one piece, of no
        // length.
        double step = (end - start) / pieces;
        // Length of the control handles as a fraction of the radius. For a quarter turn it is
        // about 0.5523, the constant used for ellipses. It is negative for clockwise steps, so the
        // formulas below serve both directions.
        double k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < pieces; ++i)
        {
            double a0 = start + i * step, a1 = a0 + step;
            // The ends are computed from the angles and not taken from the path's current point,
            // which already has m applied; m would otherwise act twice.
            CGPoint p0 = OnCircle(x, y, radius, a0), p3 = OnCircle(x, y, radius, a1);
            // The controls lie on the tangents, whose direction at angle a is (-sin a, cos a):
            // forward from p0 and backward from p3. Neighbouring pieces therefore join without a
            // corner.
            CGFloat c1x = static_cast<CGFloat>(p0.x - k * radius * std::sin(a0));
            CGFloat c1y = static_cast<CGFloat>(p0.y + k * radius * std::cos(a0));
            CGFloat c2x = static_cast<CGFloat>(p3.x + k * radius * std::sin(a1));
            CGFloat c2y = static_cast<CGFloat>(p3.y - k * radius * std::cos(a1));
            CGPathAddCurveToPoint(path, m, c1x, c1y, c2x, c2y, p3.x, p3.y);
        }
    }

    void CGPathAddPath(CGMutablePathRef path1, const CGAffineTransform* m, CGPathRef path2)
    {
        OrvexCGPath* p = OrvexQuartz::Path(path1);
        const OrvexCGPath* q = OrvexQuartz::Path(path2);
        if (!p || !q)
            return;
        // Works on a copy because path1 and path2 may be the same path, and push_back would then
        // invalidate the loop's iterators.
        std::vector<OrvexCGPath::Element> elements = q->elements;
        for (const auto& e : elements)
        {
            OrvexCGPath::Element t = e;
            for (size_t k = 0; k < PointCount(e.type); ++k)
                t.points[k] = Apply(m, e.points[k].x, e.points[k].y);
            p->elements.push_back(t);
            if (t.type == kCGPathElementMoveToPoint)
                p->start = t.points[0];
            // Elements are pushed here without Add, so start and current are updated by hand. The
            // close case must be split off: its point count is 0, and 0 - 1 would index far
            // outside the array.
            p->current =
                t.type == kCGPathElementCloseSubpath ? p->start : t.points[PointCount(t.type) - 1];
        }
    }

    bool CGPathIsEmpty(CGPathRef path)
    {
        const OrvexCGPath* p = OrvexQuartz::Path(path);
        return !p || p->elements.empty();
    }

    // Accepts a move and three lines, with or without a close after them. A fourth line back to
    // the start is not accepted, and rect is written only when the answer is true.
    bool CGPathIsRect(CGPathRef path, CGRect* rect)
    {
        const OrvexCGPath* p = OrvexQuartz::Path(path);
        if (!p || p->elements.size() < 4 || p->elements.size() > 5 ||
            p->elements[0].type != kCGPathElementMoveToPoint)
            return false;
        for (size_t i = 1; i < 4; ++i)
            if (p->elements[i].type != kCGPathElementAddLineToPoint)
                return false;
        if (p->elements.size() == 5 && p->elements[4].type != kCGPathElementCloseSubpath)
            return false;
        CGPoint a = p->elements[0].points[0], b = p->elements[1].points[0];
        CGPoint c = p->elements[2].points[0], d = p->elements[3].points[0];
        // The four points may go round in either direction, starting along x or along y.
        // Comparisons are exact, so sides that are slightly off the axes make the answer false.
        bool horizontalFirst = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
        bool verticalFirst = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
        if (!horizontalFirst && !verticalFirst)
            return false;
        // a and c are opposite corners, but a may be the larger one; the differences are then
        // negative and standardizing puts them right.
        if (rect)
            *rect = CGRectStandardize(CGRectMake(a.x, a.y, c.x - a.x, c.y - a.y));
        return true;
    }

    CGPoint CGPathGetCurrentPoint(CGPathRef path)
    {
        const OrvexCGPath* p = OrvexQuartz::Path(path);
        return p && !p->elements.empty() ? p->current : CGPointZero;
    }

    // Control points count too, so the box can be larger than the drawn curve. A quadratic from
    // (0, 0) to (10, 0) with control (5, 10) gives height 10, though the curve only reaches 5.
    CGRect CGPathGetBoundingBox(CGPathRef path)
    {
        const OrvexCGPath* p = OrvexQuartz::Path(path);
        if (!p || p->elements.empty())
            return CGRectNull;
        CGFloat x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const auto& e : p->elements)
            for (size_t k = 0; k < PointCount(e.type); ++k)
            {
                x0 = std::min(x0, e.points[k].x);
                y0 = std::min(y0, e.points[k].y);
                x1 = std::max(x1, e.points[k].x);
                y1 = std::max(y1, e.points[k].y);
            }
        // The limits are still crossed when no x was taken in, for instance when each one is NaN:
        // std::min and std::max then keep their first argument.
        if (x0 > x1)
            return CGRectNull;
        return CGRectMake(x0, y0, x1 - x0, y1 - y0);
    }

    bool CGPathEqualToPath(CGPathRef path1, CGPathRef path2)
    {
        return CFEqual(path1, path2);
    }

    // m is applied to the path and not to the point, so the point must be given in the transformed
    // space.
    bool CGPathContainsPoint(CGPathRef path, const CGAffineTransform* m, CGPoint point, bool eoFill)
    {
        const OrvexCGPath* p = OrvexQuartz::Path(path);
        if (!p)
            return false;
        // Asks cairo, which flattens the curves the same way it fills them.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        // The tiny surface is there only because a context needs one; cairo_in_fill takes no
        // account of surface size or clipping.
        cairo_t* cr = cairo_create(surface);
        for (const auto& e : p->elements)
        {
            CGPoint q[3];
            for (size_t k = 0; k < PointCount(e.type); ++k)
                q[k] = m ? CGPointApplyAffineTransform(e.points[k], *m) : e.points[k];
            switch (e.type)
            {
            case kCGPathElementMoveToPoint:
                cairo_move_to(cr, q[0].x, q[0].y);
                break;
            case kCGPathElementAddLineToPoint:
                cairo_line_to(cr, q[0].x, q[0].y);
                break;
            case kCGPathElementAddQuadCurveToPoint:
            {
                double cx, cy;
                // cairo has only cubic curves, so the quadratic is raised: each control lies two
                // thirds of the way from an end to the single control point. From (0, 0) with
                // control (3, 3) to (6, 0) this gives (2, 2) and (4, 2). cairo's current point is
                // already transformed, as q is, so the two can be mixed.
                cairo_get_current_point(cr, &cx, &cy);
                cairo_curve_to(cr, cx + 2.0 / 3 * (q[0].x - cx), cy + 2.0 / 3 * (q[0].y - cy),
                               q[1].x + 2.0 / 3 * (q[0].x - q[1].x),
                               q[1].y + 2.0 / 3 * (q[0].y - q[1].y), q[1].x, q[1].y);
                break;
            }
            case kCGPathElementAddCurveToPoint:
                cairo_curve_to(cr, q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y);
                break;
            case kCGPathElementCloseSubpath:
                cairo_close_path(cr);
                break;
            }
        }
        // The rule matters where subpaths overlap: inside two nested rectangles drawn in the same
        // direction, a point counts as inside by winding but outside by even-odd.
        cairo_set_fill_rule(cr, eoFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        bool inside = cairo_in_fill(cr, point.x, point.y);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return inside;
    }

    void CGPathApply(CGPathRef path, void* info, CGPathApplierFunction function)
    {
        const OrvexCGPath* p = OrvexQuartz::Path(path);
        if (!p || !function)
            return;
        // The callback gets elements of a copy, so it may add to this path while the walk goes on;
        // what it adds is not visited.
        std::vector<OrvexCGPath::Element> elements = p->elements;
        for (auto& e : elements)
        {
            // element and the points it refers to live only in this loop, so a callback that wants
            // to keep them must copy them. Only the points its type uses are meaningful.
            CGPathElement element = {e.type, e.points};
            function(info, &element);
        }
    }
}

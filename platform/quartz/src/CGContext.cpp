// Drawing contexts over cairo. The cairo transform always equals the CTM followed by the flip
// from the context's y-up device space to cairo's top-down pixels, so cairo's user space is the
// context's user space (paths, clip extents and patterns all use it directly).
#include "QuartzInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The function-local static registers the type once, on the first call, and gives the same ID ever
// after. The constructor stamps objects with it and Context() looks references up by it, so both
// must go through here.
CFTypeID ContextType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CGContext");
    return type;
}

bool Finite(double v)
{
    return std::isfinite(v);
}

// One NaN or infinite member is enough to refuse the whole rectangle. Negative sizes pass, because
// the callers standardize the rectangle afterwards.
bool Finite(CGRect r)
{
    return Finite(r.origin.x) && Finite(r.origin.y) && Finite(r.size.width) &&
           Finite(r.size.height);
}

// Clamps each channel to 0..1 and turns NaN or an infinity into 0, alpha included. For example
// (1.5, -0.2, 0.5, NaN) is stored as (1, 0, 0.5, 0), which paints nothing under the normal blend
// mode.
void SetRGBA(double out[4], double r, double g, double b, double a)
{
    auto clamp = [](double v) { return std::isfinite(v) ? std::min(1.0, std::max(0.0, v)) : 0.0; };
    out[0] = clamp(r);
    out[1] = clamp(g);
    out[2] = clamp(b);
    out[3] = clamp(a);
}

// The array carries its alpha last, so its length depends on the space: two values for grey (0.25,
// 1 becomes 0.25, 0.25, 0.25, 1) and four for any other model. The caller must supply that many,
// as nothing here can check it. A null array leaves the colour as it was.
void SetComponents(double out[4], CGColorSpaceRef space, const CGFloat* c)
{
    if (!c)
        return;
    if (CGColorSpaceGetModel(space) == kCGColorSpaceModelMonochrome)
        SetRGBA(out, c[0], c[0], c[0], c[1]);
    else
        SetRGBA(out, c[0], c[1], c[2], c[3]);
}

// The context when it exists and its CTM can be inverted (nothing is drawn otherwise).
OrvexCGContext* Drawable(CGContextRef c)
{
    // Cairo() may build the converted copy here, so merely asking whether a context is drawable
    // can allocate. The CTM test matters because ApplyCTM leaves cairo on its previous matrix when
    // the CTM is singular, and coordinates would then be placed by a stale transform.
    OrvexCGContext* ctx = OrvexQuartz::Context(c);
    return ctx && ctx->Cairo() && OrvexQuartz::IsInvertible(ctx->state.ctm) ? ctx : nullptr;
}

// The context's alpha is multiplied in only now, so the stored colour stays as the caller set it:
// a fill alpha of 0.5 under a context alpha of 0.5 paints at 0.25. Operator and antialiasing are
// set again each time because cairo keeps whatever the previous operation left, such as the clear
// operator of CGContextClearRect.
void SetSource(OrvexCGContext* ctx, const double rgba[4])
{
    cairo_set_source_rgba(ctx->Cairo(), rgba[0], rgba[1], rgba[2], rgba[3] * ctx->state.alpha);
    cairo_set_operator(ctx->Cairo(), ctx->Operator());
    cairo_set_antialias(ctx->Cairo(), ctx->Antialias());
}

// Hands the stroke settings to cairo just before a stroke, since the setters only record them in
// the state. Cairo measures width and dashes in user space, so the CTM in force when stroking
// scales them. A cap or join value outside the known ones falls back to butt and miter.
void SetStrokeStyle(OrvexCGContext* ctx)
{
    const OrvexCGContext::GState& g = ctx->state;
    cairo_t* cr = ctx->Cairo();
    cairo_set_line_width(cr, g.lineWidth);
    cairo_set_line_cap(cr, g.cap == kCGLineCapRound    ? CAIRO_LINE_CAP_ROUND
                           : g.cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, g.join == kCGLineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                            : g.join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, g.miterLimit);
    // A count of zero switches dashing off, which also clears a pattern left by an earlier stroke.
    cairo_set_dash(cr, g.dashes.empty() ? nullptr : g.dashes.data(),
                   static_cast<int>(g.dashes.size()), g.dashPhase);
}

// Paints the current path and consumes it.
void PaintPath(OrvexCGContext* ctx, bool fill, bool evenOdd, bool stroke)
{
    // Must come before any painting: it brings the surface up to date with the caller's pixels,
    // and EndDraw carries the result back.
    ctx->BeginDraw();
    cairo_t* cr = ctx->Cairo();
    if (fill)
    {
        SetSource(ctx, ctx->state.fill);
        cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        // The preserving calls keep the path so that the stroke can follow the same outline. The
        // stroke comes second and so lies over the inner half of its line, which the fill has also
        // covered.
        cairo_fill_preserve(cr);
    }
    if (stroke)
    {
        SetSource(ctx, ctx->state.stroke);
        SetStrokeStyle(ctx);
        cairo_stroke_preserve(cr);
    }
    // Cairo holds the path outside its graphics state, so it must be dropped explicitly or it
    // would join the next path built.
    cairo_new_path(cr);
    ctx->EndDraw();
}

void AddRect(cairo_t* cr, CGRect r)
{
    // Turns negative sizes into positive ones, so rectangles added together wind the same way and
    // overlaps do not cancel under the winding rule.
    r = CGRectStandardize(r);
    cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void AddEllipse(cairo_t* cr, CGRect r)
{
    r = CGRectStandardize(r);
    // A zero scale would make cairo's matrix singular and leave the cairo context in a lasting
    // error, so a flat ellipse adds nothing.
    if (r.size.width <= 0 || r.size.height <= 0)
        return;
    // Draws a unit circle under a matrix that stretches it to the rectangle. The path is not part
    // of what cairo saves, so the restore brings back the matrix alone and the ellipse stays in
    // the path.
    cairo_save(cr);
    cairo_translate(cr, r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    cairo_scale(cr, r.size.width / 2, r.size.height / 2);
    // Without a fresh subpath cairo_arc would first draw a line from the current point to the
    // start of the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}
} // namespace

// Leaves the object without pixels or a cairo context. Init supplies the pixels and must succeed
// before anything is drawn.
OrvexCGContext::OrvexCGContext() : OrvexCFObject(ContextType())
{
    state.ctm = CGAffineTransformIdentity;
    textMatrix = CGAffineTransformIdentity;
}

OrvexCGContext::~OrvexCGContext()
{
    // The cairo objects go first because, without a converted copy, the surface draws straight
    // into data and must not outlive it.
    if (cr)
        cairo_destroy(cr);
    if (surface)
        cairo_surface_destroy(surface);
    // Pixels allocated by Init are freed here; pixels handed in by the caller go back through the
    // release callback, if there is one. The two are exclusive, so the callback does not run for a
    // buffer allocated here.
    if (ownsData)
        free(data);
    else if (releaseCallback)
        releaseCallback(releaseInfo, data);
    CGColorSpaceRelease(space);
}

// Takes over or allocates the pixel buffer and, where cairo can share its layout, opens cairo on
// it at once. Returns false for a bad size, a short row, or a failed allocation or cairo object;
// whatever was stored up to then is released by the destructor.
bool OrvexCGContext::Init(Kind k, void* pixels, size_t w, size_t h, size_t rowBytes, size_t bpc,
                          size_t bpp, CGBitmapInfo info, CGColorSpaceRef colorSpace,
                          OrvexQuartz::PixelFormat f)
{
    using F = OrvexQuartz::PixelFormat;
    // Cairo's image surfaces take at most 32767 pixels a side. The bound also keeps the later
    // casts to int in range.
    if (w == 0 || h == 0 || w > 32767 || h > 32767)
        return false;
    kind = k;
    width = w;
    height = h;
    bitsPerComponent = bpc;
    bitsPerPixel = bpp;
    bitmapInfo = info;
    format = f;
    // Takes a reference of its own, balanced by the release in the destructor.
    space = colorSpace ? CGColorSpaceRetain(colorSpace) : nullptr;
    size_t minRow = w * OrvexQuartz::BytesPerPixel(f);
    // A zero row length asks for a default: the smallest row rounded up to a multiple of four, so
    // 5 bytes become 8 and 8 stay 8. That satisfies the alignment test below.
    if (rowBytes == 0)
        rowBytes = (minRow + 3) & ~static_cast<size_t>(3);
    if (rowBytes < minRow)
        return false;
    bytesPerRow = rowBytes;
    if (!pixels)
    {
        // Zeroed memory gives the new bitmap a defined start. calloc also refuses a product of
        // rows and row length that overflows.
        pixels = calloc(h, rowBytes);
        if (!pixels)
            return false;
        ownsData = true;
    }
    data = pixels;
    // Both the row length and the start address must be multiples of four, as cairo requires for a
    // surface over existing memory.
    bool aligned = rowBytes % 4 == 0 && reinterpret_cast<uintptr_t>(pixels) % 4 == 0;
    // cairo draws straight into the layouts it shares; the others draw into a converted copy,
    // made when something first draws (a grey mask that is only read never needs one).
    shadow = !aligned || !(f == F::BGRA32Premultiplied || f == F::BGRX32 || f == F::Alpha8);
    // Succeeds with no surface yet; Cairo() makes it on first use.
    if (shadow)
        return true;
    surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                  CairoFormat(), static_cast<int>(w),
                                                  static_cast<int>(h), static_cast<int>(rowBytes));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return false;
    // Without this cairo would start with its own y-down identity matrix instead of the flipped
    // one.
    ApplyCTM();
    return true;
}

// Cairo's 32-bit formats are native words, so on a little-endian machine ARGB32 lies in memory as
// B, G, R, A and matches the premultiplied layout byte for byte. RGB24 has the same word with its
// top byte unused. The converted copy is made in the format chosen here too.
cairo_format_t OrvexCGContext::CairoFormat() const
{
    using F = OrvexQuartz::PixelFormat;
    return format == F::BGRA32Premultiplied ? CAIRO_FORMAT_ARGB32
           : format == F::Alpha8            ? CAIRO_FORMAT_A8
                                            : CAIRO_FORMAT_RGB24;
}

// Use this rather than the member when nothing has yet forced the surface into being. With shared
// pixels Init has already made the context and this only returns it.
cairo_t* OrvexCGContext::Cairo()
{
    if (!cr)
    {
        // The converted copy, on first use. One that cannot be had gives cairo's contexts in
        // error, on which every operation does nothing.
        surface = cairo_image_surface_create(CairoFormat(), static_cast<int>(width),
                                             static_cast<int>(height));
        cr = cairo_create(surface);
        // Picks up every CTM change made while there was no cairo context, since ApplyCTM did
        // nothing then.
        ApplyCTM();
    }
    return cr;
}

// Opens each drawing operation and pairs with EndDraw. A converted copy is refilled from data each
// time, because the owner of the pixels may have changed them directly; drawing without this step
// would write old pixels back over those changes.
void OrvexCGContext::BeginDraw()
{
    Cairo();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    if (shadow)
    {
        // Cairo must finish its pending work before its memory is overwritten, and must be told
        // afterwards that the memory changed: flush, write, mark dirty, in that order.
        cairo_surface_flush(surface);
        OrvexQuartz::ReadPixels(data, width, height, bytesPerRow, format, true,
                                cairo_image_surface_get_data(surface),
                                static_cast<size_t>(cairo_image_surface_get_stride(surface)));
    }
    // The pixels may have been written without cairo since the last operation.
    cairo_surface_mark_dirty(surface);
}

// Finishes cairo's work so the pixels can be read directly, then converts the whole copy back into
// data. It relies on BeginDraw having run, which guarantees that the surface exists.
void OrvexCGContext::EndDraw()
{
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_flush(surface);
    if (shadow)
        OrvexQuartz::WritePixels(cairo_image_surface_get_data(surface),
                                 static_cast<size_t>(cairo_image_surface_get_stride(surface)), data,
                                 width, height, bytesPerRow, format);
}

// Appends the y flip to a transform into y-up device space. With a height of 100, device y 10
// becomes cairo y 90 and y 100 becomes the top row, 0.
cairo_matrix_t OrvexCGContext::DeviceMatrix(const CGAffineTransform& userToDevice) const
{
    CGAffineTransform flip = {1, 0, 0, -1, 0, static_cast<CGFloat>(height)};
    return OrvexQuartz::ToCairo(OrvexQuartz::Multiply(userToDevice, flip));
}

// Call after every change of state.ctm. A singular matrix is withheld, since cairo would enter an
// error it cannot leave; cairo then keeps the last good matrix while Drawable() refuses to draw,
// and a later invertible CTM resumes normally.
bool OrvexCGContext::ApplyCTM()
{
    if (!cr || !OrvexQuartz::IsInvertible(state.ctm))
        return false;
    cairo_matrix_t m = DeviceMatrix(state.ctm);
    cairo_set_matrix(cr, &m);
    return true;
}

// Both switches must be on; turning either off gives hard edges.
cairo_antialias_t OrvexCGContext::Antialias() const
{
    return state.antialias && state.allowsAntialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE;
}

// Maps the recorded blend mode when something is painted. The setter stores any value unchecked,
// so unknown modes end in the default branch and paint normally.
cairo_operator_t OrvexCGContext::Operator() const
{
    switch (state.blend)
    {
    case kCGBlendModeMultiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case kCGBlendModeScreen:
        return CAIRO_OPERATOR_SCREEN;
    case kCGBlendModeOverlay:
        return CAIRO_OPERATOR_OVERLAY;
    case kCGBlendModeDarken:
        return CAIRO_OPERATOR_DARKEN;
    case kCGBlendModeLighten:
        return CAIRO_OPERATOR_LIGHTEN;
    case kCGBlendModeColorDodge:
        return CAIRO_OPERATOR_COLOR_DODGE;
    case kCGBlendModeColorBurn:
        return CAIRO_OPERATOR_COLOR_BURN;
    case kCGBlendModeSoftLight:
        return CAIRO_OPERATOR_SOFT_LIGHT;
    case kCGBlendModeHardLight:
        return CAIRO_OPERATOR_HARD_LIGHT;
    case kCGBlendModeDifference:
        return CAIRO_OPERATOR_DIFFERENCE;
    case kCGBlendModeExclusion:
        return CAIRO_OPERATOR_EXCLUSION;
    case kCGBlendModeHue:
        return CAIRO_OPERATOR_HSL_HUE;
    case kCGBlendModeSaturation:
        return CAIRO_OPERATOR_HSL_SATURATION;
    case kCGBlendModeColor:
        return CAIRO_OPERATOR_HSL_COLOR;
    case kCGBlendModeLuminosity:
        return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case kCGBlendModeClear:
        return CAIRO_OPERATOR_CLEAR;
    case kCGBlendModeCopy:
        return CAIRO_OPERATOR_SOURCE;
    case kCGBlendModeSourceIn:
        return CAIRO_OPERATOR_IN;
    case kCGBlendModeSourceOut:
        return CAIRO_OPERATOR_OUT;
    case kCGBlendModeSourceAtop:
        return CAIRO_OPERATOR_ATOP;
    case kCGBlendModeDestinationOver:
        return CAIRO_OPERATOR_DEST_OVER;
    case kCGBlendModeDestinationIn:
        return CAIRO_OPERATOR_DEST_IN;
    case kCGBlendModeDestinationOut:
        return CAIRO_OPERATOR_DEST_OUT;
    case kCGBlendModeDestinationAtop:
        return CAIRO_OPERATOR_DEST_ATOP;
    case kCGBlendModeXOR:
        return CAIRO_OPERATOR_XOR;
    case kCGBlendModePlusLighter:
        return CAIRO_OPERATOR_ADD;
    case kCGBlendModePlusDarker: // no cairo counterpart
    default:
        return CAIRO_OPERATOR_OVER;
    }
}

// Draws a w by h surface into a user-space rectangle; the surface stays the caller's to destroy.
// Null surfaces, empty or non-finite rectangles and degenerate transforms draw nothing, so callers
// may pass the result of a failed CreateSurface.
void OrvexCGContext::DrawSurface(cairo_surface_t* source, size_t w, size_t h, CGRect rect,
                                 bool interpolate)
{
    rect = CGRectStandardize(rect);
    if (!source || w == 0 || h == 0 || !Finite(rect) || rect.size.width <= 0 ||
        rect.size.height <= 0)
        return;
    // Image pixels (x right, y down from the top row) to user space: the top row lies at the
    // rectangle's maximum y.
    CGAffineTransform place = {static_cast<CGFloat>(rect.size.width / w),
                               0,
                               0,
                               static_cast<CGFloat>(-rect.size.height / h),
                               rect.origin.x,
                               rect.origin.y + rect.size.height};
    // A 4 by 2 image in the rectangle (10, 20, 40, 40) gets scales 10 and -20 and offset (10, 60):
    // pixel corner (0, 0) lands at (10, 60) and (4, 2) at (50, 20). The CTM then follows.
    CGAffineTransform toDevice = OrvexQuartz::Multiply(place, state.ctm);
    if (!OrvexQuartz::IsInvertible(toDevice))
        return;
    BeginDraw();
    // The matrix, clip and source set below are temporary; the matching restore brings back the
    // caller's.
    cairo_save(cr);
    cairo_matrix_t m = DeviceMatrix(toDevice);
    cairo_set_matrix(cr, &m);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // Smoothing needs the consent of both the image and the context; either one alone can force
    // nearest-pixel sampling.
    bool smooth = interpolate && state.interpolation != kCGInterpolationNone;
    cairo_pattern_set_filter(pattern, !smooth ? CAIRO_FILTER_NEAREST
                                      : state.interpolation == kCGInterpolationHigh
                                          ? CAIRO_FILTER_GOOD
                                          : CAIRO_FILTER_BILINEAR);
    // Edge pixels are repeated outward so that a scaled image keeps sharp borders.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, Operator());
    cairo_set_antialias(cr, Antialias());
    // Drops any path under construction, which would otherwise become part of the clip below.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, static_cast<double>(w), static_cast<double>(h));
    // Padding makes the source endless, so the clip is what ends it at the image's edge. It also
    // confines operators such as IN and OUT, which in cairo act beyond the drawn shape. It
    // intersects the caller's clip and never widens it.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, state.alpha);
    cairo_restore(cr);
    EndDraw();
}

namespace OrvexQuartz
{
// Turns a reference into the context object. The entry points test the result for null before
// using it, which makes calls on a reference that yields no context do nothing or return a
// default.
OrvexCGContext* Context(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGContext>(ref, ContextType());
}
} // namespace OrvexQuartz

extern "C"
{
    CFTypeID CGContextGetTypeID(void)
    {
        return ContextType();
    }

    CGContextRef CGContextRetain(CGContextRef c)
    {
        return static_cast<CGContextRef>(const_cast<void*>(CFRetain(c)));
    }

    void CGContextRelease(CGContextRef c)
    {
        CFRelease(c);
    }
    // Nothing is ever left pending, as EndDraw flushes cairo and writes back the converted copy
    // after each operation.
    void CGContextFlush(CGContextRef) {}
    void CGContextSynchronize(CGContextRef) {}

    // The state is kept in two stacks that must move together: saved holds the recorded settings,
    // cairo's own stack holds the clip and the flatness. Calling Cairo() first ensures that the
    // cairo stack exists even when nothing has been drawn.
    void CGContextSaveGState(CGContextRef c)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        if (!ctx || !ctx->Cairo())
            return;
        ctx->saved.push_back(ctx->state);
        cairo_save(ctx->Cairo()); // keeps the clip
    }

    void CGContextRestoreGState(CGContextRef c)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        // A restore without a matching save is ignored; passing it on would put cairo in a lasting
        // error.
        if (!ctx || !ctx->Cairo() || ctx->saved.empty())
            return;
        ctx->state = ctx->saved.back();
        ctx->saved.pop_back();
        cairo_restore(ctx->Cairo());
        // Cairo's matrix is derived from state.ctm, so it is set again from the value just
        // restored. The path is in neither stack and survives the restore.
        ctx->ApplyCTM();
    }

    void CGContextConcatCTM(CGContextRef c, CGAffineTransform t)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        if (!ctx)
            return;
        // The new transform applies first and the existing CTM after it. Translating by (10, 0)
        // and then scaling by 2 sends the point (1, 0) to (2, 0) and on to (12, 0).
        ctx->state.ctm = OrvexQuartz::Multiply(t, ctx->state.ctm);
        ctx->ApplyCTM();
    }

    void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy)
    {
        CGContextConcatCTM(c, CGAffineTransformMakeScale(sx, sy));
    }

    void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty)
    {
        CGContextConcatCTM(c, CGAffineTransformMakeTranslation(tx, ty));
    }

    void CGContextRotateCTM(CGContextRef c, CGFloat angle)
    {
        CGContextConcatCTM(c, CGAffineTransformMakeRotation(angle));
    }

    CGAffineTransform CGContextGetCTM(CGContextRef c)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        return ctx ? ctx->state.ctm : CGAffineTransformIdentity;
    }

    // Device space here is the y-up space that the CTM maps to, so cairo's flip is deliberately
    // not included.
    CGAffineTransform CGContextGetUserSpaceToDeviceSpaceTransform(CGContextRef c)
    {
        return CGContextGetCTM(c);
    }

    CGPoint CGContextConvertPointToDeviceSpace(CGContextRef c, CGPoint point)
    {
        return CGPointApplyAffineTransform(point, CGContextGetCTM(c));
    }

    CGPoint CGContextConvertPointToUserSpace(CGContextRef c, CGPoint point)
    {
        return CGPointApplyAffineTransform(point, CGAffineTransformInvert(CGContextGetCTM(c)));
    }

    CGRect CGContextConvertRectToDeviceSpace(CGContextRef c, CGRect rect)
    {
        return CGRectApplyAffineTransform(rect, CGContextGetCTM(c));
    }

    CGRect CGContextConvertRectToUserSpace(CGContextRef c, CGRect rect)
    {
        return CGRectApplyAffineTransform(rect, CGAffineTransformInvert(CGContextGetCTM(c)));
    }

    // Negative widths become 0, and a non-finite one leaves the previous width in place.
    void CGContextSetLineWidth(CGContextRef c, CGFloat width)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            if (Finite(width))
                ctx->state.lineWidth = std::max<double>(0, width);
    }

    void CGContextSetLineCap(CGContextRef c, CGLineCap cap)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->state.cap = cap;
    }

    void CGContextSetLineJoin(CGContextRef c, CGLineJoin join)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->state.join = join;
    }

    // The ratio of miter length to line width cannot be below 1, so smaller limits are raised to
    // 1.
    void CGContextSetMiterLimit(CGContextRef c, CGFloat limit)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            if (Finite(limit))
                ctx->state.miterLimit = std::max<double>(1, limit);
    }

    // Replaces the whole pattern, and the old one is cleared even when the new one is refused.
    // Lengths {4, 0} are accepted, while {0, 0}, {4, -1}, a null array or a count of 0 give solid
    // lines. Letting a bad pattern through would leave cairo in an error that stops all further
    // drawing.
    void CGContextSetLineDash(CGContextRef c, CGFloat phase, const CGFloat* lengths, size_t count)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        if (!ctx)
            return;
        ctx->state.dashes.clear();
        ctx->state.dashPhase = Finite(phase) ? phase : 0;
        // A dash pattern cairo would refuse (negative, or nothing but zeros) means solid lines.
        bool positive = false, valid = lengths != nullptr;
        for (size_t i = 0; valid && i < count; ++i)
        {
            // The loop ends at the first bad length, so the array is copied only when each entry
            // has been checked.
            valid = Finite(lengths[i]) && lengths[i] >= 0;
            positive = positive || lengths[i] > 0;
        }
        if (valid && positive)
            ctx->state.dashes.assign(lengths, lengths + count);
    }

    // Goes straight to cairo rather than into the recorded state, and needs the cairo context to
    // exist. Save and restore still cover it, because the tolerance belongs to cairo's graphics
    // state.
    void CGContextSetFlatness(CGContextRef c, CGFloat flatness)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            if (ctx->Cairo() && Finite(flatness) && flatness > 0)
                cairo_set_tolerance(ctx->Cairo(), flatness);
    }

    // Applies to fills, strokes and images alike, and is combined with their own alpha only when
    // they are painted.
    void CGContextSetAlpha(CGContextRef c, CGFloat alpha)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            if (Finite(alpha))
                ctx->state.alpha = std::min(1.0, std::max(0.0, static_cast<double>(alpha)));
    }

    void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->state.blend = mode;
    }

    void CGContextSetShouldAntialias(CGContextRef c, bool shouldAntialias)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->state.antialias = shouldAntialias;
    }

    void CGContextSetAllowsAntialiasing(CGContextRef c, bool allowsAntialiasing)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->state.allowsAntialias = allowsAntialiasing;
    }

    void CGContextSetShouldSmoothFonts(CGContextRef, bool) {}

    void CGContextSetInterpolationQuality(CGContextRef c, CGInterpolationQuality quality)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->state.interpolation = quality;
    }

    CGInterpolationQuality CGContextGetInterpolationQuality(CGContextRef c)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        return ctx ? ctx->state.interpolation : kCGInterpolationDefault;
    }

    void CGContextSetRGBFillColor(CGContextRef c, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            SetRGBA(ctx->state.fill, r, g, b, a);
    }

    void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            SetRGBA(ctx->state.stroke, r, g, b, a);
    }

    void CGContextSetGrayFillColor(CGContextRef c, CGFloat gray, CGFloat alpha)
    {
        CGContextSetRGBFillColor(c, gray, gray, gray, alpha);
    }

    void CGContextSetGrayStrokeColor(CGContextRef c, CGFloat gray, CGFloat alpha)
    {
        CGContextSetRGBStrokeColor(c, gray, gray, gray, alpha);
    }

    // The colour is converted to RGBA now, so no reference to it is kept. If there is no colour
    // object the current fill stays.
    void CGContextSetFillColorWithColor(CGContextRef c, CGColorRef color)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        OrvexCGColor* col = OrvexQuartz::Color(color);
        if (ctx && col)
            col->GetRGBA(ctx->state.fill);
    }

    void CGContextSetStrokeColorWithColor(CGContextRef c, CGColorRef color)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        OrvexCGColor* col = OrvexQuartz::Color(color);
        if (ctx && col)
            col->GetRGBA(ctx->state.stroke);
    }

    // Reduces the space to device grey or device RGB, which is all SetComponents needs to know how
    // many values to read. A reference that is no colour space changes nothing.
    void CGContextSetFillColorSpace(CGContextRef c, CGColorSpaceRef space)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        if (!ctx || !OrvexQuartz::ColorSpace(space))
            return;
        // The shared device spaces are constants: keeping the pointer needs no reference.
        ctx->state.fillSpace = CGColorSpaceGetModel(space) == kCGColorSpaceModelMonochrome
                                   ? OrvexQuartz::DeviceGray()
                                   : OrvexQuartz::DeviceRGB();
        // Choosing a space also resets the colour to opaque black, so set the space before the
        // components.
        SetRGBA(ctx->state.fill, 0, 0, 0, 1);
    }

    void CGContextSetStrokeColorSpace(CGContextRef c, CGColorSpaceRef space)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        if (!ctx || !OrvexQuartz::ColorSpace(space))
            return;
        ctx->state.strokeSpace = CGColorSpaceGetModel(space) == kCGColorSpaceModelMonochrome
                                     ? OrvexQuartz::DeviceGray()
                                     : OrvexQuartz::DeviceRGB();
        SetRGBA(ctx->state.stroke, 0, 0, 0, 1);
    }

    // Until a fill space has been chosen the components are read as RGB and alpha, four values.
    void CGContextSetFillColor(CGContextRef c, const CGFloat* components)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            SetComponents(ctx->state.fill,
                          ctx->state.fillSpace ? ctx->state.fillSpace : OrvexQuartz::DeviceRGB(),
                          components);
    }

    void CGContextSetStrokeColor(CGContextRef c, const CGFloat* components)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            SetComponents(ctx->state.stroke,
                          ctx->state.strokeSpace ? ctx->state.strokeSpace
                                                 : OrvexQuartz::DeviceRGB(),
                          components);
    }

    // Asks for the context itself and not Drawable(), so a path can still be discarded while the
    // CTM is singular.
    void CGContextBeginPath(CGContextRef c)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        if (ctx && ctx->Cairo())
            cairo_new_path(ctx->Cairo());
    }

    // Cairo transforms points as they are added, so a later CTM change does not move what is
    // already in the path.
    void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y)
    {
        if (OrvexCGContext* ctx = Drawable(c))
            if (Finite(x) && Finite(y))
                cairo_move_to(ctx->Cairo(), x, y);
    }

    void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y)
    {
        OrvexCGContext* ctx = Drawable(c);
        // Without a current point cairo would treat the line as a move and quietly start a
        // subpath; here the call is ignored instead.
        if (ctx && Finite(x) && Finite(y) && cairo_has_current_point(ctx->Cairo()))
            cairo_line_to(ctx->Cairo(), x, y);
    }

    void CGContextAddCurveToPoint(CGContextRef c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x,
                                  CGFloat cp2y, CGFloat x, CGFloat y)
    {
        OrvexCGContext* ctx = Drawable(c);
        // One test covers all six values: an infinity or NaN among them leaves the sum non-finite,
        // and opposite infinities add up to NaN.
        if (ctx && Finite(cp1x + cp1y + cp2x + cp2y + x + y) &&
            cairo_has_current_point(ctx->Cairo()))
            cairo_curve_to(ctx->Cairo(), cp1x, cp1y, cp2x, cp2y, x, y);
    }

    void CGContextAddQuadCurveToPoint(CGContextRef c, CGFloat cpx, CGFloat cpy, CGFloat x,
                                      CGFloat y)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx || !Finite(cpx + cpy + x + y) || !cairo_has_current_point(ctx->Cairo()))
            return;
        double x0, y0;
        cairo_get_current_point(ctx->Cairo(), &x0, &y0);
        // Cairo has only cubic curves. The same curve results from control points two thirds of
        // the way from each end to the quadratic one: from (0, 0) by (3, 3) to (6, 0) they are (2,
        // 2) and (4, 2).
        cairo_curve_to(ctx->Cairo(), x0 + 2.0 / 3 * (cpx - x0), y0 + 2.0 / 3 * (cpy - y0),
                       x + 2.0 / 3 * (cpx - x), y + 2.0 / 3 * (cpy - y), x, y);
    }

    void CGContextClosePath(CGContextRef c)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (ctx && cairo_has_current_point(ctx->Cairo()))
            cairo_close_path(ctx->Cairo());
    }

    void CGContextAddRect(CGContextRef c, CGRect rect)
    {
        if (OrvexCGContext* ctx = Drawable(c))
            if (Finite(rect))
                AddRect(ctx->Cairo(), rect);
    }

    // A null array adds nothing, and a non-finite rectangle is left out without stopping the
    // others.
    void CGContextAddRects(CGContextRef c, const CGRect* rects, size_t count)
    {
        for (size_t i = 0; rects && i < count; ++i)
            CGContextAddRect(c, rects[i]);
    }

    // The first point starts a new subpath and the rest extend it. The line is left open; closing
    // it is up to the caller.
    void CGContextAddLines(CGContextRef c, const CGPoint* points, size_t count)
    {
        for (size_t i = 0; points && i < count; ++i)
        {
            if (i == 0)
                CGContextMoveToPoint(c, points[i].x, points[i].y);
            else
                CGContextAddLineToPoint(c, points[i].x, points[i].y);
        }
    }

    void CGContextAddEllipseInRect(CGContextRef c, CGRect rect)
    {
        if (OrvexCGContext* ctx = Drawable(c))
            if (Finite(rect))
                AddEllipse(ctx->Cairo(), rect);
    }

    // Cairo joins an existing current point to the start of the arc with a line. It also shifts
    // the end angle by full turns to suit the direction: counter-clockwise from 0 to -90 degrees
    // sweeps 270 degrees, clockwise sweeps 90.
    void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle,
                         CGFloat endAngle, int clockwise)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx || !Finite(x + y + radius + startAngle + endAngle) || radius < 0)
            return;
        // User space is y-up: counter-clockwise is the direction of growing angles.
        if (clockwise)
            cairo_arc_negative(ctx->Cairo(), x, y, radius, startAngle, endAngle);
        else
            cairo_arc(ctx->Cairo(), x, y, radius, startAngle, endAngle);
    }

    // Rounds the corner at (x1, y1) between the line from the current point and the line towards
    // (x2, y2). The arc touches both lines, and the path ends at the second tangent point, not at
    // (x2, y2).
    void CGContextAddArcToPoint(CGContextRef c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2,
                                CGFloat radius)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx || !Finite(x1 + y1 + x2 + y2 + radius) || !cairo_has_current_point(ctx->Cairo()))
            return;
        double x0, y0;
        cairo_get_current_point(ctx->Cairo(), &x0, &y0);
        // u and v point from the corner back to the current point and on to the second point. If
        // either is zero, if they lie on one line, or if the radius is not positive, no arc fits
        // and a plain line to the corner is added. This also keeps the divisions below away from
        // zero.
        double ux = x0 - x1, uy = y0 - y1, vx = x2 - x1, vy = y2 - y1;
        double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        double cross = ux * vy - uy * vx;
        if (lu == 0 || lv == 0 || radius <= 0 || std::fabs(cross) < 1e-12)
        {
            cairo_line_to(ctx->Cairo(), x1, y1);
            return;
        }
        ux /= lu, uy /= lu, vx /= lv, vy /= lv;
        // Rounding can push the product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp.
        double angle = std::acos(std::max(-1.0, std::min(1.0, ux * vx + uy * vy)));
        // Distance from the corner to each tangent point. From (0, 0) by the corner (10, 0)
        // towards (10, 10) with radius 2 the angle is 90 degrees and d is 2, so the tangent points
        // are (8, 0) and (10, 2).
        double d = radius / std::tan(angle / 2);
        double t1x = x1 + ux * d, t1y = y1 + uy * d, t2x = x1 + vx * d, t2y = y1 + vy * d;
        // The centre lies on the line halving the corner, radius / sin(angle / 2) away. In the
        // same example that is 2.83 along (-1, 1), which gives (8, 2).
        double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
        double dc = radius / std::sin(angle / 2);
        double cx = x1 + bx / lb * dc, cy = y1 + by / lb * dc;
        double a1 = std::atan2(t1y - cy, t1x - cx), a2 = std::atan2(t2y - cy, t2x - cx);
        // Brings the sweep into -180..180 degrees so that the short way round is taken, and its
        // sign picks the direction. In the example it runs from -90 to 0 degrees, so delta is +90
        // and the arc grows.
        double delta = std::remainder(a2 - a1, 2 * M_PI);
        cairo_line_to(ctx->Cairo(), t1x, t1y);
        if (delta > 0)
            cairo_arc(ctx->Cairo(), cx, cy, radius, a1, a1 + delta);
        else
            cairo_arc_negative(ctx->Cairo(), cx, cy, radius, a1, a1 + delta);
    }

    // Replays the stored elements through the public calls, so they pass the same checks and are
    // placed by the current CTM. They are appended to the path already there.
    void CGContextAddPath(CGContextRef c, CGPathRef path)
    {
        OrvexCGContext* ctx = Drawable(c);
        const OrvexCGPath* p = OrvexQuartz::Path(path);
        if (!ctx || !p)
            return;
        for (const auto& e : p->elements)
        {
            const CGPoint* q = e.points;
            switch (e.type)
            {
            case kCGPathElementMoveToPoint:
                CGContextMoveToPoint(c, q[0].x, q[0].y);
                break;
            case kCGPathElementAddLineToPoint:
                CGContextAddLineToPoint(c, q[0].x, q[0].y);
                break;
            case kCGPathElementAddQuadCurveToPoint:
                CGContextAddQuadCurveToPoint(c, q[0].x, q[0].y, q[1].x, q[1].y);
                break;
            case kCGPathElementAddCurveToPoint:
                CGContextAddCurveToPoint(c, q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y);
                break;
            case kCGPathElementCloseSubpath:
                CGContextClosePath(c);
                break;
            }
        }
    }

    // Tests for a current point, so a path holding only a move already counts as not empty.
    bool CGContextIsPathEmpty(CGContextRef c)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        return !ctx || !ctx->Cairo() || !cairo_has_current_point(ctx->Cairo());
    }

    // Cairo converts the point back through the current matrix, so the answer is in today's user
    // space even if the CTM changed after the point was added. It can differ slightly from what
    // was passed in, as cairo stores paths in fixed-point device units.
    CGPoint CGContextGetPathCurrentPoint(CGContextRef c)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx || !cairo_has_current_point(ctx->Cairo()))
            return CGPointZero;
        double x, y;
        cairo_get_current_point(ctx->Cairo(), &x, &y);
        return CGPointMake(static_cast<CGFloat>(x), static_cast<CGFloat>(y));
    }

    // Covers the outline alone, ignoring line width and clip. With no path, or a CTM that cannot
    // be inverted, the result is the null rectangle and not an empty one at the origin.
    CGRect CGContextGetPathBoundingBox(CGContextRef c)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx || !cairo_has_current_point(ctx->Cairo()))
            return CGRectNull;
        double x0, y0, x1, y1;
        cairo_path_extents(ctx->Cairo(), &x0, &y0, &x1, &y1);
        return CGRectMake(static_cast<CGFloat>(x0), static_cast<CGFloat>(y0),
                          static_cast<CGFloat>(x1 - x0), static_cast<CGFloat>(y1 - y0));
    }

    // Returns a new path in current user space that the caller must release, or null when there is
    // no current point. The context keeps its own path.
    CGPathRef CGContextCopyPath(CGContextRef c)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx || !cairo_has_current_point(ctx->Cairo()))
            return nullptr;
        cairo_path_t* path = cairo_copy_path(ctx->Cairo());
        CGMutablePathRef copy = CGPathCreateMutable();
        // Each cairo record is a header followed by its points, and the header's length counts
        // both: 2 for a move or line, 4 for a curve, 1 for a close. The points therefore start at
        // index 1.
        for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        {
            const cairo_path_data_t* d = &path->data[i];
            auto x = [&](int k) { return static_cast<CGFloat>(d[k].point.x); };
            auto y = [&](int k) { return static_cast<CGFloat>(d[k].point.y); };
            switch (d->header.type)
            {
            case CAIRO_PATH_MOVE_TO:
                CGPathMoveToPoint(copy, nullptr, x(1), y(1));
                break;
            case CAIRO_PATH_LINE_TO:
                CGPathAddLineToPoint(copy, nullptr, x(1), y(1));
                break;
            case CAIRO_PATH_CURVE_TO:
                CGPathAddCurveToPoint(copy, nullptr, x(1), y(1), x(2), y(2), x(3), y(3));
                break;
            case CAIRO_PATH_CLOSE_PATH:
                CGPathCloseSubpath(copy);
                break;
            }
        }
        cairo_path_destroy(path);
        return copy;
    }

    void CGContextDrawPath(CGContextRef c, CGPathDrawingMode mode)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx)
        {
            // Even when nothing can be drawn the path is consumed, so it does not leak into the
            // next drawing call.
            CGContextBeginPath(c);
            return;
        }
        // Each mode other than plain stroke fills, so an unknown value acts as a winding fill.
        bool fill = mode != kCGPathStroke;
        bool evenOdd = mode == kCGPathEOFill || mode == kCGPathEOFillStroke;
        bool stroke =
            mode == kCGPathStroke || mode == kCGPathFillStroke || mode == kCGPathEOFillStroke;
        PaintPath(ctx, fill, evenOdd, stroke);
    }

    void CGContextFillPath(CGContextRef c)
    {
        CGContextDrawPath(c, kCGPathFill);
    }
    void CGContextEOFillPath(CGContextRef c)
    {
        CGContextDrawPath(c, kCGPathEOFill);
    }
    void CGContextStrokePath(CGContextRef c)
    {
        CGContextDrawPath(c, kCGPathStroke);
    }

    void CGContextFillRect(CGContextRef c, CGRect rect)
    {
        CGContextFillRects(c, &rect, 1);
    }

    // Replaces any path under construction. The rectangles are filled as one path, so where they
    // overlap a translucent colour is laid down once and not twice.
    void CGContextFillRects(CGContextRef c, const CGRect* rects, size_t count)
    {
        CGContextBeginPath(c);
        CGContextAddRects(c, rects, count);
        CGContextFillPath(c);
    }

    void CGContextStrokeRect(CGContextRef c, CGRect rect)
    {
        CGContextBeginPath(c);
        CGContextAddRect(c, rect);
        CGContextStrokePath(c);
    }

    // Goes through the setter, so a negative width becomes 0 and a non-finite one strokes with the
    // current width. The caller's width is put back afterwards.
    void CGContextStrokeRectWithWidth(CGContextRef c, CGRect rect, CGFloat width)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        if (!ctx)
            return;
        double saved = ctx->state.lineWidth;
        CGContextSetLineWidth(c, width);
        CGContextStrokeRect(c, rect);
        ctx->state.lineWidth = saved;
    }

    // Ignores fill colour, alpha and blend mode but respects the clip. The operator left behind
    // does no harm, as the other painting calls set their own first. Any path under construction
    // is replaced and consumed.
    void CGContextClearRect(CGContextRef c, CGRect rect)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx || !Finite(rect))
            return;
        ctx->BeginDraw();
        cairo_new_path(ctx->Cairo());
        AddRect(ctx->Cairo(), rect);
        cairo_set_operator(ctx->Cairo(), CAIRO_OPERATOR_CLEAR);
        cairo_set_antialias(ctx->Cairo(), ctx->Antialias());
        cairo_fill(ctx->Cairo());
        ctx->EndDraw();
    }

    void CGContextFillEllipseInRect(CGContextRef c, CGRect rect)
    {
        CGContextBeginPath(c);
        CGContextAddEllipseInRect(c, rect);
        CGContextFillPath(c);
    }

    void CGContextStrokeEllipseInRect(CGContextRef c, CGRect rect)
    {
        CGContextBeginPath(c);
        CGContextAddEllipseInRect(c, rect);
        CGContextStrokePath(c);
    }

    void CGContextStrokeLineSegments(CGContextRef c, const CGPoint* points, size_t count)
    {
        CGContextBeginPath(c);
        // Points are taken in pairs and a leftover one is ignored: five points give two segments.
        // Writing the test as i + 1 < count avoids the wrap that count - 1 would have at zero.
        for (size_t i = 0; points && i + 1 < count; i += 2)
        {
            CGContextMoveToPoint(c, points[i].x, points[i].y);
            CGContextAddLineToPoint(c, points[i + 1].x, points[i + 1].y);
        }
        CGContextStrokePath(c);
    }

    // Intersects the clip with the path and consumes the path. The clip can only shrink this way;
    // restoring a saved state is how it grows again. No pixels change, so no BeginDraw is needed.
    void CGContextClip(CGContextRef c)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx)
            return;
        // Cairo remembers the rule from the last fill or clip, so it is set explicitly.
        cairo_set_fill_rule(ctx->Cairo(), CAIRO_FILL_RULE_WINDING);
        cairo_set_antialias(ctx->Cairo(), ctx->Antialias());
        cairo_clip(ctx->Cairo());
    }

    void CGContextEOClip(CGContextRef c)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx)
            return;
        cairo_set_fill_rule(ctx->Cairo(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_antialias(ctx->Cairo(), ctx->Antialias());
        cairo_clip(ctx->Cairo());
    }

    void CGContextClipToRect(CGContextRef c, CGRect rect)
    {
        CGContextClipToRects(c, &rect, 1);
    }

    // The rectangles together form one area, their union, which is then intersected with the
    // existing clip. Non-finite ones are left out of it.
    void CGContextClipToRects(CGContextRef c, const CGRect* rects, size_t count)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx)
            return;
        cairo_new_path(ctx->Cairo());
        for (size_t i = 0; rects && i < count; ++i)
            if (Finite(rects[i]))
                AddRect(ctx->Cairo(), rects[i]);
        // An empty path clips everything away, as an empty rectangle list does.
        CGContextClip(c);
    }

    // Cairo reports the clip's bounds in user space, so under a rotated CTM the box can be larger
    // than the clip itself.
    CGRect CGContextGetClipBoundingBox(CGContextRef c)
    {
        OrvexCGContext* ctx = Drawable(c);
        if (!ctx)
            return CGRectZero;
        double x0, y0, x1, y1;
        cairo_clip_extents(ctx->Cairo(), &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0)
            return CGRectZero;
        return CGRectMake(static_cast<CGFloat>(x0), static_cast<CGFloat>(y0),
                          static_cast<CGFloat>(x1 - x0), static_cast<CGFloat>(y1 - y0));
    }

    void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image)
    {
        OrvexCGContext* ctx = Drawable(c);
        OrvexCGImage* img = OrvexQuartz::Image(image);
        if (!ctx || !img)
            return;
        if (img->width <= OrvexQuartz::kMaxSurfaceSide &&
            img->height <= OrvexQuartz::kMaxSurfaceSide)
        {
            // The surface belongs to this call. It may be null, which DrawSurface accepts.
            cairo_surface_t* surface = img->CreateSurface();
            ctx->DrawSurface(surface, img->width, img->height, rect, img->interpolate);
            if (surface)
                cairo_surface_destroy(surface);
            return;
        }
        // An image beyond a surface's side is drawn piece by piece, each piece into its share
        // of the rectangle (the image's top row at the rectangle's maximum y); one piece's
        // surface at a time. Pieces stay far below the surface side: a source near it, drawn at
        // an offset near it, leaves pixman's 16-bit coordinates and draws nothing.
        rect = CGRectStandardize(rect);
        if (!Finite(rect) || rect.size.width <= 0 || rect.size.height <= 0)
            return;
        const size_t piece = 8192;
        // User-space size of one image pixel. The rectangle is standardized first so that both are
        // positive.
        const CGFloat sx = rect.size.width / img->width, sy = rect.size.height / img->height;
        for (size_t y = 0; y < img->height; y += piece)
            for (size_t x = 0; x < img->width; x += piece)
            {
                const size_t w = std::min(piece, img->width - x);
                const size_t h = std::min(piece, img->height - y);
                // Image rows count down while user y grows upward, so a piece's lower edge is
                // found from the rows beneath it. For a height of 20000 the first piece has 20000
                // - 0 - 8192 = 11808 rows below it, and the last, with y 16384 and h 3616, has
                // none.
                const CGRect part =
                    CGRectMake(rect.origin.x + sx * x, rect.origin.y + sy * (img->height - y - h),
                               sx * w, sy * h);
                // Made and destroyed within the loop so that memory holds one piece at a time. A
                // piece whose surface cannot be made is skipped and the rest are still drawn.
                cairo_surface_t* surface = img->CreateSurface(x, y, w, h);
                ctx->DrawSurface(surface, w, h, part, img->interpolate);
                if (surface)
                    cairo_surface_destroy(surface);
            }
    }

    // Repeats the image over the whole clip; the rectangle only sets the size and position of one
    // tile.
    void CGContextDrawTiledImage(CGContextRef c, CGRect rect, CGImageRef image)
    {
        OrvexCGContext* ctx = Drawable(c);
        OrvexCGImage* img = OrvexQuartz::Image(image);
        rect = CGRectStandardize(rect);
        if (!ctx || !img || !Finite(rect) || rect.size.width <= 0 || rect.size.height <= 0)
            return;
        cairo_surface_t* surface = img->CreateSurface();
        if (!surface)
            return;
        ctx->BeginDraw();
        cairo_t* cr = ctx->Cairo();
        cairo_save(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        // Pattern space is image pixels; one tile covers the rectangle, its top row at the top.
        cairo_matrix_t m;
        cairo_matrix_init(&m, rect.size.width / img->width, 0, 0, -rect.size.height / img->height,
                          rect.origin.x, rect.origin.y + rect.size.height);
        // Built as image pixels to user space, but cairo wants the way from user space to the
        // pattern, hence the inversion. For a 100 by 100 image in (0, 0, 50, 50), user point (0,
        // 50) maps to pixel (0, 0) and (50, 0) to (100, 100).
        cairo_matrix_invert(&m);
        cairo_pattern_set_matrix(pattern, &m);
        // Filtered as one image is drawn, so that tiles drawn one by one or as a pattern are
        // the same pixels.
        const bool smooth = img->interpolate && ctx->state.interpolation != kCGInterpolationNone;
        cairo_pattern_set_filter(pattern, !smooth ? CAIRO_FILTER_NEAREST
                                          : ctx->state.interpolation == kCGInterpolationHigh
                                              ? CAIRO_FILTER_GOOD
                                              : CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, pattern);
        cairo_set_operator(cr, ctx->Operator());
        cairo_paint_with_alpha(cr, ctx->state.alpha);
        // Cairo holds its own reference while the pattern is the source, so this gives up only the
        // one from its creation. The surface is released last, after EndDraw.
        cairo_pattern_destroy(pattern);
        cairo_restore(cr);
        ctx->EndDraw();
        cairo_surface_destroy(surface);
    }

    // The text matrix sits on the context and not in the saved state, so saving and restoring the
    // graphics state leaves it untouched.
    void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform t)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->textMatrix = t;
    }

    CGAffineTransform CGContextGetTextMatrix(CGContextRef c)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        return ctx ? ctx->textMatrix : CGAffineTransformIdentity;
    }

    // Changes only the translation, so a scale or rotation set through the text matrix stays in
    // force.
    void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
        {
            ctx->textMatrix.tx = x;
            ctx->textMatrix.ty = y;
        }
    }

    CGPoint CGContextGetTextPosition(CGContextRef c)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(c);
        return ctx ? CGPointMake(ctx->textMatrix.tx, ctx->textMatrix.ty) : CGPointZero;
    }

    void CGContextSetTextDrawingMode(CGContextRef c, CGTextDrawingMode mode)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->textMode = mode;
    }

    // A non-finite spacing resets the value to 0, unlike the line width and alpha setters, which
    // keep the previous one.
    void CGContextSetCharacterSpacing(CGContextRef c, CGFloat spacing)
    {
        if (OrvexCGContext* ctx = OrvexQuartz::Context(c))
            ctx->characterSpacing = Finite(spacing) ? spacing : 0;
    }
}

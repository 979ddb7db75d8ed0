#pragma once
// Quartz drawing contexts (drawn through cairo). User space starts as the context's device space:
// origin at the bottom-left corner, y growing upward, one unit per pixel. The graphics state
// (CGContextSaveGState / RestoreGState) holds the transform (CTM), the clip, fill and stroke
// colours, the global alpha, line width, cap, join and dash, antialiasing, interpolation quality
// and blend mode. The path, the text matrix and the text position are not part of it. A context is
// used by one thread at a time. Every function ignores a null context.

#include <CoreGraphics/CGAffineTransform.h>
#include <CoreGraphics/CGColor.h>
#include <CoreGraphics/CGColorSpace.h>
#include <CoreGraphics/CGGeometry.h>
#include <CoreGraphics/CGImage.h>
#include <CoreGraphics/CGPath.h>

typedef struct OrvexCGContext* CGContextRef;

typedef enum
{
    kCGBlendModeNormal,
    kCGBlendModeMultiply,
    kCGBlendModeScreen,
    kCGBlendModeOverlay,
    kCGBlendModeDarken,
    kCGBlendModeLighten,
    kCGBlendModeColorDodge,
    kCGBlendModeColorBurn,
    kCGBlendModeSoftLight,
    kCGBlendModeHardLight,
    kCGBlendModeDifference,
    kCGBlendModeExclusion,
    kCGBlendModeHue,
    kCGBlendModeSaturation,
    kCGBlendModeColor,
    kCGBlendModeLuminosity,
    kCGBlendModeClear,
    kCGBlendModeCopy,
    kCGBlendModeSourceIn,
    kCGBlendModeSourceOut,
    kCGBlendModeSourceAtop,
    kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn,
    kCGBlendModeDestinationOut,
    kCGBlendModeDestinationAtop,
    kCGBlendModeXOR,
    kCGBlendModePlusDarker,
    kCGBlendModePlusLighter
} CGBlendMode;

typedef enum
{
    kCGTextFill,
    kCGTextStroke,
    kCGTextFillStroke,
    kCGTextInvisible,
    kCGTextFillClip,
    kCGTextStrokeClip,
    kCGTextFillStrokeClip,
    kCGTextClip
} CGTextDrawingMode;

extern "C"
{
    CFTypeID CGContextGetTypeID(void);
    CGContextRef CGContextRetain(CGContextRef c);
    void CGContextRelease(CGContextRef c);
    // Nothing is buffered: both do nothing.
    void CGContextFlush(CGContextRef c);
    void CGContextSynchronize(CGContextRef c);

    void CGContextSaveGState(CGContextRef c);
    // Without a matching save it does nothing.
    void CGContextRestoreGState(CGContextRef c);

    // Transform.
    void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy);
    void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty);
    void CGContextRotateCTM(CGContextRef c, CGFloat angle);
    void CGContextConcatCTM(CGContextRef c, CGAffineTransform transform);
    CGAffineTransform CGContextGetCTM(CGContextRef c);
    CGAffineTransform CGContextGetUserSpaceToDeviceSpaceTransform(CGContextRef c);
    CGPoint CGContextConvertPointToDeviceSpace(CGContextRef c, CGPoint point);
    CGPoint CGContextConvertPointToUserSpace(CGContextRef c, CGPoint point);
    CGRect CGContextConvertRectToDeviceSpace(CGContextRef c, CGRect rect);
    CGRect CGContextConvertRectToUserSpace(CGContextRef c, CGRect rect);

    // State.
    void CGContextSetLineWidth(CGContextRef c, CGFloat width);
    void CGContextSetLineCap(CGContextRef c, CGLineCap cap);
    void CGContextSetLineJoin(CGContextRef c, CGLineJoin join);
    void CGContextSetMiterLimit(CGContextRef c, CGFloat limit);
    void CGContextSetLineDash(CGContextRef c, CGFloat phase, const CGFloat* lengths, size_t count);
    void CGContextSetFlatness(CGContextRef c, CGFloat flatness);
    void CGContextSetAlpha(CGContextRef c, CGFloat alpha);
    void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode);
    void CGContextSetShouldAntialias(CGContextRef c, bool shouldAntialias);
    void CGContextSetAllowsAntialiasing(CGContextRef c, bool allowsAntialiasing);
    void CGContextSetShouldSmoothFonts(CGContextRef c, bool shouldSmoothFonts);
    void CGContextSetInterpolationQuality(CGContextRef c, CGInterpolationQuality quality);
    CGInterpolationQuality CGContextGetInterpolationQuality(CGContextRef c);

    // Colours.
    void CGContextSetRGBFillColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue,
                                  CGFloat alpha);
    void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue,
                                    CGFloat alpha);
    void CGContextSetGrayFillColor(CGContextRef c, CGFloat gray, CGFloat alpha);
    void CGContextSetGrayStrokeColor(CGContextRef c, CGFloat gray, CGFloat alpha);
    void CGContextSetFillColorWithColor(CGContextRef c, CGColorRef color);
    void CGContextSetStrokeColorWithColor(CGContextRef c, CGColorRef color);
    void CGContextSetFillColorSpace(CGContextRef c, CGColorSpaceRef space);
    void CGContextSetStrokeColorSpace(CGContextRef c, CGColorSpaceRef space);
    void CGContextSetFillColor(CGContextRef c, const CGFloat* components);
    void CGContextSetStrokeColor(CGContextRef c, const CGFloat* components);

    // The current path (in user space at the time each point is added).
    void CGContextBeginPath(CGContextRef c);
    void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y);
    void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y);
    void CGContextAddCurveToPoint(CGContextRef c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x,
                                  CGFloat cp2y, CGFloat x, CGFloat y);
    void CGContextAddQuadCurveToPoint(CGContextRef c, CGFloat cpx, CGFloat cpy, CGFloat x,
                                      CGFloat y);
    void CGContextClosePath(CGContextRef c);
    void CGContextAddRect(CGContextRef c, CGRect rect);
    void CGContextAddRects(CGContextRef c, const CGRect* rects, size_t count);
    void CGContextAddLines(CGContextRef c, const CGPoint* points, size_t count);
    void CGContextAddEllipseInRect(CGContextRef c, CGRect rect);
    void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle,
                         CGFloat endAngle, int clockwise);
    void CGContextAddArcToPoint(CGContextRef c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2,
                                CGFloat radius);
    void CGContextAddPath(CGContextRef c, CGPathRef path);
    bool CGContextIsPathEmpty(CGContextRef c);
    CGPoint CGContextGetPathCurrentPoint(CGContextRef c);
    CGRect CGContextGetPathBoundingBox(CGContextRef c);
    // A copy of the current path in user space (caller releases); null when it is empty.
    CGPathRef CGContextCopyPath(CGContextRef c);

    // Painting; each consumes the current path.
    void CGContextDrawPath(CGContextRef c, CGPathDrawingMode mode);
    void CGContextFillPath(CGContextRef c);
    void CGContextEOFillPath(CGContextRef c);
    void CGContextStrokePath(CGContextRef c);
    void CGContextFillRect(CGContextRef c, CGRect rect);
    void CGContextFillRects(CGContextRef c, const CGRect* rects, size_t count);
    void CGContextStrokeRect(CGContextRef c, CGRect rect);
    void CGContextStrokeRectWithWidth(CGContextRef c, CGRect rect, CGFloat width);
    // Makes the rectangle transparent (or black without alpha channel), ignoring colour and alpha.
    void CGContextClearRect(CGContextRef c, CGRect rect);
    void CGContextFillEllipseInRect(CGContextRef c, CGRect rect);
    void CGContextStrokeEllipseInRect(CGContextRef c, CGRect rect);
    // Strokes the segments points[0]-points[1], points[2]-points[3], ...
    void CGContextStrokeLineSegments(CGContextRef c, const CGPoint* points, size_t count);

    // Clipping: the clip only shrinks (until RestoreGState).
    void CGContextClip(CGContextRef c);
    void CGContextEOClip(CGContextRef c);
    void CGContextClipToRect(CGContextRef c, CGRect rect);
    void CGContextClipToRects(CGContextRef c, const CGRect* rects, size_t count);
    // In user space; the whole context when nothing clips.
    CGRect CGContextGetClipBoundingBox(CGContextRef c);

    // Images: the image fills rect, its top row at the rectangle's maximum y.
    void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image);
    void CGContextDrawTiledImage(CGContextRef c, CGRect rect, CGImageRef image);

    // Text state read by Core Text's line drawing. The text position is the translation part of
    // the text matrix.
    void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform t);
    CGAffineTransform CGContextGetTextMatrix(CGContextRef c);
    void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y);
    CGPoint CGContextGetTextPosition(CGContextRef c);
    void CGContextSetTextDrawingMode(CGContextRef c, CGTextDrawingMode mode);
    void CGContextSetCharacterSpacing(CGContextRef c, CGFloat spacing);
}

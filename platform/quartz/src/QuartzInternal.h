#pragma once
// What the Quartz stand-in's source files share: the object layouts, the pixel layouts and the
// conversions between them and cairo surfaces.

#include <ApplicationServices/ApplicationServices.h>
#include <Carbon/Carbon.h>
#include <CoreFoundation/OrvexCFObject.h>
#include <CoreGraphics/OrvexCGWindowContext.h>

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace OrvexQuartz
{
// The pixel layouts images and contexts are drawn from and into.
enum class PixelFormat
{
    Invalid,
    BGRA32Premultiplied, // 0x2002: premultiplied alpha first, 32-bit little endian
    BGRX32,              // 0x2006: none-skip-first, 32-bit little endian
    ARGB32Big,           // alpha first (premultiplied or not), 32-bit big endian: A R G B bytes
    XRGB32Big,           // none-skip-first big endian: x R G B bytes
    RGBA32,              // alpha last (premultiplied or not): R G B A bytes
    RGBX32,              // none-skip-last: R G B x bytes
    RGB24,               // R G B bytes
    Gray8,
    Alpha8,
    XRGB1555 // 0x1006: x1r5g5b5 little-endian words
};

// The largest side of a cairo surface, and so of a context and of one surface drawn from an
// image; and the largest side of an image, whose pixels are only ever read. A taller or wider
// image (a long film strip) is drawn in pieces of at most kMaxSurfaceSide a side.
constexpr size_t kMaxSurfaceSide = 32767;
constexpr size_t kMaxImageSide = 65535;

// The layout described by the image parameters; Invalid when it cannot be drawn.
PixelFormat FormatOf(size_t bitsPerComponent, size_t bitsPerPixel, CGBitmapInfo info,
                     CGColorSpaceRef space, bool* premultiplied);
size_t BytesPerPixel(PixelFormat format);

// A cairo surface showing the pixels (read in place for the layouts cairo shares, converted
// otherwise). The caller destroys it; it must not outlive the pixels.
cairo_surface_t* SurfaceForPixels(const void* data, size_t width, size_t height, size_t bytesPerRow,
                                  PixelFormat format, bool premultiplied);

// Converts pixels of a layout into cairo's premultiplied ARGB32 words (A8 bytes for Alpha8), and
// back for the layouts a context draws into (BGRA32Premultiplied, BGRX32, Gray8, Alpha8,
// XRGB1555). Grey is the luminance (77 R + 150 G + 29 B) / 256, rounded.
void ReadPixels(const void* data, size_t width, size_t height, size_t bytesPerRow,
                PixelFormat format, bool premultiplied, unsigned char* out, size_t outStride);
void WritePixels(const unsigned char* in, size_t inStride, void* data, size_t width, size_t height,
                 size_t bytesPerRow, PixelFormat format);

// first, then second.
CGAffineTransform Multiply(const CGAffineTransform& first, const CGAffineTransform& second);
cairo_matrix_t ToCairo(const CGAffineTransform& t);
bool IsInvertible(const CGAffineTransform& t);
CGColorSpaceRef DeviceRGB(); // shared, not retained for the caller
CGColorSpaceRef DeviceGray();
} // namespace OrvexQuartz

struct OrvexCGColorSpace : OrvexCFObject
{
    explicit OrvexCGColorSpace(CGColorSpaceModel m);
    bool Equals(const OrvexCFObject& other) const override
    {
        return model == static_cast<const OrvexCGColorSpace&>(other).model;
    }
    CGColorSpaceModel model;
};

struct OrvexCGColor : OrvexCFObject
{
    OrvexCGColor();
    ~OrvexCGColor() override;
    bool Equals(const OrvexCFObject& other) const override;
    // The colour as RGBA, each 0 to 1.
    void GetRGBA(double rgba[4]) const;

    CGColorSpaceRef space = nullptr;
    std::vector<CGFloat> components; // the space's components, then alpha
};

struct OrvexCGDataProvider : OrvexCFObject
{
    OrvexCGDataProvider();
    ~OrvexCGDataProvider() override;

    const void* data = nullptr;
    size_t size = 0;
    void* info = nullptr;
    CGDataProviderReleaseDataCallback release = nullptr;
    CFDataRef cfData = nullptr;
};

struct OrvexCGImage : OrvexCFObject
{
    OrvexCGImage();
    ~OrvexCGImage() override;
    const void* Bytes() const { return provider->data; }
    cairo_surface_t* CreateSurface() const;
    // The rectangle (x, y, w, h) of the pixels, counted from the top-left corner; null beyond
    // the surface side.
    cairo_surface_t* CreateSurface(size_t x, size_t y, size_t w, size_t h) const;

    size_t width = 0, height = 0, bitsPerComponent = 0, bitsPerPixel = 0, bytesPerRow = 0;
    CGBitmapInfo bitmapInfo = 0;
    CGColorSpaceRef space = nullptr;
    OrvexCGDataProvider* provider = nullptr;
    bool interpolate = true;
    OrvexQuartz::PixelFormat format = OrvexQuartz::PixelFormat::Invalid;
    bool premultiplied = true;
};

struct OrvexCGPath : OrvexCFObject
{
    OrvexCGPath();
    bool Equals(const OrvexCFObject& other) const override;
    struct Element
    {
        CGPathElementType type;
        CGPoint points[3];
    };
    std::vector<Element> elements;
    CGPoint start = {0, 0}; // of the current subpath
    CGPoint current = {0, 0};
};

struct OrvexCGContext : OrvexCFObject
{
    enum class Kind
    {
        Bitmap,
        Window,
        Layer
    };
    struct GState
    {
        CGAffineTransform ctm;
        double fill[4] = {0, 0, 0, 1};
        double stroke[4] = {0, 0, 0, 1};
        CGColorSpaceRef fillSpace = nullptr; // for CGContextSetFillColor, not retained
        CGColorSpaceRef strokeSpace = nullptr;
        double alpha = 1;
        double lineWidth = 1;
        CGLineCap cap = kCGLineCapButt;
        CGLineJoin join = kCGLineJoinMiter;
        double miterLimit = 10;
        std::vector<double> dashes;
        double dashPhase = 0;
        bool antialias = true;
        bool allowsAntialias = true;
        CGInterpolationQuality interpolation = kCGInterpolationDefault;
        CGBlendMode blend = kCGBlendModeNormal;
    };

    OrvexCGContext();
    ~OrvexCGContext() override;

    // Made over pixel memory in a layout; false when cairo cannot draw it.
    bool Init(Kind kind, void* data, size_t width, size_t height, size_t bytesPerRow,
              size_t bitsPerComponent, size_t bitsPerPixel, CGBitmapInfo info,
              CGColorSpaceRef space, OrvexQuartz::PixelFormat format);

    // The cairo context to draw and clip through, made with its surface on first use where the
    // surface is a converted copy of the memory (shadow); never null.
    cairo_t* Cairo();
    cairo_format_t CairoFormat() const;
    // Around every drawing operation: brings the drawing surface in step with the pixel memory
    // (which the system also writes directly) and back.
    void BeginDraw();
    void EndDraw();
    // Sets the cairo transform to the CTM; false when the CTM cannot be inverted (nothing draws).
    bool ApplyCTM();
    cairo_matrix_t DeviceMatrix(const CGAffineTransform& userToDevice) const;
    cairo_antialias_t Antialias() const;
    cairo_operator_t Operator() const;
    // Draws the surface's pixels (width x height, row 0 at the top) into the rectangle.
    void DrawSurface(cairo_surface_t* surface, size_t width, size_t height, CGRect rect,
                     bool interpolate);

    Kind kind = Kind::Bitmap;
    void* data = nullptr;
    bool ownsData = false;
    CGBitmapContextReleaseDataCallback releaseCallback = nullptr;
    void* releaseInfo = nullptr;
    size_t width = 0, height = 0, bytesPerRow = 0, bitsPerComponent = 0, bitsPerPixel = 0;
    CGBitmapInfo bitmapInfo = 0;
    CGColorSpaceRef space = nullptr;
    OrvexQuartz::PixelFormat format = OrvexQuartz::PixelFormat::Invalid;

    // Through Cairo(): null until first used when shadow.
    cairo_surface_t* surface = nullptr;
    bool shadow = false; // the surface is a converted copy of the memory
    cairo_t* cr = nullptr;
    GState state;
    std::vector<GState> saved;
    CGAffineTransform textMatrix;
    CGTextDrawingMode textMode = kCGTextFill;
    double characterSpacing = 0;
};

struct OrvexCGLayer : OrvexCFObject
{
    OrvexCGLayer();
    ~OrvexCGLayer() override;
    OrvexCGContext* context = nullptr;
    CGSize size = {0, 0};
};

namespace OrvexQuartz
{
OrvexCGContext* Context(CFTypeRef ref);
OrvexCGImage* Image(CFTypeRef ref);
OrvexCGColor* Color(CFTypeRef ref);
OrvexCGColorSpace* ColorSpace(CFTypeRef ref);
OrvexCGPath* Path(CFTypeRef ref);
OrvexCGDataProvider* Provider(CFTypeRef ref);
CFTypeID ImageType();
CFTypeID ColorType();
} // namespace OrvexQuartz

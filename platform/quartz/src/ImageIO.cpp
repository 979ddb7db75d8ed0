// Image files: PNG read and written with libpng's simplified interface.
#include "QuartzInternal.h"

#include <cerrno>
#include <CoreFoundation/OrvexFilesRead.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
CFTypeID SourceType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CGImageSource");
    return type;
}

CFTypeID DestinationType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CGImageDestination");
    return type;
}

bool IsPNG(const std::vector<uint8_t>& bytes)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && memcmp(bytes.data(), signature, 8) == 0;
}

// The limits every PNG reader of the system keeps (graphics' ImageFile too): the largest side of
// an image (a long film strip may exceed what one cairo surface holds; it is drawn in pieces),
// and a pixel count whose decoded rows fit in memory.
const png_uint_32 kMaxSide = OrvexQuartz::kMaxImageSide;
const uint64_t kMaxPixels = uint64_t(1) << 26;
// The file itself: a picture within the pixel bound is far smaller.
const size_t kMaxFileBytes = 64 * 1024 * 1024;
// What libpng may allocate at once (chunk data, row buffers, the inflater).
const png_alloc_size_t kMaxAllocation = 4 * 1024 * 1024;

// Only a regular file is read: a FIFO, a device or a socket could be endless or never answer. A
// name that is not one now is not opened; the descriptor is checked too (the name may change in
// between), and the open never waits.
FILE* OpenRegularFile(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    const int flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags == -1 ||
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        close(descriptor);
        return nullptr;
    }
    OrvexNoteFileRead(descriptor);
    FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr)
        close(descriptor);
    return file;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = OpenRegularFile(path);
    if (!file)
        return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
    {
        if (bytes.size() + n > kMaxFileBytes)
        {
            fclose(file);
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    bool ok = !ferror(file);
    fclose(file);
    return ok;
}

std::string PathOf(CFURLRef url)
{
    std::vector<UInt8> buffer(4096);
    if (!CFURLGetFileSystemRepresentation(url, true, buffer.data(),
                                          static_cast<CFIndex>(buffer.size())))
        return std::string();
    return reinterpret_cast<const char*>(buffer.data());
}

void FreeBytes(void*, const void* data, size_t)
{
    free(const_cast<void*>(data));
}

CGImageRef MakeImage(void* pixels, size_t width, size_t height, size_t bytesPerRow,
                     size_t bitsPerPixel, CGBitmapInfo info)
{
    CGDataProviderRef provider =
        CGDataProviderCreateWithData(nullptr, pixels, height * bytesPerRow, FreeBytes);
    CGImageRef image =
        CGImageCreate(width, height, 8, bitsPerPixel, bytesPerRow, OrvexQuartz::DeviceRGB(), info,
                      provider, nullptr, true, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}

struct MemoryReader
{
    const uint8_t* bytes;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset)
        png_error(png, "read past the end of the data");
    memcpy(out, reader->bytes + reader->offset, length);
    reader->offset += length;
}

// Decodes a PNG: 24-bit RGB when opaque, 32-bit premultiplied B G R A when it has alpha (an alpha
// channel or a transparency chunk). Samples are taken as stored: 16-bit samples keep their high
// byte, small depths are expanded, no gamma is applied.
CGImageRef DecodePNG(const std::vector<uint8_t>& bytes)
{
    // A damaged file is an answer (no image), not a message on the error stream.
    // libpng's own allocations stay within kMaxAllocation whatever a chunk declares: it only
    // warns of a chunk over its chunk limit and still allocates the declared length; refused
    // here, the chunk is skipped, and one longer than the file ends the read.
    png_structp png = png_create_read_struct_2(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {}, nullptr,
        [](png_structp, png_alloc_size_t size) -> png_voidp
        { return size <= kMaxAllocation ? malloc(size) : nullptr; },
        [](png_structp, png_voidp data) { free(data); });
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    // Only plain pointers live across the jump: they are freed on the error path.
    uint8_t* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        free(pixels);
        free(rows);
        return nullptr;
    }
    MemoryReader reader = {bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &reader, ReadFromMemory);
    // A picture costs memory in proportion to its pixels: text chunks are skipped unread and
    // other ancillary chunks are bounded, whatever sizes they declare.
    static const png_byte skipped[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, skipped, 3);
    png_set_chunk_cache_max(png, 128);
    png_set_chunk_malloc_max(png, 1024 * 1024);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Deflate expands at most about 1032:1: rows the file cannot hold are refused before they
    // are allocated.
    const uint64_t storedBytes = uint64_t(height) * (png_get_rowbytes(png, info) + 1);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        uint64_t(width) * height > kMaxPixels || storedBytes > bytes.size() * 1100)
        png_error(png, "unsupported size");
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (depth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (alpha)
        png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t bytesPerRow = alpha ? 4 * static_cast<size_t>(width)
                               : (3 * static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
    if (png_get_rowbytes(png, info) > bytesPerRow)
        png_error(png, "unexpected row size");
    pixels = static_cast<uint8_t*>(calloc(height, bytesPerRow));
    rows = static_cast<png_bytep*>(malloc(height * sizeof(png_bytep)));
    if (!pixels || !rows)
        png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + y * bytesPerRow;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    free(rows);
    uint8_t* data = pixels;
    if (!alpha)
        return MakeImage(data, width, height, bytesPerRow, 24, kCGImageAlphaNone);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    {
        uint8_t* p = data + 4 * i;
        unsigned a = p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255);
    }
    return MakeImage(data, width, height, bytesPerRow, 32,
                     kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
}
} // namespace

struct OrvexCGImageSource : OrvexCFObject
{
    OrvexCGImageSource() : OrvexCFObject(SourceType()) {}
    std::vector<uint8_t> bytes;
};

struct OrvexCGImageDestination : OrvexCFObject
{
    OrvexCGImageDestination() : OrvexCFObject(DestinationType()) {}
    ~OrvexCGImageDestination() override { CGImageRelease(image); }
    std::string path;
    CGImageRef image = nullptr;
};

namespace
{
OrvexCGImageSource* Source(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGImageSource>(ref, SourceType());
}

OrvexCGImageDestination* Destination(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGImageDestination>(ref, DestinationType());
}
} // namespace

extern "C"
{
    const CFStringRef kCGImageSourceTypeIdentifierHint = CFSTR("kCGImageSourceTypeIdentifierHint");
    const CFStringRef kCGImageSourceShouldCache = CFSTR("kCGImageSourceShouldCache");
    const CFStringRef kCGImageSourceShouldCacheImmediately =
        CFSTR("kCGImageSourceShouldCacheImmediately");
    const CFStringRef kCGImageSourceShouldAllowFloat = CFSTR("kCGImageSourceShouldAllowFloat");
    const CFStringRef kCGImageSourceShouldPreferRGB32 = CFSTR("kCGImageSourceShouldPreferRGB32");

    CFTypeID CGImageSourceGetTypeID(void)
    {
        return SourceType();
    }

    CGImageSourceRef CGImageSourceCreateWithURL(CFURLRef url, CFDictionaryRef)
    {
        std::string path = PathOf(url);
        std::vector<uint8_t> bytes;
        if (path.empty() || !ReadFile(path, bytes))
            return nullptr;
        OrvexCGImageSource* source = new OrvexCGImageSource;
        source->bytes.swap(bytes);
        return source;
    }

    CGImageSourceRef CGImageSourceCreateWithData(CFDataRef data, CFDictionaryRef)
    {
        if (!data)
            return nullptr;
        OrvexCGImageSource* source = new OrvexCGImageSource;
        const UInt8* bytes = CFDataGetBytePtr(data);
        source->bytes.assign(bytes, bytes + CFDataGetLength(data));
        return source;
    }

    CFStringRef CGImageSourceGetType(CGImageSourceRef source)
    {
        OrvexCGImageSource* s = Source(source);
        return s && IsPNG(s->bytes) ? CFSTR("public.png") : nullptr;
    }

    size_t CGImageSourceGetCount(CGImageSourceRef source)
    {
        OrvexCGImageSource* s = Source(source);
        if (!s || !IsPNG(s->bytes))
            return 0;
        // The header must be whole: the signature, then the IHDR chunk of 25 bytes.
        return s->bytes.size() >= 33 && memcmp(s->bytes.data() + 12, "IHDR", 4) == 0 ? 1 : 0;
    }

    CGImageSourceStatus CGImageSourceGetStatus(CGImageSourceRef source)
    {
        OrvexCGImageSource* s = Source(source);
        if (!s || !IsPNG(s->bytes))
            return kCGImageStatusUnknownType;
        return CGImageSourceGetCount(source) ? kCGImageStatusComplete : kCGImageStatusInvalidData;
    }

    CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef source, size_t index,
                                               CFDictionaryRef)
    {
        OrvexCGImageSource* s = Source(source);
        if (!s || index != 0 || !IsPNG(s->bytes))
            return nullptr;
        return DecodePNG(s->bytes);
    }

    CFTypeID CGImageDestinationGetTypeID(void)
    {
        return DestinationType();
    }

    CGImageDestinationRef CGImageDestinationCreateWithURL(CFURLRef url, CFStringRef type,
                                                          size_t count, CFDictionaryRef)
    {
        std::string path = PathOf(url);
        if (path.empty() || count != 1 || !CFEqual(type, CFSTR("public.png")))
            return nullptr;
        OrvexCGImageDestination* d = new OrvexCGImageDestination;
        d->path = path;
        return d;
    }

    void CGImageDestinationAddImage(CGImageDestinationRef dest, CGImageRef image, CFDictionaryRef)
    {
        OrvexCGImageDestination* d = Destination(dest);
        if (!d || !OrvexQuartz::Image(image))
            return;
        CGImageRelease(d->image);
        d->image = CGImageRetain(image);
    }

    bool CGImageDestinationFinalize(CGImageDestinationRef dest)
    {
        OrvexCGImageDestination* d = Destination(dest);
        OrvexCGImage* image = d ? OrvexQuartz::Image(d->image) : nullptr;
        if (!image)
            return false;
        cairo_surface_t* surface = image->CreateSurface();
        if (!surface)
            return false;
        cairo_surface_flush(surface);
        size_t width = image->width, height = image->height;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
        bool a8 = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
        CGImageAlphaInfo info = CGImageGetAlphaInfo(d->image);
        bool alpha = info != kCGImageAlphaNone && info != kCGImageAlphaNoneSkipFirst &&
                     info != kCGImageAlphaNoneSkipLast;
        // Straight (not premultiplied) R G B A or R G B rows.
        std::vector<uint8_t> rows(width * height * (alpha ? 4 : 3));
        uint8_t* out = rows.data();
        for (size_t y = 0; y < height; ++y)
            for (size_t x = 0; x < width; ++x)
            {
                uint32_t w = a8 ? static_cast<uint32_t>(data[y * stride + x]) << 24
                                : reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                unsigned a = w >> 24;
                unsigned c[3] = {(w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF};
                for (unsigned& v : c)
                    v = alpha ? (a ? (v * 255 + a / 2) / a : 0) : v;
                *out++ = static_cast<uint8_t>(std::min(255u, c[0]));
                *out++ = static_cast<uint8_t>(std::min(255u, c[1]));
                *out++ = static_cast<uint8_t>(std::min(255u, c[2]));
                if (alpha)
                    *out++ = static_cast<uint8_t>(a);
            }
        cairo_surface_destroy(surface);
        png_image png;
        memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(width);
        png.height = static_cast<png_uint_32>(height);
        png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        // Written through a stream of its own, so that errno tells the caller what the system
        // refused (a full disk, a file-size limit) once a failed file is removed.
        FILE* file = std::fopen(d->path.c_str(), "wb");
        bool ok = false;
        int error = errno;
        if (file != nullptr)
        {
            ok = png_image_write_to_stdio(&png, file, 0, rows.data(), 0, nullptr) != 0 &&
                 std::fflush(file) == 0 && std::ferror(file) == 0;
            error = ok ? 0 : errno;
            if (std::fclose(file) != 0 && ok)
            {
                ok = false;
                error = errno;
            }
            if (!ok)
                std::remove(d->path.c_str());
        }
        png_image_free(&png);
        errno = error;
        return ok;
    }
}

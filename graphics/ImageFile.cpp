#include "graphics/ImageFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include <CoreFoundation/CoreFoundation.h>
#include <ImageIO/ImageIO.h>

#include "core/Core/CCharString.h"
#include "core/Core/CFilePath.h"
#include "core/System/RegularFile.h"
#include "graphics/BitmapContext.h"
#include "graphics/NativeImage.h"

namespace Orvex::Graphics
{

namespace
{

// Pictures beyond these are refused before any pixel memory is allocated; the image files of the
// platform keep the same limits (the largest side of a native image).
constexpr png_uint_32 kMaxPNGSide = 65535;
// The largest side of a bitmap context (what the platform draws into). A taller or wider picture
// (a long film strip) is decoded into plain memory that only its native image reads.
constexpr png_uint_32 kMaxContextSide = 32767;
constexpr uint64_t kMaxPNGPixels = uint64_t(1) << 26;
// Deflate cannot expand its input by more than about 1032:1, so a file too small to hold the rows
// its header declares is refused before allocating them.
constexpr uint64_t kMaxDeflateRatio = 1100;
// Ancillary chunks kept, and the bytes one of them (once inflated) may take.
constexpr png_uint_32 kMaxPNGAncillaryChunks = 128;
constexpr png_alloc_size_t kMaxPNGChunkBytes = 1024 * 1024;

// What the decoder must release however it ends; kept in memory that survives a longjmp.
struct CPNGRead
{
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    CGContextRef context = nullptr;
    png_bytep* rows = nullptr;
    // Beyond a context's side: plain memory when the caller takes it (an image), else a failure.
    bool plainAllowed = false;
    unsigned char* plain = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void ReleasePNGRead(CPNGRead& read)
{
    if (read.png != nullptr)
        png_destroy_read_struct(&read.png, read.info != nullptr ? &read.info : nullptr, nullptr);
    read.png = nullptr;
    read.info = nullptr;
    std::free(read.rows);
    read.rows = nullptr;
    FreePixelMemory(nullptr, read.plain, 0);
    read.plain = nullptr;
    if (read.context != nullptr)
    {
        // The context does not own its pixel memory; free it with the context.
        void* data = CGBitmapContextGetData(read.context);
        CGContextRelease(read.context);
        FreePixelMemory(nullptr, data, 0);
        read.context = nullptr;
    }
    if (read.file != nullptr)
        std::fclose(read.file);
    read.file = nullptr;
}

uint64_t GetFileSize(FILE* file)
{
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || status.st_size < 0)
        return 0;
    return uint64_t(status.st_size);
}

// The transformations that give every colour type 8-bit samples in the order A, R, G, B.
void SetARGBTransformations(png_structp png, png_infop info, int colorType, int bitDepth)
{
    const bool hasTransparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (hasTransparencyChunk)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    else if (bitDepth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const bool hasAlphaChannel = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparencyChunk;
    if (hasAlphaChannel)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 255, PNG_FILLER_BEFORE);
}

// libpng's own allocations (chunk data, row buffers, the inflater): within kMaxPNGAllocation,
// whatever a chunk declares. libpng only warns of a chunk over its chunk limit and still
// allocates the declared length; refused here, the chunk is skipped, and a chunk longer than the
// file ends the read.
constexpr png_alloc_size_t kMaxPNGAllocation = 4 * 1024 * 1024;

png_voidp BoundedPNGMalloc(png_structp, png_alloc_size_t size)
{
    return size <= kMaxPNGAllocation ? std::malloc(size) : nullptr;
}

void BoundedPNGFree(png_structp, png_voidp data)
{
    std::free(data);
}

// Rewrites each pixel, read as the bytes A, R, G, B, as the premultiplied word 0xAARRGGBB of the
// context's layout; true when any pixel is not fully opaque.
bool Premultiply(unsigned char* pixels, uint64_t count)
{
    bool hasAlpha = false;
    for (uint64_t i = 0; i < count; ++i)
    {
        unsigned char* p = pixels + i * 4;
        const uint32_t a = p[0];
        const uint32_t r = p[1] * a / 255;
        const uint32_t g = p[2] * a / 255;
        const uint32_t b = p[3] * a / 255;
        const uint32_t word = (a << 24) + (r << 16) + (g << 8) + b;
        std::memcpy(p, &word, 4);
        if (a != 255)
            hasAlpha = true;
    }
    return hasAlpha;
}

// The decoding steps from the header on. libpng reports errors by a longjmp back here; nothing
// with a destructor lives in this frame, and everything to release is in read.
bool DecodePNG(CPNGRead& read, bool& hasAlpha)
{
    if (setjmp(*png_set_longjmp_fn(read.png, longjmp, sizeof(jmp_buf))) != 0)
        return false;

    png_set_user_limits(read.png, kMaxPNGSide, kMaxPNGSide);
    // A picture costs memory in proportion to its pixels: the text chunks (nothing reads them)
    // are skipped unread, and any other ancillary chunk is bounded in number and in size, so
    // that a few bytes declaring a huge compressed chunk allocate nothing.
    static const png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(read.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, 3);
    png_set_chunk_cache_max(read.png, kMaxPNGAncillaryChunks);
    png_set_chunk_malloc_max(read.png, kMaxPNGChunkBytes);
    png_init_io(read.png, read.file);
    png_read_info(read.png, read.info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    int compression = 0;
    int filter = 0;
    if (png_get_IHDR(read.png, read.info, &width, &height, &bitDepth, &colorType, &interlace,
                     &compression, &filter) == 0)
        return false;
    if (width == 0 || height == 0 || width > kMaxPNGSide || height > kMaxPNGSide ||
        uint64_t(width) * height > kMaxPNGPixels)
        return false;
    const uint64_t storedBytes = uint64_t(height) * (png_get_rowbytes(read.png, read.info) + 1);
    if (storedBytes > GetFileSize(read.file) * kMaxDeflateRatio)
        return false;

    SetARGBTransformations(read.png, read.info, colorType, bitDepth);
    png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    const size_t rowBytes = size_t(width) * 4;
    if (png_get_rowbytes(read.png, read.info) != rowBytes)
        return false;

    unsigned char* pixels = nullptr;
    if (width <= kMaxContextSide && height <= kMaxContextSide)
    {
        read.context = CreateTopDownBitmapContext(Core::C2DSize(int(width), int(height)), 32);
        pixels = static_cast<unsigned char*>(CGBitmapContextGetData(read.context));
        if (pixels == nullptr || CGBitmapContextGetBytesPerRow(read.context) != rowBytes)
            return false;
    }
    else
    {
        if (!read.plainAllowed)
            return false;
        read.plain = static_cast<unsigned char*>(std::calloc(height, rowBytes));
        pixels = read.plain;
        if (pixels == nullptr)
            return false;
    }
    read.width = width;
    read.height = height;
    read.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (read.rows == nullptr)
        return false;
    for (png_uint_32 i = 0; i < height; ++i)
        read.rows[i] = pixels + size_t(i) * rowBytes;
    png_read_image(read.png, read.rows);

    hasAlpha = Premultiply(pixels, uint64_t(width) * height);
    return true;
}

// Decodes the file into read (a context, or plain memory when read allows it); false, with
// everything released, on any failure.
bool ReadPNGFile(const char* path, CPNGRead& read, bool& hasAlpha)
{
    hasAlpha = false;
    if (path == nullptr || *path == 0)
        return false;
    // Only regular files: a device or a pipe could be endless or never answer.
    read.file = System::OpenRegularFileForReading(path);
    if (read.file == nullptr)
        return false;
    // The library's own messages are kept off the error stream (they would quote a hostile
    // file's chunk names raw): a picture that cannot be read is reported by whoever asked for it.
    read.png = png_create_read_struct_2(
        PNG_LIBPNG_VER_STRING, nullptr,
        [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
        [](png_structp, png_const_charp) {}, nullptr, BoundedPNGMalloc, BoundedPNGFree);
    if (read.png != nullptr)
        read.info = png_create_info_struct(read.png);
    if (read.info == nullptr || !DecodePNG(read, hasAlpha))
    {
        hasAlpha = false;
        ReleasePNGRead(read);
        return false;
    }
    return true;
}

// The PNG road of LoadImageFile: the image adopts the decoded context, or the plain memory of a
// picture beyond a context's side (the same layout: 32-bit premultiplied, rows of width x 4).
CGImageRef LoadPNGImage(const char* path, bool* hasAlpha)
{
    if (hasAlpha != nullptr)
        *hasAlpha = false;
    CPNGRead read;
    read.plainAllowed = true;
    bool alpha = false;
    if (!ReadPNGFile(path, read, alpha))
        return nullptr;
    CGImageRef image = nullptr;
    if (read.context != nullptr)
    {
        image = CreateImageAdoptingContext(read.context);
        read.context = nullptr;
    }
    else
    {
        CBitmapFormat format;
        GetBitmapFormat(32, int(read.width), format);
        CGDataProviderRef provider = CGDataProviderCreateWithData(
            nullptr, read.plain, size_t(read.height) * format.bytesPerRow, FreePixelMemory);
        if (provider != nullptr)
        {
            read.plain = nullptr; // the provider frees it
            image = CGImageCreate(read.width, read.height, format.bitsPerComponent,
                                  size_t(format.bitsPerPixel), format.bytesPerRow,
                                  format.colorSpace, format.bitmapInfo, provider, nullptr, true,
                                  kCGRenderingIntentDefault);
            CGDataProviderRelease(provider);
        }
        CGColorSpaceRelease(format.colorSpace);
    }
    ReleasePNGRead(read);
    if (image != nullptr && hasAlpha != nullptr)
        *hasAlpha = alpha;
    return image;
}

} // namespace

CGContextRef LoadPNGBitmapContext(const char* path, bool* hasAlpha)
{
    if (hasAlpha != nullptr)
        *hasAlpha = false;
    CPNGRead read;
    bool alpha = false;
    if (!ReadPNGFile(path, read, alpha))
        return nullptr;
    CGContextRef context = read.context;
    read.context = nullptr;
    ReleasePNGRead(read);
    if (hasAlpha != nullptr)
        *hasAlpha = alpha;
    return context;
}

CGImageRef LoadImageWithImageSource(const char* path, bool* hasAlpha)
{
    if (hasAlpha != nullptr)
        *hasAlpha = false;
    if (path == nullptr || *path == 0)
        return nullptr;

    CGImageRef image = nullptr;
    CFStringRef string = CFStringCreateWithCString(nullptr, path, kCFStringEncodingUTF8);
    CFURLRef url = nullptr;
    CGImageSourceRef source = nullptr;
    CFDictionaryRef options = nullptr;
    if (string != nullptr)
        url = CFURLCreateWithFileSystemPath(nullptr, string, kCFURLPOSIXPathStyle, false);
    if (url != nullptr)
        source = CGImageSourceCreateWithURL(url, nullptr);
    if (source != nullptr)
    {
        const void* keys[2] = {kCGImageSourceShouldCache, kCGImageSourceShouldPreferRGB32};
        const void* values[2] = {kCFBooleanTrue, kCFBooleanTrue};
        options = CFDictionaryCreate(nullptr, keys, values, 2, nullptr, nullptr);
        image = CGImageSourceCreateImageAtIndex(source, 0, options);
    }
    if (image != nullptr)
    {
        const size_t bitsPerPixel = CGImageGetBitsPerPixel(image);
        const Core::C2DSize size = GetNativeImageSize(image);
        // Redrawn into the system's 32-bit layout; a picture beyond a context's side (a long
        // film strip) stays as it was read, without a trial allocation of a context.
        if (bitsPerPixel == 24 && size.width <= int(kMaxContextSide) &&
            size.height <= int(kMaxContextSide))
        {
            CGContextRef context = CreateBitmapContext(size, 24);
            if (context != nullptr)
            {
                CGContextDrawImage(context, CGRectMake(0, 0, size.width, size.height), image);
                CGImageRelease(image);
                image = CreateImageAdoptingContext(context);
            }
        }
        else if (bitsPerPixel == 32 && hasAlpha != nullptr)
        {
            *hasAlpha = true;
        }
    }
    if (options != nullptr)
        CFRelease(options);
    if (source != nullptr)
        CFRelease(source);
    if (url != nullptr)
        CFRelease(url);
    if (string != nullptr)
        CFRelease(string);
    return image;
}

bool ReadImageFileSize(const char* path, Core::C2DSize& size)
{
    size = Core::C2DSize(0, 0);
    if (path == nullptr || *path == 0)
        return false;
    FILE* file = System::OpenRegularFileForReading(path);
    if (file == nullptr)
        return false;
    // The signature, the first chunk's length (13) and type, then width and height, big endian.
    static const unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    unsigned char header[24];
    const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    if (!read || std::memcmp(header, kStart, sizeof kStart) != 0)
        return false;
    const auto word = [&header](int at)
    {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
               (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]);
    };
    const uint32_t width = word(16);
    const uint32_t height = word(20);
    // Beyond the largest side either road decodes: no picture (and no int overflow).
    if (width == 0 || height == 0 || width > kMaxPNGSide || height > kMaxPNGSide)
        return false;
    size = Core::C2DSize(int(width), int(height));
    return true;
}

CGImageRef LoadImageFile(const char* path, bool* hasAlpha)
{
    if (path == nullptr || *path == 0)
        return nullptr;
    Core::CCharString extension(Core::CFilePath(path).GetExtension(), true);
    extension.ToLower();
    if (extension.IsEqualTo(".png"))
        return LoadPNGImage(path, hasAlpha);
    return LoadImageWithImageSource(path, hasAlpha);
}

} // namespace Orvex::Graphics

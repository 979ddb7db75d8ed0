/*
 * Checks that PNG pictures are decoded to the expected pixel layouts, that unusable input gives a
 * null image, and that a written picture reads back. WritePNG makes the input with libpng
 * directly, so the reader is not judged by the writer under test. Load then takes the path through
 * a CFURL and an image source to a CGImage, and Bytes exposes its pixels for comparison. The last
 * test goes the other way, from a bitmap context through an image destination to a file, and uses
 * Load to read it again.
 */
#include "QuartzTestSupport.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// An empty name gives the folder itself with a trailing slash, which one test uses as a path that
// is no regular file.
std::string TempPath(const char* name)
{
    return OrvexTest::ProcessFolder() + "/" + name;
}

// Writes a PNG with libpng: rows of already packed samples in the given colour type and depth.
void WritePNG(const std::string& path, int width, int height, int colorType, int depth,
              const std::vector<std::vector<uint8_t>>& rows,
              const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {})
{
    FILE* file = fopen(path.c_str(), "wb");
    // A failed ASSERT leaves only this function, not the calling test, and needs the function to
    // return void.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, depth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency must be set before png_write_info, which writes the chunks that
    // precede the pixel rows.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // For a palette picture these are alpha values for the first entries, and entries beyond the
    // list are opaque: {0} with two colours makes entry 0 transparent and leaves entry 1 solid.
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    for (const auto& row : rows)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

// Returns an image the caller must release, or null when the source or the image cannot be made,
// so tests of bad input use it too.
CGImageRef Load(const std::string& path)
{
    CFStringRef string = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, string, kCFURLPOSIXPathStyle, false);
    CGImageSourceRef source = CGImageSourceCreateWithURL(url, nullptr);
    CGImageRef image = nullptr;
    if (source)
    {
        const void* keys[] = {kCGImageSourceShouldCache, kCGImageSourceShouldPreferRGB32};
        const void* values[] = {kCFBooleanTrue, kCFBooleanTrue};
        // With null callbacks the dictionary neither retains its contents nor compares keys by
        // value. That works here because keys and values are constants that outlive it.
        CFDictionaryRef options = CFDictionaryCreate(nullptr, keys, values, 2, nullptr, nullptr);
        image = CGImageSourceCreateImageAtIndex(source, 0, options);
        CFRelease(options);
        CFRelease(source);
    }
    CFRelease(url);
    CFRelease(string);
    return image;
}

// The pointer is borrowed from the image's data provider, so read the pixels before releasing the
// image.
const uint8_t* Bytes(CGImageRef image)
{
    return static_cast<const uint8_t*>(
        OrvexCGDataProviderGetBytes(CGImageGetDataProvider(image), nullptr));
}
} // namespace

TEST(ImageIOTest, OpaquePictureGivesTwentyFourBitRGB)
{
    std::string path = TempPath("opaque.png");
    WritePNG(path, 2, 1, PNG_COLOR_TYPE_RGB, 8, {{200, 100, 50, 1, 2, 3}});
    CGImageRef image = Load(path);
    ASSERT_NE(image, nullptr);
    // Load asks for 32-bit RGB by preference, yet a picture without alpha is expected to stay at
    // three bytes a pixel.
    EXPECT_EQ(CGImageGetBitsPerPixel(image), 24u);
    EXPECT_EQ(CGImageGetAlphaInfo(image), kCGImageAlphaNone);
    EXPECT_EQ(CGImageGetWidth(image), 2u);
    const uint8_t* p = Bytes(image);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 6), (std::vector<uint8_t>{200, 100, 50, 1, 2, 3}));
    CGImageRelease(image);
}

TEST(ImageIOTest, TransparentPictureGivesPremultipliedBGRA)
{
    std::string path = TempPath("alpha.png");
    WritePNG(path, 2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{200, 100, 50, 128, 10, 20, 30, 255}});
    CGImageRef image = Load(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(CGImageGetBitsPerPixel(image), 32u);
    // This is kCGBitmapByteOrder32Little (0x2000) with kCGImageAlphaPremultipliedFirst (2): a
    // little-endian word reads as 0xAARRGGBB.
    EXPECT_EQ(CGImageGetBitmapInfo(image), 0x2002u);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(Bytes(image));
    // Each colour is scaled by alpha 128/255: 200 becomes 100 (0x64), 100 becomes 50 (0x32) and 50
    // becomes 25 (0x19). The second pixel is opaque and keeps its values.
    EXPECT_EQ(words[0], 0x80643219u);
    EXPECT_EQ(words[1], 0xFF0A141Eu);
    CGImageRelease(image);
}

TEST(ImageIOTest, PaletteTransparencyAndOtherDepthsAreExpanded)
{
    std::string palettePath = TempPath("palette.png");
    WritePNG(palettePath, 2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, {{255, 0, 0}, {0, 0, 255}},
             {0});
    CGImageRef palette = Load(palettePath);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(CGImageGetBitsPerPixel(palette), 32u);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(Bytes(palette));
    EXPECT_EQ(words[0], 0u); // fully transparent red is premultiplied to nothing
    EXPECT_EQ(words[1], 0xFF0000FFu);
    CGImageRelease(palette);

    std::string deepPath = TempPath("deep.png");
    // PNG stores 16-bit samples high byte first, so green is 0x8000. Scaled to 8 bits that is
    // about 127.5, hence the tolerance below.
    WritePNG(deepPath, 1, 1, PNG_COLOR_TYPE_RGB, 16, {{0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}});
    CGImageRef deep = Load(deepPath);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(CGImageGetBitsPerPixel(deep), 24u);
    EXPECT_EQ(Bytes(deep)[0], 255);
    EXPECT_TRUE(Near(Bytes(deep)[1], 128));
    CGImageRelease(deep);

    std::string bitPath = TempPath("onebit.png");
    // 0xA0 is 10100000 in bits, one pixel each from the left: white, black, white, then black.
    // Each grey bit widens to three equal bytes of 255 or 0.
    WritePNG(bitPath, 8, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xA0}});
    CGImageRef bits = Load(bitPath);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(CGImageGetBitsPerPixel(bits), 24u);
    const uint8_t* p = Bytes(bits);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 9),
              (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 255, 255, 255}));
    CGImageRelease(bits);
}

TEST(ImageIOTest, ContentDecidesNotTheFileName)
{
    std::string path = TempPath("really-a-png.jpg");
    WritePNG(path, 1, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3}});
    CGImageRef image = Load(path);
    ASSERT_NE(image, nullptr);
    CGImageRelease(image);

    EXPECT_EQ(Load(TempPath("missing.png")), nullptr);
    std::string corrupt = TempPath("corrupt.png");
    FILE* file = fopen(corrupt.c_str(), "wb");
    // The eight signature bytes are valid but no header chunk follows, so the file passes for a
    // PNG at first and has to fail in decoding.
    const char bytes[] = "\x89PNG\r\n\x1a\nnot really";
    fwrite(bytes, 1, sizeof bytes, file);
    fclose(file);
    EXPECT_EQ(Load(corrupt), nullptr);
}

// Only regular files are read, and nothing waits: a FIFO without a writer (named by a skin as a
// picture) would block an open for ever; a device could be endless. A link to a picture still
// reads.
TEST(ImageIOTest, OnlyRegularFilesAreReadAndNothingWaits)
{
    const std::string pipe = TempPath("picture-fifo");
    // Leftovers are removed first because mkfifo and symlink fail when the name already exists.
    std::remove(pipe.c_str());
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    const std::string picture = TempPath("linked.png");
    WritePNG(picture, 1, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3}});
    const std::string link = TempPath("link-to-picture");
    std::remove(link.c_str());
    ASSERT_EQ(0, symlink(picture.c_str(), link.c_str()));
    const std::string fifoLink = TempPath("link-to-fifo.png");
    std::remove(fifoLink.c_str());
    ASSERT_EQ(0, symlink(pipe.c_str(), fifoLink.c_str()));

    // The cases are a FIFO, a link to it, an endless device and a directory. A reader that blocked
    // on one would hang the test here instead of failing it.
    for (const std::string& path : {pipe, fifoLink, std::string("/dev/zero"), TempPath("")})
        EXPECT_EQ(Load(path), nullptr) << path;
    CGImageRef image = Load(link);
    EXPECT_NE(image, nullptr);
    // CGImageRelease accepts null, so the check above need not stop the test and the clean-up
    // below still runs.
    CGImageRelease(image);
    std::remove(pipe.c_str());
    std::remove(fifoLink.c_str());
}

TEST(ImageIOTest, WrittenPNGReadsBackTheSamePixels)
{
    TestBitmap bitmap(3, 2);
    CGContextSetRGBFillColor(bitmap.context, 1, 0, 0, 1);
    CGContextFillRect(bitmap.context, CGRectMake(0, 0, 1, 1));
    CGContextSetRGBFillColor(bitmap.context, 0, 0, 1, 0.5);
    // The context is top-down, so this fills column 2 of the lower row: word 1 * 3 + 2 = 5 when
    // read back.
    CGContextFillRect(bitmap.context, CGRectMake(2, 1, 1, 1));
    CGImageRef image = CGBitmapContextCreateImage(bitmap.context);
    std::string path = TempPath("written.png");
    CFStringRef string = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, string, kCFURLPOSIXPathStyle, false);
    EXPECT_EQ(CGImageDestinationCreateWithURL(url, CFSTR("public.jpeg"), 1, nullptr), nullptr);
    CGImageDestinationRef destination =
        CGImageDestinationCreateWithURL(url, CFSTR("public.png"), 1, nullptr);
    ASSERT_NE(destination, nullptr);
    // Finalizing without an image must fail, and must leave the destination usable for the image
    // added next.
    EXPECT_FALSE(CGImageDestinationFinalize(destination));
    CGImageDestinationAddImage(destination, image, nullptr);
    EXPECT_TRUE(CGImageDestinationFinalize(destination));
    CFRelease(destination);
    CFRelease(url);
    CFRelease(string);
    CGImageRelease(image);

    CGImageRef back = Load(path);
    ASSERT_NE(back, nullptr);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(Bytes(back));
    EXPECT_EQ(words[0], 0xFFFF0000u);
    EXPECT_EQ(words[1], 0u);
    // PNG holds colours that are not premultiplied, so half-transparent blue is divided by alpha
    // on writing and multiplied again on reading. Alpha and blue both end near 128, with one step
    // allowed for rounding.
    EXPECT_TRUE(Near(words[5] >> 24, 128));
    EXPECT_TRUE(Near(words[5] & 0xFF, 128));
    CGImageRelease(back);
}

#include <gtest/gtest.h>

#include <CoreGraphics/CoreGraphics.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/CDIBBitmap.h"
#include "graphics/CMultiFilmStripDrawer.h"
#include "graphics/CSharedImage.h"
#include "graphics/IDrawSurface.h"
#include "graphics/ImageFile.h"
#include "tests/graphics/files/TestPNGFiles.h"

using namespace Orvex::Graphics;
using namespace TestPNGFiles;

namespace
{

// A knob strip taller than one drawing surface holds: 100 frames of 8 x 400, frame k all of
// one colour of its own.
constexpr int kFrames = 100;
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 400;

// The premultiplied word 0xAARRGGBB of frame k (opaque).
uint32_t FrameWord(int k)
{
    return 0xFF000000u | uint32_t(k * 2 + 10) << 16 | uint32_t(250 - k) << 8 |
           uint32_t(k * 37 % 256);
}

std::string WriteStrip(const char* name, bool alpha)
{
    CPNGSpec spec;
    spec.width = kFrameWidth;
    spec.height = kFrames * kFrameHeight;
    spec.colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
        {
            const uint32_t word = FrameWord(y / kFrameHeight);
            spec.data.push_back(static_cast<unsigned char>(word >> 16));
            spec.data.push_back(static_cast<unsigned char>(word >> 8));
            spec.data.push_back(static_cast<unsigned char>(word));
            if (alpha)
                spec.data.push_back(255);
        }
    const std::string path = OutputPath(name);
    EXPECT_TRUE(WritePNG(path, spec));
    return path;
}

// The rows of an 8-pixel-wide 32-bit bitmap that are not all of the word; "" when every row is.
std::string RowsNotOf(const CDIBBitmap& bitmap, int rows, uint32_t (*wordOfRow)(int))
{
    std::string wrong;
    const unsigned char* data = bitmap.GetData();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
        {
            uint32_t word;
            std::memcpy(&word, data + (size_t(y) * kFrameWidth + x) * 4, 4);
            if (word != wordOfRow(y))
            {
                char text[64];
                std::snprintf(text, sizeof text, " row %d %08x", y, word);
                wrong += text;
                break;
            }
        }
    return wrong;
}

int g_frame = 0;
uint32_t CurrentFrameWord(int)
{
    return FrameWord(g_frame);
}

// The rows of a bitmap over strip rows kSeamTop and on, across the first surface's last row.
constexpr int kSeamTop = 32600;
uint32_t SeamRowWord(int y)
{
    return FrameWord((kSeamTop + y) / kFrameHeight);
}

} // namespace

// Both PNG readers (the system's own, and the platform's image reader, which gives 24-bit images
// for opaque files) load a strip taller than a drawing surface; a film strip drawer shows each
// frame asked for, and the whole strip drawn shows its rows in place across the surfaces it is
// drawn in.
TEST(TallFilmStrip, LoadsThroughBothReadersAndDrawsEveryFrameInPlace)
{
    struct Case
    {
        const char* name;
        bool alpha;
        bool platformReader;
    };
    const Case cases[] = {{"strip-rgb.png", false, false},
                          {"strip-rgba.png", true, false},
                          {"strip-rgb-platform.png", false, true},
                          {"strip-rgba-platform.png", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteStrip(c.name, c.alpha);
        bool hasAlpha = true;
        CGImageRef native = c.platformReader ? LoadImageWithImageSource(path.c_str(), &hasAlpha)
                                             : LoadImageFile(path.c_str(), &hasAlpha);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(CGImageGetWidth(native), size_t(kFrameWidth));
        EXPECT_EQ(CGImageGetHeight(native), size_t(kFrames * kFrameHeight));
        // No copy beyond the picture's own pixels: the image reads the decoded rows.
        EXPECT_LE(CGImageGetBytesPerRow(native) * CGImageGetHeight(native),
                  size_t(kFrameWidth) * 4 * kFrames * kFrameHeight);
        CSharedImage image(native);

        CMultiFilmStripDrawer drawer;
        drawer.GetCatalog().SetCount(1);
        drawer.GetCatalog().SetImage(0, &image, nullptr);
        drawer.SetImagesCount(kFrames);
        drawer.FitSizeToImages();
        EXPECT_TRUE(drawer.GetSize().IsEqual(Orvex::Core::C2DPoint(kFrameWidth, kFrameHeight)));
        CDIBBitmap target(Orvex::Core::C2DSize(kFrameWidth, kFrameHeight), 32);
        for (int frame : {0, 1, 50, 81, 82, 98, 99})
        {
            drawer.SetCurrentFrame(frame);
            std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
            drawer.Draw(*surface, nullptr);
            surface.reset();
            g_frame = frame;
            EXPECT_EQ(RowsNotOf(target, kFrameHeight, CurrentFrameWord), "") << "frame " << frame;
        }

        // The whole strip, placed so that the bitmap shows strip rows 32600 to 32999.
        std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
        surface->DrawImage(image, Orvex::Core::C2DPoint(0, 0), Orvex::Core::C2DPoint(0, -kSeamTop),
                           Orvex::Core::C2DSize(kFrameWidth, kFrames * kFrameHeight));
        surface.reset();
        EXPECT_EQ(RowsNotOf(target, kFrameHeight, SeamRowWord), "");
    }
}

// The two readers keep one side limit: a picture of 65535 rows loads through both, one of 65536
// through neither.
TEST(TallFilmStrip, BothReadersAgreeOnTheLargestSide)
{
    for (int height : {65535, 65536})
    {
        SCOPED_TRACE(height);
        CPNGSpec spec;
        spec.width = 1;
        spec.height = height;
        spec.data.assign(size_t(height) * 3, 0x80);
        const std::string path = OutputPath("side-" + std::to_string(height) + ".png");
        ASSERT_TRUE(WritePNG(path, spec));
        for (bool platformReader : {false, true})
        {
            bool hasAlpha = true;
            CGImageRef image = platformReader ? LoadImageWithImageSource(path.c_str(), &hasAlpha)
                                              : LoadImageFile(path.c_str(), &hasAlpha);
            EXPECT_EQ(image != nullptr, height == 65535) << "platform reader " << platformReader;
            EXPECT_FALSE(hasAlpha);
            if (image != nullptr)
                CGImageRelease(image);
        }
    }
}

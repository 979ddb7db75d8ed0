/*
 * Exercises the cache of CGraphicResourcesManager through real PNG files: plain images, images
 * combined with a mask file, alpha masks and grey bitmaps, then what the two kinds of purge drop.
 * Tests write small pictures, request them and compare handles, share counts and pixels. What the
 * manager returns is an object the caller deletes, while the native data behind it is shared with
 * the cache. Order matters within a test, since the first request fixes a file's contents or
 * absence until a purge forgets them.
 */
#include <gtest/gtest.h>

#include <CoreGraphics/CoreGraphics.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/BitmapContext.h"
#include "graphics/CGraphicResourcesManager.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"
#include "tests/graphics/files/TestPNGFiles.h"
#include "tests/graphics/resources/GreyLevels.h"

using namespace Orvex::Graphics;
using namespace TestPNGFiles;

namespace
{

// Draws the image into a 32-bit context of its own size and copies the pixels out as words
// 0xAARRGGBB, so images compare by value whatever layout they hold inside. The single copy counts
// on rows without padding.
std::vector<uint32_t> ImageWords(const IImage& image)
{
    const Orvex::Core::C2DSize size = image.GetSize();
    CGContextRef context = CreateBitmapContext(size, 32);
    CGContextDrawImage(context, CGRectMake(0, 0, size.width, size.height), image.GetSystemHandle());
    std::vector<uint32_t> words(size_t(size.width) * size.height);
    std::memcpy(words.data(), CGBitmapContextGetData(context), words.size() * 4);
    // The pixel block is freed here and not by the context, so its address has to be fetched while
    // the context still exists and the block freed after the release.
    void* data = CGBitmapContextGetData(context);
    CGContextRelease(context);
    std::free(data);
    return words;
}

// Googletest builds a new fixture for each test, so a test starts with an empty cache and cannot
// see images or failures remembered by another.
class CGraphicResourcesManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name goes into the file names, so tests that use the same short name, such as
        // none.png, work on different paths.
        prefix = OutputPath(std::string(info->name()) + "-");
    }

    std::string Write(const char* name, const CPNGSpec& spec)
    {
        const std::string path = prefix + name;
        EXPECT_TRUE(WritePNG(path, spec)) << path;
        return path;
    }

    // A path where no file is (one left by an earlier run is removed).
    std::string Missing(const char* name) const
    {
        const std::string path = prefix + name;
        std::remove(path.c_str());
        return path;
    }

    std::string prefix;
    CGraphicResourcesManager manager;
};

} // namespace

// Two requests for one file give two wrapper objects over one native image. Both must report the
// alpha channel, which is why hasAlpha is set back to false in between.
TEST_F(CGraphicResourcesManagerTest, RequestsShareOneNativeImage)
{
    const std::string file = Write("a.png", RGBA(1, 1, {10, 20, 30, 128}));
    bool hasAlpha = false;
    ISharedImage* first = manager.GetImage(file.c_str(), &hasAlpha);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(hasAlpha);
    hasAlpha = false;
    ISharedImage* second = manager.GetImage(file.c_str(), &hasAlpha);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(hasAlpha);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetSystemHandle(), second->GetSystemHandle());
    // Three shares: the two objects handed out and the one the manager keeps in its cache.
    EXPECT_EQ(first->GetShareCount(), 3);
    delete first;
    delete second;
}

TEST_F(CGraphicResourcesManagerTest, AFailedFileIsRememberedUntilAFullPurge)
{
    const std::string file = Missing("late.png");
    bool hasAlpha = true;
    EXPECT_EQ(manager.GetImage(file.c_str(), &hasAlpha), nullptr);
    EXPECT_FALSE(hasAlpha);
    // The file appears, but the failure stands: the loader is not tried again.
    Write("late.png", RGB(1, 1, {1, 2, 3}));
    EXPECT_EQ(manager.GetImage(file.c_str(), nullptr), nullptr);
    // A partial purge leaves the remembered failure in place; the full one forgets it, and the
    // file written above is then loaded.
    manager.Purge(false);
    EXPECT_EQ(manager.GetImage(file.c_str(), nullptr), nullptr);
    manager.Purge(true);
    ISharedImage* image = manager.GetImage(file.c_str(), nullptr);
    EXPECT_NE(image, nullptr);
    delete image;

    EXPECT_EQ(manager.GetImage("", &hasAlpha), nullptr);
    EXPECT_EQ(manager.GetImage(nullptr, nullptr), nullptr);
}

TEST_F(CGraphicResourcesManagerTest, MaskedImageTakesTheMaskLuminanceAsAlpha)
{
    const std::string file =
        Write("colour.png", RGB(3, 1, {200, 100, 50, 200, 100, 50, 200, 100, 50}));
    // White, black and a grey of luminance 100.
    const std::string mask = Write("mask.png", RGB(3, 1, {255, 255, 255, 0, 0, 0, 100, 100, 100}));
    bool hasAlpha = false;
    ISharedImage* image = manager.GetMaskedImage(file.c_str(), mask.c_str(), &hasAlpha);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(hasAlpha);
    // 200 x 100 / 255 = 78, 100 x 100 / 255 = 39, 50 x 100 / 255 = 19.
    EXPECT_EQ(ImageWords(*image), (std::vector<uint32_t>{0xFFC86432u, 0u, 0x644E2713u}));

    ISharedImage* again = manager.GetMaskedImage(file.c_str(), mask.c_str(), &hasAlpha);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSystemHandle(), image->GetSystemHandle());
    delete image;
    delete again;
}

TEST_F(CGraphicResourcesManagerTest, MaskedImageWithoutAUsableMask)
{
    const std::string file = Write("plain.png", RGB(1, 1, {1, 2, 3}));
    // Held to the end of the test, so its handle stays valid for the comparisons below, even after
    // the full purge has dropped the cache's share.
    ISharedImage* plain = manager.GetImage(file.c_str(), nullptr);
    ASSERT_NE(plain, nullptr);

    // No mask name: exactly the plain image.
    bool hasAlpha = true;
    ISharedImage* same = manager.GetMaskedImage(file.c_str(), "", &hasAlpha);
    ASSERT_NE(same, nullptr);
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(same->GetSystemHandle(), plain->GetSystemHandle());
    delete same;

    // A missing mask gives the plain image. The combination is not remembered, but the mask
    // file's own failure is (as for any image file), so it stays plain until a full purge.
    const std::string mask = Missing("late-mask.png");
    hasAlpha = true;
    ISharedImage* unmasked = manager.GetMaskedImage(file.c_str(), mask.c_str(), &hasAlpha);
    ASSERT_NE(unmasked, nullptr);
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(unmasked->GetSystemHandle(), plain->GetSystemHandle());
    delete unmasked;
    Write("late-mask.png", RGB(1, 1, {255, 255, 255}));
    unmasked = manager.GetMaskedImage(file.c_str(), mask.c_str(), &hasAlpha);
    ASSERT_NE(unmasked, nullptr);
    EXPECT_EQ(unmasked->GetSystemHandle(), plain->GetSystemHandle());
    delete unmasked;
    manager.Purge(true);
    ISharedImage* masked = manager.GetMaskedImage(file.c_str(), mask.c_str(), &hasAlpha);
    ASSERT_NE(masked, nullptr);
    EXPECT_TRUE(hasAlpha);
    EXPECT_NE(masked->GetSystemHandle(), plain->GetSystemHandle());
    delete masked;
    delete plain;

    // A missing image file gives null and leaves hasAlpha alone.
    hasAlpha = true;
    EXPECT_EQ(manager.GetMaskedImage(Missing("none.png").c_str(), mask.c_str(), &hasAlpha),
              nullptr);
    EXPECT_FALSE(hasAlpha);
    // With an empty image name the flag keeps the value it had, unlike the missing file just
    // before, which sets it to false.
    hasAlpha = true;
    EXPECT_EQ(manager.GetMaskedImage("", mask.c_str(), &hasAlpha), nullptr);
    EXPECT_TRUE(hasAlpha);
}

// The alphas 128, 0 and 255 come back as grey levels, whatever the colours beside them. A repeated
// request shares the same pixel data, counted as two callers plus the cache. A picture without an
// alpha channel has no mask and gives null, as a missing file or an empty name does.
TEST_F(CGraphicResourcesManagerTest, AlphaMaskCarriesTheImageAlphaAsGrey)
{
    const std::string file =
        Write("alpha.png", RGBA(3, 1, {255, 0, 0, 128, 0, 0, 0, 0, 9, 9, 9, 255}));
    ISharedBitmap* mask = manager.GetAlphaMask(file.c_str());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetBitsPerPixel(), 8);
    EXPECT_EQ(GreyLevels(*mask), (std::vector<int>{128, 0, 255}));
    ISharedBitmap* again = manager.GetAlphaMask(file.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetData(), mask->GetData());
    EXPECT_EQ(mask->GetShareCount(), 3);
    delete mask;
    delete again;

    const std::string opaque = Write("opaque.png", RGB(1, 1, {1, 2, 3}));
    EXPECT_EQ(manager.GetAlphaMask(opaque.c_str()), nullptr);
    EXPECT_EQ(manager.GetAlphaMask(Missing("none.png").c_str()), nullptr);
    EXPECT_EQ(manager.GetAlphaMask(""), nullptr);
}

TEST_F(CGraphicResourcesManagerTest, BitmapIsAGreyPictureOfTheFile)
{
    const std::string file =
        Write("grey.png",
              RGB(3, 2, {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0, 255, 255, 255, 0, 0, 0}));
    ISharedBitmap* bitmap = manager.GetBitmap(file.c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetBitsPerPixel(), 8);
    EXPECT_EQ(bitmap->GetSize().width, 3);
    EXPECT_EQ(bitmap->GetSize().height, 2);
    // Levels run row by row, so index 4 is x 1, y 1. The middle grey may be off by one through the
    // conversion, black and white may not.
    const std::vector<int> levels = GreyLevels(*bitmap);
    ASSERT_EQ(levels.size(), 6u);
    EXPECT_EQ(levels[0], 255);
    EXPECT_EQ(levels[1], 0);
    EXPECT_NEAR(levels[2], 128, 1);
    EXPECT_EQ(levels[4], 255);
    ISharedBitmap* again = manager.GetBitmap(file.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetData(), bitmap->GetData());
    delete again;
    delete bitmap;

    EXPECT_EQ(manager.GetBitmap(Missing("none.png").c_str()), nullptr);
    EXPECT_EQ(manager.GetBitmap(nullptr), nullptr);
}

TEST_F(CGraphicResourcesManagerTest, PurgeKeepsWhatOthersStillHold)
{
    const std::string released = Write("released.png", RGB(1, 1, {10, 10, 10}));
    const std::string held = Write("held.png", RGB(1, 1, {20, 20, 20}));
    // Deleting the returned object at once leaves the cache as the one holder, which is what lets
    // a partial purge drop the entry.
    delete manager.GetImage(released.c_str(), nullptr);
    ISharedImage* heldImage = manager.GetImage(held.c_str(), nullptr);
    ASSERT_NE(heldImage, nullptr);
    delete manager.GetBitmap(released.c_str());

    // New contents on disk show only where the purge dropped the entry.
    Write("released.png", RGB(1, 1, {30, 30, 30}));
    Write("held.png", RGB(1, 1, {40, 40, 40}));
    manager.Purge(false);
    EXPECT_EQ(heldImage->GetShareCount(), 2);

    ISharedImage* reloaded = manager.GetImage(released.c_str(), nullptr);
    ISharedImage* cached = manager.GetImage(held.c_str(), nullptr);
    ASSERT_NE(reloaded, nullptr);
    ASSERT_NE(cached, nullptr);
    // 30 is 1E, the new contents; 20 is 14, the contents from before the file was overwritten.
    EXPECT_EQ(ImageWords(*reloaded), std::vector<uint32_t>{0xFF1E1E1Eu});
    EXPECT_EQ(ImageWords(*cached), std::vector<uint32_t>{0xFF141414u});
    ISharedBitmap* bitmap = manager.GetBitmap(released.c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GreyLevels(*bitmap), std::vector<int>{30});
    delete bitmap;
    delete reloaded;
    delete cached;

    // A full purge drops the cache's shares even of images still held.
    manager.Purge(true);
    EXPECT_EQ(heldImage->GetShareCount(), 1);
    delete heldImage;
}

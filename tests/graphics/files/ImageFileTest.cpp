/*
 * Exercises the image file loaders by writing small files, loading them and comparing the pixels
 * as premultiplied 0xAARRGGBB words. Good files come from WritePNG; broken or hostile ones are
 * made by cutting, patching or extending the bytes of a good one, with checksums recomputed where
 * the loader should get past them. Results of LoadPNGBitmapContext are read straight from the
 * context's memory, while native images are first drawn into a 32-bit context. The hasAlpha flag
 * is usually preset to the wrong answer, so a loader that leaves it untouched is noticed.
 */
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

#include "graphics/BitmapContext.h"
#include "graphics/ImageFile.h"
#include "tests/graphics/files/TestPNGFiles.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/TestFolder.h"

using namespace Orvex::Graphics;
using namespace TestPNGFiles;

namespace
{

// The 32-bit words of a decoded context, row after row from the top.
std::vector<uint32_t> ReadWords(CGContextRef context)
{
    const size_t width = CGBitmapContextGetWidth(context);
    const size_t height = CGBitmapContextGetHeight(context);
    std::vector<uint32_t> words(width * height);
    // The rows are copied as one block, so this holds only for contexts of 4 bytes per pixel whose
    // rows have no padding between them.
    std::memcpy(words.data(), CGBitmapContextGetData(context), words.size() * 4);
    return words;
}

// Decodes the file through the PNG road; an empty result for a failure (hasAlpha must be false).
std::vector<uint32_t> DecodeWords(const std::string& path, bool& hasAlpha)
{
    // Starts as true so that the check on the failure path proves the loader cleared it.
    hasAlpha = true;
    CGContextRef context = LoadPNGBitmapContext(path.c_str(), &hasAlpha);
    if (context == nullptr)
    {
        EXPECT_FALSE(hasAlpha) << path;
        return {};
    }
    EXPECT_EQ(CGBitmapContextGetBitsPerPixel(context), 32u);
    std::vector<uint32_t> words = ReadWords(context);
    // The caller owns both the context and its pixel memory. The pointer has to be fetched while
    // the context lives, and the memory may be freed only after the context that uses it is
    // released.
    void* data = CGBitmapContextGetData(context);
    CGContextRelease(context);
    std::free(data);
    return words;
}

// The pixels of a native image drawn into a 32-bit context of its size.
std::vector<uint32_t> ImageWords(CGImageRef image)
{
    const Orvex::Core::C2DSize size(int(CGImageGetWidth(image)), int(CGImageGetHeight(image)));
    CGContextRef context = CreateBitmapContext(size, 32);
    // The rectangle has the image's own size, so pixels are copied one to one and no scaling blurs
    // the words.
    CGContextDrawImage(context, CGRectMake(0, 0, size.width, size.height), image);
    std::vector<uint32_t> words = ReadWords(context);
    void* data = CGBitmapContextGetData(context);
    CGContextRelease(context);
    std::free(data);
    return words;
}

// The CRC that PNG chunks carry, worked out bit by bit: it starts from all ones and is inverted at
// the end.
uint32_t Crc32(const unsigned char* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= bytes[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four bytes in place, most significant first as PNG stores its integers; the vector
// must already reach at + 4.
void PutBigEndian(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
{
    bytes[at] = value >> 24;
    bytes[at + 1] = (value >> 16) & 0xFF;
    bytes[at + 2] = (value >> 8) & 0xFF;
    bytes[at + 3] = value & 0xFF;
}

// A copy of a PNG file whose header declares another size, with a valid header checksum.
std::vector<unsigned char> WithDeclaredSize(std::vector<unsigned char> bytes, uint32_t width,
                                            uint32_t height)
{
    // Signature (8), IHDR length (4), "IHDR" (4), width at 16, height at 20, CRC at 29.
    PutBigEndian(bytes, 16, width);
    PutBigEndian(bytes, 20, height);
    // The checksum covers the chunk type and its 13 data bytes, 4 + 13 = 17 bytes from offset 12,
    // so it has to be computed after both sizes are in place.
    PutBigEndian(bytes, 29, Crc32(bytes.data() + 12, 17));
    return bytes;
}

// Builds an RGB picture of pseudo-random samples. The fixed seed gives the same picture in every
// run, and noise hardly compresses, so the file stays large enough to cut and damage in its image
// data.
CPNGSpec Noise(int width, int height)
{
    std::vector<unsigned char> samples(size_t(width) * height * 3);
    uint32_t seed = 12345;
    for (unsigned char& s : samples)
    {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after a short
        // period.
        s = static_cast<unsigned char>(seed >> 16);
    }
    return RGB(width, height, samples);
}

} // namespace

TEST(LoadPNGBitmapContext, RGBAPixelsArePremultipliedWithTruncation)
{
    const std::string path = OutputPath("rgba.png");
    // Row 0: (200, 100, 50, 128), (255, 255, 255, 0); row 1: (10, 20, 30, 255), (255, 0, 0, 1).
    ASSERT_TRUE(WritePNG(
        path, RGBA(2, 2, {200, 100, 50, 128, 255, 255, 255, 0, 10, 20, 30, 255, 255, 0, 0, 1})));
    bool hasAlpha = false;
    const std::vector<uint32_t> words = DecodeWords(path, hasAlpha);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_TRUE(hasAlpha);
    // Each colour is multiplied by 128 / 255 and cut: 200 gives 100 (0x64), 100 gives 50 (0x32)
    // and 50 gives 25 (0x19).
    EXPECT_EQ(words[0], 0x80643219u);
    // Alpha 0 wipes out the colour, so white becomes a zero word.
    EXPECT_EQ(words[1], 0x00000000u);
    EXPECT_EQ(words[2], 0xFF0A141Eu);
    EXPECT_EQ(words[3], 0x01010000u);
}

TEST(LoadPNGBitmapContext, AlphaIsReportedOnlyWhenAPixelIsNotOpaque)
{
    struct CCase
    {
        const char* name;
        CPNGSpec spec;
        bool hasAlpha;
    };
    const CCase cases[] = {
        {"rgb", RGB(2, 1, {1, 2, 3, 4, 5, 6}), false},
        {"rgba opaque", RGBA(2, 1, {1, 2, 3, 255, 4, 5, 6, 255}), false},
        {"rgba 254", RGBA(2, 1, {1, 2, 3, 255, 4, 5, 6, 254}), true},
    };
    for (const CCase& c : cases)
    {
        const std::string path = OutputPath(std::string(c.name) + ".png");
        ASSERT_TRUE(WritePNG(path, c.spec)) << c.name;
        bool hasAlpha = false;
        const std::vector<uint32_t> words = DecodeWords(path, hasAlpha);
        ASSERT_EQ(words.size(), 2u) << c.name;
        EXPECT_EQ(hasAlpha, c.hasAlpha) << c.name;
        // The remaining case is premultiplied by 254, so only opaque pictures keep their samples
        // unchanged in the words.
        if (!c.hasAlpha)
        {
            EXPECT_EQ(words[0], 0xFF010203u) << c.name;
            EXPECT_EQ(words[1], 0xFF040506u) << c.name;
        }
    }
}

TEST(LoadPNGBitmapContext, EveryColourTypeEndsAsPremultipliedARGB)
{
    struct CCase
    {
        const char* name;
        CPNGSpec spec;
        std::vector<uint32_t> words;
        bool hasAlpha;
    };
    std::vector<CCase> cases;
    {
        CPNGSpec palette;
        palette.width = 2;
        palette.colorType = PNG_COLOR_TYPE_PALETTE;
        palette.palette = {{255, 0, 0}, {0, 0, 255}};
        palette.data = {0, 1};
        cases.push_back({"palette", palette, {0xFFFF0000u, 0xFF0000FFu}, false});
        // The first case holds its own copy of the spec, so this alters only the next one. There
        // 255 * 51 / 255 = 51, which is 0x33 in both alpha and red.
        palette.transparency = {51};
        // Entry 0 takes alpha 51 from the chunk; entry 1, beyond the chunk, stays opaque.
        cases.push_back({"palette trns", palette, {0x33330000u, 0xFF0000FFu}, true});
    }
    {
        CPNGSpec deep;
        deep.width = 1;
        deep.colorType = PNG_COLOR_TYPE_RGB;
        deep.bitDepth = 16;
        // Samples are big-endian pairs, and the high byte alone survives: 0xABCD gives 0xAB, and
        // 0x00FF gives 0x00 where rounding would give 0x01.
        deep.data = {0xAB, 0xCD, 0x12, 0x34, 0x00, 0xFF};
        cases.push_back({"rgb16", deep, {0xFFAB1200u}, false});
    }
    {
        CPNGSpec bits;
        bits.width = 8;
        bits.colorType = PNG_COLOR_TYPE_GRAY;
        bits.bitDepth = 1;
        bits.data = {0xA0}; // 1 0 1 0 0 0 0 0
        // A set bit becomes white and a clear one black, so one byte fills all eight pixels.
        cases.push_back({"grey1",
                         bits,
                         {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u,
                          0xFF000000u, 0xFF000000u, 0xFF000000u},
                         false});
    }
    {
        CPNGSpec greyAlpha;
        greyAlpha.width = 1;
        greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        greyAlpha.data = {200, 128};
        // The grey goes to all three colours after premultiplying: 200 * 128 / 255 is cut to 100,
        // or 0x64.
        cases.push_back({"grey alpha", greyAlpha, {0x80646464u}, true});
    }
    for (const CCase& c : cases)
    {
        const std::string path = OutputPath(std::string(c.name) + ".png");
        ASSERT_TRUE(WritePNG(path, c.spec)) << c.name;
        bool hasAlpha = false;
        EXPECT_EQ(DecodeWords(path, hasAlpha), c.words) << c.name;
        EXPECT_EQ(hasAlpha, c.hasAlpha) << c.name;
    }
}

TEST(LoadPNGBitmapContext, InterlacedFilesDecodeLikePlainOnes)
{
    // Neither side is a multiple of 8, the tile size of PNG interlacing, so the passes also have
    // to handle partial tiles at the right and bottom.
    CPNGSpec spec = Noise(13, 11);
    const std::string plain = OutputPath("plain.png");
    ASSERT_TRUE(WritePNG(plain, spec));
    spec.interlaced = true;
    const std::string interlaced = OutputPath("interlaced.png");
    ASSERT_TRUE(WritePNG(interlaced, spec));
    bool alphaPlain = true;
    bool alphaInterlaced = true;
    const std::vector<uint32_t> expected = DecodeWords(plain, alphaPlain);
    ASSERT_EQ(expected.size(), 13u * 11u);
    EXPECT_EQ(DecodeWords(interlaced, alphaInterlaced), expected);
    EXPECT_FALSE(alphaInterlaced);
}

TEST(LoadPNGBitmapContext, BrokenFilesFailCleanly)
{
    const std::string good = OutputPath("good.png");
    ASSERT_TRUE(WritePNG(good, Noise(64, 64)));
    const std::vector<unsigned char> bytes = ReadFile(good);
    // With more than 200 bytes, the halfway point lies at 100 or later, well past the 33 bytes of
    // signature and header, so the cut and the flipped byte below hit what follows the header.
    ASSERT_GT(bytes.size(), 200u);

    struct CCase
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<CCase> cases;
    cases.push_back({"truncated.png",
                     std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2)});
    // 33 bytes are the signature (8) and the complete header chunk (25): a valid beginning with no
    // image data after it.
    cases.push_back(
        {"header-only.png", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 33)});
    std::vector<unsigned char> flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x55; // inside the image data: its checksum fails
    cases.push_back({"corrupt.png", flipped});
    cases.push_back({"empty.png", {}});
    cases.push_back({"text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}});
    // Sizes the file cannot hold, refused before any pixel memory is allocated.
    cases.push_back({"huge.png", WithDeclaredSize(bytes, 30000, 30000)});
    // 8000 x 8000 RGB needs 192 MB of samples, while the file holds about 12 KB of them; even
    // deflate's best ratio, roughly 1000 to 1, could not make up the gap.
    cases.push_back({"unbacked.png", WithDeclaredSize(bytes, 8000, 8000)});
    // The samples would take just 3 MB, but the width is far beyond the side limit of 65535.
    cases.push_back({"wide.png", WithDeclaredSize(bytes, 1000000, 1)});
    cases.push_back({"zero.png", WithDeclaredSize(bytes, 0, 64)});
    for (const CCase& c : cases)
    {
        const std::string path = OutputPath(c.name);
        WriteFile(path, c.bytes);
        bool hasAlpha = true;
        EXPECT_EQ(LoadPNGBitmapContext(path.c_str(), &hasAlpha), nullptr) << c.name;
        EXPECT_FALSE(hasAlpha) << c.name;
        // The first loader has cleared the flag, so it is set again to test the second one by
        // itself.
        hasAlpha = true;
        EXPECT_EQ(LoadImageFile(path.c_str(), &hasAlpha), nullptr) << c.name;
        EXPECT_FALSE(hasAlpha) << c.name;
    }

    // A folder opens but reads nothing.
    const std::string folder = OutputPath("folder.png");
    // The result may be ignored: if an earlier run left the folder behind, the call fails and that
    // folder serves as well.
    mkdir(folder.c_str(), 0700);
    bool hasAlpha = true;
    EXPECT_EQ(LoadImageFile(folder.c_str(), &hasAlpha), nullptr);
    EXPECT_FALSE(hasAlpha);

    hasAlpha = true;
    EXPECT_EQ(LoadPNGBitmapContext(OutputPath("missing.png").c_str(), &hasAlpha), nullptr);
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(LoadPNGBitmapContext(nullptr, nullptr), nullptr);
}

TEST(LoadImageFile, EmptyPathGivesNullAndLeavesHasAlphaAlone)
{
    // An empty or null path is handled apart from a file that fails to load: the flag keeps its
    // value instead of being cleared.
    bool hasAlpha = true;
    EXPECT_EQ(LoadImageFile("", &hasAlpha), nullptr);
    EXPECT_TRUE(hasAlpha);
    EXPECT_EQ(LoadImageFile(nullptr, &hasAlpha), nullptr);
    EXPECT_TRUE(hasAlpha);
    EXPECT_EQ(LoadImageFile("", nullptr), nullptr);
}

TEST(LoadImageFile, TheExtensionChoosesTheRoad)
{
    // An opaque RGBA picture: the PNG road finds no transparency, the platform reader hands a
    // 32-bit image, which counts as having alpha.
    const CPNGSpec spec = RGBA(2, 1, {200, 100, 50, 255, 1, 2, 3, 255});
    struct CCase
    {
        const char* name;
        bool hasAlpha;
    };
    const CCase cases[] = {
        {"road.png", false}, {"road.PNG", false}, {"road.Png", false},
        {"road", true},      {"road.jpg", true},
    };
    for (const CCase& c : cases)
    {
        const std::string path = OutputPath(c.name);
        // The same PNG bytes go under each name, so only the extension can cause a different
        // answer. Where the file system ignores case, the first three names are one file,
        // rewritten with equal content.
        ASSERT_TRUE(WritePNG(path, spec)) << c.name;
        // Starts as the opposite of the expected answer, so a flag left unwritten fails the check.
        bool hasAlpha = !c.hasAlpha;
        CGImageRef image = LoadImageFile(path.c_str(), &hasAlpha);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(hasAlpha, c.hasAlpha) << c.name;
        EXPECT_EQ(CGImageGetBitsPerPixel(image), 32u) << c.name;
        EXPECT_EQ(ImageWords(image), (std::vector<uint32_t>{0xFFC86432u, 0xFF010203u})) << c.name;
        CGImageRelease(image);
    }
}

TEST(LoadImageWithImageSource, OpaquePicturesAreRedrawnInto32Bits)
{
    const std::string path = OutputPath("opaque-source.png");
    ASSERT_TRUE(WritePNG(path, RGB(2, 1, {200, 100, 50, 1, 2, 3})));
    bool hasAlpha = true;
    CGImageRef image = LoadImageWithImageSource(path.c_str(), &hasAlpha);
    ASSERT_NE(image, nullptr);
    // The source has no alpha channel, so the answer is false here, whereas the opaque RGBA file
    // in the test above counts as having alpha on this same road.
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(CGImageGetBitsPerPixel(image), 32u);
    EXPECT_EQ(ImageWords(image), (std::vector<uint32_t>{0xFFC86432u, 0xFF010203u}));
    CGImageRelease(image);
}

TEST(LoadImageWithImageSource, UnreadableFilesGiveNullAndNoAlpha)
{
    const std::string text = OutputPath("text-source");
    WriteFile(text, {'h', 'e', 'l', 'l', 'o'});
    // An empty name clears the flag here, unlike in LoadImageFile, which leaves it alone.
    const std::string names[] = {text, OutputPath("missing-source"), ""};
    for (const std::string& name : names)
    {
        bool hasAlpha = true;
        EXPECT_EQ(LoadImageWithImageSource(name.c_str(), &hasAlpha), nullptr) << name;
        EXPECT_FALSE(hasAlpha) << name;
    }
    EXPECT_EQ(LoadImageWithImageSource(nullptr, nullptr), nullptr);
}

namespace
{

// Appends one whole PNG chunk: big-endian data length, four type letters, the data, then the
// checksum. A correct checksum matters, since otherwise a chunk could be refused for damage and
// not for its content.
void AppendChunk(std::vector<unsigned char>& png, const char* type,
                 const std::vector<unsigned char>& data)
{
    const uint32_t length = uint32_t(data.size());
    const unsigned char size[4] = {uint8_t(length >> 24), uint8_t(length >> 16),
                                   uint8_t(length >> 8), uint8_t(length)};
    png.insert(png.end(), size, size + 4);
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    // The checksum runs over type and data together but not over the length, which is why the two
    // are joined in one buffer first.
    const uLong crc = crc32(0, body.data(), uInt(body.size()));
    png.insert(png.end(), body.begin(), body.end());
    const unsigned char sum[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8),
                                  uint8_t(crc)};
    png.insert(png.end(), sum, sum + 4);
}

// A good file with chunks put in front of its image data.
std::vector<unsigned char> WithChunksBeforeTheImage(const std::vector<unsigned char>& good,
                                                    const std::vector<unsigned char>& chunks)
{
    // Signature (8) plus the header chunk: length 4, type 4, data 13 and checksum 4 make 25. The
    // header must remain the first chunk, so additions go right behind it.
    const size_t afterHeader = 8 + 25;
    std::vector<unsigned char> out(good.begin(), good.begin() + afterHeader);
    out.insert(out.end(), chunks.begin(), chunks.end());
    out.insert(out.end(), good.begin() + afterHeader, good.end());
    return out;
}

} // namespace

// A picture costs memory in proportion to its pixels: text chunks are skipped unread, whatever
// they declare or inflate to, and other ancillary chunks are bounded.
TEST(LoadPNGBitmapContext, AncillaryChunksCostNothingWhateverTheyDeclare)
{
    const std::string goodPath = OutputPath("small.png");
    ASSERT_TRUE(WritePNG(goodPath, Noise(4, 4)));
    const std::vector<unsigned char> good = ReadFile(goodPath);

    // 45 bytes: a header, then a text chunk that declares 1.2 GB and ends at once.
    std::vector<unsigned char> declared(good.begin(), good.begin() + 33);
    // The first four bytes are the length 0x47868C00, which is 1200000000; after the type only
    // four data bytes follow, and no checksum.
    const unsigned char claim[] = {0x47, 0x86, 0x8C, 0x00, 'z', 'T', 'X', 't', 'T', 'i', 0, 0};
    declared.insert(declared.end(), claim, claim + sizeof claim);
    ASSERT_EQ(45u, declared.size());

    // Compressed text that inflates to 64 MB, and an oversized profile.
    std::vector<unsigned char> zeros(64 * 1024 * 1024, 0);
    uLongf packedSize = compressBound(uLong(zeros.size()));
    std::vector<unsigned char> packed(packedSize);
    ASSERT_EQ(Z_OK, compress(packed.data(), &packedSize, zeros.data(), uLong(zeros.size())));
    // compress has replaced the worst-case bound in packedSize with the real length, so the unused
    // tail is dropped here.
    packed.resize(packedSize);
    // A compressed text chunk opens with a keyword, a zero that ends it and a compression method
    // byte, 0 for deflate; the packed bytes follow.
    std::vector<unsigned char> text = {'T', 'i', 't', 'l', 'e', 0, 0};
    text.insert(text.end(), packed.begin(), packed.end());
    std::vector<unsigned char> bomb;
    AppendChunk(bomb, "zTXt", text);
    // The profile chunk has the same layout, with "p" as the profile's name.
    std::vector<unsigned char> profile = {'p', 0, 0};
    profile.insert(profile.end(), packed.begin(), packed.end());
    std::vector<unsigned char> profileBomb;
    AppendChunk(profileBomb, "iCCP", profile);

    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
        // The first file ends before any image data and has to fail; the other two are complete
        // pictures that must load despite their extra chunk.
        bool loads;
    } cases[] = {{"declared.png", declared, false},
                 {"text-bomb.png", WithChunksBeforeTheImage(good, bomb), true},
                 {"profile-bomb.png", WithChunksBeforeTheImage(good, profileBomb), true}};
    for (const auto& c : cases)
    {
        const std::string path = OutputPath(c.name);
        WriteFile(path, c.bytes);
        bool hasAlpha = true;
        CGContextRef context = nullptr;
        long long held = 0;
        {
            // The watch begins after the 64 MB test buffer was made and is read before the pixels
            // are freed, so it spans just the load.
            OrvexTest::CAllocationWatch watch;
            context = LoadPNGBitmapContext(path.c_str(), &hasAlpha);
            held = watch.Peak();
        }
        EXPECT_EQ(c.loads, context != nullptr) << c.name;
        // What the chunks declare or inflate to is never held: a few megabytes at most.
        if (OrvexTest::CAllocationWatch::IsAvailable())
        {
            // The 4x4 picture itself needs 64 bytes. The limit leaves room for the decoder's own
            // buffers yet stays far below the 64 MB that the chunks inflate to.
            EXPECT_LT(held, 4 * 1024 * 1024) << c.name;
        }
        if (context != nullptr)
        {
            EXPECT_EQ(4u, CGBitmapContextGetWidth(context));
            void* data = CGBitmapContextGetData(context);
            CGContextRelease(context);
            std::free(data);
        }
    }
}

// Only regular files are read: a device could be endless or never answer, and a FIFO without a
// writer would block the open for ever, whichever reader its name leads to.
TEST(LoadPNGBitmapContext, DevicesAndFifosAreNotRead)
{
    bool hasAlpha = true;
    EXPECT_EQ(LoadPNGBitmapContext("/dev/zero", &hasAlpha), nullptr);
    EXPECT_FALSE(hasAlpha);

    const std::string folder = OrvexTest::ProcessFolder();
    // In LoadImageFile the first name leads to the PNG reader and the other two to the platform's
    // reader, so both roads are tried.
    for (const char* name : {"fifo.png", "fifo", "fifo.jpg"})
    {
        const std::string pipe = folder + "/" + name;
        // A pipe left by an interrupted run would make mkfifo fail because the name exists.
        std::remove(pipe.c_str());
        ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
        EXPECT_EQ(LoadPNGBitmapContext(pipe.c_str(), &hasAlpha), nullptr) << name;
        EXPECT_EQ(LoadImageFile(pipe.c_str(), &hasAlpha), nullptr) << name;
        std::remove(pipe.c_str());
    }
}

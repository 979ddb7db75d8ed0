// Which faces names find: registered fonts before the system's, a text face for names no face
// carries (also where the system has no DejaVu), each name looked up at a bounded cost.
#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tests/support/HiddenFolders.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ThreadCpuTime.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

const char* const kSystemDejaVu = "/usr/share/fonts/truetype/dejavu";
// What the editor's labels and values draw.
const char* const kDrawn = "PHASER Gain Dry Wet Feedback Stages Depth Rate Phase +0.0 dB 100 % "
                           "0.40 Hz Bypass Shape Sine Triangle";

std::string FileOf(CTFontRef font)
{
    const char* path = OrvexCTFontGetFilePath(font, nullptr);
    return path ? path : "";
}

CTFontRef FontNamed(const char* name)
{
    CFStringRef string = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
    CTFontRef font = CTFontCreateWithName(string, 12, nullptr);
    CFRelease(string);
    return font;
}

bool Register(const std::string& path, CTFontManagerScope scope = kCTFontManagerScopeProcess)
{
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path.c_str()), static_cast<CFIndex>(path.size()),
        true);
    const bool registered = CTFontManagerRegisterFontsForURL(url, scope, nullptr);
    CFRelease(url);
    return registered;
}

// The face draws the text: every character has a glyph, and the glyphs of letters are named as
// those letters where the face names its glyphs (a dingbat face maps the Latin letters to its
// pictures and names them "a1", "a10", ...).
::testing::AssertionResult DrawsText(CTFontRef font, const char* text)
{
    if (!font)
        return ::testing::AssertionFailure() << "no font";
    std::u16string units(text, text + std::strlen(text));
    std::vector<CGGlyph> glyphs(units.size());
    if (!CTFontGetGlyphsForCharacters(font, reinterpret_cast<const UniChar*>(units.data()),
                                      glyphs.data(), static_cast<CFIndex>(units.size())))
        return ::testing::AssertionFailure() << FileOf(font) << " lacks characters of " << text;
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    int index = 0;
    const char* file = OrvexCTFontGetFilePath(font, &index);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (FT_New_Face(library, file, index, &face) != 0)
        result = ::testing::AssertionFailure() << "cannot open " << file;
    else
    {
        for (const char* c = text; *c && result && FT_HAS_GLYPH_NAMES(face); ++c)
        {
            if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z')))
                continue;
            char name[64] = "";
            FT_Get_Glyph_Name(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(*c)), name,
                              sizeof name);
            if (name[0] != *c)
                result = ::testing::AssertionFailure()
                         << file << " draws '" << *c << "' as glyph " << name;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return result;
}

bool CopyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return in.good() && out.good();
}

} // namespace

TEST(CoreTextFonts, RegisteredFontsAreFoundBeforeTheSystemsCopies)
{
    // The process folder outlives this test, as the registration does.
    const std::string folder = OrvexTest::ProcessFolder() + "/fonts";
    mkdir(folder.c_str(), 0700);
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        ASSERT_TRUE(CopyFile(std::string(kSystemDejaVu) + "/" + file, folder + "/" + file));
    EXPECT_FALSE(Register(folder, kCTFontManagerScopePersistent));
    EXPECT_FALSE(Register(folder + "/missing"));
    EXPECT_FALSE(CTFontManagerRegisterFontsForURL(nullptr, kCTFontManagerScopeProcess, nullptr));
    ASSERT_TRUE(Register(folder));
    EXPECT_TRUE(Register(folder));

    for (const char* name : {"DejaVu Sans", "dejavusans", "DejaVuSans-Bold", "No Such Face"})
    {
        CTFontRef font = FontNamed(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(FileOf(font).rfind(folder + "/", 0), 0u) << name << ": " << FileOf(font);
        CFRelease(font);
    }
    CTFontRef system = CTFontCreateUIFontForLanguage(kCTFontUIFontEmphasizedSystem, 0, nullptr);
    EXPECT_EQ(FileOf(system), folder + "/DejaVuSans-Bold.ttf");
    CFRelease(system);

    // A folder whose path is not UTF-8 cannot be written into the configuration: it is added
    // beside it, and the faces found before stay found.
    const std::string latin1 = OrvexTest::ProcessFolder() + "/fonts-\xe9";
    mkdir(latin1.c_str(), 0700);
    ASSERT_TRUE(CopyFile(folder + "/DejaVuSans.ttf", latin1 + "/DejaVuSans.ttf"));
    ASSERT_TRUE(Register(latin1));
    CTFontRef font = FontNamed("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FileOf(font), folder + "/DejaVuSans.ttf");
    CFRelease(font);
}

// Names no face carries are not looked up in fontconfig one by one: a skin naming thousands of
// them costs little more than making their fonts.
TEST(CoreTextFonts, ManyUnknownNamesAreFoundWithoutAskingFontconfigForEach)
{
    CFRelease(FontNamed("DejaVu Sans")); // the configuration is read once, before the count
    const int kNames = 5000;
    const double started = OrvexTest::ThreadCpuSeconds();
    for (int i = 0; i < kNames; ++i)
    {
        const std::string name = "No Such Face " + std::to_string(i);
        CTFontRef font = FontNamed(name.c_str());
        ASSERT_NE(font, nullptr);
        CFRelease(font);
    }
    // In the sanitizer build a fontconfig match per name takes about 2.5 s here, a match and
    // two listings three times that; the fonts themselves, 0.1 to 0.2 s.
    EXPECT_LT(OrvexTest::ThreadCpuSeconds() - started, 1.0);
}

// Sizes past the largest FreeType makes give no font, and leave nothing allocated (the leak
// checker of the sanitizer build sees what cairo would keep of a half-made font); the largest
// it makes is still made.
TEST(CoreTextFonts, SizesPastTheLargestFaceGiveNoFontAndKeepNothing)
{
    CFStringRef name = CFStringCreateWithCString(nullptr, "DejaVu Sans", kCFStringEncodingUTF8);
    CTFontRef largest = CTFontCreateWithName(name, 65535, nullptr);
    EXPECT_NE(largest, nullptr);
    if (largest)
        CFRelease(largest);
    for (const CGFloat size : {65535.5f, 65536.0f, 1e6f, 2147483647.0f, 3e38f})
    {
        CTFontRef font = CTFontCreateWithName(name, size, nullptr);
        EXPECT_EQ(font, nullptr) << size;
        if (font)
            CFRelease(font);
    }
    CFRelease(name);
}

// On a system without DejaVu (its folder and the system's font cache hidden), with nothing
// registered and a cache that cannot be written: every name still finds a text face, none a
// symbol face.
TEST(CoreTextFonts, NamesFindATextFaceWhereDejaVuIsHidden)
{
    if (getenv("ORVEX_TEST_DEJAVU_HIDDEN"))
    {
        DIR* dejavu = opendir(kSystemDejaVu);
        ASSERT_NE(dejavu, nullptr);
        int entries = 0;
        while (readdir(dejavu))
            ++entries;
        closedir(dejavu);
        ASSERT_EQ(entries, 2) << "DejaVu is not hidden"; // "." and ".."
        for (const char* name : {"No Such Face", "DejaVu Sans", "", "sans-serif"})
        {
            CTFontRef font = FontNamed(name);
            EXPECT_TRUE(DrawsText(font, kDrawn)) << '"' << name << '"';
            if (font)
                CFRelease(font);
        }
        CTFontRef system = CTFontCreateUIFontForLanguage(kCTFontUIFontSystem, 0, nullptr);
        EXPECT_TRUE(DrawsText(system, kDrawn)) << "the system font";
        if (system)
            CFRelease(system);
        // The check itself tells a dingbat face, where the system has one.
        CTFontRef dingbats = FontNamed("D050000L");
        CFStringRef family = CTFontCopyFamilyName(dingbats);
        if (family && CFStringCompare(family, CFSTR("D050000L"), 0) == kCFCompareEqualTo)
            EXPECT_FALSE(DrawsText(dingbats, kDrawn));
        if (family)
            CFRelease(family);
        CFRelease(dingbats);
        return;
    }
    const std::string self = "/proc/self/exe";
    char path[4096] = "";
    const ssize_t length = readlink(self.c_str(), path, sizeof path - 1);
    ASSERT_GT(length, 0);
    const int status = OrvexTest::RunWithFoldersHidden(
        {kSystemDejaVu, "/var/cache/fontconfig"},
        {path, "--gtest_filter=CoreTextFonts.NamesFindATextFaceWhereDejaVuIsHidden"},
        {"ORVEX_TEST_DEJAVU_HIDDEN=1", "XDG_CACHE_HOME=/dev/null/cache"});
    if (status == OrvexTest::kNoNamespace)
        GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ(status, 0);
}

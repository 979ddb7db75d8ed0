// Hostile skins and model files through the real ways in: the bundle's default skin replaced
// and the editor drawn with `phaser-host editor --png`, the model file replaced and a render run.
// Each is refused (or loaded) within the CPU time and memory a run may take, measured by the
// system, and the message names the bound.

#include "tests/aax/tool/HostToolProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <png.h>

#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using HostToolProcess::kGigabyteInKilobytes;
using HostToolProcess::kMaxSkinSeconds;
using HostToolProcess::CBundleCopy;
using HostToolProcess::CRun;
using HostToolProcess::RunTool;
using HostToolTest::ReadText;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Utf16FromUtf8(const std::string& text)
{
    std::string wide = "\xFF\xFE";
    for (std::size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t unit = c;
        int length = 1;
        if (c >= 0xE0)
        {
            unit = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            length = 3;
        }
        else if (c >= 0xC0)
        {
            unit = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            length = 2;
        }
        wide.push_back(static_cast<char>(unit & 0xFF));
        wide.push_back(static_cast<char>(unit >> 8));
        i += length;
    }
    return wide;
}

std::string Repeated(const std::string& part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

// A skin whose prolog hides its document type from a look at the bytes: XML 1.1 with NEL or
// LSEP before it.
std::string HiddenDocumentType(const std::string& space, const std::string& subset,
                               const std::string& body)
{
    return "<?xml version=\"1.1\"?>" + space + "<!DOCTYPE" + space + "SKIN" + space + "[" + subset +
           "]>" + space + "<SKIN>" + body + "</SKIN>";
}

std::string NestedParameterEntities()
{
    std::string nested = "<!ENTITY % p0 \"\">";
    for (int i = 1; i <= 8; ++i)
        nested += "<!ENTITY % p" + std::to_string(i) + " \"" +
                  Repeated("&#37;p" + std::to_string(i - 1) + ";", 10) + "\">";
    return nested + "%p8;";
}

std::string Bindings(int count, bool prefixedAttributes)
{
    std::string text = "<SKIN";
    for (int i = 0; i < count; ++i)
        text += " xmlns:p" + std::to_string(i) + "=\"u" + std::to_string(i) + "\"";
    text += "><TEXT";
    for (int i = 0; i < count; ++i)
        text += prefixedAttributes ? " p" + std::to_string(i) + ":a=\"\""
                                   : " a" + std::to_string(i) + "=\"\"";
    return text + "/></SKIN>";
}

std::string Chain(const char* op, int count)
{
    std::string formula = "x";
    for (int i = 0; i < count; ++i)
        formula += std::string(op) + "x";
    return formula;
}

// An RGBA picture whose alpha varies along each row (so that its mask is made), or a black
// grey-level one (a few kilobytes whatever its size, four bytes a pixel decoded), quickly
// compressed row by row.
void WritePicture(const std::string& path, int width, int height, bool withAlpha)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(width) * (withAlpha ? 4 : 1), 0);
    for (std::size_t i = 0; withAlpha && i < row.size(); ++i)
        row[i] = static_cast<png_byte>(i * 7);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

} // namespace

TEST(HostileSkinsThroughTheEditor, AreRefusedWithinTheirBoundsAndNameThem)
{
    const std::string nel = "\xC2\x85";
    const std::string lsep = "\xE2\x80\xA8";
    const std::string bigEntity = "<!ENTITY e \"" + std::string(120 * 1024, 'x') + "\">";
    const std::string bigReferences = "<TEXT text=\"" + Repeated("&e;", 4000) + "\"/>";
    const std::string mediumEntity = "<!ENTITY e \"" + std::string(60 * 1024, 'x') + "\">";
    const std::string mediumReferences = "<TEXT text=\"" + Repeated("&e;", 100) + "\"/>";
    const std::string twoChains = "<VARIABLE id=\"a\" formula=\"" + Chain("^", 32000) +
                                  "\"/><VARIABLE id=\"b\" formula=\"" + Chain("^", 32000) + "\"/>";
    const std::string longName(60 * 1024, 'n');
    struct Case
    {
        const char* name;
        std::string skin;
        const char* bound;
    };
    const std::vector<Case> cases = {
        {"XML 1.1, NEL before the document type, a 120 KB entity 4,000 times",
         HiddenDocumentType(nel, bigEntity, bigReferences),
         "characters in the internal DTD subset"},
        {"the same with LSEP", HiddenDocumentType(lsep, bigEntity, bigReferences),
         "characters in the internal DTD subset"},
        {"the same in UTF-16", Utf16FromUtf8(HiddenDocumentType(nel, bigEntity, bigReferences)),
         "characters in the internal DTD subset"},
        {"NEL, a 60 KB entity 100 times", HiddenDocumentType(nel, mediumEntity, mediumReferences),
         "entity expansions"},
        {"NEL, nested parameter entities", HiddenDocumentType(nel, NestedParameterEntities(), ""),
         "parameter entity references"},
        {"LSEP, nested parameter entities in UTF-16",
         Utf16FromUtf8(HiddenDocumentType(lsep, NestedParameterEntities(), "")),
         "parameter entity references"},
        {"20,000 bindings and p0:a ... p19999:a", Bindings(20000, true),
         "attributes in one start tag"},
        {"the same in UTF-16", Utf16FromUtf8(Bindings(20000, true)), "attributes in one start tag"},
        {"two 64 KB power chains", "<SKIN>" + twoChains + "</SKIN>",
         "chaining more than 127 binary operators on one level"},
        {"a 64 KB sum chain",
         "<SKIN><VARIABLE id=\"a\" formula=\"" + Chain("+", 32000) + "\"/></SKIN>",
         "chaining more than 127 binary operators on one level"},
        {"a power chain within the formula budget, past the depth bound",
         "<SKIN><VARIABLE id=\"a\" formula=\"" + Chain("^", 10000) + "\"/></SKIN>",
         "chaining more than 127 binary operators on one level"},
        {"1,100 texts of distinct sizes",
         "<SKIN>" +
             []
             {
                 std::string texts;
                 for (int i = 0; i < 1100; ++i)
                     texts += "<TEXT text=\"t\" font_size=\"" + std::to_string(6 + i) + "\"/>";
                 return texts;
             }() +
             "</SKIN>",
         "more than 1024 distinct fonts"},
        {"1,100 texts of distinct unknown faces",
         "<SKIN>" +
             []
             {
                 std::string texts;
                 for (int i = 0; i < 1100; ++i)
                     texts +=
                         "<TEXT text=\"t\" font_face=\"NoSuchFace" + std::to_string(i) + "\"/>";
                 return texts;
             }() +
             "</SKIN>",
         "more than 1024 distinct fonts"},
        {"550 sizes, each upright and italic, each normal and bold",
         "<SKIN>" +
             []
             {
                 std::string texts;
                 for (int i = 0; i < 550; ++i)
                     for (const char* style : {"font_style=\"italic\"", "font_weight=\"bold\""})
                         texts += "<TEXT text=\"t\" " + std::string(style) + " font_size=\"" +
                                  std::to_string(6 + i) + "\"/>";
                 return texts;
             }() +
             "</SKIN>",
         "more than 1024 distinct fonts"},
        {"100 names and a formula of 60 KB",
         "<SKIN>" + Repeated("<" + longName + "/>", 100) + "<VARIABLE id=\"" + longName +
             "\" formula=\"" + longName + "+\"/></SKIN>",
         "n...' is an invalid formula"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Skins/default.xml", c.skin);
        const std::string config = OrvexTest::TestFolder() + "/config";
        mkdir(config.c_str(), 0700);
        const CRun run =
            RunTool({"editor", bundle.root, "--png", OrvexTest::TestFolder() + "/e.png"}, config);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("runtime error")) << run.err.substr(0, 2000);
        EXPECT_NE(std::string::npos, run.err.find(c.bound)) << run.err.substr(0, 2000);
        // The messages quote a bounded part of what they name.
        EXPECT_LT(run.err.size(), 1024u * 1024u);
    }
}

// One picture named 1,100 ways is one file: decoded once, counted once. Each shows one frame
// of the strip, so that what drawing them costs stays within its bound.
TEST(HostileSkinsThroughTheEditor, OnePictureNamedManyWaysIsDecodedOnce)
{
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    std::string body;
    std::string prefix;
    for (int i = 0; i < 1100; ++i)
    {
        body += "<IMAGE image=\"" + prefix + "default/knob.png\" width=\"56\" height=\"56\"/>";
        prefix += "./";
    }
    WriteText(bundle.data + "/Skins/default.xml", "<SKIN>" + body + "</SKIN>");
    const std::string config = OrvexTest::TestFolder() + "/config";
    mkdir(config.c_str(), 0700);
    const CRun run =
        RunTool({"editor", bundle.root, "--png", OrvexTest::TestFolder() + "/e.png"}, config);
    EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
    EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
    // The editor alone takes about 260 MB here; 1,100 decodes of the picture took 931 MB more.
    EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes / 2);
    EXPECT_EQ(std::string::npos, run.err.find("load budget")) << run.err.substr(0, 2000);
}

// Pictures with alpha that fill the skin's pixel bound, as one picture or as the most pictures a
// skin may load: each is shown with its mask for hit testing, within the memory of a run (a mask
// made through a colour copy of its picture took the pictures' size again).
TEST(HostileSkinsThroughTheEditor, PicturesAtThePixelBoundLoadWithinTheirMemory)
{
    const struct
    {
        const char* name;
        int count;
        int width;
        int height;
    } cases[] = {
        {"one picture of 48 Mi pixels", 1, 8192, 6144},
        {"1,024 pictures of 48 Ki pixels", 1024, 256, 192},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        std::string body;
        for (int i = 0; i < c.count; ++i)
        {
            const std::string name = "p" + std::to_string(i) + ".png";
            if (i == 0)
                WritePicture(bundle.data + "/Skins/" + name, c.width, c.height, true);
            else
                ASSERT_EQ(0, link((bundle.data + "/Skins/p0.png").c_str(),
                                  (bundle.data + "/Skins/" + name).c_str()));
            body += "<IMAGE image=\"" + name + "\"/>";
        }
        WriteText(bundle.data + "/Skins/default.xml", "<SKIN>" + body + "</SKIN>");
        const std::string config = OrvexTest::TestFolder() + "/config";
        mkdir(config.c_str(), 0700);
        const CRun run =
            RunTool({"editor", bundle.root, "--png", OrvexTest::TestFolder() + "/e.png"}, config);
        EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("load budget")) << run.err.substr(0, 2000);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        // About 630 MB here (the editor alone takes about 215 MB), against 960 and 1,030 MB
        // with the colour copy.
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes * 3 / 4);
    }
}

// A picture shown through a mask is made anew for each (picture, mask) pair: each new pair is
// charged the picture's pixels, so that a few pictures paired every way are refused, while
// pictures sharing one mask load.
TEST(HostileSkinsThroughTheEditor, MaskedPicturesAreChargedForEachPair)
{
    for (bool everyPair : {true, false})
    {
        SCOPED_TRACE(everyPair ? "8 pictures in all 64 pairs" : "8 pictures sharing one mask");
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        const std::string skins = bundle.data + "/Skins/";
        std::string body;
        for (int i = 0; i < 8; ++i)
        {
            WritePicture(skins + "p" + std::to_string(i) + ".png", 1024, 1024, true);
            for (int j = 0; j < (everyPair ? 8 : 1); ++j)
                body += "<IMAGE image=\"p" + std::to_string(i) + ".png\" image_mask=\"" +
                        (everyPair ? "p" + std::to_string(j) : std::string("mask")) + ".png\"/>";
        }
        WritePicture(skins + "mask.png", 1024, 1024, false);
        WriteText(skins + "default.xml", "<SKIN>" + body + "</SKIN>");
        const std::string config = OrvexTest::TestFolder() + "/config";
        mkdir(config.c_str(), 0700);
        const CRun run =
            RunTool({"editor", bundle.root, "--png", OrvexTest::TestFolder() + "/e.png"}, config);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes);
        EXPECT_EQ(everyPair,
                  run.err.find("more than 50331648 pixels of pictures") != std::string::npos)
            << run.err.substr(0, 2000);
    }
}

// A picture is counted by the size its header declares before anything decodes it: one past
// the skin's pixel bound, named as an image, as its mask or as its mouse mask, is refused
// without being decoded (64 Mi pixels decoded take 256 MB), and so are an image, a mask and a
// mouse mask that are each within the bound and together past it (masks were not counted).
TEST(HostileSkinsThroughTheEditor, PicturesPastThePixelBoundAreRefusedBeforeTheyAreDecoded)
{
    const struct
    {
        const char* name;
        const char* attributes;
        bool alone;
    } cases[] = {
        {"an image of 64 Mi pixels", "image=\"big.png\"", true},
        {"the mask of a small image", "image=\"small.png\" image_mask=\"big.png\"", true},
        {"the mouse mask of a small image", "image=\"small.png\" image_mouse_mask=\"big.png\"",
         true},
        {"an image, its mask and its mouse mask of 24 Mi pixels each",
         "image=\"a.png\" image_mask=\"b.png\" image_mouse_mask=\"c.png\"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        const std::string skins = bundle.data + "/Skins/";
        WritePicture(skins + "small.png", 16, 16, false);
        if (c.alone)
            WritePicture(skins + "big.png", 8192, 8192, false);
        else
            for (const char* name : {"a.png", "b.png", "c.png"})
                WritePicture(skins + name, 6144, 4096, false);
        WriteText(skins + "default.xml", std::string("<SKIN><IMAGE ") + c.attributes + "/></SKIN>");
        const std::string config = OrvexTest::TestFolder() + "/config";
        mkdir(config.c_str(), 0700);
        const CRun run =
            RunTool({"editor", bundle.root, "--png", OrvexTest::TestFolder() + "/e.png"}, config);
        EXPECT_NE(std::string::npos, run.err.find("pixels of pictures")) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        // The editor alone takes about 260 MB here.
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes * 2 / 5);
    }
}

// Thousands of widgets on parameters, all on one or spread over every parameter: each widget's//
// Thousands of widgets on parameters, all on one or spread over every parameter: each widget's
// listeners are added and removed at a cost that does not grow with the widgets already there
// (a walk of every listener of the parameter made the skin's cost the square of its widgets).
TEST(HostileSkinsThroughTheEditor, ThousandsOfWidgetsOnOneParameterCostInProportion)
{
    const std::string knob = "<IMAGE_PARAM_KNOB image=\"default/knob_bipolar.png\" "
                             "positions_count=\"81\" pixel_range=\"200\" images_count=\"65\" ";
    for (const bool spread : {false, true})
    {
        SCOPED_TRACE(spread ? "spread over the parameters" : "all on one parameter");
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        std::string body;
        for (int i = 0; i < 6000; ++i)
            body += knob + "param_id=\"dsp.input" + std::to_string(spread ? i % 10 : 1) + "\"/>";
        WriteText(bundle.data + "/Skins/default.xml", "<SKIN>" + body + "</SKIN>");
        const std::string config = OrvexTest::TestFolder() + "/config";
        mkdir(config.c_str(), 0700);
        const CRun run =
            RunTool({"editor", bundle.root, "--png", OrvexTest::TestFolder() + "/e.png"}, config);
        EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("load budget")) << run.err.substr(0, 2000);
        // 6 to 7.5 s here without optimisation; the walks made it about eight times as long.
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes);
    }
}

// The model file is read by the editor and by a render: the same start tags cost a render no
// more than its bounds.
TEST(HostileSkinsThroughTheEditor, TheModelFileIsBoundedForARender)
{
    const std::string folder = OrvexTest::TestFolder();
    WriteText(folder + "/in.wav", HostToolTest::SilentWav(2000));
    const std::string config = folder + "/config";
    mkdir(config.c_str(), 0700);
    for (const std::string& model :
         {Bindings(20000, true), Utf16FromUtf8(Bindings(20000, true)), Bindings(20000, false)})
    {
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Model/model.model", model);
        const CRun run =
            RunTool({"render", bundle.root, folder + "/in.wav", folder + "/out.wav"}, config);
        // The render goes on without the model (its messages are the editor's to show).
        EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes);
    }
}

namespace
{

// The same failing skin as a preset's skin (skinned.preset) and as the global skin (named by
// the global settings of hostile-config), and a preset without a skin (plain.preset) with a
// configuration that names none (plain-config): the editor opened on the first falls back
// through both skins to the factory skin, on the second it draws the factory skin at once.
void WriteFailingFallbacks(const std::string& folder, const std::string& skin)
{
    WriteText(folder + "/preset-skin.xml", skin);
    WriteText(folder + "/global-skin.xml", skin);
    const std::string params = "<version>2</version><bypass>0</bypass><inputParams>"
                               "<paramCount>9</paramCount><param0>-3</param0><param1>100</param1>"
                               "<param2>0</param2><param3>0</param3><param4>4</param4>"
                               "<param5>70</param5><param6>0.4</param6><param7>0</param7>"
                               "<param8>0</param8></inputParams>";
    WriteText(folder + "/skinned.preset",
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset>" + params +
                  "<GUI><useDefault>0</useDefault><skinFile>" + folder +
                  "/preset-skin.xml</skinFile><version>2</version></GUI>"
                  "<progName>Sent</progName></Preset>\n");
    WriteText(folder + "/plain.preset", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset>" +
                                            params + "<progName>Sent</progName></Preset>\n");
    const std::string hostileConfig = folder + "/hostile-config";
    const std::string plainConfig = folder + "/plain-config";
    for (const std::string& config : {hostileConfig, plainConfig})
    {
        mkdir(config.c_str(), 0700);
        mkdir((config + "/Preferences").c_str(), 0700);
        mkdir((config + "/Preferences/Skarvel Audio").c_str(), 0700);
        mkdir((config + "/Preferences/Skarvel Audio/phaser-stereo").c_str(), 0700);
    }
    WriteText(hostileConfig + "/Preferences/Skarvel Audio/phaser-stereo/global.pref",
              "<GlobalSettings><version>2</version><skinFile>" + folder +
                  "/global-skin.xml</skinFile></GlobalSettings>");
}

} // namespace

namespace
{

// The text in another encoding (iconv's names).
std::string Encoded(const std::string& text, const char* encoding)
{
    iconv_t convert = iconv_open(encoding, "UTF-8");
    EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1)) << encoding;
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    iconv(convert, &in, &inLeft, &to, &toLeft);
    iconv_close(convert);
    out.resize(out.size() - toLeft);
    return out;
}

} // namespace

// A skin's encoding is decided once, by the reader: whatever a declaration padded past any head
// or naming another family says, the checks count what the reader reads. Through the bundle's
// skin, a preset's and the global skin (falling back to the factory skin) and the model file of
// a render, each is refused or read within its bound.
TEST(HostileSkinsThroughTheEditor, EveryEncodingIsCheckedAsTheReaderReadsIt)
{
    const std::string hostile = Bindings(20000, true);
    const std::string padded = "<?xml version=\"1.0\"" + std::string(600, ' ') +
                               " encoding=\"IBM037\"?>" + Encoded(hostile, "IBM037");
    struct Case
    {
        const char* name;
        std::string text;
        const char* bound;
    };
    const Case cases[] = {
        {"IBM037 named in a declaration padded to 640 bytes", padded,
         "attributes in one start tag"},
        // Read as UTF-16LE, as the reader does: text of no XML, refused naming the file.
        {"UTF-16LE declared in a file of one byte a character",
         "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>" + hostile, "(default.xml)"},
        {"an EBCDIC declaration naming UTF-8 before a UTF-8 body",
         Encoded("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "IBM037") + hostile,
         "attributes in one start tag"},
    };
    const std::string folder = OrvexTest::TestFolder();
    std::string wav = "RIFF";
    const auto put = [&wav](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(36 + 400 * 4, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
    wav += "data";
    put(400 * 4, 4);
    wav += std::string(400 * 4, '\0');
    WriteText(folder + "/in.wav", wav);
    const std::string config = folder + "/config";
    mkdir(config.c_str(), 0700);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Skins/default.xml", c.text);
        const CRun editor = RunTool({"editor", bundle.root, "--png", folder + "/e.png"}, config);
        EXPECT_LT(editor.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(editor.maxResidentKilobytes, kGigabyteInKilobytes);
        EXPECT_EQ(std::string::npos, editor.err.find("Sanitizer")) << editor.err.substr(0, 2000);
        EXPECT_NE(std::string::npos, editor.err.find(c.bound)) << editor.err.substr(0, 2000);

        const CBundleCopy modelBundle(ORVEX_STEREO_BUNDLE);
        WriteText(modelBundle.data + "/Model/model.model", c.text);
        const CRun render =
            RunTool({"render", modelBundle.root, folder + "/in.wav", folder + "/out.wav"}, config);
        EXPECT_EQ(0, render.status) << render.err.substr(0, 2000);
        EXPECT_LT(render.cpuSeconds, kMaxSkinSeconds);
        EXPECT_EQ(std::string::npos, render.err.find("Sanitizer")) << render.err.substr(0, 2000);
    }

    // As a preset's skin and the global skin: both fail, the factory skin draws the editor.
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    WriteFailingFallbacks(folder, padded);
    const CRun fallen = RunTool({"editor", bundle.root, "--preset-file", folder + "/skinned.preset",
                                 "--png", folder + "/fallen.png"},
                                folder + "/hostile-config");
    EXPECT_EQ(0, fallen.status) << fallen.err.substr(0, 2000);
    EXPECT_LT(fallen.cpuSeconds, kMaxSkinSeconds);
    EXPECT_NE(std::string::npos, fallen.err.find("attributes in one start tag"))
        << fallen.err.substr(0, 2000);
    EXPECT_NE(std::string::npos, fallen.err.find("Could not load global skin"))
        << fallen.err.substr(0, 2000);
    EXPECT_EQ(std::string::npos, fallen.err.find("factory default skin. Please reinstall"))
        << fallen.err.substr(0, 2000);
}

// A preset's skin and the global skin that both fail after spending most of their formula
// budget: the factory skin, fallen back to last, still draws the editor, though what it costs
// (a long formula added to it here) is more than the opening had left.
TEST(HostileSkinsThroughTheEditor, SkinsThatSpentTheirBudgetLeaveTheFactorySkinItsOwn)
{
    const std::string folder = OrvexTest::TestFolder();
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    const std::string literal = "0." + std::string(40 * 1024, '0');
    const std::string factory = bundle.data + "/Skins/default.xml";
    std::string factoryText = ReadText(factory);
    const std::size_t skinTag = factoryText.find("<SKIN");
    ASSERT_NE(std::string::npos, skinTag);
    const std::size_t afterTag = factoryText.find('>', skinTag) + 1;
    factoryText.insert(afterTag, "<VARIABLE id=\"spent\" formula=\"" + literal + "\"/>");
    WriteText(factory, factoryText);
    // Three such literals (about 120,000 of a parse's 131,072), then a formula that fails.
    std::string spending = "<SKIN>";
    for (const char* id : {"a", "b", "c"})
        spending += "<VARIABLE id=\"" + std::string(id) + "\" formula=\"" + literal + "\"/>";
    spending += "<VARIABLE id=\"d\" formula=\"1+\"/></SKIN>";
    WriteFailingFallbacks(folder, spending);
    const std::string hostileConfig = folder + "/hostile-config";
    const std::string plainConfig = folder + "/plain-config";

    const CRun hostile = RunTool({"editor", bundle.root, "--preset-file",
                                  folder + "/skinned.preset", "--png", folder + "/hostile.png"},
                                 hostileConfig);
    EXPECT_EQ(0, hostile.status) << hostile.err.substr(0, 2000);
    EXPECT_LT(hostile.cpuSeconds, kMaxSkinSeconds);
    // Both skins were read and failed, then the factory skin loaded.
    EXPECT_NE(std::string::npos, hostile.err.find("Could not load global skin"))
        << hostile.err.substr(0, 2000);
    EXPECT_EQ(std::string::npos, hostile.err.find("factory default skin. Please reinstall"))
        << hostile.err.substr(0, 2000);
    const CRun plain = RunTool({"editor", bundle.root, "--preset-file", folder + "/plain.preset",
                                "--png", folder + "/plain.png"},
                               plainConfig);
    ASSERT_EQ(0, plain.status) << plain.err.substr(0, 2000);
    const std::string drawn = ReadText(folder + "/hostile.png");
    EXPECT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn == ReadText(folder + "/plain.png")) << "the factory skin was not drawn";
}

namespace
{

// The width and height of a PNG file, from its header.
bool PngSize(const std::string& png, unsigned& width, unsigned& height)
{
    if (png.size() < 24 || png.compare(12, 4, "IHDR") != 0)
        return false;
    const auto at = [&png](std::size_t i)
    {
        return (unsigned(static_cast<unsigned char>(png[i])) << 24) |
               (unsigned(static_cast<unsigned char>(png[i + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(png[i + 2])) << 8) |
               unsigned(static_cast<unsigned char>(png[i + 3]));
    };
    width = at(16);
    height = at(20);
    return true;
}

// The pixels of a PNG file whose red is past half, or -1 when it cannot be read.
long LitPixels(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return -1;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
        return -1;
    long lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 3)
        lit += pixels[i] > 128 ? 1 : 0;
    return lit;
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

// XML 1.1 reads NEL and LSEP as line ends, so as white space inside start tags too: between
// attributes, around '=' and before '/>'. The reader's reading holds, and so do the bounds: a
// skin that uses them loads with the attributes it says (the editor takes the size they give),
// one past a bound is refused naming it, and in XML 1.0, where they are no white space, the
// reader refuses the tag.
TEST(HostileSkinsThroughTheEditor, NelAndLsepInsideStartTagsAreReadAsTheReaderReadsThem)
{
    const std::string nel = "\xC2\x85";
    const std::string lsep = "\xE2\x80\xA8";
    const std::string v11 = "<?xml version=\"1.1\"?>";
    const auto sized = [](const std::string& open, const std::string& eq, const std::string& end)
    {
        return "<SKIN" + open + "width" + eq + "\"321\"" + open + "height" + eq + "\"123\"" + open +
               "light_mode" + eq + "\"false\"" + end + "><TEXT" + open + "value" + eq + "\"x\"" +
               end + "/></SKIN>";
    };
    const auto bindings = [](const std::string& space, int count, bool prefixed)
    {
        std::string text = "<SKIN";
        for (int i = 0; i < count; ++i)
            text += space + "xmlns:p" + std::to_string(i) + space + "=" + space + "\"u" +
                    std::to_string(i) + "\"";
        text += "><TEXT";
        for (int i = 0; prefixed && i < count; ++i)
            text += space + "p" + std::to_string(i) + ":a" + space + "=" + space + "\"\"";
        return text + space + "/></SKIN>";
    };
    struct Case
    {
        const char* name;
        std::string skin;
        // Either the size the editor is drawn at, or the bound or fault that refused the skin.
        unsigned width, height;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"NEL between attributes", v11 + sized(nel, "=", ""), 321, 123, nullptr},
        {"LSEP between attributes and around '='", v11 + sized(lsep, lsep + "=" + lsep, ""), 321,
         123, nullptr},
        {"NEL and LSEP before '/>' and '>'", v11 + sized(" ", "=", nel + lsep), 321, 123, nullptr},
        {"the same in UTF-16", Utf16FromUtf8(v11 + sized(lsep, nel + "=", nel)), 321, 123, nullptr},
        {"XML 1.0: NEL is no white space", sized(nel, "=", ""), 0, 0, "Fatal error line"},
        {"NEL between 20,000 bindings and p0:a ... p19999:a", v11 + bindings(nel, 20000, true), 0,
         0, "attributes in one start tag"},
        {"LSEP around the '=' of 20,000 bindings and attributes", v11 + bindings(lsep, 20000, true),
         0, 0, "attributes in one start tag"},
        {"65 bindings apart by NEL", v11 + bindings(nel, 65, false), 0, 0,
         "more than 64 namespace bindings"},
        {"the same in UTF-16", Utf16FromUtf8(v11 + bindings(lsep, 65, false)), 0, 0,
         "more than 64 namespace bindings"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Skins/default.xml", c.skin);
        const std::string config = OrvexTest::TestFolder() + "/config";
        mkdir(config.c_str(), 0700);
        const std::string png = OrvexTest::TestFolder() + "/e.png";
        unlink(png.c_str());
        const CRun run = RunTool({"editor", bundle.root, "--png", png}, config);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("runtime error")) << run.err.substr(0, 2000);
        if (c.refusal != nullptr)
        {
            EXPECT_NE(std::string::npos, run.err.find(c.refusal)) << run.err.substr(0, 2000);
            EXPECT_NE(std::string::npos, run.err.find("Could not load factory default skin"));
            continue;
        }
        EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("Could not load")) << run.err.substr(0, 2000);
        unsigned width = 0, height = 0;
        ASSERT_TRUE(PngSize(ReadText(png), width, height));
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
    }
}

// One opening of the editor spends one budget, whichever skins it falls back through: a
// preset's skin and the global skin that each read a large part of it (the pre-parse and the
// parse each read every element) and then fail in the parse leave the global skin refused by
// the opening's bound, naming it, and the factory skin, with a budget of its own, draws the
// editor. The host tool asks for the editor's size before it gives its view, which opens the
// editor twice: a failing factory skin is still read once in the one opening.
TEST(HostileSkinsThroughTheEditor, FailingSkinsOfOneOpeningSpendOneBudget)
{
    const std::string folder = OrvexTest::TestFolder();
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    // About 12,000 elements a reading (each repeat pass counts), within a parse's 20,000 and
    // more than a quarter of an opening's 40,000; the font fails in the parse only (the
    // pre-parse has no handler for it).
    const std::string spending = "<SKIN width=\"100\" height=\"100\"><REPEAT count=\"6000\">"
                                 "<VARIABLE id=\"v\" value=\"1\" override=\"true\"/></REPEAT>"
                                 "<LOAD_FONT/></SKIN>";
    WriteFailingFallbacks(folder, spending);
    const std::string hostileConfig = folder + "/hostile-config";
    const std::string plainConfig = folder + "/plain-config";

    const CRun hostile = RunTool({"editor", bundle.root, "--preset-file",
                                  folder + "/skinned.preset", "--png", folder + "/hostile.png"},
                                 hostileConfig);
    EXPECT_EQ(0, hostile.status) << hostile.err.substr(0, 2000);
    EXPECT_LT(hostile.cpuSeconds, kMaxSkinSeconds);
    EXPECT_NE(std::string::npos, hostile.err.find("more than 40000 elements in one opening) "
                                                  "(global-skin.xml)"))
        << hostile.err.substr(0, 4000);
    EXPECT_NE(std::string::npos, hostile.err.find("Could not load global skin"));
    EXPECT_EQ(std::string::npos, hostile.err.find("factory default skin. Please reinstall"));
    const CRun plain = RunTool({"editor", bundle.root, "--preset-file", folder + "/plain.preset",
                                "--png", folder + "/plain.png"},
                               plainConfig);
    ASSERT_EQ(0, plain.status) << plain.err.substr(0, 2000);
    EXPECT_TRUE(ReadText(folder + "/hostile.png") == ReadText(folder + "/plain.png"))
        << "the factory skin was not drawn";

    // The factory skin itself fails: it is read and reported once, in the one alert that says
    // it failed, not again for each fallback naming it nor when the editor moves into the host's
    // view; with no skin the editor has nothing to draw.
    WriteText(bundle.data + "/Skins/default.xml", spending);
    const CRun failing =
        RunTool({"editor", bundle.root, "--png", folder + "/failing.png"}, plainConfig);
    EXPECT_LT(failing.cpuSeconds, kMaxSkinSeconds);
    EXPECT_EQ(1u, Occurrences(failing.err, "Cannot load font")) << failing.err.substr(0, 4000);
    EXPECT_EQ(1u, Occurrences(failing.err, "the editor showed an alert"))
        << failing.err.substr(0, 4000);
    EXPECT_NE(std::string::npos, failing.err.find("Could not load factory default skin. Please "
                                                  "reinstall the software.\\n\\nCannot load "
                                                  "font"))
        << failing.err.substr(0, 4000);
    EXPECT_EQ(1, failing.status);
}

namespace
{

// A PNG of side x side opaque pixels of one colour: some tens of kilobytes that decode to
// side x side pixels.
std::string SolidPng(uint32_t side)
{
    const auto chunk = [](const std::string& type, const std::string& data)
    {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((data.size() >> shift) & 0xFF));
        out += type + data;
        const std::string both = type + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(both.data()), both.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((crc >> shift) & 0xFF));
        return out;
    };
    std::string header;
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<char>((side >> shift) & 0xFF));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    // Row by row: a filter byte, then the row's pixels.
    std::string row(1 + 4 * std::size_t(side), '\x7F');
    row[0] = '\0';
    std::string compressed(1 << 20, '\0');
    z_stream stream{};
    deflateInit(&stream, 6);
    std::size_t written = 0;
    for (uint32_t y = 0; y <= side; ++y)
    {
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
        do
        {
            if (written + 65536 > compressed.size())
                compressed.resize(compressed.size() * 2);
            stream.next_out = reinterpret_cast<Bytef*>(&compressed[written]);
            stream.avail_out = 65536;
            deflate(&stream, y < side ? Z_NO_FLUSH : Z_FINISH);
            written += 65536 - stream.avail_out;
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    compressed.resize(written);
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) + chunk("IDAT", compressed) +
           chunk("IEND", "");
}

} // namespace

// The items of a skin's collections draw from the skin's budget: pictures and skin files that
// each item reads on its own count for the skin as a whole, and once they have run out further
// items are left empty, with one report saying so (and the refusal of the item that passed the
// bound, if one did). Each case
// cost the editor far more than a run may before (30 pictures of 16 Mi pixels: 2.3 GB; 100
// items reading 14 MB each: 50 s).
TEST(HostileSkinsThroughTheEditor, CollectionItemsSpendFromTheSkinsBudget)
{
    struct Case
    {
        const char* name;
        std::string content;
        const char* bound;
    };
    const std::vector<Case> cases = {
        {"30 items, each a picture of 16 Mi pixels of its own", "<IMAGE image=\"$item_id$.png\"/>",
         "more than 50331648 pixels of pictures"},
        {"100 items, each reading a 7 MB file twice",
         "<INCLUDE file=\"part.xml\"/><INCLUDE file=\"part.xml\"/>",
         "more than 16777216 bytes of skin files in collection items"},
    };
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    const std::string skins = bundle.data + "/Skins/";
    WriteText(skins + "big.png", SolidPng(4096));
    for (int i = 0; i < 30; ++i)
    {
        const std::string name = skins + "c[" + std::to_string(i) + "].png";
        ASSERT_EQ(0, link((skins + "big.png").c_str(), name.c_str())) << name;
    }
    WriteText(skins + "part.xml", "<TEXT value=\"x\"/><!--" + std::string(7 << 20, 'z') + "-->");
    const std::string config = OrvexTest::TestFolder() + "/config";
    mkdir(config.c_str(), 0700);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int count = c.content.find("IMAGE") != std::string::npos ? 30 : 100;
        WriteText(skins + "default.xml",
                  "<SKIN width=\"200\" height=\"200\" light_mode=\"false\"><COLUMN>"
                  "<COLLECTION id=\"c\" count=\"" +
                      std::to_string(count) + "\">" + c.content + "</COLLECTION></COLUMN></SKIN>");
        const CRun run =
            RunTool({"editor", bundle.root, "--png", OrvexTest::TestFolder() + "/e.png"}, config);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_NE(std::string::npos, run.err.find(c.bound)) << run.err.substr(0, 2000);
        EXPECT_NE(std::string::npos, run.err.find("further items are left empty"));
        // The refusal of the item that passed the bound, if one did, and the one saying so.
        EXPECT_LE(Occurrences(run.err, "the editor showed an alert"), 2u)
            << run.err.substr(0, 4000);
    }
}

namespace
{

// A short 16-bit stereo WAV file for renders.
void WriteShortWav(const std::string& path)
{
    std::string wav = "RIFF";
    const auto put = [&wav](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(36 + 400 * 4, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
    wav += "data";
    put(400 * 4, 4);
    wav += std::string(400 * 4, '\0');
    WriteText(path, wav);
}

// Lines of standard error that are not the tool's own (the formula parser's diagnostics were
// written there as they came).
std::string ForeignLines(const std::string& err)
{
    std::string foreign;
    std::size_t start = 0;
    while (start < err.size())
    {
        std::size_t end = err.find('\n', start);
        if (end == std::string::npos)
            end = err.size();
        const std::string line = err.substr(start, end - start);
        if (!line.empty() && line.rfind("phaser-host: ", 0) != 0)
            foreign += line + "\n";
        start = end + 1;
    }
    return foreign;
}

} // namespace

// What each frame of a skin costs to draw is charged as the skin opens: plots, graphs and
// pictures past the bound (every paint of them took seconds and gigabytes) are refused naming
// it, through the bundle's skin, a preset's and the global skin; a plot within it loads. With
// them the formula, namespace and file bounds, each named with the file, and the model file's
// refusals, said on a render's standard error.
TEST(HostileSkinsThroughTheEditor, WhatAFrameCostsAndTheTextBoundsAreNamedAsTheSkinOpens)
{
    const auto repeated = [](const std::string& element, int count)
    { return "<SKIN><LAYER_STACK>" + Repeated(element, count) + "</LAYER_STACK></SKIN>"; };
    const std::string frame = "more than 67108864 pixels drawn a frame";
    const char* const kNoSkin = "the editor's window has nothing to draw (an empty size: no skin "
                                "loaded)";
    const std::string bigMap =
        "<SURFACE_COLORMAP_2DPLOT width=\"2048\" height=\"2048\" sample_rate=\"4\"/>";
    struct Case
    {
        const char* name;
        std::string skin;
        // What the refusal names, or null: the skin loads.
        const char* bound;
        // A picture the skin names as one.png, when given.
        std::string picture = {};
        // The skin draws in white on black: some of the picture is lit.
        bool lit = false;
        // The bundle's model file, when given.
        std::string model = {};
    };
    const auto big = [](const std::string& body)
    { return "<SKIN width=\"2048\" height=\"2048\">" + body + "</SKIN>"; };
    const auto link = [](const std::string& formula)
    { return "<PARAM_LINK from=\"dsp.input1\" to=\"dsp.input2\" formula=\"" + formula + "\"/>"; };
    const std::string surface =
        "<FORMULA_SURFACE id=\"s\" formula=\"sin(x*y)" + Repeated("+sin(x*y)", 19) + "\"/>";
    const std::string curve =
        "<FORMULA_CURVE id=\"c\" formula=\"sin(x)" + Repeated("+sin(x)", 19) + "\"/>";
    const auto texts = [](int count, int length, int firstSize)
    {
        std::string glyphs;
        for (char c = 'A'; glyphs.size() < static_cast<std::size_t>(length);
             c = c < 'z' ? c + 1 : 'A')
            glyphs += c;
        std::string all;
        for (int i = 0; i < count; ++i)
            all += "<TEXT value=\"" + glyphs + "\" font_size=\"" + std::to_string(firstSize + i) +
                   "\" width=\"1\" height=\"1\"/>";
        return all;
    };
    // A picture that says it is one pixel and holds a quarter of a million.
    std::string lying = SolidPng(256);
    lying.replace(16, 8, std::string("\0\0\0\x01\0\0\0\x01", 8));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(lying.data() + 12), 17);
    for (int i = 0; i < 4; ++i)
        lying[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    const std::string deep = std::string(65, '(') + "1" + std::string(65, ')');
    // Counts and texts the model sets once the skin has opened, far past what it opened with.
    const auto raised = [](const std::string& to, const char* value)
    { return "<PARAM_LINK from=\"dsp.input1\" to=\"" + to + "\" formula=\"" + value + "\"/>"; };
    std::string letters;
    for (int i = 0; i < 60000; ++i)
        letters += static_cast<char>('a' + i % 26);
    std::string manyArguments = "max(1";
    for (int i = 0; i < 600; ++i)
        manyArguments += ",(1)";
    manyArguments += ")";
    // Strings a multi-link joins: the 60,000 letters as s0, joined count times into s1 (each
    // join built anew as a source is added: 600 took 33 s, 21,000 did not end); strings that
    // each join the one before twice (the 40th would be 4 TB: 3 GB, out of memory, no
    // fallback); edit boxes showing s1 (200 took over 3 s a frame, 180 took 8 s to open).
    const auto joined = [&letters](int count)
    {
        return "<STRING id=\"s0\" default=\"" + letters +
               "\"/><STRING id=\"s1\" default=\"\"/><STRING_MULTI_LINK from=\"s0" +
               Repeated(";s0", count - 1) + "\" to=\"s1\"/>";
    };
    std::string doubled = "<STRING id=\"t0\" default=\"abcdefgh\"/>";
    for (int i = 1; i < 40; ++i)
    {
        const std::string before = "t" + std::to_string(i - 1);
        const std::string string = "t" + std::to_string(i);
        doubled += "<STRING id=\"" + string + "\" default=\"\"/><STRING_MULTI_LINK from=\"" +
                   before + ";" + before + "\" to=\"" + string + "\"/>";
    }
    const std::string shown = "<TEXT string_id=\"s1\" width=\"100\"/>";
    const auto editBoxes = [](const char* string, int count)
    {
        return "<LAYER_STACK>" +
               Repeated("<TEXT_EDIT_BOX string_id=\"" + std::string(string) +
                            "\" width=\"100\" height=\"20\"/>",
                        count) +
               "</LAYER_STACK>";
    };
    const std::vector<Case> cases = {
        {"four 2,048 x 2,048 colour maps, four cells a pixel", repeated(bigMap, 4), frame.c_str()},
        {"a colour map following the layout, two cells a pixel",
         "<SKIN><SURFACE_COLORMAP_2DPLOT sample_rate=\"2\"/></SKIN>", frame.c_str()},
        {"300 curve graphs of 2,048 x 64, 16 points a pixel",
         repeated("<CURVE_GRAPH width=\"2048\" height=\"64\" sample_rate=\"16\"/>", 300),
         frame.c_str()},
        {"2,000 pictures stretched to 1,024 x 1,024 in a layer stack",
         repeated("<IMAGE image=\"default/knob.png\" stretch=\"true\" width=\"1024\" "
                  "height=\"1024\"/>",
                  2000),
         frame.c_str()},
        {"2,000 tiled pictures following the layout",
         repeated("<IMAGE image=\"default/knob.png\" repeat=\"true\"/>", 2000), frame.c_str()},
        {"a 2,048 x 2,048 colour map, a cell a pixel",
         "<SKIN><SURFACE_COLORMAP_2DPLOT width=\"2048\" height=\"2048\"/></SKIN>", nullptr},
        {"a formula nesting 65 parentheses",
         "<SKIN><VARIABLE id=\"a\" formula=\"" + deep + "\"/></SKIN>",
         "(a formula nesting parentheses more than 64 deep) (default.xml)"},
        {"a formula of 601 parentheses, none deep",
         "<SKIN><VARIABLE id=\"a\" formula=\"" + manyArguments + "\"/></SKIN>",
         "(a formula opening more than 512 parentheses) (default.xml)"},
        {"a namespace URI of 70 KB",
         "<SKIN xmlns:p=\"" + std::string(70 * 1024, 'u') + "\"><TEXT text=\"t\"/></SKIN>",
         "(more than 65536 bytes in one attribute) (default.xml)"},
        {"a skin file of 9 MB", "<SKIN><!--" + std::string(9 << 20, 'c') + "--></SKIN>",
         "file too large (more than 8388608 bytes, 8 MB, in one skin file)"},
        {"a 1-pixel picture tiled over 2,048 x 2,048",
         big("<IMAGE image=\"one.png\" repeat=\"true\" width=\"2048\" height=\"2048\"/>"), nullptr,
         SolidPng(1)},
        {"a picture holding more data than its size", big("<IMAGE image=\"one.png\"/>"), nullptr,
         lying},
        {"a colour map of a 20-term formula, a cell a pixel",
         big(surface + "<SURFACE_COLORMAP_2DPLOT surface_id=\"s\" width=\"2048\" "
                       "height=\"2048\"/>"),
         frame.c_str()},
        {"a 3D surface of 513 x 513 points of a 20-term formula",
         big(surface + "<VIEW_3D width=\"2048\" height=\"2048\"><COLOR_SURFACE_3D surface_id=\"s\" "
                       "x_positions_count=\"513\" y_positions_count=\"513\"/></VIEW_3D>"),
         frame.c_str()},
        {"eight 3D XY curves of 65,536 positions of a 20-term curve",
         big(curve + "<VIEW_3D width=\"2048\" height=\"2048\">" +
             Repeated("<XY_CURVES_3D x_curve_id=\"c\" y_curve_id=\"c\" "
                      "positions_count=\"65536\"/>",
                      8) +
             "</VIEW_3D>"),
         frame.c_str()},
        {"eight XY graphs of 65,536 points of a 20-term curve",
         big(curve + Repeated("<XY_CURVES_GRAPH x_curve_id=\"c\" y_curve_id=\"c\" "
                              "positions_count=\"65536\" width=\"64\" height=\"64\"/>",
                              8)),
         frame.c_str()},
        {"a 1,024 x 1,024 grid of 1,024 subdivisions each way",
         big("<GRID x_param_info_id=\"dsp.input1.info\" y_param_info_id=\"dsp.input2.info\" "
             "width=\"1024\" height=\"1024\" x_subdiv_count=\"1024\" "
             "y_subdiv_count=\"1024\"/>"),
         frame.c_str()},
        {"a curve grid of 1,024 x 1,024 of 1,024 subdivisions each way",
         big("<FORMULA_CURVE id=\"l\" formula=\"x\"/><CURVE_GRID curve_id=\"l\" "
             "width=\"1024\" height=\"1024\" x_subdiv_count=\"1024\" "
             "y_subdiv_count=\"1024\"/>"),
         frame.c_str()},
        {"a grid of a million positions", big("<GRID x_param_info_id=\"dsp.input1.info\" "
                                              "x_positions_count=\"1000000\" width=\"16\" "
                                              "height=\"2048\"/>"),
         frame.c_str()},
        {"a ruler of a million labels", big("<RULER param_info_id=\"dsp.input1.info\" "
                                            "positions_count=\"1000000\" width=\"1024\" "
                                            "height=\"40\"/>"),
         frame.c_str()},
        {"600 texts showing a string of 600 characters",
         big("<STRING id=\"t\" default=\"" + std::string(600, 'a') + "\"/><LAYER_STACK>" +
             Repeated("<TEXT string_id=\"t\" width=\"400\" height=\"3\"/>", 600) +
             "</LAYER_STACK>"),
         frame.c_str()},
        {"20 group boxes as large as the layout makes them",
         big("<LAYER_STACK>" +
             Repeated("<IMAGE_GROUP_BOX width=\"100%\" height=\"100%\"></IMAGE_GROUP_BOX>", 20) +
             "</LAYER_STACK>"),
         frame.c_str()},
        {"20 colour scales as large as the layout makes them",
         big("<LAYER_STACK>" +
             Repeated("<COLOR_SCALE param_info_id=\"dsp.input1.info\" width=\"100%\" "
                      "height=\"100%\"/>",
                      20) +
             "</LAYER_STACK>"),
         frame.c_str()},
        {"20 narrow colour scales whose flex links may raise later",
         [&]
         {
             std::string skin = "<LAYER_STACK>";
             for (int i = 0; i < 20; ++i)
             {
                 const std::string id = "s" + std::to_string(i);
                 skin += "<PARAM_LINK from=\"dsp.input3\" to=\"" + id +
                         ".flex\"/><ROW width=\"2048\" height=\"2048\"><COLOR_SCALE id=\"" +
                         id + "\" param_info_id=\"dsp.input1.info\" width=\"10\" "
                         "height=\"2048\"/></ROW>";
             }
             return big(skin + "</LAYER_STACK>");
         }(),
         frame.c_str()},
        {"a group box and a colour scale each following the layout one way",
         big("<LAYER_STACK><IMAGE_GROUP_BOX width=\"2048\" height=\"100%\">"
             "</IMAGE_GROUP_BOX><COLOR_SCALE param_info_id=\"dsp.input1.info\" "
             "width=\"100%\" height=\"2048\"/></LAYER_STACK>"),
         nullptr},
        {"a curve graph whose positions a link raises to 100 million after the opening",
         big("<FORMULA_CURVE id=\"l\" formula=\"x\"/><PARAM_LINK from=\"dsp.input7\" "
             "to=\"g.x_positions_count\" formula=\"x*250000000\"/><CURVE_GRAPH id=\"g\" "
             "curve_id=\"l\" x_positions_count=\"2\" width=\"2048\" height=\"200\"/>"),
         nullptr},
        {"a grid of 2 positions a link raises to a million each way, 1,024 subdivisions",
         "<SKIN width=\"2048\" height=\"2048\" background_color=\"#000000\">" +
             raised("g.x_positions_count", "1000000") + raised("g.y_positions_count", "1000000") +
             "<GRID id=\"g\" x_param_info_id=\"dsp.input1.info\" "
             "y_param_info_id=\"dsp.input2.info\" x_positions_count=\"2\" "
             "y_positions_count=\"2\" x_subdiv_count=\"1024\" y_subdiv_count=\"1024\" "
             "width=\"2048\" height=\"2048\" color=\"#ffffff\" subdiv_color=\"#ffffff\"/></SKIN>",
         nullptr,
         {},
         true},
        {"a ruler of 3 labels a link raises to a million, each of 250 characters",
         "<SKIN width=\"2048\" height=\"2048\" background_color=\"#000000\"><PARAM id=\"p\" "
         "max=\"100\" unit=\"" +
             letters.substr(0, 240) + "\"/>" + raised("r.positions_count", "1000000") +
             "<RULER id=\"r\" param_info_id=\"p.info\" positions_count=\"3\" width=\"2048\" "
             "font_size=\"40\" color=\"#ffffff\"/></SKIN>",
         nullptr,
         {},
         true},
        {"600 texts of a string a link sets to 60,000 characters",
         "<SKIN width=\"2048\" height=\"2048\" background_color=\"#000000\"><STRING id=\"s\" "
         "default=\"short\"/><STRING id=\"l\" default=\"" +
             letters + "\"/><STRING_LINK from=\"l\" to=\"s\"/><LAYER_STACK>" +
             Repeated("<TEXT string_id=\"s\" font_size=\"200\" width=\"100\" height=\"20\" "
                      "text_color=\"#ffffff\"/>",
                      600) +
             "</LAYER_STACK></SKIN>",
         nullptr,
         {},
         true},
        {"a string joined from 600 copies of a 60,000-letter string", big(joined(600) + shown),
         nullptr},
        {"a string joined from 21,000 copies of a 60,000-letter string",
         big(joined(21000) + shown), nullptr},
        {"40 strings, each joining the one before twice",
         big(doubled + "<TEXT string_id=\"t39\" width=\"100\"/>"), nullptr},
        {"900 edit boxes of a string a link sets to 64 KiB",
         big(joined(2) + editBoxes("s1", 900)), nullptr},
        {"1,100 edit boxes of a short string",
         big("<STRING id=\"s1\" default=\"short\"/>" + editBoxes("s1", 1100)), frame.c_str()},
        {"3 edit boxes of a string of 60,000 letters", big(joined(1) + editBoxes("s0", 3)),
         frame.c_str()},
        {"1,100 parameter edit boxes",
         big("<LAYER_STACK>" +
             Repeated("<PARAM_TEXT_EDIT_BOX param_id=\"dsp.input1\" width=\"100\" "
                      "height=\"20\"/>",
                      1100) +
             "</LAYER_STACK>"),
         frame.c_str()},
        {"a text of a string the model file joins from 21,000 copies of 60,000 letters",
         big(shown), nullptr, {}, false,
         "<MODEL>" + joined(21000) + "<EXPOSED_OBJECTS object_ids=\"s0;s1\"/></MODEL>"},
        {"110 curve graphs of 2,048 x 64 of a 20-term curve of the model file",
         repeated("<CURVE_GRAPH curve_id=\"c\" width=\"2048\" height=\"64\"/>", 110),
         frame.c_str(),
         {},
         false,
         "<MODEL>" + curve + "<EXPOSED_OBJECTS object_ids=\"c\"/></MODEL>"},
        {"1,000 texts of 94 letters at 1,000 to 1,999 pixels in 1-pixel widgets",
         big("<LAYER_STACK>" + texts(1000, 94, 1000) + "</LAYER_STACK>"), nullptr},
        {"1,000 texts of 1,880 letters in 1-pixel widgets",
         big("<LAYER_STACK>" + texts(1000, 1880, 300) + "</LAYER_STACK>"), frame.c_str()},
        {"a chain of 127 operators on names", big(link("x" + Repeated("+x", 127))), nullptr},
        {"a group of 126 operators on names and one more",
         big(link("(x" + Repeated("+x", 126) + ")+x")), nullptr},
        {"chains of 120 operators on names within chains",
         big(link("(x" + Repeated("+x", 120) + ")" + Repeated("+x", 120))),
         "(a formula whose tree is deeper than 192 levels) (default.xml)"},
        {"a UTF-16LE file declaring UTF-8",
         Utf16FromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SKIN/>"),
         "it begins as UTF-16 (LE) text (its first bytes) but its declaration names UTF-8"},
    };
    const std::string folder = OrvexTest::TestFolder();
    const std::string config = folder + "/config";
    mkdir(config.c_str(), 0700);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Skins/default.xml", c.skin);
        if (!c.picture.empty())
            WriteText(bundle.data + "/Skins/one.png", c.picture);
        if (!c.model.empty())
        {
            mkdir((bundle.data + "/Model").c_str(), 0700);
            WriteText(bundle.data + "/Model/model.model", c.model);
        }
        const CRun run = RunTool({"editor", bundle.root, "--png", folder + "/e.png"}, config);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("runtime error")) << run.err.substr(0, 2000);
        EXPECT_EQ("", ForeignLines(run.err).substr(0, 2000));
        if (c.bound != nullptr)
        {
            // Said once, however many fallbacks name the same file; with no skin left the
            // editor draws nothing, as for any other skin that fails.
            EXPECT_EQ(1u, Occurrences(run.err, c.bound)) << run.err.substr(0, 2000);
            EXPECT_EQ(1, run.status);
            EXPECT_NE(std::string::npos, run.err.find(kNoSkin)) << run.err.substr(0, 2000);
            continue;
        }
        EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
        EXPECT_EQ("", run.err.substr(0, 2000));
        unsigned width = 0;
        unsigned height = 0;
        ASSERT_TRUE(PngSize(ReadText(folder + "/e.png"), width, height));
        EXPECT_EQ(2048u, width);
        EXPECT_EQ(2048u, height);
        if (c.lit)
        {
            EXPECT_LT(0, LitPixels(folder + "/e.png"));
        }
    }

    // An invalid formula is reported in the tool's words alone.
    {
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Skins/default.xml",
                  "<SKIN><VARIABLE id=\"a\" formula=\"1+)\"/><VARIABLE id=\"b\" "
                  "formula=\"(1\"/></SKIN>");
        const CRun run = RunTool({"editor", bundle.root, "--png", folder + "/e.png"}, config);
        EXPECT_NE(std::string::npos, run.err.find("a:'1+)' is an invalid formula"))
            << run.err.substr(0, 2000);
        EXPECT_EQ("", ForeignLines(run.err).substr(0, 2000));
        EXPECT_EQ(1, run.status);
        EXPECT_NE(std::string::npos, run.err.find(kNoSkin)) << run.err.substr(0, 2000);
    }

    // Joined strings as a preset's skin and as the global skin: each loads, within its bounds.
    for (const bool preset : {true, false})
    {
        SCOPED_TRACE(preset ? "joined strings as a preset's skin"
                            : "joined strings as the global skin");
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteFailingFallbacks(folder, big(doubled + editBoxes("t39", 10) + joined(600) + shown));
        std::vector<std::string> arguments = {"editor", bundle.root, "--png", folder + "/e.png"};
        if (preset)
            arguments.insert(arguments.begin() + 2, {"--preset-file", folder + "/skinned.preset"});
        const CRun run =
            RunTool(arguments, folder + (preset ? "/plain-config" : "/hostile-config"));
        EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
        EXPECT_EQ("", run.err.substr(0, 2000));
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes);
        unsigned width = 0;
        unsigned height = 0;
        ASSERT_TRUE(PngSize(ReadText(folder + "/e.png"), width, height));
        EXPECT_EQ(2048u, width);
    }

    // As a preset's skin and the global skin: both refused naming the bound, the factory skin
    // draws the editor.
    {
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteFailingFallbacks(folder, repeated(bigMap, 4));
        const CRun fallen = RunTool({"editor", bundle.root, "--preset-file",
                                     folder + "/skinned.preset", "--png", folder + "/fallen.png"},
                                    folder + "/hostile-config");
        EXPECT_EQ(0, fallen.status) << fallen.err.substr(0, 2000);
        EXPECT_LT(fallen.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(fallen.maxResidentKilobytes, kGigabyteInKilobytes);
        EXPECT_NE(std::string::npos,
                  fallen.err.find(frame + " (each pixel of a widget's size 1, each sample of a "
                                          "plot or graph 8 and 3 more a token of its formula or "
                                          "1 a function it evaluates, whichever is more, each "
                                          "character of a text 512)) (preset-skin.xml)"))
            << fallen.err.substr(0, 2000);
        EXPECT_NE(std::string::npos, fallen.err.find("Could not load global skin"))
            << fallen.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, fallen.err.find("factory default skin. Please reinstall"))
            << fallen.err.substr(0, 2000);
    }

    // The model file, read by a render that saves the instance's state: refused, saying why,
    // and the render goes on; or loaded (no bound named), within the bounds of the run.
    WriteShortWav(folder + "/in.wav");
    const struct
    {
        const char* name;
        std::string model;
        const char* bound;
    } models[] = {
        {"a string joined from 600 copies of 60,000 letters",
         "<MODEL>" + joined(600) + "<EXPOSED_OBJECTS object_ids=\"s0;s1\"/></MODEL>", nullptr},
        {"a string joined from 21,000 copies of 60,000 letters",
         "<MODEL>" + joined(21000) + "<EXPOSED_OBJECTS object_ids=\"s0;s1\"/></MODEL>", nullptr},
        {"40 strings, each joining the one before twice",
         "<MODEL>" + doubled + "<EXPOSED_OBJECTS object_ids=\"t39\"/></MODEL>", nullptr},
        {"a formula nesting 65 parentheses",
         "<MODEL><VARIABLE id=\"a\" formula=\"" + deep + "\"/></MODEL>",
         "a formula nesting parentheses more than 64 deep) (model.model)"},
        {"a namespace URI of 70 KB", "<MODEL xmlns:p=\"" + std::string(70 * 1024, 'u') + "\"/>",
         "more than 65536 bytes in one attribute) (model.model)"},
        {"a model file of 9 MB", "<MODEL><!--" + std::string(9 << 20, 'c') + "--></MODEL>",
         "more than 8388608 bytes, 8 MB, in one skin file"},
    };
    for (const auto& m : models)
    {
        SCOPED_TRACE(m.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Model/model.model", m.model);
        const CRun render = RunTool({"render", bundle.root, folder + "/in.wav", folder + "/out.wav",
                                     "--save-chunk", folder + "/c.chunk"},
                                    config);
        EXPECT_EQ(0, render.status) << render.err.substr(0, 2000);
        EXPECT_LT(render.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(render.maxResidentKilobytes, kGigabyteInKilobytes);
        if (m.bound == nullptr)
        {
            EXPECT_EQ("", render.err.substr(0, 2000));
            continue;
        }
        EXPECT_NE(std::string::npos, render.err.find("phaser-host: Model file \"")) << render.err;
        EXPECT_EQ("", ForeignLines(render.err).substr(0, 2000));
        EXPECT_NE(std::string::npos, render.err.find("model.model\" refused: ")) << render.err;
        EXPECT_NE(std::string::npos, render.err.find(m.bound)) << render.err.substr(0, 2000);
        EXPECT_NE(std::string::npos, render.err.find("; the plug-in runs without it\n"))
            << render.err;
    }
}

namespace
{

// The frame bound lowered for the runs of a test (the environment of the tool's process).
struct CLoweredFrameBound
{
    explicit CLoweredFrameBound(const char* milliseconds)
    {
        setenv("ORVEX_SKIN_FRAME_CPU_MS", milliseconds, 1);
    }
    ~CLoweredFrameBound() { unsetenv("ORVEX_SKIN_FRAME_CPU_MS"); }
};

// A colour map of a 20-term formula over the whole window: within what the opening charges for
// a frame (some 46 of 64 Mi), and 50 to 100 ms to draw in an optimised build (several hundred
// under the sanitizers), where the factory skin's frame takes 3 to 4 ms (5 to 20 ms).
std::string SlowToDraw(unsigned width, unsigned height)
{
    const std::string size =
        " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    return "<SKIN" + size + "><FORMULA_SURFACE id=\"s\" formula=\"sin(x*y)" +
           Repeated("+sin(x*y)", 19) + "\"/><SURFACE_COLORMAP_2DPLOT surface_id=\"s\"" + size +
           "/></SKIN>";
}

} // namespace

// A skin that loads within its charges and still takes too long to draw a frame is refused as it
// draws, with one alert naming the bound, and the chain falls back from it as from a skin that
// failed to load: to the factory skin, whose pixels the editor shows; a factory skin refused
// ends the chain, with one alert saying why (so does one that fails to load), whatever was
// refused before it.
TEST(HostileSkinsThroughTheEditor, ASkinTooSlowToDrawIsRefusedAndTheChainEnds)
{
    // A bound between the two frames, several times from each.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
    const CLoweredFrameBound bound("15");
    const std::string drawnBound = "took more than 0.015 seconds of processor time to draw one frame";
#else
    const CLoweredFrameBound bound("100");
    const std::string drawnBound = "took more than 0.1 seconds of processor time to draw one frame";
#endif
    const std::string folder = OrvexTest::TestFolder();
    // The factory skin's alert, its reason after it (on a line of its own, escaped by the tool).
    const std::string factoryFailed =
        "Error: Could not load factory default skin. Please reinstall the software.\\n\\n";
    const char* const kNoSkin = "the editor's window has nothing to draw (an empty size: no skin "
                                "loaded)";
    // The factory skin as it is drawn with the preset's values, and its size, which the slow
    // skins take (the host's view keeps its place when the editor changes size).
    std::string plainPng;
    unsigned width = 0;
    unsigned height = 0;
    {
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteFailingFallbacks(folder, "");
        const CRun plain = RunTool({"editor", bundle.root, "--preset-file", folder + "/plain.preset",
                                    "--png", folder + "/plain.png"},
                                   folder + "/plain-config");
        ASSERT_EQ(0, plain.status) << plain.err.substr(0, 2000);
        ASSERT_EQ("", plain.err.substr(0, 2000));
        plainPng = ReadText(folder + "/plain.png");
        ASSERT_TRUE(PngSize(plainPng, width, height));
    }
    const std::string slow = SlowToDraw(width, height);
    const struct
    {
        const char* name;
        // The factory skin's text ('' as shipped) and whether the preset and global skins are
        // the slow one.
        std::string factory;
        bool fallbacks;
        // What the alerts name, each once, in order; whether the factory skin is drawn.
        std::vector<std::string> told;
        bool drawn;
    } cases[] = {
        {"a preset's and the global skin too slow to draw", "", true,
         {"preset-skin.xml: skin refused, it " + drawnBound, "Loading global skin.",
          "global-skin.xml: skin refused, it " + drawnBound},
         true},
        {"the factory skin too slow to draw", slow, false,
         {factoryFailed + "default.xml: skin refused, it " + drawnBound}, false},
        {"every skin of the chain too slow to draw", slow, true,
         {"preset-skin.xml: skin refused, it " + drawnBound, "Loading global skin.",
          "global-skin.xml: skin refused, it " + drawnBound,
          factoryFailed + "default.xml: skin refused, it " + drawnBound},
         false},
        {"the factory skin failing to load", "<SKIN><VARIABLE id=\"a\" formula=\"1+\"/></SKIN>",
         false, {factoryFailed + "a:'1+' is an invalid formula"}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        if (!c.factory.empty())
            WriteText(bundle.data + "/Skins/default.xml", c.factory);
        WriteFailingFallbacks(folder, slow);
        const std::vector<std::string> arguments =
            c.fallbacks ? std::vector<std::string>{"editor", bundle.root, "--preset-file",
                                                   folder + "/skinned.preset", "--png",
                                                   folder + "/e.png"}
                        : std::vector<std::string>{"editor", bundle.root, "--png",
                                                   folder + "/e.png"};
        std::remove((folder + "/e.png").c_str());
        const CRun run = RunTool(arguments, folder + (c.fallbacks ? "/hostile-config" : "/config"));
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_EQ("", ForeignLines(run.err).substr(0, 2000));
        // One alert a step, each saying why: no generic one after the reason, none repeated.
        EXPECT_EQ(c.told.size(), Occurrences(run.err, "the editor showed an alert"))
            << run.err.substr(0, 2000);
        std::size_t at = 0;
        for (const std::string& said : c.told)
        {
            EXPECT_EQ(1u, Occurrences(run.err, said)) << said << "\n" << run.err.substr(0, 2000);
            at = run.err.find(said, at);
            EXPECT_NE(std::string::npos, at) << "out of order: " << said;
        }
        if (c.drawn)
        {
            EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
            EXPECT_TRUE(ReadText(folder + "/e.png") == plainPng) << "the factory skin was not drawn";
        }
        else
        {
            EXPECT_EQ(1, run.status);
            EXPECT_NE(std::string::npos, run.err.find(kNoSkin)) << run.err.substr(0, 2000);
        }
    }
}

// A frame refused as the editor's time runs out: the fallbacks it queued run before the picture
// is taken, so the picture is the factory skin's, not what the refused skin left on screen.
TEST(HostileSkinsThroughTheEditor, APictureTakenAsAFrameIsRefusedShowsTheSkinFallenBackTo)
{
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
    const CLoweredFrameBound bound("15");
#else
    const CLoweredFrameBound bound("100");
#endif
    const std::string folder = OrvexTest::TestFolder();
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    WriteFailingFallbacks(folder, "");
    const CRun plain = RunTool({"editor", bundle.root, "--preset-file", folder + "/plain.preset",
                                "--png", folder + "/plain.png"},
                               folder + "/plain-config");
    ASSERT_EQ(0, plain.status) << plain.err.substr(0, 2000);
    const std::string plainPng = ReadText(folder + "/plain.png");
    unsigned width = 0;
    unsigned height = 0;
    ASSERT_TRUE(PngSize(plainPng, width, height));
    WriteFailingFallbacks(folder, SlowToDraw(width, height));
    // Its time is up after the first pass, the one that draws the preset's skin.
    const CRun run = RunTool({"editor", bundle.root, "--preset-file", folder + "/skinned.preset",
                              "--seconds", "0.001", "--png", folder + "/e.png"},
                             folder + "/hostile-config");
    EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
    EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
    EXPECT_NE(std::string::npos, run.err.find("preset-skin.xml: skin refused"))
        << run.err.substr(0, 2000);
    EXPECT_NE(std::string::npos, run.err.find("global-skin.xml: skin refused"))
        << run.err.substr(0, 2000);
    EXPECT_TRUE(ReadText(folder + "/e.png") == plainPng) << "the factory skin was not drawn";
}

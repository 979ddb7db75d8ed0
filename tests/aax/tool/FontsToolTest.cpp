// The editor's text on a system without DejaVu: `phaser-host editor --png` run as usual and in a
// mount namespace where the system's DejaVu folder and font cache are empty draws the same
// pixels, since the bundle carries its text face; a skin naming a face that is not there draws
// text in it too.

#include "tests/aax/tool/HostToolProcess.h"
#include "tests/support/HiddenFolders.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const char* const kSystemDejaVu = "/usr/share/fonts/truetype/dejavu";
const std::vector<std::string> kHidden = {kSystemDejaVu, "/var/cache/fontconfig"};

struct CPicture
{
    unsigned width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB as the bytes B, G, R, A
};

CPicture ReadPicture(const std::string& path)
{
    CPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(std::size_t(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        picture.width = image.width;
        picture.height = image.height;
        picture.pixels = std::move(pixels);
    }
    png_image_free(&image);
    return picture;
}

// How many pixels differ; every pixel when the sizes differ or a picture is missing.
std::size_t DifferingPixels(const CPicture& a, const CPicture& b)
{
    if (a.pixels.empty() || a.width != b.width || a.height != b.height)
        return std::max<std::size_t>(1, std::max(a.pixels.size(), b.pixels.size()));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i] != b.pixels[i];
    return differing;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The editor of the stereo bundle drawn into the picture, as usual or with DejaVu hidden; the
// status of the run (kNoNamespace when DejaVu could not be hidden).
int DrawEditor(const std::string& picture, bool hideDejaVu,
               const std::vector<std::string>& options = {})
{
    const std::string folder = OrvexTest::TestFolder();
    std::vector<std::string> arguments = {ORVEX_HOST_TOOL, "editor", ORVEX_STEREO_BUNDLE};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"--png", picture});
    // A font cache of the run's own, made afresh for each way of drawing.
    const std::string cache = picture + ".cache";
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + folder + "/config",
                                                  "XDG_CACHE_HOME=" + cache};
    return OrvexTest::RunWithFoldersHidden(hideDejaVu ? kHidden : std::vector<std::string>{},
                                           arguments, environment);
}

// DejaVu really is out of sight in the namespace (the check of the check).
bool DejaVuHidden()
{
    return OrvexTest::RunWithFoldersHidden(
               kHidden, {"/bin/sh", "-c",
                         std::string("test -z \"$(ls -A ") + kSystemDejaVu + ")\" && " +
                             "! fc-list 2>/dev/null | grep -qi dejavu"}) == 0;
}

} // namespace

TEST(FontsThroughTheEditor, EditorLooksTheSameWithoutTheSystemsDejaVu)
{
    const std::string folder = OrvexTest::TestFolder();
    ASSERT_EQ(DrawEditor(folder + "/normal.png", false), 0);
    const int hidden = DrawEditor(folder + "/hidden.png", true);
    if (hidden == OrvexTest::kNoNamespace)
        GTEST_SKIP() << "no mount namespace can be made here";
    ASSERT_EQ(hidden, 0);
    ASSERT_TRUE(DejaVuHidden());
    const CPicture normal = ReadPicture(folder + "/normal.png");
    ASSERT_GT(normal.pixels.size(), 0u);
    EXPECT_EQ(DifferingPixels(normal, ReadPicture(folder + "/hidden.png")), 0u);
}

// A skin whose texts name a face no system has: drawn where DejaVu is hidden, its text is the
// bundle's DejaVu Sans, pixel for pixel the skin naming DejaVu Sans drawn as usual.
TEST(FontsThroughTheEditor, UnknownFaceDrawsTextInTheBundlesFace)
{
    const std::string folder = OrvexTest::TestFolder();
    auto writeSkin = [&folder](const std::string& name, const char* face)
    {
        WriteText(folder + "/" + name + ".xml",
                  std::string("<SKIN background_color=\"#ffffff\" text_color=\"#000000\" "
                              "margin=\"8\"><COLUMN>") +
                      "<TEXT value=\"PHASER Gain Dry 0.40 Hz\" font_size=\"20\" font_face=\"" +
                      face + "\"/><TEXT value=\"Feedback +0.0 dB 100 %\" font_face=\"" + face +
                      "\" font_weight=\"bold\"/></COLUMN></SKIN>");
        WriteText(folder + "/" + name + ".preset",
                  "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset><version>2</version>"
                  "<GUI><useDefault>0</useDefault><skinFile>" +
                      folder + "/" + name +
                      ".xml</skinFile><version>2</version></GUI><progName>Fonts</progName>"
                      "</Preset>\n");
    };
    writeSkin("named", "DejaVu Sans");
    writeSkin("unknown", "No Such Face 7");
    ASSERT_EQ(DrawEditor(folder + "/named.png", false, {"--preset-file", folder + "/named.preset"}),
              0);
    const int hidden =
        DrawEditor(folder + "/unknown.png", true, {"--preset-file", folder + "/unknown.preset"});
    if (hidden == OrvexTest::kNoNamespace)
        GTEST_SKIP() << "no mount namespace can be made here";
    ASSERT_EQ(hidden, 0);
    const CPicture named = ReadPicture(folder + "/named.png");
    std::size_t ink = 0;
    for (uint32_t pixel : named.pixels)
        ink += (pixel & 0xFFFFFF) < 0x404040;
    ASSERT_GT(ink, 100u) << "the skin drew no text";
    EXPECT_EQ(DifferingPixels(named, ReadPicture(folder + "/unknown.png")), 0u);
}

// A skin naming a face the bundle lacks makes fontconfig list the system's and the user's fonts,
// reading every file where no cache is there yet: none of them may be replaced by the run's
// outputs, though only the face chosen stays open.
TEST(FontsThroughTheEditor, AFontReadToListTheFontsIsNeverAnOutput)
{
    const std::string folder = OrvexTest::TestFolder();
    const std::string fonts = folder + "/home/.local/share/fonts";
    ASSERT_EQ(system(("mkdir -p '" + fonts + "'").c_str()), 0);
    const std::string font = fonts + "/users-own.ttf";
    std::ifstream source(std::string(kSystemDejaVu) + "/DejaVuSerif.ttf", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(source)), {});
    ASSERT_GT(bytes.size(), 1000u);
    WriteText(font, bytes);
    WriteText(folder + "/skin.xml", "<SKIN><TEXT value=\"PHASER\" font_face=\"No Such Face 7\"/>"
                                    "</SKIN>");
    WriteText(folder + "/skin.preset",
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset><version>2</version>"
              "<GUI><useDefault>0</useDefault><skinFile>" +
                  folder + "/skin.xml</skinFile><version>2</version></GUI>"
                           "<progName>Fonts</progName></Preset>\n");
    // The font as the picture, and as the state beside a picture elsewhere.
    const std::vector<std::vector<std::string>> outputs = {
        {"--png", font}, {"--png", folder + "/editor.png", "--save-chunk", font}};
    for (const std::vector<std::string>& output : outputs)
    {
        std::vector<std::string> arguments = {ORVEX_HOST_TOOL, "editor", ORVEX_STEREO_BUNDLE,
                                              "--preset-file", folder + "/skin.preset"};
        arguments.insert(arguments.end(), output.begin(), output.end());
        const int status = OrvexTest::RunWithFoldersHidden(
            {}, arguments,
            {"HOME=" + folder + "/home", "XDG_DATA_HOME=" + folder + "/home/.local/share",
             "XDG_CONFIG_HOME=" + folder + "/config",
             "XDG_CACHE_HOME=" + folder + "/cache-" + std::to_string(output.size())});
        if (status == OrvexTest::kNoNamespace)
            GTEST_SKIP() << "no mount namespace can be made here";
        EXPECT_NE(status, 0) << output.back();
        std::ifstream after(font, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes)
            << output.back();
    }
}

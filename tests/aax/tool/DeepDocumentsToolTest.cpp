// The deepest skins and model files the load bounds accept, run by the program on threads of
// 512 KB (the stack a plug-in's thread may have; the program's every thread gets it from the
// limit its process starts with): the skin drawn by `phaser-host editor --png`, the model file
// read by a render that saves its chunks. Chains of templates, templates around their
// placeholders, repeats inside templates, nested elements and includes, each as deep as its
// bound lets it be, load and show their deepest element; one level past the bound is refused
// naming it.

#include "tests/aax/tool/HostToolProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using HostToolProcess::CBundleCopy;
using HostToolProcess::CRun;
using HostToolProcess::kMaxSkinSeconds;

constexpr rlim_t kThreadStack = 512 * 1024;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Repeated(const std::string& part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

// The program run with every thread's stack at kThreadStack.
CRun RunOnSmallStacks(const std::vector<std::string>& arguments)
{
    const std::string config = OrvexTest::TestFolder() + "/config";
    mkdir(config.c_str(), 0700);
    const HostToolProcess::CStackLimit stack(kThreadStack);
    return HostToolProcess::RunTool(arguments, config);
}

// How many pixels of the picture are plainly red (the deepest element's text).
int RedPixels(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(std::size_t(image.width) * image.height * 4);
    int red = 0;
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            red += pixels[i] > 200 && pixels[i + 1] < 80 && pixels[i + 2] < 80;
    png_image_free(&image);
    return red;
}

// A document of the given depth, its deepest element leaf, and the files it includes (name,
// text) beside it.
struct CDeepDocument
{
    std::string text;
    std::vector<std::pair<std::string, std::string>> files;
};

// Templates T0 .. T<n-1>, each instantiating the one before; the last is instantiated.
CDeepDocument TemplateChain(int n, const std::string& leaf)
{
    CDeepDocument document;
    document.text = "<TEMPLATE id=\"T0\">" + leaf + "</TEMPLATE>";
    for (int i = 1; i < n; ++i)
        document.text += "<TEMPLATE id=\"T" + std::to_string(i) + "\"><T" + std::to_string(i - 1) +
                         "/></TEMPLATE>";
    document.text += "<T" + std::to_string(n - 1) + "/>";
    return document;
}

// The same with each template wrapped around the placeholder of the one before: the leaf is the
// instance's own child, inside every template.
CDeepDocument PlaceholderChain(int n, const std::string& leaf)
{
    CDeepDocument document;
    document.text = "<TEMPLATE id=\"T0\"><TEMPLATE_INNER_CONTENT/></TEMPLATE>";
    for (int i = 1; i < n; ++i)
        document.text += "<TEMPLATE id=\"T" + std::to_string(i) + "\"><T" + std::to_string(i - 1) +
                         "><TEMPLATE_INNER_CONTENT/></T" + std::to_string(i - 1) + "></TEMPLATE>";
    const std::string last = "T" + std::to_string(n - 1);
    document.text += "<" + last + ">" + leaf + "</" + last + ">";
    return document;
}

// Templates R1 .. R<n-1>, each a REPEAT of the one before.
CDeepDocument RepeatChain(int n, const std::string& leaf)
{
    CDeepDocument document;
    document.text = "<TEMPLATE id=\"R0\">" + leaf + "</TEMPLATE>";
    for (int i = 1; i < n; ++i)
        document.text += "<TEMPLATE id=\"R" + std::to_string(i) + "\"><REPEAT count=\"1\"><R" +
                         std::to_string(i - 1) + "/></REPEAT></TEMPLATE>";
    document.text += "<R" + std::to_string(n - 1) + "/>";
    return document;
}

// n open elements, the root and the leaf included.
CDeepDocument Nested(int n, const std::string& group, const std::string& leaf)
{
    return {Repeated("<" + group + ">", n - 2) + leaf + Repeated("</" + group + ">", n - 2), {}};
}

// The same depth of groups, one a template of a chain.
CDeepDocument NestedThroughTemplates(int n, const std::string& group, const std::string& leaf)
{
    CDeepDocument document;
    document.text = "<TEMPLATE id=\"T0\">" + leaf + "</TEMPLATE>";
    for (int i = 1; i < n - 1; ++i)
        document.text += "<TEMPLATE id=\"T" + std::to_string(i) + "\"><" + group + "><T" +
                         std::to_string(i - 1) + "/></" + group + "></TEMPLATE>";
    document.text += "<T" + std::to_string(n - 2) + "/>";
    return document;
}

// n files, each including the next inside a group.
CDeepDocument Included(int n, const std::string& group, const std::string& leaf)
{
    CDeepDocument document;
    document.text = "<INCLUDE file=\"part1.xml\"/>";
    for (int i = 1; i < n; ++i)
        document.files.emplace_back(
            "part" + std::to_string(i) + ".xml",
            "<" + group + ">" +
                (i + 1 < n ? "<INCLUDE file=\"part" + std::to_string(i + 1) + ".xml\"/>" : leaf) +
                "</" + group + ">");
    return document;
}

struct CCase
{
    const char* name;
    CDeepDocument (*make)(int depth, const std::string& group, const std::string& leaf);
    int deepest;
    // What one level more is refused for ('' when not tried).
    const char* pastTheBound;
};

// Each as deep as its bound allows: template replays nest 4,096 levels (each replay one level
// and one a level of its recorded tree), elements 256, files 32.
const std::vector<CCase> kCases = {
    {"a chain of templates",
     [](int n, const std::string&, const std::string& leaf) { return TemplateChain(n, leaf); },
     2048, "nests templates and repeats too deeply"},
    {"templates around their placeholders",
     [](int n, const std::string&, const std::string& leaf) { return PlaceholderChain(n, leaf); },
     1365, ""},
    {"repeats inside templates",
     [](int n, const std::string&, const std::string& leaf) { return RepeatChain(n, leaf); }, 819,
     ""},
    {"nested elements", Nested, 256, "nested elements"},
    {"elements nested through templates", NestedThroughTemplates, 256, ""},
    {"included files", Included, 32, "includes nested too deeply"},
};

void WriteDocument(const std::string& path, const std::string& root, const CDeepDocument& document)
{
    WriteText(path, "<" + root + ">" + document.text + "</" + root + ">");
    const std::string folder = path.substr(0, path.find_last_of('/'));
    for (const auto& file : document.files)
        WriteText(folder + "/" + file.first, file.second);
}

} // namespace

TEST(DeepDocumentsOnASmallStack, TheDeepestSkinsAreShownByTheEditor)
{
    const std::string leaf = "<TEXT value=\"DEEP\" font_size=\"24\" text_color=\"#ff0000\"/>";
    for (const CCase& c : kCases)
    {
        for (const int depth : {c.deepest, c.deepest + 1})
        {
            if (depth > c.deepest && *c.pastTheBound == 0)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(depth) + " deep");
            const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
            WriteDocument(bundle.data + "/Skins/default.xml", "SKIN",
                          c.make(depth, "COLUMN", leaf));
            const std::string picture = OrvexTest::TestFolder() + "/editor.png";
            std::remove(picture.c_str());
            const CRun run = RunOnSmallStacks({"editor", bundle.root, "--png", picture});
            EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
            if (depth == c.deepest)
            {
                ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
                EXPECT_GT(RedPixels(picture), 20) << "the deepest element is drawn";
            }
            else
            {
                // The factory skin is the same file: refused, the editor has nothing to show.
                EXPECT_EQ(run.status, 1) << run.err.substr(0, 2000);
                EXPECT_NE(run.err.find(c.pastTheBound), std::string::npos) << run.err;
            }
        }
    }
}

TEST(DeepDocumentsOnASmallStack, TheDeepestModelFilesAreReadByARender)
{
    const std::string folder = OrvexTest::TestFolder();
    WriteText(folder + "/in.wav", HostToolTest::SilentWav(2000));
    // The deepest parameter is saved with the model's state: the chunk names it only when the
    // model was read to its end.
    const std::string leaf = "<PARAM id=\"deep\"/><PERSISTENT_OBJECTS object_ids=\"deep\"/>";
    for (const CCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteDocument(bundle.data + "/Model/model.model", "MODEL",
                      c.make(c.deepest, "GROUP", leaf));
        const std::string chunk = folder + "/chunk";
        std::remove(chunk.c_str());
        const CRun run = RunOnSmallStacks({"render", bundle.root, folder + "/in.wav",
                                           folder + "/out.wav", "--save-chunk", chunk});
        ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
        EXPECT_EQ(run.err.find("refused"), std::string::npos) << run.err.substr(0, 2000);
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_NE(HostToolTest::ReadText(chunk).find("<name>deep</name>"), std::string::npos);
    }
}

// Collections nested one inside another, each level's item_name its own, the deepest holding
// leaf.
std::string NestedCollections(int levels, const std::string& leaf)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<COLLECTION id=\"" +
                (i == 0 ? std::string("c") : "$i" + std::to_string(i - 1) + "$.c") +
                "\" item_name=\"i" + std::to_string(i) + "\" count=\"1\">";
    return text + leaf + Repeated("</COLLECTION>", levels);
}

// Collections inside collections build their items inside one another, a parser and a builder
// on the stack a level: past 32 levels their items are left empty, so that as deep as the
// elements' budget lets them nest (198 levels) they are read on a small stack too, in the skin
// (with the bound named) and in the model file.
TEST(DeepDocumentsOnASmallStack, NestedCollectionsAreReadOnASmallStack)
{
    const std::string folder = OrvexTest::TestFolder();
    const int levels = 198;
    {
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Skins/default.xml",
                  "<SKIN><TEXT value=\"SHOWN\" font_size=\"24\" text_color=\"#ff0000\"/>" +
                      NestedCollections(levels, "<TEXT value=\"deep\"/>") + "</SKIN>");
        const std::string picture = folder + "/editor.png";
        const CRun run = RunOnSmallStacks({"editor", bundle.root, "--png", picture});
        ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
        EXPECT_NE(run.err.find("more than 32 collections nested in one another"), std::string::npos)
            << run.err.substr(0, 2000);
        EXPECT_GT(RedPixels(picture), 20) << "the skin is drawn";
    }
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    WriteText(bundle.data + "/Model/model.model",
              "<MODEL>" +
                  NestedCollections(levels,
                                    "<PARAM id=\"$i" + std::to_string(levels - 1) + "$.deep\"/>") +
                  "<PARAM id=\"after\"/><PERSISTENT_OBJECTS object_ids=\"after\"/></MODEL>");
    const std::string chunk = folder + "/chunk";
    WriteText(folder + "/in.wav", HostToolTest::SilentWav(2000));
    const CRun run = RunOnSmallStacks(
        {"render", bundle.root, folder + "/in.wav", folder + "/out.wav", "--save-chunk", chunk});
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find("refused"), std::string::npos) << run.err.substr(0, 2000);
    EXPECT_NE(HostToolTest::ReadText(chunk).find("<name>after</name>"), std::string::npos)
        << "the model is read to its end";
}

// What the plug-in saves of a skin's or a model file's persistent curves, it opens again: chunks
// saved by `phaser-host render --save-chunk` and `editor --save-chunk` read back by
// `--load-chunk` at the bounds of the state (levels of functions, functions, text), and the
// deepest curves the bounds accept built, drawn, saved and restored with every thread of the
// program on a 512 KB stack; and the white space of identifiers and strings, kept.

#include "core/Serialization/CXmlDataObject.h"
#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{

using HostToolProcess::CBundleCopy;
using HostToolProcess::CRun;
using HostToolProcess::CStackLimit;
using HostToolProcess::RunTool;

constexpr const char* kLeftOut = "it is left out of the saved state";

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Curves c1 .. c<links>, each the sum of the one before and c0 = x: the one before as the first
// operand (a chain stored as one sum) or as the last (one that has no flat form). The last one
// is persistent.
std::string ChainedCurves(int links, bool inFirst)
{
    std::string text = "<FORMULA_CURVE id=\"c0\" formula=\"x\"/>";
    for (int i = 1; i <= links; ++i)
    {
        const std::string before = "c" + std::to_string(i - 1);
        text += "<CURVE id=\"c" + std::to_string(i) + "\"/><CURVE_MULTI_LINK from=\"" +
                (inFirst ? before + ";c0" : "c0;" + before) + "\" to=\"c" + std::to_string(i) +
                "\" mux_function=\"+\"/>";
    }
    return text + "<PERSISTENT_OBJECTS object_ids=\"c" + std::to_string(links) + "\"/>";
}

// A persistent curve p copied by a link from a formula of count sums (x + 0.5 + ...).
std::string FormulaSums(int count)
{
    std::string formula = "x";
    for (int i = 0; i < count; ++i)
        formula += "+0.5";
    return "<FORMULA_CURVE id=\"f\" formula=\"" + formula +
           "\"/><CURVE id=\"p\"/><CURVE_LINK from=\"f\" to=\"p\"/>"
           "<PERSISTENT_OBJECTS object_ids=\"p\"/>";
}

// Persistent strings s0 .. s<count - 1>, each of length '<' characters.
std::string LongStrings(int count, int length)
{
    std::string text;
    std::string value;
    for (int i = 0; i < length; ++i)
        value += "&lt;";
    std::string ids;
    for (int i = 0; i < count; ++i)
    {
        const std::string id = "s" + std::to_string(i);
        text += "<STRING id=\"" + id + "\" default=\"" + value + "\"/>";
        ids += (i == 0 ? "" : ";") + id;
    }
    return text + "<PERSISTENT_OBJECTS object_ids=\"" + ids + "\"/>";
}

// A persistent curve summing count copies of x in one link: count + 1 functions.
std::string WideCurve(int count)
{
    std::string from = "c0";
    for (int i = 1; i < count; ++i)
        from += ";c0";
    return "<FORMULA_CURVE id=\"c0\" formula=\"x\"/><CURVE id=\"w\"/><CURVE_MULTI_LINK from=\"" +
           from + "\" to=\"w\" mux_function=\"+\"/><PERSISTENT_OBJECTS object_ids=\"w\"/>";
}

// Another persistent curve, v, summing count copies of x.
std::string SecondWideCurve(int count)
{
    std::string from = "c0";
    for (int i = 1; i < count; ++i)
        from += ";c0";
    return "<CURVE id=\"v\"/><CURVE_MULTI_LINK from=\"" + from +
           "\" to=\"v\"/><PERSISTENT_OBJECTS object_ids=\"v\"/>";
}

// A persistent curve c copied by a link from a history of 65,536 samples of a parameter: one
// function, written as every slot of its ring.
const char* const LongHistory =
    "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"dsp.input1\" duration_ms=\"65536\" "
    "refresh_time_ms=\"1\"/><CURVE id=\"c\"/><CURVE_LINK from=\"h\" to=\"c\"/>"
    "<PERSISTENT_OBJECTS object_ids=\"c\"/>";

// Persistent parameters: p set to inf by a formula (its range that of all floats), keep to 7.
const char* const InfiniteParameter =
    "<PARAM id=\"keep\" min=\"0\" max=\"100\"/><PARAM id=\"p\" min=\"-1e39\" max=\"1e39\"/>"
    "<PARAM_LINK from=\"dsp.input1\" to=\"keep\" formula=\"7\"/>"
    "<PARAM_LINK from=\"dsp.input1\" to=\"p\" formula=\"1/0\"/>"
    "<PERSISTENT_OBJECTS object_ids=\"keep;p\"/>";

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct CCase
{
    const char* name;
    std::string objects;
    // In the model file (a render saves and loads) or in the skin (the editor does).
    bool inModel;
    // The persistent curve's identifier, when the chunk holds it.
    const char* stored;
    // What the save says of it, or null when it says nothing.
    const char* leftOut;
};

// Saves the chunk of a bundle holding c.objects, loads it back, and checks what both said.
void SaveAndLoad(const CCase& c, const std::string& folder)
{
    SCOPED_TRACE(c.name);
    const std::string config = folder + "/config";
    mkdir(config.c_str(), 0700);
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    const std::string chunk = folder + "/saved.chunk";
    std::remove(chunk.c_str());
    std::vector<std::string> save;
    std::vector<std::string> load;
    if (c.inModel)
    {
        mkdir((bundle.data + "/Model").c_str(), 0700);
        WriteText(bundle.data + "/Model/model.model", "<MODEL>" + c.objects + "</MODEL>");
        save = {"render", bundle.root, folder + "/in.wav", folder + "/out.wav"};
    }
    else
    {
        WriteText(bundle.data + "/Skins/default.xml", "<SKIN>" + c.objects + "</SKIN>");
        save = {"editor", bundle.root, "--png", folder + "/e.png"};
    }
    load = save;
    save.insert(save.end(), {"--save-chunk", chunk});
    load.insert(load.end(), {"--load-chunk", chunk});

    const CRun saved = RunTool(save, config);
    EXPECT_EQ(0, saved.status) << saved.err.substr(0, 2000);
    if (c.leftOut != nullptr)
    {
        // Each object said once.
        std::set<std::string> lines;
        std::istringstream said(saved.err);
        for (std::string line; std::getline(said, line);)
        {
            if (line.find("state: ") != std::string::npos)
            {
                EXPECT_TRUE(lines.insert(line).second) << line;
            }
        }
        EXPECT_LE(1u, Occurrences(saved.err, c.leftOut)) << saved.err.substr(0, 2000);
        EXPECT_NE(std::string::npos, saved.err.find(kLeftOut)) << saved.err.substr(0, 2000);
    }
    else
    {
        EXPECT_EQ(std::string::npos, saved.err.find("state:")) << saved.err.substr(0, 2000);
    }
    const std::string text = HostToolTest::ReadText(chunk);
    const std::string name = std::string("<name>") + (c.stored ? c.stored : "") + "</name>";
    EXPECT_EQ(c.stored != nullptr, text.find(name) != std::string::npos);

    const CRun loaded = RunTool(load, config);
    EXPECT_EQ(0, loaded.status) << loaded.err.substr(0, 2000);
    EXPECT_EQ(std::string::npos, loaded.err.find("refused")) << loaded.err.substr(0, 2000);
    EXPECT_EQ(std::string::npos, loaded.err.find("damaged")) << loaded.err.substr(0, 2000);
    EXPECT_EQ(std::string::npos, loaded.err.find("Sanitizer")) << loaded.err.substr(0, 2000);
}

} // namespace

TEST(StateBoundsThroughTheTool, WhatARenderOrTheEditorSavesTheyOpenAgain)
{
    const std::string folder = OrvexTest::TestFolder();
    WriteText(folder + "/in.wav", HostToolTest::SilentWav(2000));
    const CCase cases[] = {
        // 100 nested links: 300 nested elements if stored as built.
        {"100 links through first curves, in the model", ChainedCurves(100, true), true, "c100",
         nullptr},
        {"100 links through first curves, in the skin", ChainedCurves(100, true), false, "c100",
         nullptr},
        {"100 links through last curves, in the model", ChainedCurves(100, false), true, nullptr,
         "the curve 'c100' nests more than 64 levels of functions"},
        {"100 links through last curves, in the skin", ChainedCurves(100, false), false, nullptr,
         "the curve 'c100' nests more than 64 levels of functions"},
        // A formula's operators, a level each: stored as one sum.
        {"a formula of 120 sums, linked to a persistent curve", FormulaSums(120), true, "p",
         nullptr},
        // The levels' bound: c63 nests 64.
        {"63 links through last curves", ChainedCurves(63, false), true, "c63", nullptr},
        // The functions' bound: 4,095 copies of x and their sum.
        {"a curve at the functions' bound", WideCurve(4095), true, "w", nullptr},
        // 20 texts of 60,000 characters written as four each, 4.8 MB: those past the 512 KB a
        // state holds are left out, whichever are stored first.
        {"texts past the text's bound", LongStrings(20, 60000), true, nullptr,
         "bytes of text a state holds"},
        {"a long history linked to a curve, in the model", LongHistory, true, nullptr,
         "a state writes for its curves and surfaces"},
        {"a long history linked to a curve, in the skin", LongHistory, false, nullptr,
         "a state writes for its curves and surfaces"},
        // What the reader cannot take back is not written.
        {"a parameter holding inf, in the model", InfiniteParameter, true, "keep",
         "the parameter 'p' holds no finite number (inf)"},
        {"a parameter holding inf, in the skin", InfiniteParameter, false, "keep",
         "the parameter 'p' holds no finite number (inf)"},
        // 4,001 and 97 functions: the one stored second is left out, whichever it is.
        {"two curves past the functions' bound together", WideCurve(4000) + SecondWideCurve(96),
         true, nullptr, "the 4096 functions a state holds in all"},
    };
    for (const CCase& c : cases)
        SaveAndLoad(c, folder);
}

TEST(StateBoundsThroughTheTool, DeepestAcceptedCurvesRunOnA512KilobyteStack)
{
    const std::string folder = OrvexTest::TestFolder();
    WriteText(folder + "/in.wav", HostToolTest::SilentWav(2000));
    // The deepest chain of links the bounds accept: c511 nests 512 levels. Read by a parameter in
    // the model while a render runs, drawn by a graph in the editor; saved and loaded again.
    const std::string value = "<CURVE_VALUE_PARAM id=\"v\" curve_id=\"c511\" "
                              "x_param_id=\"dsp.input1\"/><EXPOSED_OBJECTS object_ids=\"v\"/>";
    const std::string graph = "<CURVE_GRAPH curve_id=\"c511\" width=\"200\" height=\"100\"/>";
    const std::string wideGraph = "<CURVE_GRAPH curve_id=\"w\" width=\"200\" height=\"100\"/>";
    const CStackLimit stack(512 * 1024);
    for (const CCase& c : {
             CCase{"read in the model", ChainedCurves(511, false) + value, true, nullptr,
                   "the curve 'c511' nests more than 64 levels"},
             CCase{"drawn in the skin", ChainedCurves(511, false) + graph, false, nullptr,
                   "the curve 'c511' nests more than 64 levels"},
             CCase{"read in the model, stored flat", ChainedCurves(511, true) + value, true, "c511",
                   nullptr},
             CCase{"drawn in the skin, stored flat", ChainedCurves(511, true) + graph, false,
                   "c511", nullptr},
             // The functions' bound instead: 4,095 curves in one link.
             CCase{"a curve of 4,096 functions drawn", WideCurve(4095) + wideGraph, false, "w",
                   nullptr},
         })
    {
        SaveAndLoad(c, folder);
    }

    // A chain of 2,047 links, within the functions' bound, is past the levels': refused as the
    // skin opens, on the same stack.
    const std::string config = folder + "/config";
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    WriteText(bundle.data + "/Skins/default.xml",
              "<SKIN>" + ChainedCurves(2047, true) + graph + "</SKIN>");
    const CRun run = RunTool(
        {"editor", bundle.root, "--png", folder + "/e.png", "--save-chunk", folder + "/deep.chunk"},
        config);
    EXPECT_NE(std::string::npos, run.err.find("nesting more than 512 levels"))
        << run.err.substr(0, 2000);
    EXPECT_EQ(std::string::npos, run.err.find("SIGSEGV")) << run.err.substr(0, 2000);
    EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
}

// A chunk that sets a persistent curve to 3,960 functions (within what a state holds) is loaded
// into a skin whose plot shows that curve, charged as it opened for the one function the curve
// held then: the plot is charged again once the state is applied, and the skin refused as one
// opening with that curve would be, instead of drawing frames of seconds each. A light state
// shows the same skin.
TEST(StateBoundsThroughTheTool, AStateThatGrowsAPlottedCurveIsChargedToItsPlots)
{
    const std::string folder = OrvexTest::TestFolder();
    const std::string config = folder + "/config";
    mkdir(config.c_str(), 0700);
    const auto chunkOf = [&](int copies, const std::string& chunk)
    {
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Skins/default.xml", "<SKIN>" + WideCurve(copies) + "</SKIN>");
        const CRun run = RunTool(
            {"editor", bundle.root, "--png", folder + "/e.png", "--save-chunk", chunk}, config);
        EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
    };
    const std::string heavy = folder + "/heavy.chunk";
    const std::string light = folder + "/light.chunk";
    chunkOf(3959, heavy);
    chunkOf(3, light);

    const std::string curve = "<FORMULA_CURVE id=\"t\" formula=\"x\"/><CURVE id=\"w\"/>"
                              "<PERSISTENT_OBJECTS object_ids=\"w\"/>"
                              "<EXPOSED_OBJECTS object_ids=\"t;w\"/>";
    const std::string graph = "<XY_CURVES_GRAPH x_curve_id=\"t\" y_curve_id=\"w\" "
                              "positions_count=\"65536\" width=\"300\" height=\"200\"/>";
    const std::string map = "<SURFACE_FROM_CURVE_OVER_TIME id=\"h\" curve_id=\"w\" "
                            "refresh_time_ms=\"10\" duration_ms=\"1000\"/>"
                            "<SURFACE_COLORMAP_2DPLOT surface_id=\"h\" width=\"1024\" "
                            "height=\"1024\" sample_rate=\"1\"/>";
    const auto inItems = [](int count, const std::string& content)
    {
        return "<COLLECTION id=\"col\" count=\"" + std::to_string(count) + "\">" + content +
               "</COLLECTION>";
    };
    // 10,240 samples: one item's graph is within the bound, three items' are not.
    const std::string graphs =
        "<CURVE_GRAPH curve_id=\"w\" width=\"1024\" height=\"50\" sample_rate=\"10\"/>";
    const struct
    {
        const char* name;
        std::string skin;
        const std::string& chunk;
        // The element refused, or null when the skin is shown.
        const char* refused;
    } cases[] = {
        {"an XY graph of 65,536 points", curve + graph, heavy, "XY_CURVES_GRAPH"},
        {"a history colour map of 1,024 x 1,024", curve + map, heavy, "SURFACE_COLORMAP_2DPLOT"},
        {"an XY graph of a light state", curve + graph, light, nullptr},
        {"an XY graph in a collection item", curve + inItems(1, graph), heavy, "XY_CURVES_GRAPH"},
        {"a colour map in a collection item", curve + inItems(1, map), heavy,
         "SURFACE_COLORMAP_2DPLOT"},
        {"curve graphs in three items, each within the bound", curve + inItems(3, graphs), heavy,
         "CURVE_GRAPH"},
        {"curve graphs in three items of a light state", curve + inItems(3, graphs), light,
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
        WriteText(bundle.data + "/Skins/default.xml", "<SKIN>" + c.skin + "</SKIN>");
        const CRun run = RunTool(
            {"editor", bundle.root, "--png", folder + "/e.png", "--load-chunk", c.chunk}, config);
        if (c.refused != nullptr)
        {
            EXPECT_EQ(1, run.status);
            EXPECT_NE(std::string::npos,
                      run.err.find(std::string(c.refused) +
                                   ": skin refused, it needs more than its load budget allows "
                                   "(more than 67108864 pixels drawn a frame"))
                << run.err.substr(0, 2000);
        }
        else
        {
            EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
            EXPECT_EQ(std::string::npos, run.err.find("refused")) << run.err.substr(0, 2000);
        }
        EXPECT_LT(run.cpuSeconds, HostToolTest::kMaxPlotSeconds);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
    }
}

// Through the host library: the state chunk of a bundle whose model file holds such curves, saved
// and restored by the instance that saved it and by a new one.
TEST(StateBoundsThroughTheBundle, SavedStateChunksAreRestored)
{
    for (const bool inFirst : {true, false})
    {
        SCOPED_TRACE(inFirst ? "through first curves" : "through last curves");
        const CBundleCopy copy(ORVEX_STEREO_BUNDLE);
        mkdir((copy.data + "/Model").c_str(), 0700);
        WriteText(copy.data + "/Model/model.model",
                  "<MODEL>" + ChainedCurves(100, inFirst) + "</MODEL>");
        AAXHost::CHostBundle bundle;
        std::string error;
        ASSERT_TRUE(bundle.Load(copy.root, error)) << error;
        std::vector<unsigned char> saved;
        std::vector<unsigned char> again;
        {
            AAXHost::CHostInstance instance(bundle);
            instance.SetSampleRate(48000.0);
            ASSERT_TRUE(instance.Create(error)) << error;
            testing::internal::CaptureStderr();
            ASSERT_EQ(AAX_SUCCESS, instance.SaveChunk(AAXTest::kStateChunk, saved));
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(inFirst ? 0u : 1u, Occurrences(said, kLeftOut)) << said;
            const std::string text(saved.begin(), saved.end());
            EXPECT_EQ(inFirst, text.find("<name>c100</name>") != std::string::npos);
            EXPECT_EQ(AAX_SUCCESS, instance.RestoreChunk(saved));
        }
        AAXHost::CHostInstance instance(bundle);
        instance.SetSampleRate(48000.0);
        ASSERT_TRUE(instance.Create(error)) << error;
        testing::internal::CaptureStderr();
        EXPECT_EQ(AAX_SUCCESS, instance.RestoreChunk(saved));
        ASSERT_EQ(AAX_SUCCESS, instance.SaveChunk(AAXTest::kStateChunk, again));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string::npos, said.find("refused")) << said;
        EXPECT_EQ(saved, again);
    }
}

namespace
{

// The skin state inside the chunks of a file saved by --save-chunk: the value stored under each
// persistent parameter's or string's identifier, as the plug-in reads it.
std::map<std::string, std::string> SkinStateValues(const std::string& path)
{
    const std::string text = HostToolTest::ReadText(path);
    const std::size_t start = text.find("<?xml");
    const std::size_t end = text.find("</Preset>");
    std::map<std::string, std::string> values;
    Orvex::Serialization::CXmlDataObject document("Preset", 0);
    if (start == std::string::npos || end == std::string::npos ||
        !document.LoadFromString(text.c_str() + start, static_cast<int>(end + 9 - start)))
        return values;
    const TiXmlElement* state = document.GetElement()->FirstChildElement("GUI");
    state = state != nullptr ? state->FirstChildElement("state") : nullptr;
    for (const char* list : {"paramStates", "stringStates"})
    {
        const TiXmlElement* items = state != nullptr ? state->FirstChildElement(list) : nullptr;
        for (const TiXmlElement* item = items != nullptr ? items->FirstChildElement() : nullptr;
             item != nullptr; item = item->NextSiblingElement())
        {
            const TiXmlElement* name = item->FirstChildElement("name");
            const TiXmlElement* value = item->FirstChildElement("value");
            if (name != nullptr && value != nullptr)
                values[name->GetText() != nullptr ? name->GetText() : ""] =
                    value->GetText() != nullptr ? value->GetText() : "";
        }
    }
    return values;
}

} // namespace

// Identifiers and strings of the skin's state come back with every character, white space
// included, from a chunk and from a preset file, over a skin whose defaults differ.
TEST(StateBoundsThroughTheTool, WhiteSpaceInIdentifiersAndStringsComesBack)
{
    const std::string folder = OrvexTest::TestFolder();
    const std::string config = folder + "/config";
    mkdir(config.c_str(), 0700);
    const CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    const std::string skin = bundle.data + "/Skins/default.xml";
    // As attributes in the skin (references for the characters an attribute would not keep)
    // and as the texts they are.
    const std::string id = "  p  q&#9;&#13;&#10;r  ";
    const std::string idText = "  p  q\t\r\nr  ";
    const std::string text = "  a&#13;b&#9;c&#10;d  ...  end  ";
    const std::string textText = "  a\rb\tc\nd  ...  end  ";
    const auto Skin = [&](const std::string& number, const std::string& s, const std::string& b)
    {
        WriteText(skin, "<SKIN><PARAM id=\"" + id +
                            "\" persistent=\"true\" min=\"0\" max=\"10\" default=\"" + number +
                            "\"/><STRING id=\"s\" persistent=\"true\" default=\"" + s +
                            "\"/><STRING id=\"b\" persistent=\"true\" default=\"" + b +
                            "\"/><TEXT string_id=\"s\" width=\"100\"/></SKIN>");
    };
    const std::map<std::string, std::string> expected = {
        {idText, "7"}, {"s", textText}, {"b", " \r\n "}};

    Skin("7", text, " &#13;&#10; ");
    const std::string first = folder + "/first.chunk";
    const CRun saved =
        RunTool({"editor", bundle.root, "--png", folder + "/e.png", "--save-chunk", first}, config);
    ASSERT_EQ(0, saved.status) << saved.err.substr(0, 2000);
    EXPECT_EQ(expected, SkinStateValues(first));

    // The same document as a preset file.
    const std::string whole = HostToolTest::ReadText(first);
    const std::size_t start = whole.find("<?xml");
    ASSERT_NE(std::string::npos, start);
    const std::string preset = folder + "/saved.preset";
    WriteText(preset, whole.substr(start, whole.find("</Preset>") + 9 - start));

    Skin("2", "zz", "yy");
    for (const char* option : {"--load-chunk", "--preset-file"})
    {
        SCOPED_TRACE(option);
        const std::string again = folder + "/again.chunk";
        const CRun loaded = RunTool({"editor", bundle.root, "--png", folder + "/e.png", option,
                                     option[2] == 'l' ? first : preset, "--save-chunk", again},
                                    config);
        ASSERT_EQ(0, loaded.status) << loaded.err.substr(0, 2000);
        EXPECT_EQ(expected, SkinStateValues(again));
    }
}

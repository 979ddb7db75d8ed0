// Skins whose curve links combine curves into ever larger ones, and histories of such curves,
// through the editor of a bundle of the test's own (its default skin replaced) drawn with
// `phaser-host editor --png`: each loads or is refused within the processor time and memory a
// skin may take, and a history stays within its memory while the editor runs.

#include "tests/aax/tool/HostToolProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

// What a run with a history may hold at most: the factory skin alone holds some tens of MB (some
// hundreds in the sanitizer build, which keeps freed memory in quarantine); an unbounded history
// grows by hundreds of MB a second.
constexpr long kMaxHistoryKilobytes = 640L * 1024L;

constexpr const char* kCombined = "curves combining more than 4096 functions";
constexpr const char* kHistories = "samples of histories";

using HostToolProcess::CRun;
using HostToolProcess::kGigabyteInKilobytes;
using HostToolProcess::kMaxSkinSeconds;
using HostToolProcess::RunTool;

// The stereo bundle copied into the test's folder, with skin as its default skin.
std::string BundleWithSkin(const std::string& skin)
{
    const HostToolProcess::CBundleCopy bundle(ORVEX_STEREO_BUNDLE);
    std::ofstream(bundle.data + "/Skins/default.xml", std::ios::binary | std::ios::trunc)
        << "<SKIN>" << skin << "</SKIN>";
    return bundle.root;
}

// Curves c1 .. c<n-1>, each the sum of `copies` copies of the one before, from c0 = x.
std::string LinkedCurves(int n, int copies)
{
    std::string skin = "<FORMULA_CURVE id=\"c0\" formula=\"x\"/>";
    for (int i = 1; i < n; ++i)
    {
        const std::string before = "c" + std::to_string(i - 1);
        std::string from = before;
        for (int k = 1; k < copies; ++k)
            from += ";" + before;
        skin += "<CURVE id=\"c" + std::to_string(i) + "\"/><CURVE_MULTI_LINK from=\"" + from +
                "\" to=\"c" + std::to_string(i) + "\" mux_function=\"+\"/>";
    }
    return skin;
}

// Formula curves f1 .. f<n-1>, each adding the one before to itself, from f0 = x.
std::string DoubledFormulas(int n)
{
    std::string skin = "<FORMULA_CURVE id=\"c0\" formula=\"x\"/>";
    for (int i = 1; i < n; ++i)
    {
        const std::string before = "c" + std::to_string(i - 1);
        skin += "<FORMULA_CURVE id=\"c" + std::to_string(i) + "\" formula=\"" + before +
                "(x)+" + before + "(x)\"/>";
    }
    return skin;
}

std::string Graph(int n)
{
    return "<CURVE_GRAPH curve_id=\"c" + std::to_string(n - 1) +
           "\" width=\"200\" height=\"100\"/>";
}

// Each a parameter's history of 65,536 samples.
std::string ParamHistories(int count)
{
    std::string skin;
    std::string ids;
    for (int i = 0; i < count; ++i)
    {
        skin += "<CURVE_FROM_PARAM_OVER_TIME id=\"p" + std::to_string(i) +
                "\" param_id=\"dsp.input1\" refresh_time_ms=\"1\" duration_ms=\"2000000000\"/>";
        ids += (i == 0 ? "p" : ";p") + std::to_string(i);
    }
    return skin + "<EXPOSED_OBJECTS object_ids=\"" + ids + "\"/>";
}

// Histories of curve c<n-1>, each sampling it every millisecond for days.
std::string CurveHistories(int count, int n)
{
    std::string skin;
    std::string ids;
    for (int i = 0; i < count; ++i)
    {
        skin += "<SURFACE_FROM_CURVE_OVER_TIME id=\"h" + std::to_string(i) + "\" curve_id=\"c" +
                std::to_string(n - 1) + "\" refresh_time_ms=\"1\" duration_ms=\"100000000\"/>";
        ids += (i == 0 ? "h" : ";h") + std::to_string(i);
    }
    return skin + "<EXPOSED_OBJECTS object_ids=\"" + ids + "\"/>";
}

std::string History(int n)
{
    return "<SURFACE_FROM_CURVE_OVER_TIME id=\"h\" curve_id=\"c" + std::to_string(n - 1) +
           "\" refresh_time_ms=\"1\" duration_ms=\"100000000\"/>"
           "<EXPOSED_OBJECTS object_ids=\"h\"/>";
}

} // namespace

TEST(HostileCurveLinksThroughTheEditor, LoadWithinTheirBoundsAndHistoriesStayBounded)
{
    const struct
    {
        const char* name;
        std::string skin;
        const char* seconds;
        // What the run may hold at most.
        long maxKilobytes;
        // The bound it is refused for as it opens, or null when it loads.
        const char* refusal;
    } cases[] = {
        // 2^25 functions in the last curve if every link built its sum.
        {"doubling 26 times", LinkedCurves(26, 2) + "<TEXT value=\"c\"/>", "1",
         kGigabyteInKilobytes, kCombined},
        // Each sample of the graph would evaluate 2^19 functions.
        {"doubling 20 times, drawn", LinkedCurves(20, 2) + Graph(20), "1", kGigabyteInKilobytes,
         kCombined},
        // Eight copies a link: the bound is passed within one link of it.
        {"eight copies a link, drawn", LinkedCurves(8, 8) + Graph(8), "1", kGigabyteInKilobytes,
         kCombined},
        // A chain 9,000 deep if each link nested the one before.
        {"9,000 single links, drawn", LinkedCurves(9000, 1) + Graph(9000), "1",
         kGigabyteInKilobytes, nullptr},
        // Formulas that each take the one before twice: 2^23 functions in the last.
        {"formulas doubling 24 times, drawn", DoubledFormulas(24) + Graph(24), "1",
         kGigabyteInKilobytes, nullptr},
        // A history sampling every millisecond for days: at most its bound of functions held,
        // some MB (curve 11 holds 4,095 functions; a skin with curve 16 is refused as it opens).
        {"history of a doubled curve", LinkedCurves(17, 2) + History(17), "3", kMaxHistoryKilobytes,
         kCombined},
        {"history of a curve at the bound", LinkedCurves(12, 2) + History(12), "3",
         kMaxHistoryKilobytes, nullptr},
        // Histories whose rings the skin asks for all at once: parameters' of 65,536 samples
        // each, curves' of their bound of copies each; 20 of the heaviest curves stay within it.
        {"9,000 long histories of a parameter", ParamHistories(9000), "1", kGigabyteInKilobytes,
         kHistories},
        {"1,000 histories of a curve at the bound", DoubledFormulas(12) + CurveHistories(1000, 12),
         "1", kGigabyteInKilobytes, kHistories},
        {"20 histories of a curve at the bound", DoubledFormulas(12) + CurveHistories(20, 12), "3",
         kMaxHistoryKilobytes, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string bundle = BundleWithSkin(c.skin + "<TEXT value=\"curves\"/>");
        const std::string config = OrvexTest::TestFolder() + "/config";
        mkdir(config.c_str(), 0700);
        const CRun run = RunTool(
            {"editor", bundle, "--seconds", c.seconds, "--png", OrvexTest::TestFolder() + "/e.png"},
            config);
        if (c.refusal != nullptr)
        {
            // The bundle's own skin refused: no skin is left to fall back to.
            EXPECT_NE(std::string::npos, run.err.find(c.refusal)) << run.err.substr(0, 2000);
        }
        else
        {
            EXPECT_EQ(run.status, 0) << run.err.substr(0, 2000);
            EXPECT_EQ(std::string::npos, run.err.find("skin refused")) << run.err.substr(0, 2000);
        }
        EXPECT_LT(run.cpuSeconds, kMaxSkinSeconds);
        EXPECT_LT(run.maxResidentKilobytes, c.maxKilobytes);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("runtime error")) << run.err.substr(0, 2000);
    }
}

namespace
{

// Curve c, the sum of curves k0 .. k<n-1> by one link (4,095 of them: 4,096 functions, at the
// bound a combination may hold).
std::string SummedCurves(int n)
{
    std::string skin;
    std::string from;
    for (int i = 0; i < n; ++i)
    {
        skin += "<CURVE id=\"k" + std::to_string(i) + "\"/>";
        from += (i == 0 ? "k" : ";k") + std::to_string(i);
    }
    return skin + "<CURVE id=\"c\"/><CURVE_MULTI_LINK from=\"" + from +
           "\" to=\"c\" mux_function=\"+\"/>";
}

std::string ColorMap(int side)
{
    return "<SURFACE_COLORMAP_2DPLOT surface_id=\"s\" width=\"" + std::to_string(side) +
           "\" height=\"" + std::to_string(side) + "\" sample_rate=\"1\"/>";
}

} // namespace

// A colour map whose every cell evaluates a curve of thousands of functions, through a formula
// calling it or a history of it: charged for them once the model is linked, so refused as it
// opens rather than drawn for half a minute; a formula calling a light curve still draws.
TEST(HostileCurveLinksThroughTheEditor, AColourMapIsChargedForTheCurvesItsCellsEvaluate)
{
    const std::string formula = "<FORMULA_SURFACE id=\"s\" formula=\"c(x)*y\"/>";
    const std::string history = "<SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"c\" "
                                "refresh_time_ms=\"10\" duration_ms=\"1000\"/>";
    const struct
    {
        const char* name;
        std::string skin;
        bool refused;
    } cases[] = {
        {"a formula calling the sum", SummedCurves(4095) + formula + ColorMap(1560), true},
        {"a history of the sum", SummedCurves(4095) + history + ColorMap(1560), true},
        {"a formula calling a light curve", SummedCurves(2) + formula + ColorMap(400), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string bundle = BundleWithSkin(c.skin);
        const std::string config = OrvexTest::TestFolder() + "/config";
        mkdir(config.c_str(), 0700);
        const CRun run =
            RunTool({"editor", bundle, "--png", OrvexTest::TestFolder() + "/e.png"}, config);
        if (c.refused)
        {
            EXPECT_EQ(1, run.status);
            EXPECT_NE(std::string::npos,
                      run.err.find("SURFACE_COLORMAP_2DPLOT: skin refused, it needs more than its "
                                   "load budget allows (more than 67108864 pixels drawn a frame"))
                << run.err.substr(0, 2000);
        }
        else
        {
            EXPECT_EQ(0, run.status) << run.err.substr(0, 2000);
            EXPECT_EQ("", run.err.substr(0, 2000));
        }
        EXPECT_LT(run.cpuSeconds, HostToolTest::kMaxPlotSeconds);
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err.substr(0, 2000);
        EXPECT_EQ(std::string::npos, run.err.find("runtime error")) << run.err.substr(0, 2000);
    }
}

#include "tests/aax/AAXTestSupport.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/CEditorSession.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/CWavFile.h"

#include <math.h>

namespace
{

using PhaserHost::CCommandLine;
using PhaserHost::CRenderSession;
using PhaserHost::CWavFile;

const std::string kFolder = ORVEX_TEST_BINARY_DIR;

// A short stereo test tone, written once.
const std::string& InputFile()
{
    static const std::string path = kFolder + "/tone.wav";
    static bool written = false;
    if (!written)
    {
        CWavFile file;
        file.SetLayout(2, 4000, 44100);
        for (int i = 0; i < 4000; ++i)
        {
            file.Channel(0)[size_t(i)] = 0.5f * sinf(float(i) * 0.03f);
            file.Channel(1)[size_t(i)] = 0.25f * sinf(float(i) * 0.07f);
        }
        std::string error;
        EXPECT_TRUE(file.Write(path, 0, error)) << error;
        written = true;
    }
    return path;
}

bool RunTool(std::vector<std::string> arguments, std::string& error)
{
    setenv("XDG_CONFIG_HOME", ORVEX_TEST_BINARY_DIR "/config", 1);
    CCommandLine line;
    if (!line.Parse(arguments, error))
    {
        return false;
    }
    CRenderSession session;
    return session.Run(line, error);
}

CWavFile Read(const std::string& path)
{
    CWavFile file;
    std::string error;
    EXPECT_TRUE(file.Read(path, error)) << error;
    return file;
}

TEST(HostToolCommandLine, RefusesWhatItCannotRead)
{
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"play", "b"},
        {"describe"},
        {"render", "b", "in.wav"},
        {"render", "b", "in.wav", "out.wav", "--block", "0"},
        {"render", "b", "in.wav", "out.wav", "--block", "12x"},
        {"render", "b", "in.wav", "out.wav", "--set", "Gain"},
        {"render", "b", "in.wav", "out.wav", "--ramp", "Gain=1"},
        {"render", "b", "in.wav", "out.wav", "--loud", "1"},
        {"render", "b", "in.wav", "out.wav", "--preset"},
    };
    for (const auto& arguments : lines)
    {
        CCommandLine line;
        std::string error;
        EXPECT_FALSE(line.Parse(arguments, error)) << arguments.size();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(std::string::npos, error.find('\n'));
    }
}

TEST(HostToolRender, ErrorsAreOneClearLine)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string out = kFolder + "/unused.wav";
    struct CCase
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    const CCase cases[] = {
        {{"render", kFolder + "/none.aaxplugin", InputFile(), out}, "no such bundle"},
        {{"render", bundle, kFolder + "/none.wav", out}, "cannot read"},
        {{"render", bundle, InputFile(), out, "--set", "Volume=1"}, "unknown parameter 'Volume'"},
        {{"render", bundle, InputFile(), out, "--preset", "Loud"}, "unknown preset 'Loud'"},
        {{"render", bundle, InputFile(), out, "--set", "Gain=50"}, "cannot set Gain to '50'"},
        {{"render", bundle, InputFile(), out, "--load-chunk", InputFile()}, "refused the chunk"},
        {{"render", AAXTest::BundlePath(true), InputFile(), out}, "has 2 channels"},
    };
    for (const CCase& c : cases)
    {
        std::string error;
        EXPECT_FALSE(RunTool(c.arguments, error)) << c.message;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    }
}

TEST(HostToolRender, APresetAndItsSavedChunkRenderTheSame)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string first = kFolder + "/vibe.wav";
    const std::string second = kFolder + "/vibe-again.wav";
    const std::string chunk = kFolder + "/vibe.chunk";
    std::string error;
    ASSERT_TRUE(RunTool({"render", bundle, InputFile(), first, "--preset", "vibe", "--set",
                         "Shape=Triangle", "--save-chunk", chunk},
                        error))
        << error;
    ASSERT_TRUE(RunTool({"render", bundle, InputFile(), second, "--load-chunk", chunk}, error))
        << error;
    // The saved chunk holds the factory preset's values (Stages 32, Rate 5 Hz) and the change.
    std::vector<unsigned char> saved;
    ASSERT_TRUE(PhaserHost::ReadFileBytes(chunk, saved));
    auto instance = AAXTest::MakeInstance();
    ASSERT_EQ(AAX_SUCCESS, instance->RestoreChunk(saved));
    instance->DeliverAutomation();
    EXPECT_EQ(1.0, AAXTest::Normalized(*instance, "P5"));
    EXPECT_NEAR(0.25, AAXTest::Normalized(*instance, "P7"), 1e-7);
    EXPECT_EQ(1.0, AAXTest::Normalized(*instance, "P8"));

    const CWavFile a = Read(first);
    const CWavFile b = Read(second);
    ASSERT_EQ(2, a.GetChannelCount());
    ASSERT_EQ(4000, a.GetFrameCount());
    EXPECT_EQ(a.Channel(0), b.Channel(0));
    EXPECT_EQ(a.Channel(1), b.Channel(1));
    EXPECT_NE(Read(InputFile()).Channel(0), a.Channel(0));
}

TEST(HostToolRender, ARampEndsOnItsLastValueWhateverTheBlockSize)
{
    const std::string bundle = AAXTest::BundlePath(false);
    std::string error;
    for (const char* block : {"64", "1000"})
    {
        const std::string out = kFolder + "/ramp" + block + ".wav";
        ASSERT_TRUE(RunTool(
            {"render", bundle, InputFile(), out, "--ramp", "Gain=-20:0", "--block", block}, error))
            << error;
        const CWavFile in = Read(InputFile());
        const CWavFile ramped = Read(out);
        // From -20 dB (a tenth) to 0 dB (unity): quiet first, full at the end.
        EXPECT_NEAR(in.Channel(0)[10] * 0.1f, ramped.Channel(0)[10], 0.002f) << block;
        EXPECT_NEAR(in.Channel(0)[3990], ramped.Channel(0)[3990], 0.01f) << block;
    }
}

} // namespace

namespace
{

// The width and height a PNG file states in its header; 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (!PhaserHost::ReadFileBytes(path, bytes) || bytes.size() < 24 ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR")
    {
        return {0, 0};
    }
    auto read = [&](size_t at)
    {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
               uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
    };
    return {read(16), read(20)};
}

bool RunEditor(std::vector<std::string> arguments, std::string& error)
{
    setenv("XDG_CONFIG_HOME", ORVEX_TEST_BINARY_DIR "/config", 1);
    CCommandLine line;
    return line.Parse(arguments, error) && PhaserHost::RunEditor(line, error);
}

} // namespace

TEST(HostToolEditor, DrawsTheFactorySkinAtTheEditorsSizeShowingTheInstancesSettings)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string plain = kFolder + "/editor-default.png";
    const std::string vibe = kFolder + "/editor-vibe.png";
    std::string error;
    ASSERT_TRUE(RunEditor({"editor", bundle, "--png", plain, "--seconds", "0.3"}, error)) << error;
    ASSERT_TRUE(
        RunEditor({"editor", bundle, "--png", vibe, "--seconds", "0.3", "--preset", "vibe"}, error))
        << error;
    const auto size = PngSize(plain);
    EXPECT_GT(size.first, 300u);
    EXPECT_GT(size.second, 100u);
    EXPECT_EQ(size, PngSize(vibe)) << "a preset changes the knobs, not the skin";
    std::vector<unsigned char> first;
    std::vector<unsigned char> second;
    ASSERT_TRUE(PhaserHost::ReadFileBytes(plain, first));
    ASSERT_TRUE(PhaserHost::ReadFileBytes(vibe, second));
    EXPECT_NE(first, second) << "the knobs show the preset's values";
}

TEST(HostToolEditor, RefusesRenderOptionsAndMissingBundles)
{
    std::string error;
    EXPECT_FALSE(RunEditor({"editor", "b", "--block", "64"}, error));
    EXPECT_NE(std::string::npos, error.find("--block is an option of render")) << error;
    EXPECT_FALSE(RunEditor({"editor", "b", "--seconds", "0"}, error));
    EXPECT_FALSE(RunEditor({"editor"}, error));
    EXPECT_FALSE(
        RunEditor({"editor", kFolder + "/none.aaxplugin", "--png", kFolder + "/x.png"}, error));
    EXPECT_NE(std::string::npos, error.find("no such bundle")) << error;
}

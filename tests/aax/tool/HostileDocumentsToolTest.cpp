// Hostile state documents, chunks and settings files through the real bundle: as a state chunk
// a host restores, and through the host tool program (--preset-file, --load-chunk, and a
// global.pref in its configuration folder, read as its instance starts). Each is refused before
// it is parsed, within the memory a run may take (measured by the system, not timed), and the
// messages name the file and the bound.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolProcess.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/HostileXml.h"
#include "tests/support/TestFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using HostToolTest::ReadText;

void WriteBytes(const std::string& path, const void* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), std::streamsize(size));
}

// A short 16-bit stereo WAV file.
void WriteTone(const std::string& path)
{
    const uint32_t frames = 2000;
    std::vector<unsigned char> file(44 + frames * 4, 0);
    auto put32 = [&](std::size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            file[at + i] = (v >> (8 * i)) & 0xFF;
    };
    auto put16 = [&](std::size_t at, uint16_t v)
    {
        file[at] = v & 0xFF;
        file[at + 1] = v >> 8;
    };
    memcpy(&file[0], "RIFF", 4);
    put32(4, uint32_t(file.size() - 8));
    memcpy(&file[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, 44100);
    put32(28, 44100 * 4);
    put16(32, 4);
    put16(34, 16);
    memcpy(&file[36], "data", 4);
    put32(40, frames * 4);
    for (uint32_t i = 0; i < frames * 2; ++i)
        put16(44 + 2 * i, uint16_t(int16_t((i % 200) * 100 - 10000)));
    WriteBytes(path, file.data(), file.size());
}

using HostToolProcess::CRun;
using HostToolProcess::RunTool;

std::string Folder(const std::string& name)
{
    const std::string folder = OrvexTest::TestFolder() + "/" + name;
    mkdir(folder.c_str(), 0700);
    return folder;
}

using HostToolProcess::kGigabyteInKilobytes;

} // namespace

TEST(HostileDocumentsThroughTheBundle, StateChunksAreRefusedAndChangeNothing)
{
    auto instance = AAXTest::MakeInstance();
    ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized("P7", 0.25));
    std::vector<unsigned char> before;
    ASSERT_EQ(AAX_SUCCESS, instance->SaveChunk(AAXTest::kStateChunk, before));
    for (const OrvexTest::CHostileXml& hostile : OrvexTest::HostileXmlDocuments("Preset"))
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK,
                  instance->RestoreChunk(AAXTest::StateChunk(hostile.text)))
            << hostile.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, said.find(hostile.bound)) << hostile.name << ": " << said;
        std::vector<unsigned char> after;
        ASSERT_EQ(AAX_SUCCESS, instance->SaveChunk(AAXTest::kStateChunk, after));
        EXPECT_EQ(before, after) << hostile.name;
    }
}

// Through the program: a preset file and a chunk file are refused with the tool's message naming
// the file and the plug-in's naming the bound; a hostile global.pref leaves the instance its
// defaults, so the render is the one of a clean configuration.
TEST(HostileDocumentsThroughTheBundle, TheHostToolRefusesThemWithinItsMemory)
{
    const std::string folder = Folder("tool");
    const std::string input = folder + "/in.wav";
    WriteTone(input);
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string clean = Folder("tool/clean");
    ASSERT_EQ(0, RunTool({"render", bundle, input, folder + "/clean.wav"}, clean).status);
    const std::string cleanOutput = ReadText(folder + "/clean.wav");
    ASSERT_FALSE(cleanOutput.empty());

    const std::string preset = folder + "/hostile.preset";
    const std::string chunk = folder + "/hostile.chunks";
    const std::string config = Folder("tool/config");
    Folder("tool/config/Preferences");
    Folder("tool/config/Preferences/Skarvel Audio");
    const std::string preferences = Folder("tool/config/Preferences/Skarvel Audio/phaser-stereo");
    const std::vector<OrvexTest::CHostileXml> states = OrvexTest::HostileXmlDocuments("Preset");
    const std::vector<OrvexTest::CHostileXml> globals =
        OrvexTest::HostileXmlDocuments("GlobalSettings");
    std::vector<std::string> bounds;
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        const OrvexTest::CHostileXml& hostile = states[i];
        // The first document of each bound (the 1 MB one among them) as a preset file, and the
        // first and the largest as a chunk and as settings too: every run starts the program
        // anew (the instance tests above take every document every way).
        if (std::find(bounds.begin(), bounds.end(), hostile.bound) != bounds.end())
            continue;
        bounds.push_back(hostile.bound);
        const bool everyWay = i == 0 || hostile.text.size() > 1024 * 1024;
        WriteBytes(preset, hostile.text.data(), hostile.text.size());
        const std::vector<unsigned char> bare = AAXTest::StateChunk(hostile.text);
        WriteBytes(chunk, bare.data(), bare.size());
        const struct
        {
            const char* option;
            const std::string& file;
        } ways[] = {{"--preset-file", preset}, {"--load-chunk", chunk}};
        for (const auto& way : ways)
        {
            if (&way != &ways[0] && !everyWay)
                continue;
            const std::string output = folder + "/out.wav";
            unlink(output.c_str());
            const CRun run =
                RunTool({"render", bundle, input, output, way.option, way.file}, clean);
            EXPECT_EQ(1, run.status) << hostile.name << " " << way.option << ": " << run.err;
            EXPECT_NE(std::string::npos, run.err.find(way.file))
                << hostile.name << " " << way.option << ": " << run.err;
            EXPECT_NE(std::string::npos, run.err.find(hostile.bound))
                << hostile.name << " " << way.option << ": " << run.err;
            EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes) << hostile.name;
            EXPECT_NE(0, access(output.c_str(), F_OK)) << hostile.name << " " << way.option;
        }

        if (!everyWay)
            continue;
        const std::string settings = preferences + "/global.pref";
        WriteBytes(settings, globals[i].text.data(), globals[i].text.size());
        const CRun run = RunTool({"render", bundle, input, folder + "/global.wav"}, config);
        EXPECT_EQ(0, run.status) << hostile.name << ": " << run.err;
        EXPECT_NE(std::string::npos, run.err.find("global settings \"" + settings + "\" refused"))
            << hostile.name << ": " << run.err;
        EXPECT_NE(std::string::npos, run.err.find(hostile.bound))
            << hostile.name << ": " << run.err;
        EXPECT_LT(run.maxResidentKilobytes, kGigabyteInKilobytes) << hostile.name;
        EXPECT_EQ(cleanOutput, ReadText(folder + "/global.wav")) << hostile.name;
    }
}

// Documents whose encoding could be decided in two ways (a declaration after a comment, white
// space or a processing instruction, naming UTF-8 only as the reader decodes it; byte-order marks
// in names and end tags), each hiding 100,000 levels: every way into the program refuses them
// naming the bound, where the reader once overflowed its stack. Documents in UTF-16 or UTF-32,
// or not in the UTF-8 they name, are refused naming what they are.
TEST(HostileDocumentsThroughTheBundle, TheHostToolDecidesEachEncodingOnce)
{
    const std::string folder = Folder("encodings");
    const std::string input = folder + "/in.wav";
    WriteTone(input);
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string clean = Folder("encodings/clean");
    const std::string config = Folder("encodings/config");
    Folder("encodings/config/Preferences");
    Folder("encodings/config/Preferences/Skarvel Audio");
    const std::string settings =
        Folder("encodings/config/Preferences/Skarvel Audio/phaser-stereo") + "/global.pref";
    const std::string preset = folder + "/hostile.preset";
    const std::string chunk = folder + "/hostile.chunks";
    // With the texts in encodings the system does not write, or that say they are UTF-8 and are
    // not: each way says so, where a global.pref was once dropped without a word.
    std::vector<OrvexTest::CHostileXml> globals =
        OrvexTest::EncodingHostileXmlDocuments("GlobalSettings");
    std::vector<OrvexTest::CHostileXml> states = OrvexTest::EncodingHostileXmlDocuments("Preset");
    for (OrvexTest::CHostileXml& wrong : OrvexTest::WrongEncodingXmlDocuments("GlobalSettings"))
        globals.push_back(wrong);
    for (OrvexTest::CHostileXml& wrong : OrvexTest::WrongEncodingXmlDocuments("Preset"))
        states.push_back(wrong);
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        const OrvexTest::CHostileXml& hostile = states[i];
        WriteBytes(preset, hostile.text.data(), hostile.text.size());
        const std::vector<unsigned char> bare = AAXTest::StateChunk(hostile.text);
        WriteBytes(chunk, bare.data(), bare.size());
        for (const char* option : {"--preset-file", "--load-chunk"})
        {
            const std::string& file = std::string(option) == "--preset-file" ? preset : chunk;
            const CRun run =
                RunTool({"render", bundle, input, folder + "/out.wav", option, file}, clean);
            EXPECT_EQ(1, run.status) << hostile.name << " " << option << ": " << run.err;
            EXPECT_NE(std::string::npos, run.err.find(file)) << hostile.name << ": " << run.err;
            EXPECT_NE(std::string::npos, run.err.find(hostile.bound))
                << hostile.name << " " << option << ": " << run.err;
        }
        WriteBytes(settings, globals[i].text.data(), globals[i].text.size());
        const CRun run = RunTool({"render", bundle, input, folder + "/global.wav"}, config);
        EXPECT_EQ(0, run.status) << hostile.name << ": " << run.err;
        EXPECT_NE(std::string::npos, run.err.find("global settings \"" + settings + "\" refused"))
            << hostile.name << ": " << run.err;
        EXPECT_NE(std::string::npos, run.err.find(hostile.bound))
            << hostile.name << ": " << run.err;
    }
}

// The host tool's command-line conventions, output formats and input checks, as a user meets
// them: options refused with the option named, the sample format an output gets, warnings for
// inputs cut short, and standard output that cannot be written.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/CSoundFile.h"
#include "tools/host/MessageText.h"
#include "tools/host/SoundFileHeader.h"

#include <fcntl.h>
#include <signal.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <math.h>
#include <sstream>

namespace
{

using PhaserHost::CCommandLine;
using namespace HostToolTest;

std::string Folder(const std::string& name)
{
    return FreshFolder("conventions-" + name);
}

// A test tone of channels channels written by libsndfile in format; false when libsndfile cannot
// write that format here.
bool WriteTone(const std::string& path, int format, int channels, int frames, int rate = 44100)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return false;
    }
    std::vector<float> samples(size_t(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = 0.4f * sinf(float(i / size_t(channels)) * 0.05f);
    }
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return written;
}

// The format and frame count libsndfile reads from path; format 0 when it cannot open it.
std::pair<int, int64_t> ReadBack(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        return {0, 0};
    }
    std::vector<float> samples(4096 * size_t(info.channels));
    int64_t frames = 0;
    sf_count_t got;
    while ((got = sf_readf_float(file, samples.data(), 4096)) > 0)
    {
        frames += got;
    }
    sf_close(file);
    return {info.format, frames};
}

bool SoxOpens(const std::string& path)
{
    return system(("sox -V1 '" + path + "' -n stat 2>/dev/null").c_str()) == 0;
}

struct CRun
{
    int status = -1;
    std::string err;
};

// Runs phaser-host with its standard output on out (a descriptor the test opened; -1: a file of
// the test's own) and its standard error on a file, or on errPipe when given.
CRun RunProgram(const std::vector<std::string>& arguments, int out = -1, int errPipe = -1)
{
    static int counter = 0;
    const std::string stem = OrvexTest::ProcessFolder() + "/conventions-run-" +
                             std::to_string(getpid()) + "-" + std::to_string(counter++);
    const pid_t child = fork();
    if (child == 0)
    {
        const int ownOut = open((stem + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = errPipe >= 0
                            ? errPipe
                            : open((stem + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out >= 0 ? out : ownOut, 1);
        dup2(err, 2);
        // As from a shell: SIGPIPE at its default, so that a write into a closed pipe would end
        // the program unless it sees to that itself.
        signal(SIGPIPE, SIG_DFL);
        alarm(240);
        ExecProgram(ORVEX_HOST_TOOL, arguments);
    }
    CRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child)
    {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    run.err = ReadText(stem + ".err");
    unlink((stem + ".out").c_str());
    unlink((stem + ".err").c_str());
    return run;
}

const std::string& Tone()
{
    static const std::string path = OrvexTest::ProcessFolder() + "/conventions-tone.wav";
    static bool written = false;
    if (!written)
    {
        written = WriteTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 3000);
    }
    return path;
}

} // namespace

TEST(HostToolCommandLine, EmptyRepeatedAndConflictingOptionsAreRefusedNamingTheOption)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = Folder("refused");
    const std::string out = folder + "/out.wav";
    struct CCase
    {
        std::vector<std::string> options;
        const char* message;
    };
    const CCase cases[] = {
        {{"--save-chunk", ""}, "option --save-chunk was given an empty value"},
        {{"--load-chunk", ""}, "option --load-chunk was given an empty value"},
        {{"--preset-file", ""}, "option --preset-file was given an empty value"},
        {{"--preset", ""}, "option --preset was given an empty value"},
        {{"--set", ""}, "option --set was given an empty value"},
        {{"--block", ""}, "option --block was given an empty value"},
        {{"--save-chunk", "a", "--save-chunk", "b"}, "option --save-chunk is given more than once"},
        {{"--preset", "Vibe", "--preset", "Bath"}, "option --preset is given more than once"},
        {{"--preset", "Vibe", "--preset", "Vibe"}, "option --preset is given more than once"},
        {{"--load-chunk", "a", "--load-chunk", "b"}, "option --load-chunk is given more than once"},
        {{"--block", "64", "--block", "64"}, "option --block is given more than once"},
        {{"--ramp", "Rate=1:2", "--set", "Rate=5"},
         "--set Rate=5 and --ramp Rate=1:2 both set Rate: give one"},
        {{"--set", "Rate=1", "--set", "p7=2"}, "--set Rate=1 and --set p7=2 both set Rate"},
        {{"--ramp", "rate=1:2", "--ramp", "Rate=2:3"}, "--ramp rate=1:2 and --ramp Rate=2:3"},
        // Each of these sets the whole state: together one would replace the other.
        {{"--preset", "Vibe", "--load-chunk", "a"},
         "--load-chunk and --preset each set the whole state of the instance: give one"},
        {{"--preset-file", "a", "--preset", "Vibe"},
         "--preset-file and --preset each set the whole state"},
        {{"--load-chunk", "a", "--preset-file", "b"},
         "--load-chunk and --preset-file each set the whole state"},
        {{"--preset", "Vibe", "--preset-file", "a", "--load-chunk", "b"},
         "--load-chunk and --preset-file and --preset each set the whole state"},
        // White space around a name or value is ignored alike everywhere: the same parameter.
        {{"--set", "Rate= 2", "--set", " rate =3"}, "both set Rate"},
        // '-' names no standard stream.
        {{"--save-chunk", "-"},
         "option --save-chunk takes a file: '-' (standard input or output) "
         "is not supported"},
        {{"--load-chunk", "-"}, "option --load-chunk takes a file: '-'"},
        {{"--preset-file", "-"}, "option --preset-file takes a file: '-'"},
    };
    for (const CCase& c : cases)
    {
        std::vector<std::string> arguments = {"render", bundle, Tone(), out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::string error;
        EXPECT_FALSE(RunTool(arguments, error, stderr)) << c.message;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
    EXPECT_FALSE(Exists(out));
    EXPECT_FALSE(Exists(folder + "/a"));
    EXPECT_FALSE(Exists(folder + "/b"));

    // The editor's picture: an empty name is refused, never taken as "show the editor"; empty
    // positional names too.
    const CCase program[] = {
        {{"editor", bundle, "--png", ""}, "option --png was given an empty value"},
        {{"editor", bundle, "--png", "a.png", "--png", "b.png"}, "--png is given more than once"},
        {{"editor", bundle, "--seconds", "1", "--seconds", "2"}, "--seconds is given more than"},
        {{"render", bundle, "", out}, "the input is an empty name"},
        {{"render", bundle, Tone(), ""}, "the output is an empty name"},
        {{"describe", ""}, "the bundle is an empty name"},
        {{"render", bundle, "-", out},
         "the input is a file, '-' (standard input or output) is "
         "not supported; write ./- for a file named -"},
        {{"render", bundle, Tone(), "-"}, "the output is a file, '-' (standard input"},
        {{"editor", bundle, "--png", "-"}, "option --png takes a file: '-'"},
        // Faults of the command line found once the bundle is loaded: the same status.
        {{"render", bundle, Tone(), out, "--set", "Bogus=1"}, "unknown parameter 'Bogus'"},
        {{"render", bundle, Tone(), out, "--set", "Rate=fast"}, "cannot set Rate to 'fast'"},
        {{"render", bundle, Tone(), out, "--preset", "Nope"}, "unknown preset 'Nope'"},
        {{"render", bundle, Tone(), out, "--set", "Rate=1", "--ramp", "Rate=1:2"}, "both set"},
        {{"render", bundle, Tone(), out, "--bogus"}, "unknown option --bogus"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
    };
    for (const CCase& c : program)
    {
        const CRun run = RunProgram(c.options);
        // Every error exits 1, whenever it is found.
        EXPECT_EQ(1, run.status) << c.message;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    }
    // Different parameters, and repeatable options, still go together; white space around a
    // name or a value is ignored.
    std::string error;
    EXPECT_TRUE(
        RunTool({"render", bundle, Tone(), out, "--set", "Rate=1", "--set", "Gain=-3", "--ramp",
                 "Depth=0:100", "--ramp", "Wet=0:50", "--block", " 16", "--set", " Stages = 8 "},
                error, stderr))
        << error;
    // A file named "-" is reached by its path.
    const std::string dash = folder + "/-";
    ASSERT_EQ(0, link(Tone().c_str(), dash.c_str()));
    EXPECT_TRUE(RunTool({"render", bundle, dash, out}, error, stderr)) << error;
}

TEST(HostToolCommandLine, HelpAfterACommandDoubleDashEndsOptionsAndNumbersReadAlike)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"render", "--help"},
             {"describe", "--help"},
             {"editor", "b", "-h"},
             {"render", "b", "in.wav", "out.wav", "--set", "Rate=1", "--help"}})
    {
        CCommandLine line;
        std::string error;
        ASSERT_TRUE(line.Parse(arguments, error)) << error;
        EXPECT_EQ(CCommandLine::Help, line.command) << arguments[0];
    }
    const CRun help = RunProgram({"render", "--help"});
    EXPECT_EQ(0, help.status) << help.err;

    // After "--" every argument is a name, even one like an option.
    CCommandLine line;
    std::string error;
    ASSERT_TRUE(line.Parse({"render", "--block", "64", "--", "b", "--in.wav", "--help.wav"}, error))
        << error;
    EXPECT_EQ(CCommandLine::Render, line.command);
    EXPECT_EQ("--in.wav", line.input);
    EXPECT_EQ("--help.wav", line.output);
    EXPECT_EQ(64, line.blockSize);
    CCommandLine describe;
    ASSERT_TRUE(describe.Parse({"describe", "--", "--help"}, error)) << error;
    EXPECT_EQ(CCommandLine::Describe, describe.command);
    EXPECT_EQ("--help", describe.bundle);

    // Decimal numbers, the same grammar for every option.
    struct CNumber
    {
        const char* option;
        const char* value;
        bool accepted;
    };
    const CNumber numbers[] = {
        {"--block", "0x10", false},   {"--seconds", "0x1", false},   {"--block", "1e3", true},
        {"--seconds", "1e-1", true},  {"--block", "64.0", true},     {"--block", "64.5", false},
        {"--seconds", "inf", false},  {"--seconds", "nan", false},   {"--block", "+16", true},
        {"--seconds", ".5", true},    {"--block", " 16", true},      {"--seconds", "2 ", true},
        {"--block", "\t16 ", true},   {"--block", "1 6", false},     {"--seconds", " ", false},
        {"--seconds", "1e", false},   {"--block", "1048577", false}, {"--block", "16\r\n", true},
        {"--seconds", "\n2\r", true},
    };
    for (const CNumber& n : numbers)
    {
        const bool editor = std::string(n.option) == "--seconds";
        std::vector<std::string> arguments =
            editor ? std::vector<std::string>{"editor", "b"}
                   : std::vector<std::string>{"render", "b", "in.wav", "out.wav"};
        arguments.push_back(n.option);
        arguments.push_back(n.value);
        CCommandLine parsed;
        EXPECT_EQ(n.accepted, parsed.Parse(arguments, error)) << n.option << " " << n.value;
        if (n.accepted && !editor)
        {
            EXPECT_EQ(std::string(n.value) == "1e3"    ? 1000
                      : std::string(n.value) == "64.0" ? 64
                                                       : 16,
                      parsed.blockSize);
        }
    }
}

// Numbers on the command line are what the editor's fine-edit box, presets and state documents
// take for one: a finite decimal number. One too large for a double is no number (not a value
// past the parameter's range); one too small for a double's normal range is one, as close as a
// double holds it (0 at the least). Their neighbours read as they always did.
TEST(HostToolProgram, NumbersAreReadByTheRuleOfTheEditorAndTheDocuments)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = Folder("numbers");
    struct CCase
    {
        std::vector<std::string> options;
        const char* message; // null: taken, the run succeeds
    };
    const CCase renders[] = {
        {{"--set", "Rate=2e0"}, nullptr},
        {{"--set", "Gain=1e-400"}, nullptr}, // 0 dB
        {{"--set", "Gain=-1e-400 dB"}, nullptr},
        {{"--set", "Rate=1.7e308"}, "cannot set Rate to '1.7e308' (it goes from"},
        {{"--set", "Rate=1.8e308"}, "cannot set Rate to '1.8e308': give a number"},
        {{"--set", "Rate=1e999"}, "cannot set Rate to '1e999': give a number"},
        {{"--set", "Rate=1e999 Hz"}, "cannot set Rate to '1e999 Hz': give a number"},
        {{"--set", "Rate=nan"}, "cannot set Rate to 'nan': give a number"},
        {{"--set", "Rate=0x10"}, "cannot set Rate to '0x10': give a number"},
        // Both ends by one rule, however near: nothing past either, at zero or away from it.
        {{"--set", "Stages=32"}, nullptr},
        {{"--set", "Stages=0"}, nullptr},
        {{"--set", "Stages=32.0000001"}, "cannot set Stages to '32.0000001' (it goes from 0"},
        {{"--set", "Stages=-0.000000001"}, "cannot set Stages to '-0.000000001' (it goes from"},
        {{"--set", "Gain=+20 dB"}, nullptr},
        {{"--set", "Gain=20.0000001"}, "cannot set Gain to '20.0000001' (it goes from"},
        {{"--set", "Gain=-20.0000001"}, "cannot set Gain to '-20.0000001' (it goes from"},
        {{"--ramp", "Stages=-1e-9:32"}, "cannot set Stages to '-1e-9' (it goes from"},
        {{"--ramp", "Rate=1e999:2"}, "cannot set Rate to '1e999': give a number"},
        {{"--ramp", "Rate=1:1.7e308"}, "cannot set Rate to '1.7e308' (it goes from"},
        {{"--block", "1.6e1"}, nullptr},
        {{"--block", "1e-400"}, "--block takes a number of samples from 1 to"},
        {{"--block", "1e999"}, "--block takes a number of samples from 1 to"},
    };
    int run = 0;
    for (const CCase& c : renders)
    {
        const std::string out = folder + "/out" + std::to_string(++run) + ".wav";
        std::vector<std::string> arguments = {"render", bundle, Tone(), out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CRun ran = RunProgram(arguments);
        const std::string label = c.options[0] + " " + c.options[1];
        if (c.message == nullptr)
        {
            EXPECT_EQ(0, ran.status) << label << ": " << ran.err;
            EXPECT_TRUE(Exists(out)) << label;
            continue;
        }
        EXPECT_EQ(1, ran.status) << label;
        EXPECT_NE(std::string::npos, ran.err.find(c.message)) << label << ": " << ran.err;
        EXPECT_FALSE(Exists(out)) << label;
    }
    // The editor's time: a positive time however small, never 0 nor past a double.
    const CCase times[] = {
        {{"--seconds", "1e-310"}, nullptr},
        {{"--seconds", "0.01"}, nullptr},
        {{"--seconds", "1e-400"}, "--seconds takes a time above 0"},
        {{"--seconds", "1e999"}, "--seconds takes a time above 0"},
    };
    for (const CCase& c : times)
    {
        const std::string png = folder + "/editor" + std::to_string(++run) + ".png";
        std::vector<std::string> arguments = {"editor", bundle, "--png", png};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CRun ran = RunProgram(arguments);
        const std::string label = c.options[0] + " " + c.options[1];
        EXPECT_EQ(c.message == nullptr ? 0 : 1, ran.status) << label << ": " << ran.err;
        EXPECT_EQ(c.message == nullptr, Exists(png)) << label;
        if (c.message != nullptr)
        {
            EXPECT_NE(std::string::npos, ran.err.find(c.message)) << label << ": " << ran.err;
        }
    }
}

TEST(HostToolProgram, AWriteErrorOnStandardOutputIsAnErrorReportedOnce)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0) << "no /dev/full on this machine";
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"describe", bundle}, {"--help"}, {"--version"}, {"render", "--help"}})
    {
        const CRun run = RunProgram(arguments, full);
        EXPECT_EQ(1, run.status) << arguments[0];
        EXPECT_EQ("phaser-host: cannot write the standard output: no space left on device\n",
                  run.err);
    }
    close(full);

    // A pipe whose reader is gone: an error once, not the end by SIGPIPE.
    int ends[2];
    ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
    close(ends[0]);
    const CRun run = RunProgram({"describe", bundle}, ends[1]);
    close(ends[1]);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("phaser-host: cannot write the standard output: broken pipe\n", run.err);
}

TEST(HostToolProgram, AWarningIntoAClosedPipeLeavesAWholeOutputAndNoSignalStatus)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = Folder("closed-stderr");
    const std::string input = folder + "/cut.wav";
    ASSERT_TRUE(WriteTone(input, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 10000));
    ASSERT_EQ(0, truncate(input.c_str(), 44 + 5000 * 4));
    int ends[2];
    ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
    close(ends[0]);
    const CRun run = RunProgram({"render", bundle, input, folder + "/out.wav"}, -1, ends[1]);
    close(ends[1]);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(5000, ReadBack(folder + "/out.wav").second);
}

TEST(HostToolProgram, NamesInMessagesAreEscapedOntoOneLine)
{
    const std::string folder = Folder("escaped");
    const std::string name = folder + "/two\nlines\x1B[31mred\x7F\xC2\x9B\xFF-é.wav";
    const CRun run = RunProgram({"render", AAXTest::BundlePath(false), name, folder + "/o.wav"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find('\x1B')) << run.err;
    EXPECT_NE(std::string::npos,
              run.err.find("two\\nlines\\x1B[31mred\\x7F\\xC2\\x9B\\xFF-é.wav: no such file"))
        << run.err;
    EXPECT_EQ("a\\tb\\r", PhaserHost::PrintableText("a\tb\r"));
    // A backslash in a name is shown doubled: "\n" in a name reads apart from a newline.
    const std::string slashes = folder + "/back\\nslash\\.wav";
    const CRun escaped =
        RunProgram({"render", AAXTest::BundlePath(false), slashes, folder + "/o.wav"});
    EXPECT_NE(std::string::npos, escaped.err.find("/back\\\\nslash\\\\.wav: no such file"))
        << escaped.err;
    // Cut and overlong UTF-8 is shown byte by byte.
    EXPECT_EQ("\\xC3 \\xC0\\xAF", PhaserHost::PrintableText("\xC3 \xC0\xAF"));
}

TEST(HostToolRender, TheOutputsSampleFormatIsOneItsTypeHoldsForItsChannelsAndRate)
{
    const std::string folder = Folder("formats");
    struct CCase
    {
        const char* what;
        int inputFormat;
        int channels;
        int rate;
        bool mono; // through the mono build
        const char* output;
        int expected; // 0: refused
        const char* message;
    };
    const CCase cases[] = {
        {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, false, "mp3.wav",
         SF_FORMAT_WAV | SF_FORMAT_PCM_24, ""},
        {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, false, "mp3.aiff",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_24, ""},
        {"gsm", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000, false, "gsm-stereo.wav",
         SF_FORMAT_WAV | SF_FORMAT_PCM_24, ""},
        {"gsm", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000, true, "gsm-mono.wav",
         SF_FORMAT_WAV | SF_FORMAT_GSM610, ""},
        {"alaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, 2, 44100, false, "alaw.wav",
         SF_FORMAT_WAV | SF_FORMAT_ALAW, ""},
        {"u8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 44100, false, "u8.aiff",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, ""},
        {"alaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, 2, 44100, false, "alaw.aiff",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_24, ""},
        {"ulaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, 2, 44100, false, "ulaw.aiff",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_24, ""},
        {"ima", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 44100, false, "ima.aiff",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_24, ""},
        {"ima", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 44100, false, "ima.flac",
         SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ""},
        {"s8", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 2, 44100, false, "s8.wav",
         SF_FORMAT_WAV | SF_FORMAT_PCM_U8, ""},
        {"768k", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 768000, false, "768k.flac", 0,
         "FLAC holds sample rates up to 655,350 Hz, and the input's is 768,000 Hz"},
        {"768k", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 768000, false, "768k.wav",
         SF_FORMAT_WAV | SF_FORMAT_PCM_16, ""},
        {"655k", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 655350, false, "655k.flac",
         SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ""},
        // Above 65,535 Hz libsndfile's FLAC writer takes multiples of 10 Hz alone.
        {"65535", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 65535, false, "65535.flac",
         SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ""},
        {"65536", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 65536, false, "65536.flac", 0,
         "FLAC holds sample rates above 65,535 Hz only in steps of 10 Hz, and the input's is "
         "65,536 Hz"},
        {"96001", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 96001, false, "96001.flac", 0,
         "only in steps of 10 Hz, and the input's is 96,001 Hz"},
        {"96001", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 96001, false, "96001.wav",
         SF_FORMAT_WAV | SF_FORMAT_PCM_24, ""},
        {"384010", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 384010, false, "384010.flac",
         SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ""},
        // A WAV header's bytes a second (the rate times a frame's bytes) fit 32 bits; an AIFF
        // header's rate, as libsndfile writes it, stays below 2^30 Hz.
        {"2^30", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1073741824, false, "2^30.wav", 0,
         "a WAV header counts at most 4,294,967,295 bytes a second, and 2 channels of 2-byte "
         "samples at 1,073,741,824 Hz take 4,294,967,296"},
        {"2^30", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1073741824, false, "2^30.aiff", 0,
         "an AIFF header holds sample rates below 1,073,741,824 Hz"},
        {"2^31-1", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 2147483647, false, "2^31-1.wav",
         SF_FORMAT_WAV | SF_FORMAT_PCM_U8, ""},
        {"2^31-1", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 2147483647, false, "2^31-1.aiff", 0,
         "an AIFF header holds sample rates below 1,073,741,824 Hz"},
        {"2^30-1", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1073741823, false, "2^30-1.wav",
         SF_FORMAT_WAV | SF_FORMAT_PCM_16, ""},
        {"2^30-1", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1073741823, false, "2^30-1.aiff",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_16, ""},
    };
    for (const CCase& c : cases)
    {
        const std::string input = folder + "/" + c.output + ".input";
        ASSERT_TRUE(WriteTone(input, c.inputFormat, c.channels, 8000, c.rate)) << c.what;
        const std::string output = folder + "/" + c.output;
        std::string error;
        const bool rendered =
            RunTool({"render", AAXTest::BundlePath(c.mono), input, output}, error, stderr);
        if (c.expected == 0)
        {
            EXPECT_FALSE(rendered) << c.output;
            EXPECT_NE(std::string::npos, error.find(c.message)) << error;
            EXPECT_FALSE(Exists(output));
            continue;
        }
        ASSERT_TRUE(rendered) << c.output << ": " << error;
        const std::pair<int, int64_t> read = ReadBack(output);
        EXPECT_EQ(c.expected, read.first) << c.output << std::hex << " 0x" << read.first;
        EXPECT_GT(read.second, 7000) << c.output;
        SF_INFO info{};
        SNDFILE* written = sf_open(output.c_str(), SFM_READ, &info);
        EXPECT_EQ(c.rate, info.samplerate) << c.output;
        if (written != nullptr)
        {
            sf_close(written);
        }
        // libsndfile writes AIFF in more forms than other readers open: the ones chosen open.
        if ((c.expected & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF)
        {
            EXPECT_TRUE(SoxOpens(output)) << c.output;
        }
    }
    // The program says it before any render, in one line and status 1.
    const CRun run = RunProgram(
        {"render", AAXTest::BundlePath(false), folder + "/2^30.wav.input", folder + "/2^30.wav"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("phaser-host: cannot write " + folder +
                  "/2^30.wav: a WAV header counts at most 4,294,967,295 bytes a second, and 2 "
                  "channels of 2-byte samples at 1,073,741,824 Hz take 4,294,967,296 (resample "
                  "the input to a lower rate)\n",
              run.err);
}

// A writer that fails without a system error says libsndfile's reason, not the disk's: the FLAC
// writer asked for a rate its encoder takes no stream of.
TEST(HostToolRender, AWritersOwnFailureIsSaidWithItsReason)
{
    const std::string output = Folder("writer") + "/odd.flac";
    PhaserHost::CSoundFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Check(output, error)) << error;
    ASSERT_TRUE(writer.Open(output, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 96001, error)) << error;
    const std::vector<float> samples(2000, 0.25f);
    EXPECT_FALSE(writer.Write(samples.data(), 1000, error));
    EXPECT_EQ("cannot write " + output +
                  ": libsndfile: problem with initialization of the flac "
                  "decoder",
              error);
    EXPECT_FALSE(Exists(output));
}

namespace
{

// Cuts path to fraction of its length.
void Cut(const std::string& path, double fraction)
{
    struct stat status;
    ASSERT_EQ(0, stat(path.c_str(), &status));
    ASSERT_EQ(0, truncate(path.c_str(), off_t(double(status.st_size) * fraction)));
}

// Writes value as 8 little-endian bytes at offset of path.
void Patch64(const std::string& path, long offset, uint64_t value)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    for (int shift = 0; shift < 64; shift += 8)
    {
        file.put(char((value >> shift) & 0xFF));
    }
}

} // namespace

// What a decoder prints on standard error (libmpg123, of a cut MP3 stream) is shown as the
// tool's own warning, and the cut is told as for every other type.
TEST(HostToolProgram, ADecodersOwnLinesCarryTheToolsPrefix)
{
    const std::string folder = Folder("decoder");
    const std::string mp3 = folder + "/cut.mp3";
    ASSERT_TRUE(WriteTone(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 132300));
    Cut(mp3, 0.5);
    const CRun run = RunProgram({"render", AAXTest::BundlePath(false), mp3, folder + "/out.wav"});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos,
              run.err.find("phaser-host: warning: the decoder of " + mp3 + " says: "))
        << run.err;
    EXPECT_NE(std::string::npos, run.err.find(mp3 + " is cut short")) << run.err;
    std::istringstream lines(run.err);
    std::string line;
    while (std::getline(lines, line))
    {
        EXPECT_EQ(0u, line.rfind("phaser-host: ", 0)) << line;
    }
}

namespace
{

// A variable-rate MP3 of silence and then a sweep, or the sweep first (so that its size says
// little of its length), written to a file or, as to a pipe, where the encoder cannot go back
// to count its frames.
void WriteVariableMp3(const std::string& path, bool throughAPipe, bool sweepFirst = false)
{
    const int frames = 300000;
    std::vector<float> samples(size_t(frames) * 2);
    for (size_t i = sweepFirst ? 0 : size_t(frames); i < (sweepFirst ? 1 : 2) * size_t(frames); ++i)
    {
        samples[i] = 0.3f * sinf(float(i) * 0.01f * (1.0f + float(i) / 200000.0f));
    }
    int ends[2] = {-1, -1};
    ASSERT_TRUE(!throughAPipe || pipe(ends) == 0);
    const pid_t child = throughAPipe ? fork() : 0;
    if (child == 0)
    {
        SF_INFO info{};
        info.channels = 2;
        info.samplerate = 44100;
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        if (throughAPipe)
        {
            close(ends[0]);
        }
        SNDFILE* file = throughAPipe ? sf_open_fd(ends[1], SFM_WRITE, &info, SF_TRUE)
                                     : sf_open(path.c_str(), SFM_WRITE, &info);
        int mode = SF_BITRATE_MODE_VARIABLE;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        sf_writef_float(file, samples.data(), frames);
        sf_close(file);
        if (throughAPipe)
        {
            _exit(0);
        }
        return;
    }
    close(ends[1]);
    std::ofstream out(path, std::ios::binary);
    char bytes[4096];
    ssize_t got;
    while ((got = read(ends[0], bytes, sizeof bytes)) > 0)
    {
        out.write(bytes, got);
    }
    close(ends[0]);
    waitpid(child, nullptr, 0);
}

} // namespace

// An MP3 whose first frame counts its frames and that ends early is cut short; one that counts
// none (written to a pipe) has only the decoder's estimate to fall short of, and read to its end
// is whole; one whose decoder gives up on damage, the file going on past it, stopped at an error.
TEST(HostToolRender, AnMp3IsCutShortOnlyWhereItCountsItsFramesAndDamageStopsItAtAnError)
{
    const std::string folder = Folder("mp3");
    const std::string counted = folder + "/counted.mp3";
    const std::string piped = folder + "/piped.mp3";
    WriteVariableMp3(counted, false);
    WriteVariableMp3(piped, true);
    const std::string cut = folder + "/cut.mp3";
    const std::string damaged = folder + "/damaged.mp3";
    std::string bytes = ReadText(counted);
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 3 / 4);
    // Noise over a stretch well inside the sweep, which the decoder cannot find its way through.
    uint32_t noise = 12345;
    for (size_t i = bytes.size() * 2 / 3; i < bytes.size() * 2 / 3 + 4000; ++i)
    {
        noise = noise * 1103515245u + 12345u;
        bytes[i] = char(noise >> 24);
    }
    std::ofstream(damaged, std::ios::binary) << bytes;
    // Without its first frame, which counts the frames, the stream has only the decoder's
    // estimate from the file's size and the next frame's bit rate, which a loud start followed
    // by silence makes fall well short.
    const std::string uncounted = folder + "/uncounted.mp3";
    const std::string sweepFirst = folder + "/sweep-first.mp3";
    WriteVariableMp3(sweepFirst, false, true);
    const std::string whole = ReadText(sweepFirst);
    ASSERT_GT(whole.size(), 4u);
    const auto header = [&](size_t at) { return uint8_t(whole[at]); };
    // MPEG-1 layer III (as libsndfile writes 44.1 kHz): 144 x bit rate / rate bytes, and padding.
    ASSERT_EQ(0xFF, header(0));
    ASSERT_EQ(0xFA, header(1) & 0xFE);
    static const int kKilobitsPerSecond[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                               112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    const int rate = kRates[(header(2) >> 2) & 3];
    ASSERT_NE(0, rate);
    const size_t firstFrame =
        size_t(144 * 1000 * kKilobitsPerSecond[header(2) >> 4] / rate + ((header(2) >> 1) & 1));
    std::ofstream(uncounted, std::ios::binary) << whole.substr(firstFrame);
    struct CCase
    {
        std::string input;
        std::string says; // empty: no warning
        int64_t leastFrames; // what a whole render holds at least (0: not checked)
    };
    const CCase cases[] = {
        {counted, "", 300000},
        {piped, "", 300000},
        {uncounted, "", 300000},
        {cut, cut + " is cut short: its header promises", 0},
        {damaged, damaged + " stopped at an error after ", 0},
    };
    for (const CCase& c : cases)
    {
        const CRun run =
            RunProgram({"render", AAXTest::BundlePath(false), c.input, folder + "/out.wav"});
        EXPECT_EQ(0, run.status) << run.err;
        std::string warnings;
        std::istringstream lines(run.err);
        std::string line;
        while (std::getline(lines, line))
        {
            // The decoder's own lines are its, not the tool's verdict.
            if (line.find("the decoder of") == std::string::npos)
            {
                warnings += line + "\n";
            }
        }
        if (c.says.empty())
        {
            EXPECT_EQ("", warnings) << c.input;
            EXPECT_LE(c.leastFrames, ReadBack(folder + "/out.wav").second) << c.input;
        }
        else
        {
            EXPECT_NE(std::string::npos, warnings.find("phaser-host: warning: " + c.says))
                << warnings;
        }
    }
}

TEST(HostToolRender, AnInputCutShortIsReportedForEveryTypeWhoseHeaderGivesALength)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = Folder("short");
    struct CCase
    {
        const char* name;
        int format;
        int frames;
        const char* promise; // in the warning
    };
    const CCase cases[] = {
        {"w64.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 20000, "promises 20000 frames"},
        {"rf64.wav", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 20000, "promises 20000 frames"},
        {"au.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 20000, "promises 20000 frames"},
        {"ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 20000, "promises 20410 frames"},
        {"pcm.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 20000, "promises 20000 frames"},
        {"aiff.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 20000, "promises 20000 frames"},
        {"flac.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 20000, "promises 20000 frames"},
        {"sphere.nist", SF_FORMAT_NIST | SF_FORMAT_PCM_16, 20000, "promises 20000 frames"},
        {"sphere24.nist", SF_FORMAT_NIST | SF_FORMAT_PCM_24, 20000, "promises 20000 frames"},
        {"voc.voc", SF_FORMAT_VOC | SF_FORMAT_PCM_16, 20000, "promises 20000 frames"},
        {"ogg.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 200000, "its stream ends before its last"},
    };
    for (const CCase& c : cases)
    {
        const std::string input = folder + "/" + c.name;
        ASSERT_TRUE(WriteTone(input, c.format, 2, c.frames)) << c.name;
        const std::string whole = folder + "/whole-" + c.name + ".wav";
        CWarnings quiet;
        std::string error;
        ASSERT_TRUE(RunTool({"render", bundle, input, whole}, error, quiet.file)) << error;
        EXPECT_EQ("", quiet.Text()) << c.name << ": a whole file says nothing";
        Cut(input, 0.5);
        const std::string output = folder + "/out-" + c.name + ".wav";
        CWarnings warnings;
        ASSERT_TRUE(RunTool({"render", bundle, input, output}, error, warnings.file))
            << c.name << ": " << error;
        const int64_t held = ReadBack(output).second;
        EXPECT_GT(held, 0) << c.name;
        EXPECT_LT(held, c.frames) << c.name;
        EXPECT_NE(std::string::npos,
                  warnings.Text().find("phaser-host: warning: " + input + " is cut short: "))
            << c.name << ": " << warnings.Text();
        EXPECT_NE(std::string::npos, warnings.Text().find(c.promise)) << warnings.Text();
        EXPECT_NE(std::string::npos, warnings.Text().find(std::to_string(held))) << warnings.Text();
    }

    // A ramp runs over the file's length: over a cut stream, which states none, it is refused
    // rather than left still.
    std::string rampError;
    EXPECT_FALSE(RunTool(
        {"render", bundle, folder + "/ogg.ogg", folder + "/ramp.wav", "--ramp", "Gain=-20:0"},
        rampError, stderr));
    EXPECT_NE(std::string::npos, rampError.find("--ramp needs an input whose length is known"))
        << rampError;

    // A mono VOC file says so too; one of 8-bit samples and one whole say nothing.
    for (const int format : {SF_FORMAT_VOC | SF_FORMAT_PCM_16, SF_FORMAT_VOC | SF_FORMAT_PCM_U8})
    {
        const std::string voc = folder + "/mono" + std::to_string(format) + ".voc";
        ASSERT_TRUE(WriteTone(voc, format, 1, 20000));
        CWarnings quiet;
        std::string error;
        ASSERT_TRUE(RunTool({"render", bundle, voc, folder + "/mono-whole.wav"}, error, quiet.file))
            << error;
        EXPECT_EQ("", quiet.Text());
        if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16)
        {
            Cut(voc, 0.5);
            CWarnings warnings;
            ASSERT_TRUE(
                RunTool({"render", bundle, voc, folder + "/mono-cut.wav"}, error, warnings.file))
                << error;
            EXPECT_NE(std::string::npos, warnings.Text().find("promises 20000 frames"))
                << warnings.Text();
        }
    }

    // AU files of ADPCM samples (G.721's 4 bits, G.723's 3 and 5; mono only) state their length
    // in bytes of samples as the others do.
    for (const int sub : {SF_FORMAT_G721_32, SF_FORMAT_G723_24, SF_FORMAT_G723_40})
    {
        const std::string au = folder + "/adpcm" + std::to_string(sub) + ".au";
        ASSERT_TRUE(WriteTone(au, SF_FORMAT_AU | sub, 1, 20000));
        CWarnings quiet;
        std::string error;
        ASSERT_TRUE(RunTool({"render", bundle, au, folder + "/adpcm-whole.wav"}, error, quiet.file))
            << error;
        EXPECT_EQ("", quiet.Text()) << sub;
        Cut(au, 0.5);
        CWarnings warnings;
        ASSERT_TRUE(
            RunTool({"render", bundle, au, folder + "/adpcm-cut.wav"}, error, warnings.file))
            << error;
        const int64_t held = ReadBack(folder + "/adpcm-cut.wav").second;
        EXPECT_NE(std::string::npos,
                  warnings.Text().find(" is cut short: its header promises 20040 frames but it "
                                       "holds " +
                                       std::to_string(held)))
            << sub << ": " << warnings.Text();
    }

    // A hostile RF64 header: 2^62 bytes of ADPCM blocks of one byte, 65535 frames each, is no
    // length at all (the product would overflow).
    const std::string hostile = folder + "/hostile.wav";
    {
        std::string bytes = "RF64\xFF\xFF\xFF\xFFWAVEds64";
        auto put = [&](uint64_t value, int size)
        {
            for (int i = 0; i < size; ++i)
            {
                bytes += char((value >> (8 * i)) & 0xFF);
            }
        };
        put(28, 4);
        put(uint64_t(1) << 62, 8);
        put(uint64_t(1) << 62, 8);
        put(0, 8);
        put(0, 4);
        bytes += "fmt ";
        put(20, 4);
        put(0x11, 2);
        put(1, 2);
        put(8000, 4);
        put(8000, 4);
        put(1, 2);
        put(4, 2);
        put(2, 2);
        put(65535, 2);
        bytes += "data\xFF\xFF\xFF\xFF";
        bytes += std::string(64, '\0');
        std::ofstream(hostile, std::ios::binary) << bytes;
    }
    const int descriptor = open(hostile.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(-1, PhaserHost::ReadPromisedFrames(descriptor));
    close(descriptor);

    // An RF64 file whose ds64 chunk claims 5 GB of samples and holds 1000 frames.
    const std::string claim = folder + "/claims.wav";
    ASSERT_TRUE(WriteTone(claim, SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2, 1000));
    ASSERT_EQ("ds64", ReadText(claim).substr(12, 4));
    Patch64(claim, 20 + 8, 5000000000ull); // ds64: RIFF size, then data size
    CWarnings warnings;
    std::string error;
    ASSERT_TRUE(
        RunTool({"render", bundle, claim, folder + "/claims-out.wav"}, error, warnings.file))
        << error;
    EXPECT_EQ(1000, ReadBack(folder + "/claims-out.wav").second);
    EXPECT_NE(std::string::npos,
              warnings.Text().find("promises 1250000000 frames but it holds 1000"))
        << warnings.Text();
}

// What a header or stream leaves open is told as it is: an AU file cut within a few bytes of its
// 24-byte header is cut short; sox's placeholder sizes of a WAV or AIFF file written to a pipe,
// whole, are an unknown length, not a promise; a FLAC stream of unknown length cut inside a frame
// ends in the decoder's error; and of a chained Ogg file (two joined by cat) libsndfile reads the
// first stream only.
TEST(HostToolRender, WhatAHeaderOrStreamLeavesOpenIsToldAsItIs)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = Folder("left-open");
    auto au = [](uint32_t dataBytes, uint32_t encoding, const std::string& samples)
    {
        std::string bytes = ".snd";
        for (const uint32_t word : {24u, dataBytes, encoding, 44100u, 1u})
        {
            for (int shift = 24; shift >= 0; shift -= 8)
            {
                bytes += char((word >> shift) & 0xFF);
            }
        }
        return bytes + samples;
    };
    const std::string tone = "synth 0.5 sine 440";
    auto piped = [&](const std::string& type)
    { return "sox -V1 -n -r 44100 -c 2 -b 16 -t " + type + " - " + tone + " | cat > "; };
    struct CCase
    {
        const char* name;
        // The file made: its bytes, or the shell line that makes it (the name is appended).
        std::string bytes;
        std::string shell;
        // A fraction to cut the file to (0: whole).
        double cut;
        // What the warning says; empty: there is none.
        std::string warning;
    };
    const CCase cases[] = {
        {"pcm16-38.au", au(0x16000, 3, std::string(14, '\x10')), "", 0,
         "is cut short: its header promises 45056 frames but it holds 7"},
        {"g721-25.au", au(0x10428, 23, "\x7F"), "", 0,
         "is cut short: its header promises 133200 frames but it holds"},
        {"piped.wav", "", piped("wav"), 0, ""},
        {"piped.aiff", "", piped("aiff"), 0, ""},
        {"piped.au", "", piped("au"), 0, ""},
        {"piped.flac", "", piped("flac"), 0, ""},
        {"piped-cut.flac", "", piped("flac"), 0.6,
         "is cut short or damaged: decoding stopped at an error (libsndfile: flac decoder lost "
         "sync)"},
        {"chained.ogg", "",
         "sox -V1 -n -r 44100 -c 2 " + folder + "/one.ogg " + tone + " && cat " + folder +
             "/one.ogg " + folder + "/one.ogg > ",
         0, "holds Ogg streams one after another (a chained file): only the first is read"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string input = folder + "/" + c.name;
        if (c.shell.empty())
        {
            std::ofstream(input, std::ios::binary) << c.bytes;
        }
        else
        {
            ASSERT_EQ(0, system((c.shell + "'" + input + "' 2>/dev/null").c_str()));
        }
        if (c.cut > 0)
        {
            Cut(input, c.cut);
        }
        CWarnings warnings;
        std::string error;
        const std::string output = folder + "/out-" + c.name + ".wav";
        ASSERT_TRUE(RunTool({"render", bundle, input, output}, error, warnings.file)) << error;
        const int64_t held = ReadBack(output).second;
        if (c.warning.empty())
        {
            EXPECT_EQ(22050, held);
            EXPECT_EQ("", warnings.Text());
            continue;
        }
        EXPECT_NE(std::string::npos,
                  warnings.Text().find("phaser-host: warning: " + input + " " + c.warning))
            << warnings.Text();
        EXPECT_NE(std::string::npos, warnings.Text().find(std::to_string(held))) << held;
    }
}

TEST(HostToolRender, AnInputThatYieldsNoAudioWritesNothingAndSaysSo)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = Folder("no-audio");
    // An Ogg stream cut after its headers, before its first audio page is whole.
    const std::string input = folder + "/cut.ogg";
    ASSERT_TRUE(WriteTone(input, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 200000));
    const std::string text = ReadText(input);
    // The header pages have a granule position of 0; the first page of audio has another.
    size_t page = 0;
    while (page != std::string::npos && text.size() >= page + 14 &&
           text.compare(page + 6, 8, std::string(8, '\0')) == 0)
    {
        page = text.find("OggS", page + 1);
    }
    ASSERT_NE(std::string::npos, page);
    ASSERT_EQ(0, truncate(input.c_str(), off_t(page + 40)));
    const std::string output = folder + "/out.wav";
    std::ofstream(output) << "earlier";
    std::string error;
    CWarnings warnings;
    EXPECT_FALSE(RunTool({"render", bundle, input, output}, error, warnings.file));
    EXPECT_NE(std::string::npos, error.find("cannot read " + input + ": it yields no audio"))
        << error;
    EXPECT_EQ(7u, ReadText(output).size()) << "the earlier output was replaced";
}

TEST(HostToolRender, AMalformedHeaderGetsLibsndfilesReason)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = Folder("malformed");
    const std::string base = folder + "/base.wav";
    ASSERT_TRUE(WriteTone(base, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 1000));
    const std::string bytes = ReadText(base);
    const size_t fmt = bytes.find("fmt ");
    ASSERT_NE(std::string::npos, fmt);
    struct CCase
    {
        const char* name;
        size_t offset; // in the fmt chunk's body
        std::vector<unsigned char> value;
        const char* message;
    };
    const CCase cases[] = {
        {"rate0.wav", 4, {0, 0, 0, 0}, "no valid sample rate or channel count"},
        {"rate2g.wav", 4, {0, 0, 0, 0x80}, "no valid sample rate or channel count"},
        {"bits0.wav", 14, {0, 0}, "libsndfile: "},
        {"bits48.wav", 14, {48, 0}, "libsndfile: "},
        {"channels.wav", 2, {0xFF, 0xFF}, "libsndfile: Too many channels"},
        {"nofmt.wav", size_t(-8), {'f', 'm', 'X', ' '}, "libsndfile: "},
    };
    for (const CCase& c : cases)
    {
        std::string damaged = bytes;
        for (size_t i = 0; i < c.value.size(); ++i)
        {
            damaged[fmt + 8 + c.offset + i] = char(c.value[i]);
        }
        const std::string input = folder + "/" + c.name;
        std::ofstream(input, std::ios::binary) << damaged;
        std::string error;
        EXPECT_FALSE(RunTool({"render", bundle, input, folder + "/o.wav"}, error, stderr));
        EXPECT_NE(std::string::npos, error.find("cannot read " + input + ": ")) << error;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.name << ": " << error;
    }
    EXPECT_FALSE(Exists(folder + "/o.wav"));
}

TEST(HostToolProgram, ABundleDescriptionIsReadOnlyWhenItIsOneAndItsFaultIsNamed)
{
    const std::string folder = Folder("bundle-info");
    const std::string copy = folder + "/copy.aaxplugin";
    ASSERT_EQ(
        0,
        system(("cp -r '" + std::string(AAXTest::BundlePath(false)) + "' '" + copy + "'").c_str()));
    const std::string info = copy + "/Contents/Info";
    // Lines ended in CR LF read as the same description.
    std::string original = ReadText(info);
    std::string crlf;
    for (const char c : original)
    {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::ofstream(info, std::ios::binary | std::ios::trunc) << crlf;
    {
        std::string error;
        EXPECT_TRUE(RunTool({"render", copy, Tone(), folder + "/out.wav", "--set", "Gain=-3 dB"},
                            error, stderr))
            << error;
    }
    struct CCase
    {
        const char* what;
        const char* message;
    };
    // A known line of the wrong shape is refused with its number, not dropped (Gain would lose
    // its unit without a word).
    const CCase cases[] = {
        {"fifo", "it is a FIFO"},
        {"large", "bytes it is larger than the 65536 a description may have"},
        {"unit\tGain\n", "line 1 is malformed (unit takes a parameter and a unit, separated"},
        {"unit\tGain\t\n", "line 1 is malformed (unit takes"},
        {"unit\t\tdB\n", "line 1 is malformed (unit takes"},
        {"unit\tGain\tdB\textra\n", "line 1 is malformed (unit takes"},
        {"module\n", "line 1 is malformed (module takes a file name, separated by tabs)"},
        {"module\ta.so\tb.so\n", "line 1 is malformed (module takes"},
        {"# a comment\r\n\r\nunit\tGain\r\n", "line 3 is malformed (unit takes"},
        // A line that is no entry, a second entry of one kind, a unit for no parameter: refused
        // with the line, never dropped.
        {"unit Gain dB\n", "line 1 is no entry of a description: its fields are separated by "
                           "spaces, not tabs"},
        {"#\nlater\tentry\n", "line 2 is no entry of a description: 'later' is no key"},
        {"module\tphaser-stereo.so\n", "names a module again (line 1 names one)"},
        {"unit\tGain\tdB\n", "gives Gain a unit again (line 1 gives it one)"},
        {"nul", "line 1 holds a NUL byte"},
        {"\nunit\tGian\tdB\n", "line 2 gives a unit to Gian, which is no parameter of the "
                               "effect (parameters: Bypass, Gain"},
        // A parameter with steps shows the steps' names, which take no unit.
        {"unit\tShape\tHz\n", "line 1 gives a unit to Shape, a parameter with steps"},
        {"\xEF\xBB\xBF# note\n", "line 1 starts with a byte order mark"},
    };
    for (const CCase& c : cases)
    {
        unlink(info.c_str());
        if (std::string(c.what) == "fifo")
        {
            ASSERT_EQ(0, mkfifo(info.c_str(), 0600));
        }
        else if (std::string(c.what) == "large")
        {
            std::ofstream(info) << original << std::string(70000, '#');
        }
        else
        {
            // The case "nul" has a NUL within its line; the copy's own entries come after.
            std::ofstream(info, std::ios::binary)
                << (std::string(c.what) == "nul" ? std::string("unit\tGain\tdB\0\n", 14)
                                                 : std::string(c.what))
                << original;
        }
        const CRun run = RunProgram({"describe", copy});
        EXPECT_EQ(1, run.status) << c.what;
        EXPECT_NE(std::string::npos,
                  run.err.find("cannot read the description of " + copy + " (Contents/Info): "))
            << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    }
    // Comments and blank lines read, and white space around a field is no part of it (by the
    // rule of every value: spaces, tabs, CR, LF). A unit is the bundle's text: a control byte in
    // it never reaches the terminal. A comment is a line that starts with '#': one later in a
    // line is part of its field.
    std::ofstream(info, std::ios::binary | std::ios::trunc)
        << "# note\n\n\t \r\n module \t phaser-stereo.so \r\n\tunit\tRate \t Hz \t\n"
        << "unit\tGain\tdB\x1B[31m\n \t# indented note\nunit\tDepth\t% #1\n";
    const std::string listing = folder + "/described.txt";
    const int out = open(listing.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const CRun described = RunProgram({"describe", copy}, out);
    close(out);
    EXPECT_EQ(0, described.status) << described.err;
    const std::string shown = ReadText(listing);
    EXPECT_NE(std::string::npos, shown.find("+0.0 dB\\x1B[31m (from -20.0 dB\\x1B[31m")) << shown;
    EXPECT_EQ(std::string::npos, shown.find('\x1B')) << shown;
    EXPECT_NE(std::string::npos, shown.find(" Hz (from ")) << shown;
    EXPECT_NE(std::string::npos, shown.find(" % #1 (from ")) << shown;
}

// A file the caller's standard error or output is open on (a log), however the output names it,
// is refused and keeps what was written there; a lock that only reads the output is no log.
TEST(HostToolProgram, AnOutputThatIsTheCallersLogIsRefusedAndTheLogKept)
{
    const std::string folder = Folder("starters-files");
    const std::string log = folder + "/log.wav"; // a log, named as a sound file may be
    const std::string bundle = AAXTest::BundlePath(false);
    enum EOnLog
    {
        kStandardError,
        kStandardOutputAndError,
        kDescriptor7Only, // standard error on a file of the test's own
    };
    struct CCase
    {
        std::vector<std::string> outputs; // the sound file, then --save-chunk where given
        EOnLog onLog;
        std::string says;
    };
    const CCase cases[] = {
        {{folder + "/o.wav", "/dev/stderr"}, kStandardError, "standard error"},
        {{folder + "/o.wav", "/proc/self/fd/2"}, kStandardError, "standard error"},
        {{folder + "/o.wav", "/dev/stdout"}, kStandardOutputAndError, "standard output"},
        {{folder + "/o.wav", "/dev/fd/7"}, kDescriptor7Only, "descriptor 7"},
        {{log}, kStandardError, "standard error"},
    };
    for (const CCase& c : cases)
    {
        std::ofstream(log) << "an earlier line\n";
        struct stat before
        {
        };
        ASSERT_EQ(0, stat(log.c_str(), &before));
        const int opened = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(opened, 0);
        // Descriptor 7 stays open on the log in the program, as a shell's "7>>log" leaves it.
        ASSERT_EQ(7, dup2(opened, 7));
        std::vector<std::string> arguments = {"render", bundle, Tone(), c.outputs[0]};
        if (c.outputs.size() > 1)
        {
            arguments.insert(arguments.end(), {"--save-chunk", c.outputs[1]});
        }
        const CRun run = RunProgram(arguments, c.onLog == kStandardOutputAndError ? opened : -1,
                                    c.onLog == kDescriptor7Only ? -1 : opened);
        close(opened);
        close(7);
        const std::string text = ReadText(log);
        const std::string said = c.onLog == kDescriptor7Only ? run.err : text;
        EXPECT_EQ(1, run.status) << c.outputs.back() << ": " << said;
        EXPECT_EQ(0u, text.rfind("an earlier line\n", 0)) << text;
        EXPECT_NE(std::string::npos,
                  said.find("it is the file the tool's " + c.says + " is open on"))
            << said;
        struct stat after
        {
        };
        ASSERT_EQ(0, stat(log.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino) << c.outputs.back();
        EXPECT_FALSE(Exists(folder + "/o.wav")) << c.outputs.back();
    }
    // A descriptor the starter holds only to read the output (flock(1)'s lock) is no log.
    const int reading = open(log.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(7, dup2(reading, 7));
    const CRun run = RunProgram({"render", bundle, Tone(), log});
    close(reading);
    close(7);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(SF_FORMAT_WAV, ReadBack(log).first & SF_FORMAT_TYPEMASK);
}

// How phaser-host ends when a run cannot go on: an exception (out of memory first), a fault of
// the program or one sent to it, a memory or processor-time limit; and how it writes an input
// whose length nothing states. The program runs as its own process; the copy built with the test
// hooks makes a failure at a chosen step of the run, or counts 4 GiB as a few kilobytes.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"

#include <fcntl.h>
#include <math.h>
#include <signal.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using HostToolTest::HiddenFiles;
using HostToolTest::ReadText;

#if defined(__SANITIZE_ADDRESS__)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif

std::string Folder()
{
    return OrvexTest::TestFolder();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A tone of the given length in path's format.
void WriteTone(const std::string& path, int format, int channels, int64_t frames)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = 44100;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(nullptr, file) << sf_strerror(nullptr);
    std::vector<float> samples(size_t(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = 0.4f * sinf(float(i / size_t(channels)) * 0.05f);
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

struct CSound
{
    int64_t frames = -1;
    int format = 0;
};

CSound ReadSound(const std::string& path)
{
    CSound sound;
    SF_INFO info{};
    if (SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info))
    {
        sound.frames = info.frames;
        sound.format = info.format;
        sf_close(file);
    }
    return sound;
}

struct COptions
{
    // The copy of the program with the test hooks.
    bool hooked = false;
    std::vector<std::pair<std::string, std::string>> environment;
    // Limits set in the child before the program starts (0: none).
    rlim_t addressSpace = 0;
    rlim_t cpuSeconds = 0;
    // The FIFO the hooked program waits on at the very end of a run.
    std::string pauseFifo;
};

struct CRun
{
    int status = -1; // 128 + the signal when one ended it
    std::string err;
};

pid_t Start(const std::vector<std::string>& arguments, const COptions& options,
            const std::string& errors)
{
    const pid_t child = fork();
    if (child == 0)
    {
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(err, 2);
        const int out = open("/dev/null", O_WRONLY);
        dup2(out, 1);
        // A fault that dumps core writes nothing outside the test's folder.
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        for (const auto& variable : options.environment)
        {
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        }
        if (!options.pauseFifo.empty())
        {
            setenv("PHASER_HOST_TEST_PAUSE", options.pauseFifo.c_str(), 1);
        }
        for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        {
            signal(signalNumber, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.addressSpace != 0)
        {
            const rlimit memory = {options.addressSpace, options.addressSpace};
            setrlimit(RLIMIT_AS, &memory);
        }
        if (options.cpuSeconds != 0)
        {
            const rlimit cpu = {options.cpuSeconds, options.cpuSeconds};
            setrlimit(RLIMIT_CPU, &cpu);
        }
        // A hang fails within the test runner's limit instead of waiting.
        alarm(240);
        HostToolTest::ExecProgram(options.hooked ? ORVEX_HOST_TOOL_PAUSED : ORVEX_HOST_TOOL,
                                  arguments);
    }
    return child;
}

CRun Finish(pid_t child, const std::string& errors)
{
    CRun run;
    int status = 0;
    if (waitpid(child, &status, 0) == child)
    {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    run.err = ReadText(errors);
    return run;
}

CRun RunProgram(const std::vector<std::string>& arguments, const COptions& options = COptions())
{
    const std::string errors = Folder() + "/run.err";
    return Finish(Start(arguments, options, errors), errors);
}

// The sanitizers' handlers of the faults would report them and exit with their own status; the
// cases that check the status ask for none.
std::vector<std::pair<std::string, std::string>> HonestFaults()
{
    return {{"ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"}};
}

// Whether text is one line of the program's own.
bool IsOneLine(const std::string& text)
{
    return text.compare(0, 13, "phaser-host: ") == 0 && text.find('\n') == text.size() - 1;
}

// A FLAC file whose stream header states no length, as a FLAC encoder writing to a pipe leaves
// it: the 36 bits of the total sample count in STREAMINFO are zero.
void WriteFlacWithoutLength(const std::string& path, int64_t frames)
{
    WriteTone(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, frames);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // "fLaC", the block header, then STREAMINFO: the count starts in the low nibble of byte 13.
    char byte = 0;
    file.seekg(8 + 13);
    file.get(byte);
    file.seekp(8 + 13);
    file.put(char(byte & 0xF0));
    for (int i = 0; i < 4; ++i)
    {
        file.put('\0');
    }
}

} // namespace

// An input whose length nothing states (a FLAC written to a pipe, an Ogg stream cut short) may go
// on past the 4 GiB a plain WAV or AIFF header counts: a WAV is begun as RF64 and ends as a plain
// WAV below 4 GiB; an AIFF stops with an error as it would pass them, and nothing is replaced.
// The hooked program counts 4 GiB as 60,000 bytes (the real size: large-unknown-length.sh here).
TEST(HostToolFailures, AnInputOfUnknownLengthFitsItsWaveOrStopsItsAiffAtTheLimit)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string flac = folder + "/streamed.flac";
    WriteFlacWithoutLength(flac, 44100);
    const std::string ogg = folder + "/cut.ogg";
    WriteTone(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 200000);
    struct stat status
    {
    };
    ASSERT_EQ(0, stat(ogg.c_str(), &status));
    ASSERT_EQ(0, truncate(ogg.c_str(), status.st_size / 2));
    ASSERT_EQ(INT64_MAX, ReadSound(flac).frames) << "the stand-in states a length";
    ASSERT_EQ(INT64_MAX, ReadSound(ogg).frames);

    COptions small;
    small.hooked = true;
    small.environment = {{"PHASER_HOST_TEST_PLAIN_BYTES", "60000"}};
    struct CCase
    {
        std::string input;
        const char* output;
        bool limited;
        const char* magic; // of the output; empty: refused, the earlier file kept
    };
    const CCase cases[] = {
        {flac, "out.wav", false, "RIFF"}, {flac, "out.aiff", false, "FORM"},
        {flac, "out.wav", true, "RIFF"},  {flac, "out.aiff", true, ""},
        {ogg, "out.wav", false, "RIFF"},  {ogg, "out.aiff", true, ""},
        {flac, "out.flac", true, "fLaC"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.input + " -> " + c.output + (c.limited ? " (4 GiB as 60,000 bytes)" : ""));
        const std::string out = folder + "/" + c.output;
        WriteText(out, "earlier");
        const CRun run =
            RunProgram({"render", bundle, c.input, out, "--save-chunk", folder + "/out.chunks"},
                       c.limited ? small : COptions());
        if (*c.magic == '\0')
        {
            EXPECT_EQ(1, run.status);
            EXPECT_EQ("phaser-host: cannot write " + out +
                          ": an AIFF file holds at most 4 GiB, and " + c.input +
                          ", whose length its header leaves open, goes on past that (write .wav, "
                          "which becomes RF64 past 4 GiB, or .flac)\n",
                      run.err);
            EXPECT_EQ("earlier", ReadText(out));
            EXPECT_FALSE(HostToolTest::Exists(folder + "/out.chunks"));
        }
        else
        {
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_EQ(c.magic, ReadText(out).substr(0, 4));
            const CSound written = ReadSound(out);
            if (c.input == flac)
            {
                // Every frame, in the input's sample format.
                EXPECT_EQ(44100, written.frames);
                EXPECT_EQ(SF_FORMAT_PCM_16, written.format & SF_FORMAT_SUBMASK);
            }
            EXPECT_GT(written.frames, 0);
            unlink((folder + "/out.chunks").c_str());
        }
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }

    // A ramp needs the length; the reason given is the true one.
    const CRun ramp =
        RunProgram({"render", bundle, flac, folder + "/ramp.wav", "--ramp", "Gain=-20:0"});
    EXPECT_EQ(1, ramp.status);
    EXPECT_EQ("phaser-host: --ramp needs an input whose length is known, and " + flac +
                  " states none (its header leaves the length open, as a file written to a pipe "
                  "does)\n",
              ramp.err);
    const CRun cut =
        RunProgram({"render", bundle, ogg, folder + "/ramp.wav", "--ramp", "Gain=-20:0"});
    EXPECT_NE(std::string::npos, cut.err.find("states none (its stream is cut short)")) << cut.err;
}

// An exception, a fault or a signal of a fault at each step of a run ends it in one line, with
// the status that tells what happened, leaves no temporary file and changes no output.
TEST(HostToolFailures, AFailureAtEachStepOfARunEndsInOneLineAndChangesNoOutput)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 200000);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    const std::string png = folder + "/ed.png";
    const std::vector<std::string> render = {"render", bundle, in, out, "--save-chunk", chunks};
    const std::vector<std::string> editor = {"editor", bundle,         "--png",
                                             png,      "--save-chunk", chunks};
    struct CCase
    {
        const std::vector<std::string>* arguments;
        const char* step;
        const char* kind;
        int status;
        const char* line;
    };
    const std::string memory = "phaser-host: out of memory\n";
    const CCase cases[] = {
        {&render, "prepared", "bad_alloc", 1, "phaser-host: out of memory\n"},
        {&render, "rendering", "bad_alloc", 1, "phaser-host: out of memory\n"},
        {&render, "complete", "bad_alloc", 1, "phaser-host: out of memory\n"},
        {&render, "rendering", "error", 1,
         "phaser-host: internal error: a failure made for a test\n"},
        // Thrown on another thread, where no catch is: it ends the run as well.
        {&render, "rendering", "thread", 1, "phaser-host: out of memory\n"},
        {&render, "prepared", "SIGSEGV", 128 + SIGSEGV, "phaser-host: ended by SIGSEGV\n"},
        {&render, "rendering", "SIGBUS", 128 + SIGBUS, "phaser-host: ended by SIGBUS\n"},
        {&render, "rendering", "SIGFPE", 128 + SIGFPE, "phaser-host: ended by SIGFPE\n"},
        {&render, "rendering", "SIGILL", 128 + SIGILL, "phaser-host: ended by SIGILL\n"},
        {&render, "rendering", "SIGTRAP", 128 + SIGTRAP, "phaser-host: ended by SIGTRAP\n"},
        {&render, "rendering", "SIGSYS", 128 + SIGSYS, "phaser-host: ended by SIGSYS\n"},
        {&render, "complete", "SIGABRT", 128 + SIGABRT, "phaser-host: ended by SIGABRT\n"},
        {&render, "rendering", "fault", 128 + SIGSEGV, "phaser-host: ended by SIGSEGV\n"},
        {&render, "rendering", "overflow", 128 + SIGSEGV, "phaser-host: ended by SIGSEGV\n"},
        // On a thread the run made: it has a signal stack of its own too.
        {&render, "rendering", "thread-overflow", 128 + SIGSEGV, "phaser-host: ended by SIGSEGV\n"},
        {&editor, "prepared", "bad_alloc", 1, "phaser-host: out of memory\n"},
        {&editor, "complete", "bad_alloc", 1, "phaser-host: out of memory\n"},
        {&editor, "complete", "SIGSEGV", 128 + SIGSEGV, "phaser-host: ended by SIGSEGV\n"},
        {&editor, "complete", "fault", 128 + SIGSEGV, "phaser-host: ended by SIGSEGV\n"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE((*c.arguments)[0] + " " + c.step + ":" + c.kind);
        WriteText(out, "earlier sound");
        WriteText(png, "earlier picture");
        WriteText(chunks, "earlier chunks");
        COptions options;
        options.hooked = true;
        options.environment = HonestFaults();
        options.environment.emplace_back("PHASER_HOST_TEST_FAIL",
                                         std::string(c.step) + ":" + c.kind);
        const CRun run = RunProgram(*c.arguments, options);
        EXPECT_EQ(c.status, run.status) << run.err;
        EXPECT_EQ(c.line, run.err);
        EXPECT_EQ("earlier sound", ReadText(out));
        EXPECT_EQ("earlier picture", ReadText(png));
        EXPECT_EQ("earlier chunks", ReadText(chunks));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }

    // With the sanitizers' own handlers in place (their default), a fault still removes the
    // temporary files before they report it.
    COptions sanitizers;
    sanitizers.hooked = true;
    sanitizers.environment = {{"PHASER_HOST_TEST_FAIL", "rendering:fault"}};
    const CRun run = RunProgram(render, sanitizers);
    EXPECT_EQ(0u, run.err.rfind("phaser-host: ended by SIGSEGV\n", 0)) << run.err;
    EXPECT_EQ(kSanitized ? run.status : 128 + SIGSEGV, run.status) << run.err;
    EXPECT_NE(0, run.status);
    EXPECT_EQ("earlier sound", ReadText(out));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

// A processor-time limit whose soft and hard values are equal (ulimit -t) would end the run by
// SIGKILL: the program lowers the soft one, so that SIGXCPU comes first and cleans up. The
// editor, asked to close by the first SIGXCPU and too busy to, is ended by the next.
TEST(HostToolFailures, AnEqualSoftAndHardProcessorLimitEndsTheRunBySigxcpu)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 200000);
    const std::string out = folder + "/out.wav";
    const std::string png = folder + "/ed.png";
    struct CCase
    {
        std::vector<std::string> arguments;
        const char* step;
        rlim_t seconds;
    };
    const CCase cases[] = {
        {{"render", bundle, in, out}, "rendering", 2},
        {{"render", bundle, in, out}, "rendering", 3},
        {{"editor", bundle, "--png", png}, "prepared", 3},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.arguments[0] + " " + std::to_string(c.seconds) + " s");
        WriteText(out, "earlier sound");
        WriteText(png, "earlier picture");
        COptions options;
        options.hooked = true;
        options.cpuSeconds = c.seconds;
        options.environment = {{"PHASER_HOST_TEST_FAIL", std::string(c.step) + ":spin"}};
        const CRun run = RunProgram(c.arguments, options);
        EXPECT_EQ(128 + SIGXCPU, run.status) << run.err;
        EXPECT_EQ("phaser-host: ended by SIGXCPU: the processor time limit is reached\n", run.err);
        EXPECT_EQ("earlier sound", ReadText(out));
        EXPECT_EQ("earlier picture", ReadText(png));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
    // One second leaves no soft limit below it: the run says at its start what will end it.
    COptions oneSecond;
    oneSecond.cpuSeconds = 1;
    const CRun run = RunProgram({"render", bundle, in, out}, oneSecond);
    EXPECT_EQ(0u, run.err.find("phaser-host: warning: a processor-time limit of one second "))
        << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
}

// SIGKILL (what a one-second processor limit ends a run by) cannot be answered: the temporary
// files have no name until the outputs are renamed into place, so that a run killed while it
// works leaves none. Killed once the temporaries are open (unnamed, "(deleted)" in /proc).
TEST(HostToolFailures, ARunKilledWhileItWorksLeavesNoTemporaryFile)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 200000);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    const std::string png = folder + "/ed.png";
    struct CCase
    {
        std::vector<std::string> arguments;
        const char* step;
        size_t temporaries; // open when the run spins
    };
    const CCase cases[] = {
        {{"render", bundle, in, out}, "rendering", 1},
        {{"editor", bundle, "--png", png, "--save-chunk", chunks}, "complete", 2},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.arguments[0]);
        WriteText(out, "earlier sound");
        WriteText(png, "earlier picture");
        WriteText(chunks, "earlier chunks");
        COptions options;
        options.hooked = true;
        options.environment = {{"PHASER_HOST_TEST_FAIL", std::string(c.step) + ":spin"}};
        const std::string errors = folder + "/killed.err";
        const pid_t child = Start(c.arguments, options, errors);
        size_t unnamed = 0;
        for (int look = 0; look < 2000 && unnamed < c.temporaries; ++look)
        {
            unnamed = HostToolTest::UnnamedOpenFiles(child, folder).size();
            usleep(unnamed < c.temporaries ? 5000 : 0);
        }
        EXPECT_EQ(c.temporaries, unnamed) << "the temporary files are open, without a name";
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
        kill(child, SIGKILL);
        const CRun run = Finish(child, errors);
        EXPECT_EQ(128 + SIGKILL, run.status) << run.err;
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
        EXPECT_EQ("earlier sound", ReadText(out));
        EXPECT_EQ("earlier picture", ReadText(png));
        EXPECT_EQ("earlier chunks", ReadText(chunks));
    }
}

// Under a limit on the address space (ulimit -v), from what a whole run takes down to what lets
// the program start, every run either completes or ends in one line: no abort, no temporary file,
// the earlier outputs kept. The sanitizers need the whole address space: not in their build.
TEST(HostToolFailures, RunsUnderAMemoryLimitCompleteOrEndInOneLine)
{
    if (kSanitized)
    {
        GTEST_SKIP() << "the address sanitizer cannot run under a limit on the address space";
    }
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 100000);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    const std::string png = folder + "/ed.png";
    const std::vector<std::vector<std::string>> runs = {
        {"render", bundle, in, out, "--preset", "vibe", "--save-chunk", chunks, "--block",
         "1048576"},
        {"editor", bundle, "--png", png, "--save-chunk", chunks},
    };
    const std::string fifo = folder + "/pause";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    for (const std::vector<std::string>& arguments : runs)
    {
        SCOPED_TRACE(arguments[0]);
        // What a whole run takes: the peak of its address space, read while it waits at its end.
        COptions paused;
        paused.hooked = true;
        paused.pauseFifo = fifo;
        const std::string errors = Folder() + "/paused.err";
        const pid_t child = Start(arguments, paused, errors);
        // The FIFO opens for writing once the program waits at its end for a reader.
        int pause = -1;
        siginfo_t ended{};
        while (pause < 0 && waitid(P_PID, id_t(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               ended.si_pid != child)
        {
            pause = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            usleep(pause < 0 ? 2000 : 0);
        }
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        std::string line;
        long peakKilobytes = 0;
        while (std::getline(status, line))
        {
            if (line.compare(0, 7, "VmPeak:") == 0)
            {
                peakKilobytes = atol(line.c_str() + 7);
            }
        }
        close(pause);
        const CRun whole = Finish(child, errors);
        ASSERT_EQ(0, whole.status) << whole.err;
        ASSERT_GT(peakKilobytes, 0);
        const std::string wholeChunks = ReadText(chunks);

        int outOfMemory = 0;
        const bool editor = arguments[0] == "editor";
        for (long limit = peakKilobytes + 4096; limit > 0; limit -= 4096)
        {
            SCOPED_TRACE(std::to_string(limit) + " KiB");
            WriteText(out, "earlier sound");
            WriteText(png, "earlier picture");
            WriteText(chunks, "earlier chunks");
            COptions options;
            options.addressSpace = rlim_t(limit) * 1024;
            const CRun run = RunProgram(arguments, options);
            EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
            EXPECT_NE(128 + SIGABRT, run.status) << run.err;
            EXPECT_EQ(std::string::npos, run.err.find("terminate called")) << run.err;
            // Below what loading the bundle's libraries takes, nothing more is to be learnt.
            if (run.err.find(": cannot load ") != std::string::npos || run.status == 127)
            {
                break;
            }
            outOfMemory += run.err == "phaser-host: out of memory\n" ? 1 : 0;
            // Every output new, or every one as it was.
            const bool replaced = ReadText(chunks) != "earlier chunks";
            EXPECT_EQ(replaced, run.status == 0) << run.status << ": " << run.err;
            EXPECT_EQ(replaced, ReadText(editor ? png : out) !=
                                    (editor ? "earlier picture" : "earlier sound"));
            // A saved state is whole, the editor's part in it, or none is saved.
            if (replaced)
            {
                EXPECT_EQ(wholeChunks, ReadText(chunks));
            }
            // Below what loading the editor's library takes, the plug-in says so in a line of its
            // own and works without its editor (the editor has nothing to draw, and says so).
            if (run.err.find("The editor library does not load") != std::string::npos)
            {
                continue;
            }
            // Whatever failed first, and whatever the editor's libraries made of it (a skin
            // that does not load, an alert), a run that ran out of memory says that alone. A
            // system library's initialiser that fails while the editor's libraries load says so
            // itself, before the tool can see it (the TLS library under the XML reader's).
            std::string said = run.err;
            const std::string library = "Error in GnuTLS initialization";
            if (said.compare(0, library.size(), library) == 0)
            {
                said.erase(0, said.find('\n') + 1);
            }
            if (run.status != 0)
            {
                EXPECT_EQ(1, run.status) << run.err;
                EXPECT_TRUE(IsOneLine(said)) << run.err;
            }
            else
            {
                EXPECT_EQ("", said);
            }
        }
        EXPECT_GT(outOfMemory, 0) << "no limit made the run run out of memory";
    }
}

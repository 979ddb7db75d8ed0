// How phaser-host ends on a signal: the editor and a render interrupted change no output and
// leave no temporary file, long work ends within its grace period, and a signal once the outputs
// are in place cannot make the run look failed.

#include "tests/aax/tool/HostToolFilesSupport.h"

using namespace HostToolFilesTest;

TEST(HostToolFiles, AnInterruptedEditorChangesNoOutputAndEndsByTheSignal)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string png = folder + "/ed.png";
    const std::string chunks = folder + "/ed.chunks";
    struct CCase
    {
        int signalNumber;
        int count;
    };
    for (const CCase c : {CCase{SIGINT, 1}, CCase{SIGTERM, 1}, CCase{SIGHUP, 1}, CCase{SIGTERM, 2}})
    {
        SCOPED_TRACE(std::to_string(c.signalNumber) + " x" + std::to_string(c.count));
        WriteText(png, "earlier picture");
        WriteText(chunks, "earlier chunks");
        // Without the signal it would draw for a minute and then write both files.
        const CStarted started =
            Start({"editor", bundle, "--png", png, "--save-chunk", chunks, "--seconds", "60"});
        ASSERT_TRUE(WaitUntil([&] { return Catches(started.child, c.signalNumber); }));
        for (int i = 0; i < c.count; ++i)
        {
            kill(started.child, c.signalNumber);
        }
        const CRun run = Finish(started);
        EXPECT_EQ(128 + c.signalNumber, run.status) << run.err;
        EXPECT_EQ("earlier picture", ReadText(png));
        EXPECT_EQ("earlier chunks", ReadText(chunks));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
    // A signal ignored from the start (nohup) stays ignored: the editor draws and saves.
    COptions nohup;
    nohup.ignored = {SIGHUP};
    const CStarted started =
        Start({"editor", bundle, "--png", png, "--save-chunk", chunks, "--seconds", "0.5"}, nohup);
    ASSERT_TRUE(WaitUntil([&] { return Catches(started.child, SIGTERM); }));
    EXPECT_FALSE(Catches(started.child, SIGHUP));
    kill(started.child, SIGHUP);
    const CRun run = Finish(started);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(0, ReadText(png).compare(1, 3, "PNG"));
    EXPECT_EQ(0, ReadText(chunks).compare(0, 8, "PHCHUNKS"));
}

namespace
{

// A child that registers a temporary file and then works without looking at the request to end,
// as a long skin load does; it reports on the pipe once it has seen the first signal.
pid_t StartBusyChild(double graceSeconds, const std::string& temporary, int report)
{
    const pid_t child = fork();
    if (child == 0)
    {
        PhaserHost::CSignalCleanup cleanup(graceSeconds);
        const int folder = open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
        {
            const PhaserHost::CSignalCleanup::CBlockSignals blocked;
            close(openat(folder, temporary.c_str(), O_WRONLY | O_CREAT, 0600));
            PhaserHost::CSignalCleanup::RegisterTemporaryFile(folder, temporary);
        }
        const ssize_t ready = write(report, "r", 1);
        bool reported = false;
        alarm(240);
        for (;;)
        {
            if (!reported && PhaserHost::CSignalCleanup::GetSignal() != 0)
            {
                reported = write(report, "s", 1) == 1 || ready < 0;
            }
            usleep(1000);
        }
    }
    return child;
}

char ReadReport(int pipe)
{
    char c = 0;
    return read(pipe, &c, 1) == 1 ? c : 0;
}

} // namespace

TEST(HostToolFiles, LongWorkEndsWithinTheGracePeriodOfTheFirstSignalAndAtOnceOnASecond)
{
    for (const bool twice : {false, true})
    {
        SCOPED_TRACE(twice ? "two signals" : "one signal");
        const std::string temporary = ".busy-" + std::to_string(twice);
        int report[2];
        ASSERT_EQ(0, pipe(report));
        // One signal: a short grace ends it. Two: a grace longer than the test's patience, so
        // that only the second signal can have ended it.
        const pid_t child = StartBusyChild(twice ? 3600.0 : 0.2, temporary, report[1]);
        close(report[1]);
        ASSERT_EQ('r', ReadReport(report[0]));
        kill(child, SIGTERM);
        if (twice)
        {
            ASSERT_EQ('s', ReadReport(report[0]));
            kill(child, SIGTERM);
        }
        int status = 0;
        ASSERT_TRUE(WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 60));
        close(report[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(Folder()));
    }
}

TEST(HostToolFiles, EveryRegisteredTemporaryFileIsRemoved)
{
    const int folder = open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<PhaserHost::CSignalCleanup::CRegistration*> registrations;
    for (int i = 0; i < 40; ++i)
    {
        const std::string name = ".t" + std::to_string(i);
        close(openat(folder, name.c_str(), O_WRONLY | O_CREAT, 0600));
        registrations.push_back(PhaserHost::CSignalCleanup::RegisterTemporaryFile(folder, name));
        ASSERT_NE(nullptr, registrations.back()) << i;
    }
    // One given back is not removed; the rest are, however many.
    PhaserHost::CSignalCleanup::UnregisterTemporaryFile(registrations[7]);
    PhaserHost::CSignalCleanup::RemoveTemporaryFiles();
    EXPECT_EQ(std::vector<std::string>{".t7"}, HiddenFiles(Folder()));
    for (auto* registration : registrations)
    {
        PhaserHost::CSignalCleanup::UnregisterTemporaryFile(registration);
    }
    unlinkat(folder, ".t7", 0);
    close(folder);
}

namespace
{

// Every signal whose default ends the process, the three a terminal sends first.
std::vector<int> EndingSignals()
{
    return {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGALRM, SIGUSR1,  SIGUSR2,
            SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMAX};
}

std::string SignalText(int signalNumber)
{
    const char* name = sigabbrev_np(signalNumber);
    return name != nullptr ? name : std::to_string(signalNumber);
}

} // namespace

TEST(HostToolFiles, EverySignalThatWouldEndTheRunRemovesItsTemporaryFiles)
{
    const std::string folder = Folder() + "/ending";
    mkdir(folder.c_str(), 0777);
    const std::string in = folder + "/in.wav";
    // Rendered a sample at a time, long enough to be running when the signal comes.
    WriteTone(in, 30 * 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    for (const int signalNumber : EndingSignals())
    {
        SCOPED_TRACE(SignalText(signalNumber));
        WriteText(out, "earlier result");
        const CStarted started = Start({"render", AAXTest::BundlePath(false), in, out,
                                        "--save-chunk", chunks, "--block", "1"});
        const bool begun = WaitUntil(
            [&] { return RenderHasBegun(folder, started.child) || HasEnded(started.child); });
        kill(started.child, begun ? signalNumber : SIGKILL);
        const CRun run = Finish(started);
        ASSERT_TRUE(begun) << run.err;
        EXPECT_EQ(128 + signalNumber, run.status) << run.err;
        EXPECT_EQ("earlier result", ReadText(out));
        EXPECT_FALSE(HostToolTest::Exists(chunks));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
}

TEST(HostToolFiles, EverySignalThatWouldEndTheEditorClosesItWithoutWritingItsOutputs)
{
    const std::string folder = Folder() + "/ending-editor";
    mkdir(folder.c_str(), 0777);
    const std::string png = folder + "/ed.png";
    const std::string chunks = folder + "/ed.chunks";
    for (const int signalNumber : EndingSignals())
    {
        SCOPED_TRACE(SignalText(signalNumber));
        WriteText(png, "earlier picture");
        const CStarted started = Start({"editor", AAXTest::BundlePath(false), "--png", png,
                                        "--save-chunk", chunks, "--seconds", "60"});
        ASSERT_TRUE(WaitUntil([&] { return Catches(started.child, signalNumber); }));
        kill(started.child, signalNumber);
        const CRun run = Finish(started);
        EXPECT_EQ(128 + signalNumber, run.status) << run.err;
        EXPECT_EQ("earlier picture", ReadText(png));
        EXPECT_FALSE(HostToolTest::Exists(chunks));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
}

// A signal at the very end of a run, after its outputs are in place and its last message is
// written, cannot make it look failed: the run ends as it would have, with exit status 0.
TEST(HostToolFiles, ASignalOnceEveryOutputIsInPlaceLeavesTheRunSuccessful)
{
    const std::string folder = Folder() + "/late";
    mkdir(folder.c_str(), 0777);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 2000);
    const std::string out = folder + "/out.wav";
    const std::string png = folder + "/ed.png";
    const std::string chunks = folder + "/out.chunks";
    const std::string fifo = folder + "/pause";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    struct CCase
    {
        std::vector<std::string> arguments;
        int signalNumber;
    };
    const std::string bundle = AAXTest::BundlePath(false);
    const std::vector<std::string> render = {"render", bundle, in, out, "--save-chunk", chunks};
    const std::vector<std::string> editor = {"editor",       bundle, "--png",     png,
                                             "--save-chunk", chunks, "--seconds", "0.2"};
    const CCase cases[] = {{render, SIGINT},  {render, SIGTERM}, {render, SIGHUP},
                           {render, SIGQUIT}, {render, SIGUSR1}, {editor, SIGTERM},
                           {editor, SIGINT},  {editor, SIGALRM}};
    COptions options;
    options.paused = true;
    options.pauseFifo = fifo;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.arguments[0] + " " + SignalText(c.signalNumber));
        unlink(out.c_str());
        unlink(png.c_str());
        unlink(chunks.c_str());
        const CStarted started = Start(c.arguments, options);
        // The FIFO opens for writing once the program waits at its end for a reader.
        int pause = -1;
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                pause = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return pause >= 0 || HasEnded(started.child);
            }));
        kill(started.child, c.signalNumber);
        close(pause);
        const CRun run = Finish(started);
        ASSERT_LE(0, pause) << run.err;
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_EQ("", run.err);
        if (c.arguments[0] == "render")
        {
            EXPECT_EQ(2000, FramesOf(out));
        }
        else
        {
            EXPECT_EQ(0, ReadText(png).compare(1, 3, "PNG"));
        }
        EXPECT_EQ(0, ReadText(chunks).compare(0, 8, "PHCHUNKS"));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
}

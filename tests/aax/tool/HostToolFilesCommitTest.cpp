// How phaser-host puts its outputs in place: each written to a temporary file beside it and
// renamed over the old one, the pair of a render and its chunk file replaced together or not at
// all, whatever comes between the renames (a signal, a failure, another run, a moved folder).

#include "tests/aax/tool/HostToolFilesSupport.h"
#include "tools/host/COutputFile.h"

#include <linux/fs.h>
#include <sys/ioctl.h>

using namespace HostToolFilesTest;

namespace
{

void InterruptSelf()
{
    kill(getpid(), SIGINT);
}

} // namespace

TEST(HostToolFiles, ASignalBetweenTheRenamesWaitsUntilEveryOutputIsReplaced)
{
    const std::string folder = Folder();
    const std::string in = folder + "/in.wav";
    WriteTone(in, 3000);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    WriteText(out, "earlier");
    WriteText(chunks, "earlier");
    PhaserHost::CCommandLine line;
    std::string error;
    ASSERT_TRUE(
        line.Parse({"render", AAXTest::BundlePath(false), in, out, "--save-chunk", chunks}, error));
    int held = 0;
    bool done = false;
    {
        PhaserHost::CSignalCleanup cleanup;
        PhaserHost::SetBetweenRenamesHookForTests(&InterruptSelf);
        PhaserHost::CRenderSession session;
        done = session.Run(line, error);
        PhaserHost::SetBetweenRenamesHookForTests(nullptr);
        held = PhaserHost::CSignalCleanup::TakeHeldSignal();
    }
    EXPECT_TRUE(done) << error;
    EXPECT_EQ(SIGINT, held);
    EXPECT_EQ(3000, FramesOf(out));
    EXPECT_EQ(0, ReadText(chunks).compare(0, 8, "PHCHUNKS"));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

TEST(HostToolFiles, AFolderMovedDuringTheRenderTakesTheOutputAlong)
{
    const std::string folder = Folder();
    const std::string in = folder + "/in.wav";
    // Rendered a sample at a time: long enough to stop it during the render.
    WriteTone(in, 20 * 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    mkdir((folder + "/A").c_str(), 0777);
    const CStarted started =
        Start({"render", AAXTest::BundlePath(false), in, folder + "/A/out.wav", "--block", "1"});
    ASSERT_TRUE(WaitUntil([&] { return RenderHasBegun(folder + "/A", started.child); }));
    // Stopped with its temporary file still there, the render is surely under way.
    kill(started.child, SIGSTOP);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            std::ifstream status("/proc/" + std::to_string(started.child) + "/stat");
            std::string pid, name, state;
            status >> pid >> name >> state;
            return state == "T";
        }));
    EXPECT_EQ(1u, HiddenFiles(folder + "/A").size() +
                      HostToolTest::UnnamedOpenFiles(started.child, folder + "/A").size());
    ASSERT_EQ(0, rename((folder + "/A").c_str(), (folder + "/B").c_str()));
    kill(started.child, SIGCONT);
    const CRun run = Finish(started);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(20 * 44100, FramesOf(folder + "/B/out.wav"));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder + "/B"));
}

TEST(HostToolFiles, ConcurrentRunsToTheSameOutputsLeaveAPairFromOneRun)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 4000);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    for (int round = 0; round < 3; ++round)
    {
        std::vector<CStarted> runs;
        for (int i = 0; i < 5; ++i)
        {
            runs.push_back(Start({"render", bundle, in, out, "--set", "Wet=50", "--set",
                                  "Rate=" + std::to_string(1 + i), "--save-chunk", chunks}));
        }
        for (const CStarted& started : runs)
        {
            EXPECT_EQ(0, Finish(started).status);
        }
        // The chunk file renders the sound file it came with.
        const std::string again = folder + "/again.wav";
        ASSERT_EQ(0, RunProgram({"render", bundle, in, again, "--load-chunk", chunks}).status);
        EXPECT_EQ(ReadText(out), ReadText(again)) << round;
    }
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

namespace
{

// A mono float WAV of frames silent frames whose samples take no disk (a sparse file).
void WriteSparseFloatWave(const std::string& path, uint32_t frames)
{
    const uint32_t data = frames * 4;
    std::string header = "RIFF";
    auto put32 = [&](uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            header += char((value >> (8 * i)) & 0xFF);
        }
    };
    auto put16 = [&](uint16_t value)
    {
        header += char(value & 0xFF);
        header += char(value >> 8);
    };
    put32(36 + data);
    header += "WAVEfmt ";
    put32(16);
    put16(3);
    put16(1);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(32);
    header += "data";
    put32(data);
    WriteText(path, header);
    ASSERT_EQ(0, truncate(path.c_str(), off_t(header.size()) + off_t(data)));
}

// The first four bytes of the temporary file beside the output (unnamed and open in the
// program, or hidden) once it holds them.
std::string TemporaryFileMagic(const std::string& folder, pid_t program)
{
    std::vector<std::string> temporaries = HostToolTest::UnnamedOpenFiles(program, folder);
    for (const std::string& name : HiddenFiles(folder))
    {
        temporaries.push_back(folder + "/" + name);
    }
    for (const std::string& path : temporaries)
    {
        char head[12];
        std::ifstream file(path, std::ios::binary);
        if (file.read(head, sizeof head))
        {
            return std::string(head, 4);
        }
    }
    return "";
}

} // namespace

// A WAV output that its 32-bit header could not count is written as RF64, and an AIFF output
// is refused before the render: the input's length says how long the output will be.
TEST(HostToolFiles, AnOutputPastFourGibibytesIsRf64OrRefusedBeforeTheRender)
{
    const std::string folder = Folder() + "/large";
    mkdir(folder.c_str(), 0777);
    // Stereo 32-bit float from a mono input: 8 bytes a frame.
    const std::string large = folder + "/large.wav";
    WriteSparseFloatWave(large, 540000000u);
    const std::string below = folder + "/below.wav";
    WriteSparseFloatWave(below, 536000000u);
    const std::string bundle = AAXTest::BundlePath(false);
    struct CCase
    {
        std::string input;
        std::string output;
        std::string magic; // of the file being written; empty: refused
    };
    const CCase cases[] = {
        {large, "out.wav", "RF64"},
        {below, "out.wav", "RIFF"},
        {large, "out.aiff", ""},
        {below, "out.aiff", "FORM"},
    };
    // The render is ended once its header is seen; the limit keeps a run that is not from
    // filling the disk.
    COptions limited;
    limited.fileSizeLimit = 256 << 20;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.input + " -> " + c.output);
        const std::string out = folder + "/" + c.output;
        const CStarted started = Start({"render", bundle, c.input, out}, limited);
        if (c.magic.empty())
        {
            const CRun run = Finish(started);
            EXPECT_EQ(1, run.status);
            EXPECT_EQ("phaser-host: cannot write " + out +
                          ": an AIFF file holds at most 4 GiB, and this render makes 4.0 GiB "
                          "(write .wav, which becomes RF64 past 4 GiB, or .flac)\n",
                      run.err);
        }
        else
        {
            std::string magic;
            const bool begun = WaitUntil(
                [&]
                {
                    magic = TemporaryFileMagic(folder, started.child);
                    return !magic.empty() || HasEnded(started.child);
                });
            kill(started.child, SIGTERM);
            const CRun run = Finish(started);
            ASSERT_TRUE(begun);
            EXPECT_EQ(c.magic, magic) << run.err;
            EXPECT_EQ(128 + SIGTERM, run.status) << run.err;
        }
        EXPECT_FALSE(HostToolTest::Exists(out));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
    unlink(large.c_str());
    unlink(below.c_str());
}

// A picture the disk refuses says why, as a sound file does.
TEST(HostToolFiles, APictureTheDiskRefusesSaysWhy)
{
    const std::string folder = Folder() + "/refused-picture";
    mkdir(folder.c_str(), 0777);
    const std::string png = folder + "/e.png";
    WriteText(png, "earlier picture");
    COptions limited;
    // Room for the settings the editor saves (about 3 KB), not for the picture (about 15 KB).
    limited.fileSizeLimit = 8000;
    const CRun run = RunProgram(
        {"editor", AAXTest::BundlePath(false), "--png", png, "--seconds", "0.1"}, limited);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("phaser-host: cannot write " + png + ": file too large\n", run.err);
    EXPECT_EQ("earlier picture", ReadText(png));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

namespace
{

// Sets or clears the immutable flag of a file; false where the file system has none.
bool SetImmutable(const std::string& path, bool on)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool done = descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    if (descriptor >= 0)
    {
        close(descriptor);
    }
    return done;
}

// Runs the held program and, while it waits between its two renames, calls between.
CRun RunHeldBetweenRenames(const std::vector<std::string>& arguments, COptions options,
                           const std::function<void()>& between)
{
    const std::string fifo = Folder() + "/between.fifo";
    unlink(fifo.c_str());
    EXPECT_EQ(0, mkfifo(fifo.c_str(), 0666));
    chmod(fifo.c_str(), 0666);
    options.paused = true;
    options.environment.push_back({"PHASER_HOST_TEST_RENAME_FIFO", fifo});
    const CStarted started = Start(arguments, options);
    int held = -1;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            held = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return held >= 0 || HasEnded(started.child);
        }));
    if (held >= 0)
    {
        between();
        close(held);
    }
    return Finish(started);
}

} // namespace

// A run whose second output cannot take its name once the first is in place (the name made a
// folder, the file made immutable, another user's file in a sticky folder, a rename the file
// system refuses, with names swapped or linked) puts the first back as it was and says so: both
// old files are as they were, and no hidden file is left. Every temporary file has its name
// before the first rename.
TEST(HostToolFiles, AFailureAtTheSecondRenamePutsTheFirstOutputBack)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 1000);
    OpenFolderToUsers();
    chmod(in.c_str(), 0644);
    const std::string sound = Folder() + "/sound";
    const std::string state = Folder() + "/state";
    mkdir(sound.c_str(), 0777);
    mkdir(state.c_str(), 0777);
    // Sticky, as /tmp is.
    chmod(state.c_str(), 01777);
    const std::string out = sound + "/o.wav";
    const std::string chunks = state + "/o.chunks";
    const bool root = geteuid() == 0;
    struct CCase
    {
        const char* name;
        // Done while the run waits between its renames; false: the case cannot be made here.
        std::function<bool()> between;
        std::vector<std::pair<std::string, std::string>> environment;
        const char* says;
        const char* chunksAfter;
        bool asUser = false;
        bool newSound = false;
    };
    const std::vector<CCase> cases = {
        {"a folder",
         [&] { return unlink(chunks.c_str()) == 0 && mkdir(chunks.c_str(), 0755) == 0; },
         {},
         "it is a folder",
         nullptr},
        {"immutable",
         [&] { return SetImmutable(chunks, true); },
         {},
         "it is immutable",
         "old chunks"},
        {"another user's",
         [&]
         {
             return root && unlink(chunks.c_str()) == 0 &&
                    (WriteText(chunks, "their chunks"), chown(chunks.c_str(), kOtherUser, 0)) ==
                        0 &&
                    chmod(chunks.c_str(), 0666) == 0;
         },
         {},
         "it belongs to another user",
         "their chunks",
         true},
        {"refused",
         [] { return true; },
         {{"PHASER_HOST_TEST_PLACE_FAILURE", "1:5"}},
         "input/output error",
         "old chunks"},
        {"refused, no swap",
         [] { return true; },
         {{"PHASER_HOST_TEST_PLACE_FAILURE", "1:5"}, {"PHASER_HOST_TEST_NO_EXCHANGE", "1"}},
         "input/output error",
         "old chunks"},
        {"refused, new sound file",
         [] { return true; },
         {{"PHASER_HOST_TEST_PLACE_FAILURE", "1:5"}},
         "input/output error",
         "old chunks",
         false,
         true},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        rmdir(chunks.c_str());
        unlink(chunks.c_str());
        unlink(out.c_str());
        if (!c.newSound)
        {
            WriteText(out, "old sound");
        }
        WriteText(chunks, "old chunks");
        if (c.asUser && !root)
        {
            continue;
        }
        if (c.asUser)
        {
            chown(out.c_str(), kUser, kOtherGroup);
            chown(chunks.c_str(), kUser, kOtherGroup);
            chown(sound.c_str(), kUser, kOtherGroup);
        }
        struct stat before
        {
        };
        stat(out.c_str(), &before);
        COptions options;
        options.asUser = c.asUser;
        options.environment = c.environment;
        bool made = true;
        bool namedFirst = false;
        const CRun run = RunHeldBetweenRenames(
            {"render", bundle, in, out, "--set", "Wet=50", "--save-chunk", chunks}, options,
            [&]
            {
                // The second output's temporary file has its name by now.
                namedFirst = HiddenFiles(state).size() == 1;
                made = c.between();
            });
        SetImmutable(chunks, false);
        if (!made)
        {
            continue; // no immutable files here
        }
        EXPECT_TRUE(namedFirst);
        EXPECT_EQ(1, run.status);
        EXPECT_TRUE(IsOneLineSaying(run.err, "cannot write " + chunks + ": " + c.says)) << run.err;
        EXPECT_NE(std::string::npos,
                  run.err.find("(nothing is replaced: " + out + " put back as it was)"))
            << run.err;
        if (c.newSound)
        {
            EXPECT_FALSE(HostToolTest::Exists(out));
        }
        else
        {
            struct stat after
            {
            };
            stat(out.c_str(), &after);
            EXPECT_EQ("old sound", ReadText(out));
            EXPECT_EQ(before.st_ino, after.st_ino);
        }
        if (c.chunksAfter != nullptr)
        {
            EXPECT_EQ(c.chunksAfter, ReadText(chunks));
        }
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(sound));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(state));
    }
}

// Started with standard input, output or error closed (`2>&-`, as some cron and service set-ups
// run), a render and a chunk file come out as they do with all three open.
TEST(HostToolFiles, ARunWithAStandardDescriptorClosedWritesTheSameBytes)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 3000);
    const auto render = [&](const std::string& name, const std::vector<int>& closed)
    {
        COptions options;
        options.closed = closed;
        const std::string out = Folder() + "/" + name + ".wav";
        const std::string chunks = Folder() + "/" + name + ".chunks";
        const CRun run = RunProgram(
            {"render", bundle, in, out, "--preset", "Deep Phase", "--save-chunk", chunks}, options);
        EXPECT_EQ(0, run.status) << name << ": " << run.err;
        return ReadText(out) + ReadText(chunks);
    };
    const std::string open = render("open", {});
    ASSERT_FALSE(open.empty());
    EXPECT_TRUE(open == render("no-input", {0}));
    EXPECT_TRUE(open == render("no-output", {1}));
    EXPECT_TRUE(open == render("no-error", {2}));
    EXPECT_TRUE(open == render("none", {0, 1, 2}));
}

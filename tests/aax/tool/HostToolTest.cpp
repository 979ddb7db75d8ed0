/*
 * Exercises the phaser-host program and the classes behind it: reading arguments, rendering sound
 * files, describing a bundle and drawing the editor. Some tests use the command line and session
 * classes directly or through helpers that hand back an error text. Others start the built program
 * with StartProgram, may watch or signal it while it runs, and then collect it with FinishProgram;
 * exit status, signals, memory, limits and terminal output are checked that way. Inputs are tones
 * made by Tone and written by WriteSound, so expected frame counts and sample values can be worked
 * out. A started program has to be finished once, because that step reaps the process, reads its
 * captured output and deletes the files that held it.
 */
#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WaitFor.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/CEditorSession.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/DescribeEffect.h"
#include "tools/host/StateFiles.h"

#include <ApplicationServices/ApplicationServices.h>
#include <ImageIO/ImageIO.h>

#include <dirent.h>
#include <errno.h>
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
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

namespace
{

using PhaserHost::CCommandLine;
using PhaserHost::CRenderSession;
using namespace HostToolTest;

// A sound file's layout and samples, interleaved.
struct CSound
{
    // Stays 0 when ReadSound could not open the file, which is why Frames() tests for 0 before it
    // divides.
    int channels = 0;
    int rate = 0;
    // A libsndfile format word, the container type or-ed with the sample subtype, so a single
    // comparison checks both the kind of file and the width of its samples.
    int format = 0;
    std::vector<float> samples;
    // Samples per channel: 8000 samples in 2 channels are 4000 frames.
    int64_t Frames() const { return channels == 0 ? 0 : int64_t(samples.size()) / channels; }
    // Frame 10 of channel 1 in a stereo sound is samples[10 * 2 + 1], the element at 21. The index
    // is not checked, so callers keep the frame below Frames() and the channel below channels.
    float At(int64_t frame, int channel) const
    {
        return samples[size_t(frame * channels + channel)];
    }
};

// Written through a temporary name, so that tests running at the same time never see half a file.
void WriteSound(const std::string& path, const CSound& sound)
{
    // The process id gives two processes writing the same path a temporary file each. It lies in
    // the folder of the final name, so the rename below stays within one file system and replaces
    // the target in one step.
    const std::string temporary = path + ".part" + std::to_string(getpid());
    SF_INFO info{};
    info.channels = sound.channels;
    info.samplerate = sound.rate;
    info.format = sound.format;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    // A fatal assertion leaves just this function, which has to return void for it. The calling
    // test goes on, marked as failed, with no file at the path.
    ASSERT_NE(nullptr, file) << path << ": " << sf_strerror(nullptr);
    // sf_writef_float counts frames, not samples: a stereo tone of 4000 frames returns 4000
    // although 8000 floats are written.
    EXPECT_EQ(sound.Frames(), sf_writef_float(file, sound.samples.data(), sound.Frames()));
    // Closing has to come before the rename: libsndfile brings the header's lengths up to date
    // when the file is closed, and the final name should show a finished file.
    sf_close(file);
    ASSERT_EQ(0, rename(temporary.c_str(), path.c_str()));
}

// Reports a file it cannot open as a test failure and returns an empty sound with 0 channels. The
// checks are EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that
// returns a value.
CSound ReadSound(const std::string& path)
{
    CSound sound;
    // Zeroed because libsndfile wants the format field to be 0 when a file is opened for reading;
    // it then fills in what the header says.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(nullptr, file) << path << ": " << sf_strerror(nullptr);
    if (file == nullptr)
    {
        return sound;
    }
    sound.channels = info.channels;
    sound.rate = info.samplerate;
    sound.format = info.format;
    // The samples are read as floats whatever the file stores, with integer formats scaled to the
    // range from -1 to 1, so sounds of different formats can be compared. The size is frames times
    // channels: 4000 stereo frames need 8000 floats.
    sound.samples.resize(size_t(info.frames * info.channels));
    EXPECT_EQ(info.frames, sf_readf_float(file, sound.samples.data(), info.frames));
    sf_close(file);
    return sound;
}

// A stereo test tone of the given length and level.
CSound Tone(int64_t frames, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_24, float level = 0.5f,
            int rate = 44100)
{
    // Samples depend on the arguments alone and start at phase 0, so two calls with the same
    // arguments give equal sounds, and a test can work out what a frame holds.
    CSound sound{2, rate, format, {}};
    sound.samples.resize(size_t(frames * 2));
    for (int64_t i = 0; i < frames; ++i)
    {
        // The channels differ in pitch and level, so swapped or duplicated channels change the
        // samples. At 44100 Hz the left one is about 211 Hz (0.03 * 44100 / 2 pi) and the right
        // one about 491 Hz; at the default level they peak at 0.5 and 0.25.
        sound.samples[size_t(2 * i)] = level * sinf(float(i) * 0.03f);
        sound.samples[size_t(2 * i + 1)] = 0.5f * level * sinf(float(i) * 0.07f);
    }
    return sound;
}

// The short stereo tone most tests render, written once per process.
const std::string& InputFile()
{
    static const std::string path = OrvexTest::ProcessFolder() + "/tone.wav";
    static bool written = false;
    // The file is made on first use, so a process whose tests do not need it writes nothing. The
    // flag has no lock, which is enough as long as the first calls come from one thread.
    if (!written)
    {
        // 4000 frames of 24-bit WAV at 44100 Hz by Tone's defaults. Tests compare their output
        // with that frame count and format, so a change here reaches them as well.
        WriteSound(path, Tone(4000));
        written = true;
    }
    return path;
}

// Names come in the order readdir gives them, which is not sorted. A folder that cannot be opened
// gives an empty list, the same as an empty folder.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            // Drops the folder's entries for itself and its parent but keeps other names that
            // begin with a dot, which TemporaryFiles below looks for.
            if (name != "." && name != "..")
            {
                names.push_back(name);
            }
        }
        closedir(directory);
    }
    return names;
}

// One run of the phaser-host program itself.
struct CProgramRun
{
    int status = -1; // the exit status; 128 + the signal when a signal ended it
    std::string out;
    std::string err;
    // The peak resident memory of this one child as wait4 reports it, which Linux counts in
    // kilobytes.
    long maxResidentKilobytes = 0;
};

// How the program is started: limits and the file-creation mask of its process.
struct CProgramOptions
{
    // In bytes; 0 leaves the limit the test process has.
    long fileSizeLimit = 0;
    // Negative means the mask is inherited, since 0 is itself a mask a test could ask for.
    int creationMask = -1;
    // A run that takes longer is ended by SIGALRM (status 142): a hang fails instead of waiting,
    // and within the test runner's time limit (300 s in CI), so that the failure says so.
    unsigned guardSeconds = 240;
    // Standard error is a terminal (a pseudo-terminal the test reads) instead of a file.
    bool terminalErrors = false;
};

// The test's side of a pseudo-terminal given to a program as its standard error: everything
// written to it, read on a thread of its own so that the program never waits on a full buffer.
struct CTerminalReader
{
    // Below 0 while nothing is open, which Finish checks before it closes the descriptor.
    int master = -1;
    // Open from before the fork until the program has its own copy, so that the terminal is
    // never without a writer before the program ends.
    int slave = -1;
    // Taken by the reading thread while it appends and by Shows and Text while they look, so a
    // test can examine the output of a program that is still writing.
    std::mutex lock;
    std::string text; // under lock while the reader runs
    std::thread reader;

    // Opens both ends. The second can be opened only after grantpt and unlockpt have succeeded on
    // the first, and O_NOCTTY keeps either from becoming the test process's controlling terminal.
    bool Open()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        {
            return false;
        }
        // O_CLOEXEC closes this descriptor in the child at exec, while the copy dup2 makes on
        // descriptor 2 does not inherit the flag. The program thus holds the terminal as its
        // standard error and not through a second, stray descriptor.
        slave = open(ptsname(master), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        return slave >= 0;
    }
    // Reads until the program's last descriptor of the terminal is closed.
    void Start()
    {
        // Has to happen after the fork, because the child still needs the descriptor for dup2, and
        // has to happen at all, because a copy left open here would keep the terminal alive and
        // the thread below would wait without end.
        close(slave);
        slave = -1;
        reader = std::thread(
            [this]
            {
                char buffer[4096];
                ssize_t got;
                // Stops at 0 or at an error other than an interruption. On Linux, reading the
                // master once the other side is fully closed fails with EIO, which is the normal
                // end of this loop.
                while ((got = read(master, buffer, sizeof buffer)) > 0 ||
                       (got < 0 && errno == EINTR))
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    // An interrupted read returns -1; clamped to 0 it appends nothing, where a
                    // plain conversion to size_t would ask for a huge length.
                    text.append(buffer, size_t(std::max<ssize_t>(got, 0)));
                }
            });
    }
    bool Shows(const char* part)
    {
        const std::lock_guard<std::mutex> guard(lock);
        return text.find(part) != std::string::npos;
    }
    // Returns a copy made under the lock, so the caller can search it while the thread goes on
    // appending to the original.
    std::string Text()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return text;
    }
    // Joins before closing, so that whatever the terminal still holds is read first. After the
    // join no other thread touches the text, which is why it is returned without the lock. It
    // waits until the program has let go of the terminal; when Open failed there is no thread and
    // the join is skipped.
    std::string Finish()
    {
        if (reader.joinable())
        {
            reader.join();
        }
        if (master >= 0)
        {
            close(master);
        }
        return text;
    }
};

// Carries a running program from StartProgram to FinishProgram. A child of -1 means nothing was
// started, and the run then reports status -1.
struct CStartedProgram
{
    pid_t child = -1;
    // The path that the files for captured output share; ".out" and ".err" are added to it.
    std::string stem;
    // Null unless the options asked for a terminal. It is shared so that this struct can be copied
    // and returned while the reading thread keeps using the one reader, whose address it captured.
    std::shared_ptr<CTerminalReader> terminal;
};

// Forks, and in the child points the outputs at files or the terminal, applies the options and
// executes the tool. It returns without waiting, so a test can watch, limit or signal the program
// before handing the result to FinishProgram.
CStartedProgram StartProgram(const std::vector<std::string>& arguments,
                             const CProgramOptions& options = CProgramOptions())
{
    // Numbers the runs of this process, so that two programs started before either is finished
    // write to different files, such as run-<pid>-0 and run-<pid>-1.
    static int counter = 0;
    CStartedProgram started;
    started.stem = OrvexTest::ProcessFolder() + "/run-" + std::to_string(getpid()) + "-" +
                   std::to_string(counter++);
    const std::string stem = started.stem;
    if (options.terminalErrors)
    {
        started.terminal = std::make_shared<CTerminalReader>();
        if (!started.terminal->Open())
        {
            // The child is still -1 here, so a run without its terminal shows up as status -1.
            return started;
        }
    }
    started.child = fork();
    if (started.child == 0)
    {
        // Opened in the child, so the test process holds no descriptor of the capture files and
        // reads them by name after the program has ended.
        const int out = open((stem + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = started.terminal != nullptr
                            ? started.terminal->slave
                            : open((stem + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        if (options.fileSizeLimit > 0)
        {
            // Both the soft and the hard limit are set, so the program cannot raise its own limit
            // again without privileges. This happens in the child, which leaves the test process
            // able to write files of any size.
            const rlimit limit = {rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.creationMask >= 0)
        {
            // Set after the capture files were created above, so it affects what the program
            // creates and not those two.
            umask(mode_t(options.creationMask));
        }
        // The test process may ignore or block these; the program starts as from a shell.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        // A pending alarm survives exec, so the guard set here times the program itself. No
        // handler is left after exec, and the default action of SIGALRM ends the process.
        alarm(options.guardSeconds);
        // Must not return: a child that came back from here would carry on as a second copy of the
        // test process.
        ExecProgram(ORVEX_HOST_TOOL, arguments);
    }
    if (started.terminal != nullptr)
    {
        // In the parent and after the fork: a thread started earlier would not exist in the child,
        // and Start closes the descriptor the child needs. If the fork failed, closing that last
        // descriptor ends the reading at once.
        started.terminal->Start();
    }
    return started;
}

// Waits for the program, then gathers its status, memory and output and deletes the capture files.
// The files are read after the wait, so they hold everything the program wrote.
CProgramRun FinishProgram(const CStartedProgram& started)
{
    CProgramRun run;
    int status = 0;
    rusage usage{};
    // The check for a positive id matters, because wait4 with -1 would collect whichever child of
    // the test process ended first. wait4 is used for the memory figures, which it gives for this
    // child alone.
    if (started.child > 0 && wait4(started.child, &status, 0, &usage) == started.child)
    {
        // An exit with 2 gives 2, while an end by SIGTERM (15) gives 143, as a shell reports it.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.maxResidentKilobytes = usage.ru_maxrss;
    }
    run.out = ReadText(started.stem + ".out");
    run.err =
        started.terminal != nullptr ? started.terminal->Finish() : ReadText(started.stem + ".err");
    unlink((started.stem + ".out").c_str());
    // With a terminal there is no such file, and the failed removal is of no consequence.
    unlink((started.stem + ".err").c_str());
    return run;
}

CProgramRun RunProgram(const std::vector<std::string>& arguments,
                       const CProgramOptions& options = CProgramOptions())
{
    return FinishProgram(StartProgram(arguments, options));
}

} // namespace

// Calls Parse alone, so a refusal has to come from the wording of the arguments and not from a
// file or bundle that failed to open.
TEST(HostToolCommandLine, RefusesWhatItCannotRead)
{
    struct CCase
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    // A number has to be the whole value: "12x", "6 4" and blanks are refused instead of being
    // read as 12 or 6. The message fragments also pin that an option known to one command is named
    // as that command's when it is given to the other.
    const CCase cases[] = {
        {{}, "no command"},
        {{"play", "b"}, "unknown command 'play'"},
        {{"describe"}, "describe takes one bundle"},
        {{"render", "b", "in.wav"}, "render takes"},
        {{"render", "b", "in.wav", "out.wav", "--block", "0"}, "--block takes"},
        {{"render", "b", "in.wav", "out.wav", "--block", "12x"}, "--block takes"},
        {{"render", "b", "in.wav", "out.wav", "--block", "6 4"}, "--block takes"},
        {{"render", "b", "in.wav", "out.wav", "--block", "  "}, "--block takes"},
        {{"editor", "b", "--seconds", "1 s"}, "--seconds takes"},
        {{"render", "b", "in.wav", "out.wav", "--set", "Gain= "}, "--set takes NAME=VALUE"},
        {{"render", "b", "in.wav", "out.wav", "--set", "Gain"}, "--set takes NAME=VALUE"},
        {{"render", "b", "in.wav", "out.wav", "--ramp", "Gain=1"}, "--ramp takes"},
        {{"render", "b", "in.wav", "out.wav", "--ramp", "Gain=-20:20:3"}, "--ramp takes"},
        {{"render", "b", "in.wav", "out.wav", "--loud", "1"}, "unknown option --loud"},
        {{"render", "b", "in.wav", "out.wav", "--preset"}, "--preset needs a value"},
        {{"render", "b", "in.wav", "out.wav", "--png", "e.png"}, "--png is an option of editor"},
        {{"editor", "b", "--bogus"}, "unknown option --bogus"},
        {{"editor", "b", "--block", "64"}, "--block is an option of render"},
        {{"editor", "b", "--seconds", "0"}, "--seconds takes"},
        {{"editor"}, "editor takes one bundle"},
        // A single dash and a letter is an option, as to cp; a file of that name is ./-x.
        {{"render", "b", "in.wav", "out.wav", "-x"}, "unknown option '-x' (try --help; write ./-x"},
        {{"describe", "-v", "b"}, "unknown option '-v'"},
        {{"--version", "extra"}, "--version takes nothing more, not 'extra'"},
    };
    for (const CCase& c : cases)
    {
        CCommandLine line;
        std::string error;
        EXPECT_FALSE(line.Parse(c.arguments, error)) << c.message;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        // The message must hold no line feed, since the program prints an error as one line.
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    }
}

TEST(HostToolProgram, HelpListsTheCommandsFirstAndVersionAnswers)
{
    const CProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(0, version.status);
    EXPECT_EQ("phaser-host 1.0\n", version.out);

    const CProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(0, help.status);
    // The usage lines of every command come before any option.
    const size_t render = help.out.find("phaser-host render");
    const size_t editor = help.out.find("phaser-host editor");
    // Options are listed with an indent of two spaces, so this finds the first listed one and not
    // the dashes in a usage line that has other text before them.
    const size_t firstOption = help.out.find("  --");
    ASSERT_NE(std::string::npos, render);
    ASSERT_NE(std::string::npos, editor);
    EXPECT_LT(editor, firstOption);
    EXPECT_EQ(0u, help.out.find("usage: phaser-host describe BUNDLE\n"));
}

// Runs the real program because an abort would take the test process down with it; here it would
// merely show as status 134, which is 128 plus SIGABRT (6).
TEST(HostToolProgram, WrongInputGetsOneLineAndAnExitStatusNeverAnAbort)
{
    // The argument chooses between the mono and the stereo bundle; false gives the stereo one,
    // which matches the two channels of InputFile.
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("wrong-input");
    const std::string plain = folder + "/plain";
    // The unnamed stream closes at the end of the statement, so the text is on disk before a
    // program is started.
    std::ofstream(plain) << "not a bundle";
    struct CCase
    {
        std::vector<std::string> arguments;
        std::string message;
    };
    const CCase cases[] = {
        {{"render", bundle, InputFile(), folder + "/o.wav", "--load-chunk", folder},
         "cannot read " + folder + ": it is a folder"},
        {{"render", bundle, InputFile(), folder + "/o.wav", "--preset-file", folder},
         "it is a folder"},
        {{"editor", bundle, "--png", folder + "/e.png", "--load-chunk", folder}, "it is a folder"},
        {{"editor", bundle, "--png", folder + "/e.png", "--preset-file", folder}, "it is a folder"},
        {{"render", bundle, folder + "/nope.wav", folder + "/o.wav"},
         "cannot read " + folder + "/nope.wav: no such file"},
        {{"render", bundle, folder, folder + "/o.wav"}, "it is a folder"},
        {{"render", bundle, plain, folder + "/o.wav"}, "not a sound file"},
        {{"describe", plain}, "is not a plug-in bundle"},
        {{"render", plain, InputFile(), folder + "/o.wav"}, "is not a plug-in bundle"},
        {{"editor", bundle, "--bogus"}, "unknown option --bogus"},
    };
    for (const CCase& c : cases)
    {
        const CProgramRun run = RunProgram(c.arguments);
        // Ordinary failures exit with 1 or 2. An end by a signal would give 129 or more, and a
        // program that did not start gives -1.
        EXPECT_TRUE(run.status == 1 || run.status == 2) << run.status << " " << c.message;
        EXPECT_EQ(0u, run.err.find("phaser-host: ")) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
        // The first line feed has to be the last character, which makes the output exactly one
        // line. With empty output both sides would be npos and agree, so the check of the prefix
        // above is the one that catches silence.
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << run.err;
        // This is libsndfile's general text for a failed system call, which would tell the user no
        // cause.
        EXPECT_EQ(std::string::npos, run.err.find("System error")) << run.err;
    }
    EXPECT_FALSE(Exists(folder + "/o.wav"));
}

TEST(HostToolRender, ErrorsAreOneClearLine)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string out = OrvexTest::ProcessFolder() + "/unused.wav";
    // A preset file that holds no preset, a header without samples, a chunk file whose chunk has
    // an id that is no text.
    const std::string folder = FreshFolder("clear-errors");
    std::ofstream(folder + "/bad.preset") << "<Preset><unclosed";
    // No samples means 0 frames, so the result is a well-formed sound file that consists of its
    // header.
    WriteSound(folder + "/empty.wav", CSound{2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}});
    // A chunk is a header followed by its data, here 4 bytes. The size field counts the data alone
    // and is set to match, so what sets this chunk apart is its id.
    std::vector<unsigned char> binaryId(AAX_kChunkHeaderSize + 4, 0);
    reinterpret_cast<AAX_SPlugInChunk*>(binaryId.data())->size = 4;
    reinterpret_cast<AAX_SPlugInChunk*>(binaryId.data())->chunkID = 0x01FE3300;
    ASSERT_TRUE(PhaserHost::WriteFileBytes(folder + "/binary-id.chunks",
                                           PhaserHost::PackChunks({binaryId})));
    // A pipe named through the descriptor's link, as /dev/stdout names a pipe into the next
    // program.
    int pipeEnds[2];
    // Both ends stay open until the loop is done, so the link named below keeps leading to a pipe.
    ASSERT_EQ(0, pipe(pipeEnds));
    const std::string pipeName = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    struct CCase
    {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Several cases are one step beyond what is accepted: Gain stops at +20 dB, so 50 is refused,
    // and the mono bundle is given the two-channel tone. The last two show that an unknown ending
    // is told apart from a known one in a folder that does not exist.
    const CCase cases[] = {
        {{"render", bundle, InputFile(), out, "--save-chunk", pipeName},
         "cannot write " + pipeName + ": it is a FIFO (named pipe), not a regular file"},
        {{"render", bundle, InputFile(), out, "--preset-file", folder + "/bad.preset"},
         "the plug-in refused the preset " + folder + "/bad.preset: it holds no preset"},
        {{"render", bundle, folder + "/empty.wav", out},
         "cannot read " + folder + "/empty.wav: it holds no audio"},
        {{"render", bundle, InputFile(), out, "--load-chunk", folder + "/binary-id.chunks"},
         "the plug-in refused the chunk 0x01FE3300 in"},
        {{"render", bundle, InputFile(), folder + "/.wav"}, "cannot tell the type"},
        {{"render", OrvexTest::ProcessFolder() + "/none.aaxplugin", InputFile(), out},
         "no such bundle"},
        {{"render", bundle, InputFile(), out, "--set", "Volume=1"}, "unknown parameter 'Volume'"},
        {{"render", bundle, InputFile(), out, "--preset", "Loud"}, "unknown preset 'Loud'"},
        {{"render", bundle, InputFile(), out, "--set", "Gain=50"}, "cannot set Gain to '50'"},
        {{"render", bundle, InputFile(), out, "--load-chunk", InputFile()},
         "cannot read the chunks in " + InputFile() + ": it is no chunk file"},
        {{"render", AAXTest::BundlePath(true), InputFile(), out}, "has 2 channels"},
        {{"render", bundle, InputFile(), OrvexTest::ProcessFolder() + "/out.mp4"},
         "cannot tell the type"},
        {{"render", bundle, InputFile(), OrvexTest::ProcessFolder() + "/no-folder/out.wav"},
         "cannot write"},
    };
    for (const CCase& c : cases)
    {
        std::string error;
        EXPECT_FALSE(RunTool(c.arguments, error)) << c.message;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
        EXPECT_EQ(std::string::npos, error.find("malformed")) << error;
    }
    EXPECT_FALSE(Exists(OrvexTest::ProcessFolder() + "/out.mp4"));
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

// Sets one parameter through the command line and reads it back from the plug-in as a normalized
// value from 0 to 1, so that parsing, units and range are checked together.
TEST(HostToolRender, AValueIsANumberAloneOrWithTheParametersUnit)
{
    struct CCase
    {
        const char* setting;
        const char* id;
        double normalized; // below 0: refused
    };
    // Expected values come from the ranges: Rate runs from 0 to 20 Hz, so 2 is 0.1 and 2e1 is 1.0;
    // Gain runs from -20 to +20 dB, so -3 is (-3 + 20) / 40 = 17 / 40; 8 of 32 stages is 0.25.
    // Refused are another parameter's unit, a prefix such as kHz, a decimal comma, hexadecimal,
    // inf and nan, and values past the end such as 25 Hz.
    const CCase cases[] = {
        {"Rate=2", "P7", 0.1},         {"Rate=2 Hz", "P7", 0.1},         {"rate= 2hz ", "P7", 0.1},
        {"Rate=2e1", "P7", 1.0},       {"Gain=-3dB", "P1", 17.0 / 40.0}, {"Dry=25 %", "P2", 0.25},
        {"Shape=triangle", "P8", 1.0}, {"Stages=8", "P5", 0.25},         {"Rate=12abc", "P7", -1},
        {"Rate=3 kHz", "P7", -1},      {"Rate=1,5", "P7", -1},           {"Rate=0x10", "P7", -1},
        {"Rate=inf", "P7", -1},        {"Rate=nan", "P7", -1},           {"Rate=Hz", "P7", -1},
        {"Dry=5 dB", "P2", -1},        {"Stages=4 %", "P5", -1},         {"Shape=Saw", "P8", -1},
        {"Rate=25", "P7", -1},
        // A parameter with steps takes a step's whole index, never a fraction between two.
        {"Shape=1", "P8", 1.0},        {"Shape=0", "P8", 0.0},           {"Shape=0.5", "P8", -1},
        {"Shape=2", "P8", -1},         {"Shape=-1", "P8", -1},
        {"Bypass=1", "MasterBypassID", 1.0},
        {"Bypass=0.9", "MasterBypassID", -1},
    };
    for (const CCase& c : cases)
    {
        CCommandLine line;
        std::string error;
        ASSERT_TRUE(line.Parse(
            {"render", AAXTest::BundlePath(false), "in.wav", "out.wav", "--set", c.setting}, error))
            << error;
        // A session for each case, so that a value set by an earlier one cannot pass for this
        // one's result.
        CRenderSession session;
        const bool accepted = session.Prepare(line, 44100.0, error);
        // The sign of the expected value decides whether the setting should be accepted; the exact
        // value is compared only if it was.
        EXPECT_EQ(c.normalized >= 0.0, accepted) << c.setting << ": " << error;
        if (accepted)
        {
            EXPECT_NEAR(c.normalized, AAXTest::Normalized(session.GetInstance(), c.id), 1e-6)
                << c.setting;
        }
        else
        {
            EXPECT_NE(std::string::npos, error.find("cannot set")) << error;
        }
        session.Close();
    }
}

// Renders inputs of various formats to names with various endings and compares the whole format
// word: the ending should set the container and the input the sample type.
TEST(HostToolRender, TheOutputIsOfTheTypeItsNameSaysInTheInputsSampleFormat)
{
    const std::string bundle = AAXTest::BundlePath(false);
    struct CCase
    {
        int inputFormat;
        const char* output;
        int outputFormat;
    };
    // Where the container cannot hold the input's sample type the expected one differs: FLAC has
    // no float samples, so float input becomes 24-bit, and unsigned 8-bit becomes signed 8-bit.
    // Endings in capitals count as well.
    const CCase cases[] = {
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "flac-in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav-in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav-in.AIF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav-in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "float-in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "float-in.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "aiff-in.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, "u8-in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8},
    };
    const std::string folder = FreshFolder("types");
    for (const CCase& c : cases)
    {
        // The input's name ends in ".in", as in input-flac-in.wav.in, so its type has to be found
        // from its contents and cannot be taken from the name.
        const std::string input = folder + "/input-" + c.output + ".in";
        WriteSound(input, Tone(3000, c.inputFormat));
        std::string error;
        ASSERT_TRUE(RunTool({"render", bundle, input, folder + "/" + c.output}, error)) << error;
        const CSound out = ReadSound(folder + "/" + c.output);
        EXPECT_EQ(c.outputFormat, out.format) << c.output;
        EXPECT_EQ(3000, out.Frames()) << c.output;
    }
    // The last ending decides: "out.wav.bak" is refused although it contains ".wav".
    for (const char* name : {"out", "out.mp3", "out.wav.bak"})
    {
        std::string error;
        EXPECT_FALSE(RunTool({"render", bundle, InputFile(), folder + "/" + name}, error));
        EXPECT_NE(std::string::npos, error.find("cannot tell the type")) << error;
        EXPECT_FALSE(Exists(folder + "/" + name));
    }
}

// Makes the write fail part of the way by limiting the size of files the program may write, once
// with no file at the output's name and once with an earlier one there.
TEST(HostToolRender, AFailedWriteLeavesTheOutputAsItWasAndNoTemporaryFile)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("failed-write");
    const std::string input = folder + "/long.wav";
    // 100000 frames of two 4-byte samples are 800000 bytes, and the output has the same format, so
    // it passes the limit of 102400 bytes long before it is complete.
    WriteSound(input, Tone(100000, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    const std::string fresh = folder + "/fresh.wav";
    const std::string kept = folder + "/kept.wav";
    std::ofstream(kept) << "earlier result";

    for (const std::string& output : {fresh, kept})
    {
        CProgramOptions limited;
        limited.fileSizeLimit = 100 * 1024;
        const CProgramRun run = RunProgram({"render", bundle, input, output}, limited);
        // The program has to live through the write that exceeds the limit and report it. Had the
        // signal the system sends for it (SIGXFSZ) ended the program, the status would be above
        // 128.
        EXPECT_EQ(1, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("cannot write " + output + ": file too large"))
            << run.err;
    }
    EXPECT_FALSE(Exists(fresh));
    EXPECT_EQ("earlier result", ReadText(kept));
    EXPECT_EQ(2u, FolderEntries(folder).size()) << "only the input and the kept file remain";

    // Without the limit the same render replaces the earlier file.
    const CProgramRun run = RunProgram({"render", bundle, input, kept});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(100000, ReadSound(kept).Frames());
    EXPECT_EQ(2u, FolderEntries(folder).size());
}

TEST(HostToolRender, AnInputShorterThanItsHeaderIsRenderedAndReported)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("short-input");
    struct CCase
    {
        int format;
        const char* name;
    };
    for (const CCase& c : {CCase{SF_FORMAT_WAV | SF_FORMAT_PCM_16, "cut.wav"},
                           CCase{SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "cut.aiff"}})
    {
        const std::string input = folder + "/" + c.name;
        // 10000 frames of two 2-byte samples are 40000 bytes. The cut below takes off 4000 * 4 =
        // 16000, which leaves 24000 bytes or 6000 frames.
        WriteSound(input, Tone(10000, c.format));
        struct stat status;
        ASSERT_EQ(0, stat(input.c_str(), &status));
        // Cut in the middle of the samples: about 6000 of the 10000 frames remain.
        ASSERT_EQ(0, truncate(input.c_str(), status.st_size - 4000 * 4));
        CWarnings warnings;
        std::string error;
        const std::string output = folder + "/out-" + c.name;
        ASSERT_TRUE(RunTool({"render", bundle, input, output}, error, warnings.file)) << error;
        const int64_t held = ReadSound(output).Frames();
        // The margin of 100 frames leaves room for a container that has bytes other than samples
        // at its end.
        EXPECT_NEAR(6000, held, 100) << c.name;
        // The warning has to state the count the header promises and the count that was actually
        // rendered, which is taken from the output and so ties the two together.
        EXPECT_NE(std::string::npos,
                  warnings.Text().find(input +
                                       " is cut short: its header promises 10000 frames "
                                       "but it holds " +
                                       std::to_string(held)))
            << warnings.Text();
    }
    // A whole file says nothing.
    CWarnings warnings;
    std::string error;
    ASSERT_TRUE(
        RunTool({"render", bundle, InputFile(), folder + "/whole.wav"}, error, warnings.file))
        << error;
    // Without this a tool that warned about whole files too would pass the checks above.
    EXPECT_EQ("", warnings.Text());
}

// Renders the same loud settings to 16-bit and to float. Integer samples cannot go past full scale
// and must bring a warning, while float samples can and must not.
TEST(HostToolRender, ClippedIntegerOutputIsReportedWithItsPeak)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("clipping");
    const std::string input16 = folder + "/in16.wav";
    const std::string inputFloat = folder + "/in-float.wav";
    WriteSound(input16, Tone(4000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.9f));
    WriteSound(inputFloat, Tone(4000, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.9f));
    // A gain of 20 dB is a factor of ten, so a tone at 0.9 is driven far past the full scale of
    // 1.0.
    const std::vector<std::string> loud = {"--set", "Gain=20", "--set", "Feedback=90"};

    CWarnings clipped;
    std::string error;
    std::vector<std::string> arguments = {"render", bundle, input16, folder + "/out16.wav"};
    arguments.insert(arguments.end(), loud.begin(), loud.end());
    ASSERT_TRUE(RunTool(arguments, error, clipped.file)) << error;
    const std::string text = clipped.Text();
    EXPECT_NE(std::string::npos, text.find("samples clipped at full scale in " + folder +
                                           "/out16.wav (16-bit integer samples; peak "))
        << text;
    // The total counts samples over both channels, 4000 frames times 2.
    EXPECT_NE(std::string::npos, text.find(" of 8000 samples")) << text;

    // A second collector, so that the text of the first render cannot be mistaken for a warning of
    // this one.
    CWarnings none;
    arguments = {"render", bundle, inputFloat, folder + "/out-float.wav"};
    arguments.insert(arguments.end(), loud.begin(), loud.end());
    ASSERT_TRUE(RunTool(arguments, error, none.file)) << error;
    EXPECT_EQ("", none.Text()) << "a float file keeps every sample";
    float peak = 0.0f;
    for (const float sample : ReadSound(folder + "/out-float.wav").samples)
    {
        peak = std::max(peak, fabsf(sample));
    }
    // Shows that the float output really goes past full scale; otherwise the missing warning could
    // simply mean that nothing was too loud.
    EXPECT_GT(peak, 1.0f);
}

TEST(HostToolProgram, RendersLongFilesInConstantMemory)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("long");
    // Two minutes of stereo at 48 kHz: 11.5 million samples, 46 MB as floats in and as much out.
    WriteSound(folder + "/short.wav", Tone(48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5f, 48000));
    WriteSound(folder + "/long.wav",
               Tone(120 * 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5f, 48000));
    // The short render gives the memory that the program and the plug-in need by themselves, so
    // that only the growth with length is judged.
    const CProgramRun shortRun =
        RunProgram({"render", bundle, folder + "/short.wav", folder + "/short-out.wav"});
    const CProgramRun longRun =
        RunProgram({"render", bundle, folder + "/long.wav", folder + "/long-out.wav"});
    ASSERT_EQ(0, shortRun.status) << shortRun.err;
    ASSERT_EQ(0, longRun.status) << longRun.err;
    EXPECT_EQ(120 * 48000, ReadSound(folder + "/long-out.wav").Frames());
    // The limit is 16 MB of growth. Holding either sound whole as floats would take about 46 MB
    // (5,760,000 frames * 2 * 4 bytes) and fail.
    EXPECT_LT(longRun.maxResidentKilobytes - shortRun.maxResidentKilobytes, 16 * 1024)
        << shortRun.maxResidentKilobytes << " KB for one second, " << longRun.maxResidentKilobytes
        << " KB for two minutes";
}

// Renders with a preset and one change, saves the state, and renders again from the saved file.
// The second command names neither the preset nor the change, so equal output means the file
// carried both.
TEST(HostToolRender, APresetAndItsSavedChunksRenderTheSame)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string first = OrvexTest::ProcessFolder() + "/vibe.wav";
    const std::string second = OrvexTest::ProcessFolder() + "/vibe-again.wav";
    const std::string chunk = OrvexTest::ProcessFolder() + "/vibe.chunks";
    std::string error;
    ASSERT_TRUE(RunTool({"render", bundle, InputFile(), first, "--preset", "vibe", "--set",
                         "Shape=Triangle", "--save-chunk", chunk},
                        error))
        << error;
    ASSERT_TRUE(RunTool({"render", bundle, InputFile(), second, "--load-chunk", chunk}, error))
        << error;

    // The file holds every chunk the plug-in lists, in its order, each one it restores: the
    // factory preset's values (Stages 32, Rate 5 Hz) and the change.
    std::vector<unsigned char> saved;
    std::vector<std::vector<unsigned char>> chunks;
    ASSERT_TRUE(PhaserHost::ReadFileBytes(chunk, saved));
    ASSERT_EQ(0, memcmp(saved.data(), "PHCHUNKS", 8));
    ASSERT_TRUE(PhaserHost::UnpackChunks(saved, chunks));
    // Supplies the number, order and ids of the chunks a plug-in of this kind lists, with which
    // the saved file is compared.
    auto instance = AAXTest::MakeInstance();
    int32_t listed = 0;
    instance->GetParameters()->GetNumberOfChunks(&listed);
    ASSERT_EQ(size_t(listed), chunks.size());
    for (int32_t i = 0; i < listed; ++i)
    {
        AAX_CTypeID id = 0;
        instance->GetParameters()->GetChunkIDFromIndex(i, &id);
        EXPECT_EQ(id, reinterpret_cast<const AAX_SPlugInChunk*>(chunks[size_t(i)].data())->chunkID);
        // A new instance for each chunk, so that a chunk has to bring back the values by itself
        // and cannot lean on one restored before it.
        auto restored = AAXTest::MakeInstance();
        ASSERT_EQ(AAX_SUCCESS, restored->RestoreChunk(chunks[size_t(i)])) << i;
        restored->DeliverAutomation();
        // Normalized values: 32 of 32 stages is 1.0, 5 of 20 Hz is 0.25, and Triangle, the upper
        // of two shapes, is 1.0.
        EXPECT_EQ(1.0, AAXTest::Normalized(*restored, "P5")) << i;
        EXPECT_NEAR(0.25, AAXTest::Normalized(*restored, "P7"), 1e-7) << i;
        EXPECT_EQ(1.0, AAXTest::Normalized(*restored, "P8")) << i;
    }

    const CSound a = ReadSound(first);
    const CSound b = ReadSound(second);
    ASSERT_EQ(2, a.channels);
    ASSERT_EQ(4000, a.Frames());
    EXPECT_EQ(a.samples, b.samples);
    // Guards against a render that passes its input through, for which the comparison above would
    // hold without any state being restored.
    EXPECT_NE(ReadSound(InputFile()).samples, a.samples);
}

TEST(HostToolRender, AFileOfTheParameterChunkAloneStillLoads)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("bare-chunk");
    // The form earlier versions of the tool saved: the parameter chunk, header and data.
    auto instance = AAXTest::MakeInstance();
    AAXHost::CHostString rate("5");
    double normalized = 0.0;
    // Turns the text "5" into the normalized value, 5 / 20 = 0.25, which is set on the instance
    // and looked for again after the file is loaded.
    instance->GetParameters()->GetParameterValueFromString("P7", &normalized, rate);
    instance->SetParameterNormalized("P7", normalized);
    instance->DeliverAutomation();
    std::vector<unsigned char> bare;
    ASSERT_EQ(AAX_SUCCESS, instance->SaveChunk(AAXTest::kControlsChunk, bare));
    ASSERT_TRUE(PhaserHost::WriteFileBytes(folder + "/bare.chunk", bare));

    CCommandLine line;
    std::string error;
    // An editor command is parsed because it takes a bundle without sound files, and it offers the
    // same option for loading a state.
    ASSERT_TRUE(line.Parse({"editor", bundle, "--load-chunk", folder + "/bare.chunk"}, error));
    CRenderSession session;
    ASSERT_TRUE(session.Prepare(line, 44100.0, error)) << error;
    EXPECT_NEAR(0.25, AAXTest::Normalized(session.GetInstance(), "P7"), 1e-7);
    session.Close();

    // A damaged file of several chunks changes nothing and says so.
    std::vector<unsigned char> several = PhaserHost::PackChunks({bare, bare});
    struct CDamage
    {
        const char* what;
        std::vector<unsigned char> file;
    };
    // The kinds of damage are a file that ends 10 bytes early, one with a byte too many, one that
    // packs no chunk, and one whose chunk is just 8 bytes long. They have to give the same
    // message.
    const CDamage damages[] = {
        {"cut", std::vector<unsigned char>(several.begin(), several.end() - 10)},
        {"trailing",
         [&]
         {
             // Works on a copy, so that the packed chunks stay as they were.
             auto file = several;
             file.push_back(0);
             return file;
         }()},
        {"no chunk", PhaserHost::PackChunks({})},
        {"short chunk", PhaserHost::PackChunks({std::vector<unsigned char>(8, 0)})},
    };
    for (const CDamage& damage : damages)
    {
        ASSERT_TRUE(PhaserHost::WriteFileBytes(folder + "/damaged.chunks", damage.file));
        EXPECT_FALSE(RunTool({"render", bundle, InputFile(), folder + "/out.wav", "--load-chunk",
                              folder + "/damaged.chunks"},
                             error))
            << damage.what;
        EXPECT_NE(std::string::npos, error.find("the file is damaged")) << error;
    }
}

// Ramps the gain over the tone and compares samples near both ends with the input. A ramp that
// advanced in whole blocks, or stopped at the start of the last one, would miss at the larger
// sizes.
TEST(HostToolRender, ARampEndsOnItsLastValueWhateverTheBlockSize)
{
    const std::string bundle = AAXTest::BundlePath(false);
    std::string error;
    // For 4000 frames these sizes leave a half block at the end (62.5 blocks of 64), divide evenly
    // (4 blocks of 1000), and hold the whole file in one block.
    for (const char* block : {"64", "1000", "8192"})
    {
        const std::string out = OrvexTest::ProcessFolder() + "/ramp" + block + ".wav";
        ASSERT_TRUE(RunTool(
            {"render", bundle, InputFile(), out, "--ramp", "Gain=-20 dB:0dB", "--block", block},
            error))
            << error;
        const CSound in = ReadSound(InputFile());
        const CSound ramped = ReadSound(out);
        // From -20 dB (a tenth) to 0 dB (unity): quiet first, full at the end.
        EXPECT_NEAR(in.At(10, 0) * 0.1f, ramped.At(10, 0), 0.002f) << block;
        // Ten frames from the end the ramp stands at -20 + 20 * 3990 / 4000 = -0.05 dB, a factor
        // of about 0.994. With samples of at most 0.5 the difference is below 0.003, well inside
        // the tolerance.
        EXPECT_NEAR(in.At(3990, 0), ramped.At(3990, 0), 0.01f) << block;
    }
}

// A ramp of a parameter with steps (Shape: Sine, Triangle) takes its step at the frame where the
// ramp's line reaches the step's half-way value, whatever the block size: not where the plug-in
// would put it in the middle of the block that holds that frame. Rate 0 and Phase 12.5 % hold
// the oscillator an eighth into its cycle, where the triangle (0.5) and the sine (0.71) part, so
// the first frame that differs from a render on the starting shape is the step's. Rising and
// falling ramps over an odd and an even number of frames (halfway takes the upper step), and the
// long file of 131,074 frames at 65,536 per block.
TEST(HostToolRender, AShapeRampTakesItsStepAtTheRampsMidpointWhateverTheBlockSize)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("shape-ramp");
    struct SCase
    {
        int64_t frames;
        std::vector<const char*> blocks;
    };
    const SCase cases[] = {
        {9001, {"1", "64", "1000", "4096", "65536"}},
        {9000, {"1", "7", "4096"}},
        {131074, {"1000", "65536"}},
    };
    // With Dry at 0 and Wet at 100 % the output is the processed signal alone, so a change of the
    // oscillator is not covered by the unprocessed one.
    const std::vector<std::string> settings = {"--set", "Rate=0",    "--set", "Phase=12.5",
                                               "--set", "Depth=100", "--set", "Wet=100",
                                               "--set", "Dry=0",     "--set", "Stages=4"};
    std::string error;
    for (const SCase& c : cases)
    {
        const std::string input = folder + "/in" + std::to_string(c.frames) + ".wav";
        WriteSound(input, Tone(c.frames));
        // The upper step holds from a ramp value of 0.5. Rising over 9000 frames reaches it at
        // frame 4500 exactly, over 9001 at 4501, as 4500 / 9001 is still below it. Falling over
        // 9000 is at 0.5 on frame 4500 and keeps the upper step there, so the change comes at
        // 4501.
        for (const bool rising : {true, false})
        {
            // The first frame whose ramp value, from / frames along, is on the other step.
            const int64_t expected = rising ? (c.frames + 1) / 2 : c.frames / 2 + 1;
            for (const char* block : c.blocks)
            {
                SCOPED_TRACE(std::to_string(c.frames) + " frames, " +
                             (rising ? "Sine to Triangle" : "Triangle to Sine") + ", blocks of " +
                             block);
                const std::string steady = folder + "/steady.wav";
                const std::string ramped = folder + "/ramped.wav";
                // The reference render holds the starting shape throughout and uses the same block
                // size and settings as the ramped one, so the two can part only through the ramp.
                std::vector<std::string> steadyArguments = {"render",  bundle, input,  steady,
                                                            "--block", block,  "--set"};
                steadyArguments.push_back(rising ? "Shape=Sine" : "Shape=Triangle");
                std::vector<std::string> rampArguments = {"render",  bundle, input,   ramped,
                                                          "--block", block,  "--ramp"};
                rampArguments.push_back(rising ? "Shape=0:1" : "Shape=1:0");
                for (const std::string& argument : settings)
                {
                    steadyArguments.push_back(argument);
                    rampArguments.push_back(argument);
                }
                ASSERT_TRUE(RunTool(steadyArguments, error)) << error;
                ASSERT_TRUE(RunTool(rampArguments, error)) << error;
                const CSound before = ReadSound(steady);
                const CSound after = ReadSound(ramped);
                ASSERT_EQ(c.frames, after.Frames());
                // Stays -1 when the renders do not differ at all, which then fails the comparison
                // with the expected frame instead of passing unnoticed.
                int64_t first = -1;
                for (int64_t f = 0; f < c.frames && first < 0; ++f)
                {
                    for (int channel = 0; channel < 2; ++channel)
                    {
                        // A difference in either channel counts. The threshold lies far above the
                        // rounding of the 24-bit output, about 0.0000001 for one step, so that
                        // rounding alone is not taken for the change of shape.
                        if (std::fabs(before.At(f, channel) - after.At(f, channel)) > 1e-4f)
                        {
                            first = f;
                        }
                    }
                }
                EXPECT_EQ(expected, first);
            }
        }
    }
}

TEST(HostToolDescribe, ListsValuesWithUnitsEachProcedureOnceAndTheFactoryPresets)
{
    for (const bool mono : {false, true})
    {
        // open_memstream allocates the buffer and sets pointer and size when the stream is flushed
        // or closed. The text is therefore read after fclose, and the buffer has to be freed here.
        char* text = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&text, &size);
        std::string error;
        ASSERT_TRUE(PhaserHost::DescribeEffect(AAXTest::BundlePath(mono), out, error)) << error;
        fclose(out);
        const std::string description(text, size);
        free(text);
        // Counts occurrences, going on one character past the start of each match. Exact counts
        // catch a line that is printed twice as well as one that is missing.
        auto count = [&](const std::string& what)
        {
            size_t found = 0;
            for (size_t at = description.find(what); at != std::string::npos;
                 at = description.find(what, at + 1))
            {
                ++found;
            }
            return found;
        };
        EXPECT_EQ(1u, count("effect: ")) << mono;
        EXPECT_EQ(1u, count("effect-parameters procedure: yes")) << description;
        EXPECT_EQ(1u, count("editor procedure: yes")) << description;
        // Some fragments stop before the end of their line and pin just the value, range and unit.
        // The preset names have a line feed on both sides, so the whole line has to be the name.
        for (const char* line :
             {"Gain         +0.0 dB (from -20.0 dB to +20.0 dB, continuous)",
              "Dry          100 % (from 0 % to 100 %",
              "Rate         0.40 Hz (from 0.00 Hz to 20.00 Hz",
              "Shape        Sine (from Sine to Triangle, 2 steps)", "Stages       4 (from 0 to 32",
              "factory presets:\n", "\n  Deep Phase\n", "\n  Vibe\n"})
        {
            EXPECT_EQ(1u, count(line)) << line << "\n" << description;
        }
    }
}

namespace
{

// The width and height a PNG file states in its header; 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path)
{
    // A PNG begins with an 8-byte signature, followed by the IHDR chunk: 4 bytes of length, its
    // type at offset 12, the width at 16 and the height at 20. Twenty-four bytes are therefore
    // enough, and a shorter file is turned away before anything is indexed.
    std::vector<unsigned char> bytes;
    if (!PhaserHost::ReadFileBytes(path, bytes) || bytes.size() < 24 ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR")
    {
        return {0, 0};
    }
    // PNG stores numbers with the highest byte first: 00 00 02 B4 is 2 * 256 + 180 = 692.
    auto read = [&](size_t at)
    {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
               uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
    };
    return {read(16), read(20)};
}

// Stops at a command line that cannot be read, with Parse's message in error, and otherwise leaves
// error to the editor. The inner call needs its namespace, since the plain name would mean this
// function.
bool RunEditor(std::vector<std::string> arguments, std::string& error)
{
    CCommandLine line;
    return line.Parse(arguments, error) && PhaserHost::RunEditor(line, error);
}

} // namespace

TEST(HostToolEditor, DrawsTheFactorySkinAtTheEditorsSizeShowingTheInstancesSettings)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string plain = OrvexTest::ProcessFolder() + "/editor-default.png";
    const std::string vibe = OrvexTest::ProcessFolder() + "/editor-vibe.png";
    std::string error;
    ASSERT_TRUE(RunEditor({"editor", bundle, "--png", plain, "--seconds", "0.3"}, error)) << error;
    ASSERT_TRUE(
        RunEditor({"editor", bundle, "--png", vibe, "--seconds", "0.3", "--preset", "vibe"}, error))
        << error;
    const auto size = PngSize(plain);
    // Loose lower bounds, which tell a drawn editor from the 0 x 0 that PngSize returns for a file
    // that is no PNG, without fixing the skin's exact size.
    EXPECT_GT(size.first, 300u);
    EXPECT_GT(size.second, 100u);
    EXPECT_EQ(size, PngSize(vibe)) << "a preset changes the knobs, not the skin";
    std::vector<unsigned char> first;
    std::vector<unsigned char> second;
    ASSERT_TRUE(PhaserHost::ReadFileBytes(plain, first));
    ASSERT_TRUE(PhaserHost::ReadFileBytes(vibe, second));
    // Compares the files' bytes, which is meaningful because the sizes were just found equal: what
    // differs is the picture's content.
    EXPECT_NE(first, second) << "the knobs show the preset's values";
}

// An alert's text is escaped as every line is: a line feed in the skin's name (written as a
// character reference, which the preset's reader keeps) is "\n", not a space that would make it
// another name.
TEST(HostToolEditor, AnAlertsLineFeedsAreEscaped)
{
    // The name holds a real line feed, the character that the reference in the preset below stands
    // for. No missing.xml is written into the folder, so the editor has a skin it cannot load and
    // something to alert about.
    const std::string folder = FreshFolder("editor-alert\nline");
    const std::string preset = folder + "/missing-skin.preset";
    std::ofstream(preset) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><version>2"
                             "</version><progName>P</progName><inputParams><paramCount>0"
                             "</paramCount></inputParams><GUI><useDefault>0</useDefault><skinFile>"
                          << OrvexTest::ProcessFolder()
                          << "/editor-alert&#10;line/missing.xml</skinFile></GUI></Preset>";
    const CProgramRun run = RunProgram({"editor", AAXTest::BundlePath(false), "--preset-file",
                                        preset, "--png", folder + "/broken.png"});
    EXPECT_EQ(0, run.status) << run.err;
    const size_t alert = run.err.find("phaser-host: warning: the editor showed an alert: ");
    ASSERT_NE(std::string::npos, alert) << run.err;
    // Cuts the text at the first real line feed. Had the name been printed unescaped, the cut
    // would fall inside it and the search below for a backslash followed by n would fail.
    const std::string line = run.err.substr(alert, run.err.find('\n', alert) - alert);
    EXPECT_NE(std::string::npos, line.find("editor-alert\\nline/missing.xml")) << line;
    EXPECT_EQ(std::string::npos, line.find("editor-alert line")) << line;
}

// Drawn into a file, the editor has nobody to show its alerts to: each is one warning line on
// stderr, and the picture is still drawn (with the skin the editor fell back to).
TEST(HostToolEditor, AlertsWhileDrawingAreWarningsOnStandardError)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("editor-alerts");
    std::ofstream(folder + "/broken.xml") << "<SKIN><ROW>";
    // Writes a preset without parameters around the given GUI part and returns its path. The
    // stream is a temporary, so the file is closed before the path is handed back.
    const auto preset = [&](const std::string& name, const std::string& gui)
    {
        std::ofstream(folder + "/" + name)
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><version>2</version>"
               "<progName>P</progName><inputParams><paramCount>0</paramCount></inputParams>"
            << gui << "</Preset>";
        return folder + "/" + name;
    };
    const std::string broken = preset("broken.preset", "<GUI><useDefault>0</useDefault><skinFile>" +
                                                           folder + "/broken.xml</skinFile></GUI>");
    // With no GUI part the preset names no skin, which makes it the counterpart of the broken one:
    // the same command should then print nothing.
    const std::string plain = preset("plain.preset", "");

    const CProgramRun run =
        RunProgram({"editor", bundle, "--preset-file", broken, "--png", folder + "/broken.png"});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos,
              run.err.find("phaser-host: warning: the editor showed an alert: Skin Parsing Error"))
        << run.err;
    EXPECT_NE(std::string::npos, run.err.find("broken.xml")) << run.err;
    size_t messages = 0;
    for (size_t at = run.err.find("phaser-host: "); at != std::string::npos;
         at = run.err.find("phaser-host: ", at + 1))
    {
        ++messages;
    }
    // As many prefixes as line feeds means that an alert of several lines was not printed raw,
    // since its further lines would add line feeds without a prefix.
    EXPECT_EQ(size_t(std::count(run.err.begin(), run.err.end(), '\n')), messages)
        << "one line for each alert: " << run.err;
    EXPECT_GT(PngSize(folder + "/broken.png").first, 300u);

    const CProgramRun quiet =
        RunProgram({"editor", bundle, "--preset-file", plain, "--png", folder + "/plain.png"});
    EXPECT_EQ(0, quiet.status);
    EXPECT_EQ("", quiet.err);
}

// A state restored while the editor shows its skin, setting the persistent curve an XY graph of
// 65,536 points plots to 3,960 functions (within what a state holds): the graph is charged again
// for it, and the skin refused as it would be at its opening (the editor falls back to the
// factory skin), instead of drawing frames of a second each. A light state keeps the skin.
TEST(HostToolEditor, AStateRestoredWhileTheSkinIsShownChargesItsPlotsAgain)
{
    const std::string folder = FreshFolder("open-state");
    const std::string skin = folder + "/plot.xml";
    const std::string preset = folder + "/plot.preset";
    // The preset names the skin by its path, while writeSkin replaces the content at that path.
    // One preset thus serves both for saving the states and for showing the skin they are restored
    // into.
    std::ofstream(preset) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><version>2"
                             "</version><progName>P</progName><inputParams><paramCount>0"
                             "</paramCount></inputParams><GUI><useDefault>0</useDefault><skinFile>"
                          << skin << "</skinFile></GUI></Preset>";
    // The persistent curve w, the sum of count copies of x by a link, and without a sum a graph
    // of it (which the sum would leave refused as the skin opens).
    const auto writeSkin = [&](int count)
    {
        // Stands alone for a count of 0: the skin then has the curve and no link that would set
        // it.
        std::string sum = "<CURVE id=\"w\"/>";
        if (count > 0)
        {
            // Builds the list of the link's sources; a count of 3 gives "t;t;t".
            std::string from = "t";
            for (int i = 1; i < count; ++i)
                from += ";t";
            sum += "<CURVE_MULTI_LINK from=\"" + from + "\" to=\"w\" mux_function=\"+\"/>";
        }
        std::ofstream(skin, std::ios::trunc)
            << "<SKIN><FORMULA_CURVE id=\"t\" formula=\"x\"/>" << sum
            << "<PERSISTENT_OBJECTS object_ids=\"w\"/><EXPOSED_OBJECTS object_ids=\"t;w\"/>"
            << (count > 0 ? ""
                          : "<XY_CURVES_GRAPH x_curve_id=\"t\" y_curve_id=\"w\" color=\"#FFFFFF\" "
                            "positions_count=\"65536\" width=\"300\" height=\"200\"/>")
            << "</SKIN>";
    };
    // Opens the editor in a program of its own with a skin that sums the curve, and saves the
    // state that results, so the sum reaches the later session through the chunk file alone.
    const auto saveChunk = [&](int count, const std::string& chunk)
    {
        writeSkin(count);
        const CProgramRun run =
            RunProgram({"editor", AAXTest::BundlePath(false), "--preset-file", preset, "--png",
                        folder + "/saved.png", "--save-chunk", chunk});
        EXPECT_EQ(0, run.status) << run.err;
    };
    // Both states have to be saved before the skin to be shown is written, because the three skins
    // share one path.
    saveChunk(3959, folder + "/heavy.chunk");
    saveChunk(3, folder + "/light.chunk");
    // The skin shown: w holds one function until a state sets it.
    writeSkin(0);
    // The skin under test is as large as its graph, 300 by 200 pixels, so the size of the picture
    // tells whether it was kept or replaced by the factory skin.
    for (const bool heavy : {true, false})
    {
        SCOPED_TRACE(heavy ? "heavy" : "light");
        CCommandLine line;
        std::string error;
        ASSERT_TRUE(line.Parse({"editor", AAXTest::BundlePath(false), "--preset-file", preset,
                                "--png", folder + "/shown.png"},
                               error))
            << error;
        PhaserHost::CEditorSession editor;
        ASSERT_TRUE(editor.Open(line, error)) << error;
        // Lets the editor settle with its skin before a state arrives; the second call, after the
        // restore, gives it the time to react. Without this one the test would amount to opening
        // with the state already set.
        editor.RunUntilIdle(10.0);
        std::vector<unsigned char> file;
        std::vector<std::vector<unsigned char>> chunks;
        ASSERT_TRUE(
            PhaserHost::ReadFileBytes(folder + (heavy ? "/heavy.chunk" : "/light.chunk"), file));
        ASSERT_TRUE(PhaserHost::UnpackChunks(file, chunks));
        // Processor time of this process and not time on the clock, so that a busy machine does
        // not fail the test. The span covers the restore, the reaction to it and the closing.
        timespec start{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
        for (const std::vector<unsigned char>& chunk : chunks)
        {
            EXPECT_EQ(AAX_SUCCESS, editor.GetInstance().RestoreChunk(chunk));
        }
        editor.RunUntilIdle(10.0);
        // The picture is examined after Close, so the session has to be closed in either case
        // before its size is read.
        EXPECT_TRUE(editor.Close(error)) << error;
        timespec end{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
        // The nanosecond part may be negative and still add up: from 1.9 s to 2.1 s is 1 s less
        // 0.8 s, or 0.2 s.
        EXPECT_LT(double(end.tv_sec - start.tv_sec) + 1e-9 * double(end.tv_nsec - start.tv_nsec),
                  HostToolTest::kMaxPlotSeconds);
        // Refused, the skin gives way to the factory skin.
        EXPECT_EQ(!heavy,
                  PngSize(folder + "/shown.png") == std::make_pair(uint32_t(300), uint32_t(200)));
    }
}

namespace
{

// The pixels of a PNG file, 0xAARRGGBB, row 0 at the top.
std::vector<uint32_t> PngPixels(const std::string& path, size_t& width, size_t& height)
{
    // Remains empty, with width and height 0, when the file cannot be decoded.
    std::vector<uint32_t> pixels;
    width = height = 0;
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path.c_str()), CFIndex(path.size()), false);
    CGImageSourceRef source = CGImageSourceCreateWithURL(url, nullptr);
    CGImageRef image =
        source != nullptr ? CGImageSourceCreateImageAtIndex(source, 0, nullptr) : nullptr;
    if (image != nullptr)
    {
        width = CGImageGetWidth(image);
        height = CGImageGetHeight(image);
        // Sized before the context is made, because the context draws straight into this memory;
        // the vector must not be resized until the context is released.
        pixels.assign(width * height, 0);
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        CGContextRef context =
            CGBitmapContextCreate(pixels.data(), width, height, 8, 4 * width, space,
                                  kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
        // The context has 4 * width bytes to a row and no padding, so a pixel is found at y *
        // width + x. Alpha first in little-endian 32-bit words is what makes each one read as
        // 0xAARRGGBB.
        CGContextDrawImage(context, CGRectMake(0, 0, CGFloat(width), CGFloat(height)), image);
        CGContextRelease(context);
        CGColorSpaceRelease(space);
        CGImageRelease(image);
    }
    if (source != nullptr)
    {
        // CFRelease must not be given a null reference, hence the check; the image was released
        // above, inside the branch where it exists.
        CFRelease(source);
    }
    CFRelease(url);
    return pixels;
}

// The accent-coloured (lit) pixels of knob column `column` of the default skin, left and right
// of the knob's centre line. The skin lays its knobs out in columns 72 pixels wide, 12 apart,
// after a margin of 16, below the title bar.
std::pair<int, int> LitPixels(const std::vector<uint32_t>& pixels, size_t width, size_t height,
                              int column)
{
    // A column and its gap take 84 pixels, so column 3 begins at 16 + 84 * 3 = 268.
    const size_t left = size_t(16 + 84 * column);
    std::pair<int, int> lit = {0, 0};
    // Starts below the title bar, so that its colours are not counted with the knob's.
    for (size_t y = 45; y < height; ++y)
    {
        for (size_t x = left; x < left + 72 && x < width; ++x)
        {
            const uint32_t p = pixels[y * width + x];
            const unsigned r = (p >> 16) & 0xFF;
            const unsigned g = (p >> 8) & 0xFF;
            const unsigned b = p & 0xFF;
            // Selects orange: strong red, middling green, little blue. The pixel 0xFFFF8020 (255,
            // 128, 32) counts, while white and greys fail because their blue is as high as their
            // red. The column's 72 pixels are split at 36 into left and right.
            if (r > 180 && g > 90 && g < 180 && b < 90)
            {
                (x < left + 36 ? lit.first : lit.second) += 1;
            }
        }
    }
    return lit;
}

} // namespace

// Draws the editor with one knob moved and counts the lit pixels on either side of its centre. A
// bipolar knob lights nothing at its middle value and one side at either end, while Dry, which
// starts at its minimum, lights both.
TEST(HostToolEditor, BipolarKnobsFillFromTheCentre)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("bipolar");
    struct CCase
    {
        std::vector<std::string> settings;
        int column;      // 0 Gain, 1 Dry, 2 Wet, 3 Feedback
        int leftAtLeast; // -1: at most a few pixels
        int rightAtLeast;
    };
    // Each setting is at an end of its range, where the lit arc is longest, so 40 pixels are a
    // cautious minimum. The first three cases leave the bipolar knobs at their defaults in the
    // middle.
    const CCase cases[] = {
        {{}, 0, -1, -1},
        {{}, 2, -1, -1},
        {{}, 3, -1, -1},
        {{}, 1, 40, 40}, // Dry at 100 % fills from its minimum, all the way round
        {{"--set", "Gain=20"}, 0, -1, 40},
        {{"--set", "Gain=-20"}, 0, 40, -1},
        {{"--set", "Wet=-100"}, 2, 40, -1},
        {{"--set", "Feedback=100"}, 3, -1, 40},
    };
    int index = 0;
    for (const CCase& c : cases)
    {
        const std::string png = folder + "/editor" + std::to_string(index++) + ".png";
        std::vector<std::string> arguments = {"editor", bundle, "--png", png, "--seconds", "0.2"};
        arguments.insert(arguments.end(), c.settings.begin(), c.settings.end());
        std::string error;
        ASSERT_TRUE(RunEditor(arguments, error)) << error;
        size_t width = 0;
        size_t height = 0;
        const std::vector<uint32_t> pixels = PngPixels(png, width, height);
        // Fatal, because LitPixels finds its columns by fixed positions and would count the wrong
        // pixels in a skin of another width.
        ASSERT_EQ(692u, width) << "the skin's layout changed: update the knob columns";
        const std::pair<int, int> lit = LitPixels(pixels, width, height, c.column);
        // The settings are option and value pairs, so element 1 is the NAME=VALUE text that names
        // the case in a failure.
        const std::string what = "column " + std::to_string(c.column) + " with " +
                                 (c.settings.empty() ? "defaults" : c.settings[1]);
        // A negative minimum means this side should be dark; up to 3 pixels are let through.
        if (c.leftAtLeast < 0)
        {
            EXPECT_LE(lit.first, 3) << what;
        }
        else
        {
            EXPECT_GE(lit.first, c.leftAtLeast) << what;
        }
        if (c.rightAtLeast < 0)
        {
            EXPECT_LE(lit.second, 3) << what;
        }
        else
        {
            EXPECT_GE(lit.second, c.rightAtLeast) << what;
        }
    }
}

TEST(HostToolEditor, RefusesMissingBundles)
{
    std::string error;
    EXPECT_FALSE(RunEditor({"editor", OrvexTest::ProcessFolder() + "/none.aaxplugin", "--png",
                            OrvexTest::ProcessFolder() + "/x.png"},
                           error));
    EXPECT_NE(std::string::npos, error.find("no such bundle")) << error;
}

namespace
{

// The file's mode bits, or -1 when there is no file.
int ModeOf(const std::string& path)
{
    // stat follows links, so a link gives the mode of its target. The mask keeps the permission
    // and special bits and drops the file type: 0100640 becomes 0640.
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

bool IsLink(const std::string& path)
{
    // lstat looks at the link itself, so a link whose target does not exist is still recognised.
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The hidden temporary files phaser-host makes beside an output.
std::vector<std::string> TemporaryFiles(const std::string& folder)
{
    std::vector<std::string> found;
    for (const std::string& name : FolderEntries(folder))
    {
        // Outputs in these tests have names without a leading dot, so a hidden entry is something
        // the program left behind. A directory entry's name is not empty, which makes the first
        // character readable.
        if (name[0] == '.')
        {
            found.push_back(name);
        }
    }
    return found;
}

} // namespace

TEST(HostToolProgram, AFifoIsRefusedAtOnceInsteadOfWaitedOn)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("fifo");
    const std::string pipe = folder + "/pipe";
    // Nobody opens the other end, so a plain open of the pipe would block. The tool has to see
    // what kind of file it is before it opens it and waits.
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    const std::string out = folder + "/o.wav";
    struct CCase
    {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The empty message stands for the case whose output is itself a pipe; the loop fills in the
    // text for it.
    const CCase cases[] = {
        {{"render", bundle, pipe, out}, "cannot read " + pipe + ": it is a FIFO"},
        {{"render", bundle, InputFile(), out, "--load-chunk", pipe}, "cannot read " + pipe},
        {{"render", bundle, InputFile(), out, "--preset-file", pipe}, "cannot read " + pipe},
        {{"editor", bundle, "--png", folder + "/e.png", "--load-chunk", pipe},
         "cannot read " + pipe + ": it is a FIFO"},
        {{"render", bundle, InputFile(), pipe + ".wav"}, ""},
        {{"render", bundle, InputFile(), out, "--save-chunk", pipe},
         "cannot write " + pipe + ": it is a FIFO"},
    };
    // This pipe carries an ending the tool knows, so the refusal is due to the kind of file and
    // not to a type it cannot tell from the name.
    ASSERT_EQ(0, mkfifo((pipe + ".wav").c_str(), 0600));
    for (const CCase& c : cases)
    {
        CProgramOptions guarded;
        // A program that waited on the pipe would be ended after two minutes with status 142 and
        // so fail the check for 1 below.
        guarded.guardSeconds = 120;
        const CProgramRun run = RunProgram(c.arguments, guarded);
        EXPECT_EQ(1, run.status) << c.arguments[3] << ": " << run.err;
        const std::string message =
            c.message.empty() ? "cannot write " + pipe + ".wav: it is a FIFO" : c.message;
        EXPECT_NE(std::string::npos, run.err.find(message)) << run.err;
    }
    EXPECT_FALSE(Exists(out));
    EXPECT_EQ(std::vector<std::string>(), TemporaryFiles(folder));
}

TEST(HostToolProgram, AnInterruptedRenderRemovesItsTemporaryFileAndEndsByTheSignal)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("interrupted");
    const std::string input = folder + "/in.wav";
    // Long enough, rendered a sample at a time, that the render is still running when the
    // signal comes.
    WriteSound(input, Tone(30 * 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    const std::string out = folder + "/out.wav";
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
    {
        // Written anew for each signal, so each round shows by itself that the earlier output is
        // kept.
        std::ofstream(out) << "earlier result";
        const CStartedProgram started =
            StartProgram({"render", bundle, input, out, "--block", "1"});
        // The render has begun once its temporary file (unnamed where the file system allows,
        // else named) holds the sound file's header.
        bool begun = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // waitpid returns 0 while the program is running, so the wait ends early when the program
        // does, without using up the two minutes.
        while (!begun && std::chrono::steady_clock::now() < deadline &&
               waitpid(started.child, nullptr, WNOHANG) == 0)
        {
            // Gathers both forms a temporary file can take: those without a name, found through
            // the program's open descriptors, and the hidden ones in the folder.
            std::vector<std::string> temporaries = UnnamedOpenFiles(started.child, folder);
            for (const std::string& name : TemporaryFiles(folder))
            {
                temporaries.push_back(folder + "/" + name);
            }
            for (const std::string& path : temporaries)
            {
                struct stat status;
                // An empty file is not enough, as it may have been created with nothing yet
                // written. Once true the flag stays true, whatever the remaining paths say.
                begun = begun || (stat(path.c_str(), &status) == 0 && status.st_size > 0);
            }
            usleep(2000);
        }
        if (!begun)
        {
            // Ended by force so that FinishProgram does not sit through the rest of a long render
            // before the test can fail.
            kill(started.child, SIGKILL);
            FinishProgram(started);
            FAIL() << "no temporary file appeared";
        }
        kill(started.child, signalNumber);
        const CProgramRun run = FinishProgram(started);
        // 130 for SIGINT, 143 for SIGTERM and 129 for SIGHUP. A program that caught the signal,
        // cleaned up and exited with 0 or 1 would not pass.
        EXPECT_EQ(128 + signalNumber, run.status) << run.err;
        EXPECT_EQ(std::vector<std::string>(), TemporaryFiles(folder)) << signalNumber;
        EXPECT_EQ("earlier result", ReadText(out));
    }
}

// On a terminal a long render shows its progress on one line. The line claims 100 % only for a
// file that is written whole; a render that stops short (a failed write, a signal) ends the line
// there, so that the error or the shell's prompt starts a line of its own.
// Whether the program has ended, its status left for FinishProgram to collect.
bool HasEnded(pid_t child)
{
    // With WNOHANG a call that finds nothing ended succeeds and leaves the process id at 0, so the
    // structure is zeroed first. WNOWAIT leaves the status to be collected later. A failed call
    // counts as ended, so that a caller does not go on waiting for a child that is not there.
    siginfo_t info{};
    return waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == child;
}

// The percentage of the first progress line, -1 when none was drawn.
int FirstProgress(const std::string& err)
{
    // atoi stops at the first character that is no digit, so "phaser-host: rendering 37%" gives
    // 37.
    const std::string line = "phaser-host: rendering ";
    const size_t at = err.find(line);
    return at == std::string::npos ? -1 : atoi(err.c_str() + at + line.size());
}

TEST(HostToolProgram, AProgressLineClaimsTheWholeFileOnlyWhenItIsWrittenAndIsAlwaysEnded)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("progress");
    const std::string out = folder + "/out.wav";
    enum class EWay
    {
        Complete,
        FailedWrite, // its file may grow no more once the progress shows
        Signal
    };
    // The progress shows once a render has taken a second, and the test acts once it shows. A
    // render, a sample at a time, that ends before then or shows its first line past the half
    // (a fast build or machine, or a moment the machine is less busy) is done again on an input
    // twice as long.
    int64_t frames = 10 * 44100;
    // Empty until the first call of writeInput, which then has no earlier file to remove.
    std::string input;
    const auto writeInput = [&]
    {
        if (!input.empty())
        {
            // The older input is not needed again, and its successor is twice its size, so the
            // folder holds one at a time.
            unlink(input.c_str());
        }
        input = folder + "/in" + std::to_string(frames) + ".wav";
        WriteSound(input, Tone(frames, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    };
    writeInput();
    for (const EWay way : {EWay::Complete, EWay::FailedWrite, EWay::Signal})
    {
        SCOPED_TRACE(way == EWay::Complete ? "complete"
                     : way == EWay::Signal ? "a signal"
                                           : "a failed write");
        bool acted = false;
        // Up to six attempts allow five doublings, an input 32 times as long as the first. The
        // length is kept from one way to the next, so a machine that needed a longer input does
        // not start over.
        for (int attempt = 0; !acted && attempt < 6; ++attempt)
        {
            if (attempt > 0)
            {
                frames *= 2;
                writeInput();
            }
            CProgramOptions options;
            options.terminalErrors = true;
            const CStartedProgram started =
                StartProgram({"render", bundle, input, out, "--block", "1"}, options);
            ASSERT_GT(started.child, 0);
            // The wait also ends when the program does, so a render too quick to show progress
            // leads straight to the next attempt.
            const bool shown = OrvexTest::WaitFor(
                [&] { return started.terminal->Shows("rendering") || HasEnded(started.child); },
                120);
            // With at least half the render to come, so that the program is still rendering
            // when the test acts.
            const int first = FirstProgress(started.terminal->Text());
            // Acting needs a progress line that was drawn in the first half and a program that is
            // still running. Otherwise the limit or signal could come too late, and the run would
            // count as a failure of the tool.
            const bool running = shown && first >= 0 && first <= 50 && !HasEnded(started.child);
            if (running && way == EWay::FailedWrite)
            {
                // The limit is put on the program while it runs, since one set at the start would
                // make the write fail before any progress showed. At 1 byte, the file that is
                // already longer cannot grow.
                const rlimit limit = {1, 1};
                EXPECT_EQ(0, prlimit(started.child, RLIMIT_FSIZE, &limit, nullptr))
                    << strerror(errno);
            }
            else if (running && way == EWay::Signal)
            {
                kill(started.child, SIGTERM);
            }
            const CProgramRun run = FinishProgram(started);
            SCOPED_TRACE(run.err);
            // A complete render needs no timing, just a progress line somewhere in its output; the
            // other two ways count only if the test really intervened.
            acted = way == EWay::Complete ? FirstProgress(run.err) >= 0 : running;
            if (!acted)
            {
                // A run the test did not touch has to have ended well; a failure here is a real
                // one and not a reason to try a longer input.
                ASSERT_EQ(0, run.status) << "a render that ended by itself failed";
                continue;
            }
            const bool complete = way == EWay::Complete;
            // 0 for the complete render, 143 for SIGTERM (128 + 15) and 1 for the failed write.
            EXPECT_EQ(complete ? 0 : way == EWay::Signal ? 128 + SIGTERM : 1, run.status);
            EXPECT_EQ(complete, run.err.find("100%") != std::string::npos);
            // The terminal turns each line's end into "\r\n".
            const size_t progressEnd = run.err.find("\r\n");
            ASSERT_NE(std::string::npos, progressEnd) << "the progress line was not ended";
            if (way == EWay::FailedWrite)
            {
                // The error begins right after the two characters that end the progress line, so
                // it neither shares that line nor follows an empty one.
                EXPECT_EQ(progressEnd + 2, run.err.find("phaser-host: cannot write"));
            }
            else
            {
                // Nothing may follow the ended progress line, neither after a complete render nor
                // after a signal.
                EXPECT_EQ(progressEnd + 2, run.err.size());
            }
            EXPECT_EQ(std::vector<std::string>(), TemporaryFiles(folder));
        }
        ASSERT_TRUE(acted) << "no render lasted until the test could act on its progress";
    }
}

// Gives one bad destination beside a good one and checks that neither is touched: the fault has to
// be found before the good file is replaced.
TEST(HostToolRender, AnUnwritableOutputIsFoundBeforeTheRenderAndReplacesNothing)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("unwritable");
    const std::string out = folder + "/out.wav";
    const std::string chunk = folder + "/state.chunks";
    mkdir((folder + "/adir").c_str(), 0777);
    struct CCase
    {
        std::vector<std::string> options;
        std::string message;
    };
    // The third name leaves the folder and comes back, so it equals the output only after the path
    // is resolved. It relies on the folder's last part being the name given to FreshFolder.
    const CCase cases[] = {
        {{"--save-chunk", folder + "/missing/x.chunks"},
         "cannot write " + folder + "/missing/x.chunks: its folder " + folder +
             "/missing does not exist"},
        {{"--save-chunk", folder + "/adir"}, "cannot write " + folder + "/adir: it is a folder"},
        {{"--save-chunk", folder + "/../unwritable/./out.wav"},
         "the output and --save-chunk name the same file"},
        // A hard link of the output is the output under another name.
        {{"--save-chunk", folder + "/hard.chunks"},
         "the output and --save-chunk name the same file"},
        // As cp, nothing is written through a link to nothing.
        {{"--save-chunk", folder + "/dangling.chunks"},
         "cannot write " + folder + "/dangling.chunks: it is a symbolic link to " + folder +
             "/adir/new.chunks, which does not exist (a link to nothing is not written through)"},
    };
    std::ofstream(out) << "earlier result";
    // The output has to exist before it can be linked. Both names then share one file, so writing
    // the output again in the loop changes its content and keeps the link.
    ASSERT_EQ(0, link(out.c_str(), (folder + "/hard.chunks").c_str()));
    // A relative target is taken from the link's own folder, so the expected message gives it in
    // full as adir/new.chunks below that folder.
    ASSERT_EQ(0, symlink("adir/new.chunks", (folder + "/dangling.chunks").c_str()));
    for (const CCase& c : cases)
    {
        // Restored before each case, so that a case that did overwrite the output cannot hide the
        // result of the next.
        std::ofstream(out) << "earlier result";
        std::ofstream(chunk) << "earlier chunks";
        std::vector<std::string> arguments = {"render", bundle, InputFile(), out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::string error;
        EXPECT_FALSE(RunTool(arguments, error));
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        EXPECT_EQ("earlier result", ReadText(out)) << c.message;
    }
    // The editor checks its picture and chunk file as well: a bad one replaces neither.
    const std::string png = folder + "/e.png";
    std::ofstream(png) << "earlier picture";
    const CCase editorCases[] = {
        {{"--png", folder + "/adir"}, "cannot write " + folder + "/adir: it is a folder"},
        {{"--png", png, "--save-chunk", folder + "/missing/x.chunks"},
         "cannot write " + folder + "/missing/x.chunks: its folder"},
    };
    for (const CCase& c : editorCases)
    {
        std::vector<std::string> arguments = {"editor", bundle, "--seconds", "0.1"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::string error;
        EXPECT_FALSE(RunEditor(arguments, error));
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
    // In the second case the picture's path is a good one and the chunk file's is not, so this
    // shows that the picture was not replaced first.
    EXPECT_EQ("earlier picture", ReadText(png));
    EXPECT_EQ("earlier chunks", ReadText(chunk));
    EXPECT_EQ(std::vector<std::string>(), TemporaryFiles(folder));
}

TEST(HostToolProgram, AReplacedFileKeepsItsModeAndALinkedOutputReplacesItsTarget)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("modes");
    mkdir((folder + "/renders").c_str(), 0777);
    // A private earlier output, a link to one in another folder.
    std::ofstream(folder + "/private.wav") << "earlier";
    // chmod sets the mode exactly, whereas the mode a new file gets depends on the mask of the
    // test process.
    chmod((folder + "/private.wav").c_str(), 0600);
    std::ofstream(folder + "/renders/target.wav") << "earlier";
    chmod((folder + "/renders/target.wav").c_str(), 0640);
    // This link has a relative target and the one for the chunks an absolute one, so both forms
    // have to be followed to the file they name.
    ASSERT_EQ(0, symlink("renders/target.wav", (folder + "/link.wav").c_str()));
    std::ofstream(folder + "/renders/state.chunks") << "earlier";
    chmod((folder + "/renders/state.chunks").c_str(), 0604);
    ASSERT_EQ(
        0, symlink((folder + "/renders/state.chunks").c_str(), (folder + "/state.chunks").c_str()));
    struct CCase
    {
        std::string output;
        std::string written;
        int mode;
    };
    const CCase cases[] = {
        {"private.wav", "private.wav", 0600},
        {"link.wav", "renders/target.wav", 0640},
        {"fresh.wav", "fresh.wav", 0660}, // new: 0666 less the mask 006
    };
    for (const CCase& c : cases)
    {
        CProgramOptions masked;
        // The mask takes reading and writing from others. The chunk file's 0604 grants others
        // reading, so finding it unchanged afterwards shows that the mask is not applied to a
        // replaced file; it would have left 0600.
        masked.creationMask = 006;
        const CProgramRun run = RunProgram({"render", bundle, InputFile(), folder + "/" + c.output,
                                            "--save-chunk", folder + "/state.chunks"},
                                           masked);
        ASSERT_EQ(0, run.status) << run.err;
        EXPECT_EQ(4000, ReadSound(folder + "/" + c.written).Frames()) << c.output;
        EXPECT_EQ(c.mode, ModeOf(folder + "/" + c.written)) << c.output;
        // The output has to be a link exactly where the sound was written under another name;
        // replacing the link itself would fail here.
        EXPECT_EQ(c.output != c.written, IsLink(folder + "/" + c.output)) << c.output;
    }
    EXPECT_TRUE(IsLink(folder + "/state.chunks"));
    EXPECT_EQ(0604, ModeOf(folder + "/renders/state.chunks"));
    EXPECT_EQ(0, memcmp(ReadText(folder + "/renders/state.chunks").data(), "PHCHUNKS", 8));
    EXPECT_EQ(std::vector<std::string>(), TemporaryFiles(folder));
    EXPECT_EQ(std::vector<std::string>(), TemporaryFiles(folder + "/renders"));
}

TEST(HostToolRender, TheSameRenderGivesTheSameBytes)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = FreshFolder("same-bytes");
    const std::string input = folder + "/in.wav";
    // Float samples, because libsndfile by default adds a PEAK chunk with a time stamp to float
    // WAV and AIFF files, which is what could make two equal renders differ.
    WriteSound(input, Tone(4000, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    for (const char* type : {".wav", ".aiff"})
    {
        std::string error;
        const std::string first = folder + "/first" + type;
        const std::string second = folder + "/second" + type;
        ASSERT_TRUE(RunTool({"render", bundle, input, first, "--set", "Wet=50"}, error)) << error;
        ASSERT_TRUE(RunTool({"render", bundle, input, second, "--set", "Wet=50"}, error)) << error;
        const std::string a = ReadText(first);
        EXPECT_EQ(a, ReadText(second)) << type;
        // No chunk of the time of writing, which two renders a second apart would differ in.
        EXPECT_EQ(std::string::npos, a.find("PEAK")) << type;
        // Confirms that the output kept float samples; an integer file would have no such chunk,
        // and the check above would then show nothing.
        EXPECT_EQ(SF_FORMAT_FLOAT, ReadSound(first).format & SF_FORMAT_SUBMASK) << type;
    }
}

TEST(HostToolProgram, ACopyOfTheBundleLoadsUnderAnyNameWithItsOwnDescription)
{
    const std::string folder = FreshFolder("copied-bundle");
    // The name has a space in it, which is why the copy command below puts both paths in single
    // quotes.
    const std::string copy = folder + "/My Phaser.aaxplugin";
    ASSERT_EQ(
        0,
        system(("cp -r '" + std::string(AAXTest::BundlePath(false)) + "' '" + copy + "'").c_str()));
    const CProgramRun described = RunProgram({"describe", copy});
    ASSERT_EQ(0, described.status) << described.err;
    // The module inside keeps its own file name although the folder around it was renamed, so it
    // has to be found through the description and not through the bundle's name.
    EXPECT_NE(std::string::npos, described.out.find("/phaser-stereo.so\n")) << described.out;
    EXPECT_NE(std::string::npos, described.out.find("Gain         +0.0 dB (from -20.0 dB"))
        << described.out;
    const CProgramRun rendered =
        RunProgram({"render", copy, InputFile(), folder + "/out.wav", "--set", "Gain=-3 dB"});
    EXPECT_EQ(0, rendered.status) << rendered.err;

    // The units are the bundle's: a description that gives none leaves plain numbers.
    std::ofstream(copy + "/Contents/Info") << "module\tphaser-stereo.so\n";
    const CProgramRun plain = RunProgram({"describe", copy});
    // The same parameter as before, now without dB in the value and the range, because the
    // rewritten description has just its module line.
    EXPECT_NE(std::string::npos, plain.out.find("Gain         +0.0 (from -20.0 to +20.0"))
        << plain.out;
    // The setting that was accepted above is now refused, since without a unit for Gain the text
    // "-3 dB" is no longer a number with its unit.
    const CProgramRun refused =
        RunProgram({"render", copy, InputFile(), folder + "/out.wav", "--set", "Gain=-3 dB"});
    EXPECT_NE(std::string::npos, refused.err.find("cannot set Gain to '-3 dB'")) << refused.err;

    // A description names a module in the bundle's binaries folder, or nothing loads.
    struct CCase
    {
        const char* info;
        const char* message;
    };
    // The three cases are a module name that climbs out of the folder, a name with no file behind
    // it, and a description that holds nothing but a comment.
    const CCase cases[] = {
        {"module\t../../../phaser-stereo.so\n", "names no module file"},
        {"module\tnone.so\n", "its description names none.so"},
        {"# nothing\n", "it has no description (Contents/Info) naming it"},
    };
    for (const CCase& c : cases)
    {
        // Opening the stream empties the file, so each case's text replaces the whole description
        // and nothing of the one before remains.
        std::ofstream(copy + "/Contents/Info") << c.info;
        const CProgramRun run = RunProgram({"describe", copy});
        EXPECT_EQ(1, run.status) << c.info;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    }
}

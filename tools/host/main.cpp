// phaser-host: describes the effect of a plug-in bundle, renders sound files through it and opens
// its editor, loading the bundle as a host does. Errors are one line on stderr and a non-zero exit
// status.

#include "tools/host/CCommandLine.h"
#include "tools/host/CEditorSession.h"
#include "tools/host/COutputFile.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/CSignalCleanup.h"
#include "tools/host/DescribeEffect.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MessageText.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace
{

// Every error, of the command line or of the run, exits with 1.
int Fail(const std::string& error)
{
    PhaserHost::PrintMessage(stderr, error);
    return 1;
}

// Writes text to standard output whole; a full disk or a closed pipe is an error, reported once.
int PrintOutput(const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return Fail("cannot write the standard output: " +
                        PhaserHost::SystemText(written < 0 ? errno : EIO));
        }
        done += size_t(written);
    }
    return 0;
}

int Describe(const std::string& bundle)
{
    // Gathered first, so that a failed write is seen once, with its reason.
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (out == nullptr)
    {
        return Fail("cannot describe the bundle: " + PhaserHost::SystemText(errno));
    }
    std::string error;
    const bool described = PhaserHost::DescribeEffect(bundle, out, error);
    fclose(out);
    const std::string description(text, size);
    free(text);
    return described ? PrintOutput(description) : Fail(error);
}

} // namespace

namespace
{

const double kEditorGraceSeconds = 2.0;

std::string SignalName(int signalNumber)
{
    const char* name = sigabbrev_np(signalNumber);
    return name != nullptr ? "SIG" + std::string(name) : "signal " + std::to_string(signalNumber);
}

#ifdef PHASER_HOST_TEST_HOOKS
// For tests: the run waits at its very end, after every message, until the FIFO named by
// PHASER_HOST_TEST_PAUSE is opened and closed, so that a test can send a signal at that moment.
void PauseForTests()
{
    const char* fifo = getenv("PHASER_HOST_TEST_PAUSE");
    if (fifo != nullptr)
    {
        const int descriptor = open(fifo, O_RDONLY | O_CLOEXEC);
        char byte = 0;
        while (descriptor >= 0 && read(descriptor, &byte, 1) > 0)
        {
        }
        close(descriptor);
    }
}

// For tests: between two renames of the outputs the run waits until the FIFO named by
// PHASER_HOST_TEST_RENAME_FIFO is opened and closed, so that a test can start another run then.
void PauseBetweenRenames()
{
    const char* fifo = getenv("PHASER_HOST_TEST_RENAME_FIFO");
    const int descriptor = fifo != nullptr ? open(fifo, O_RDONLY | O_CLOEXEC) : -1;
    char byte = 0;
    while (descriptor >= 0 && read(descriptor, &byte, 1) > 0)
    {
    }
    if (descriptor >= 0)
    {
        close(descriptor);
    }
}

void InstallTestHooks()
{
    if (getenv("PHASER_HOST_TEST_RENAME_FIFO") != nullptr)
    {
        PhaserHost::SetBetweenRenamesHookForTests(&PauseBetweenRenames);
    }
}
#else
void PauseForTests() {}
void InstallTestHooks() {}
#endif

// The exit status of a run that a CSignalCleanup watched: a run a signal asked to end changed no
// output and ends by the signal; a signal that came once the outputs were being replaced found
// them complete, and the run says so. From the first rename to the exit the signals stay held.
int EndRun(PhaserHost::CSignalCleanup& cleanup, bool done, const std::string& error)
{
    cleanup.KeepHeldUntilExit();
    const int asked = PhaserHost::CSignalCleanup::GetSignal();
    if (asked != 0)
    {
        PhaserHost::CSignalCleanup::EndBySignal(asked);
    }
    const int held = PhaserHost::CSignalCleanup::TakeHeldSignal();
    if (!done)
    {
        PhaserHost::PrintMessage(stderr, error);
    }
    if (held != 0)
    {
        fprintf(stderr, "phaser-host: %s came while the outputs were being replaced; %s\n",
                SignalName(held).c_str(),
                done ? "every output is complete" : "the run had failed already");
    }
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A write beyond the file-size limit fails with an error the tool reports and cleans up
    // after, instead of ending the process; so does a write into a closed pipe.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    // While the process has one thread: for systems where the mask cannot be read from /proc.
    PhaserHost::RecordFileCreationMask();
    InstallTestHooks();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    PhaserHost::CCommandLine line;
    std::string error;
    if (!line.Parse(arguments, error))
    {
        return Fail(error);
    }
    switch (line.command)
    {
    case PhaserHost::CCommandLine::Describe:
        return Describe(line.bundle);
    case PhaserHost::CCommandLine::Render:
    {
        int status = 0;
        {
            // An interrupted render leaves no temporary file behind.
            PhaserHost::CSignalCleanup cleanup;
            PhaserHost::CRenderSession session;
            const bool done = session.Run(line, error);
            status = EndRun(cleanup, done, error);
        }
        PauseForTests();
        return status;
    }
    case PhaserHost::CCommandLine::Editor:
    {
        int status = 0;
        {
            // The first signal asks the editor to close (or ends it after the grace period, if
            // long work keeps it from looking), a second ends it at once.
            PhaserHost::CSignalCleanup cleanup(kEditorGraceSeconds);
            const bool done = PhaserHost::RunEditor(line, error);
            status = EndRun(cleanup, done, error);
        }
        PauseForTests();
        return status;
    }
    case PhaserHost::CCommandLine::Version:
        return PrintOutput(PhaserHost::GetVersion());
    default:
        return PrintOutput(PhaserHost::GetUsage());
    }
}

// phaser-host: describes the effect of a plug-in bundle, renders sound files through it and opens
// its editor, loading the bundle as a host does. Errors are one line on stderr and a non-zero exit
// status.

#include "tools/host/CCommandLine.h"
#include "tools/host/CEditorSession.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/CSignalCleanup.h"
#include "tools/host/DescribeEffect.h"
#include "tools/host/FileAccess.h"

#include <signal.h>
#include <stdio.h>

namespace
{

const double kEditorGraceSeconds = 2.0;

const char* SignalName(int signalNumber)
{
    return signalNumber == SIGINT ? "SIGINT" : signalNumber == SIGTERM ? "SIGTERM" : "SIGHUP";
}

// The exit status of a run that a CSignalCleanup watched: a run a signal asked to end changed no
// output and ends by the signal; a signal that came while the outputs were being replaced found
// them complete, and the run says so.
int EndRun(bool done, const std::string& error)
{
    const int asked = PhaserHost::CSignalCleanup::GetSignal();
    if (asked != 0)
    {
        PhaserHost::CSignalCleanup::EndBySignal(asked);
    }
    const int held = PhaserHost::CSignalCleanup::TakeHeldSignal();
    if (!done)
    {
        fprintf(stderr, "phaser-host: %s\n", error.c_str());
    }
    if (held != 0)
    {
        fprintf(stderr, "phaser-host: %s came while the outputs were being replaced; %s\n",
                SignalName(held), done ? "every output is complete" : "the run had failed already");
    }
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A write beyond the file-size limit fails with an error the tool reports and cleans up
    // after, instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    // While the process has one thread: for systems where the mask cannot be read from /proc.
    PhaserHost::RecordFileCreationMask();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    PhaserHost::CCommandLine line;
    std::string error;
    if (!line.Parse(arguments, error))
    {
        fprintf(stderr, "phaser-host: %s\n", error.c_str());
        return 2;
    }
    switch (line.command)
    {
    case PhaserHost::CCommandLine::Describe:
        if (!PhaserHost::DescribeEffect(line.bundle, stdout, error))
        {
            fprintf(stderr, "phaser-host: %s\n", error.c_str());
            return 1;
        }
        return 0;
    case PhaserHost::CCommandLine::Render:
    {
        // An interrupted render leaves no temporary file behind.
        PhaserHost::CSignalCleanup cleanup;
        PhaserHost::CRenderSession session;
        const bool done = session.Run(line, error);
        return EndRun(done, error);
    }
    case PhaserHost::CCommandLine::Editor:
    {
        // The first signal asks the editor to close (or ends it after the grace period, if long
        // work keeps it from looking), a second ends it at once.
        PhaserHost::CSignalCleanup cleanup(kEditorGraceSeconds);
        const bool done = PhaserHost::RunEditor(line, error);
        return EndRun(done, error);
    }
    case PhaserHost::CCommandLine::Version:
        fputs(PhaserHost::GetVersion(), stdout);
        return 0;
    default:
        fputs(PhaserHost::GetUsage(), stdout);
        return 0;
    }
}

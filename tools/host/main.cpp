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
        if (!session.Run(line, error))
        {
            fprintf(stderr, "phaser-host: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    case PhaserHost::CCommandLine::Editor:
        if (!PhaserHost::RunEditor(line, error))
        {
            fprintf(stderr, "phaser-host: %s\n", error.c_str());
            return 1;
        }
        return 0;
    case PhaserHost::CCommandLine::Version:
        fputs(PhaserHost::GetVersion(), stdout);
        return 0;
    default:
        fputs(PhaserHost::GetUsage(), stdout);
        return 0;
    }
}

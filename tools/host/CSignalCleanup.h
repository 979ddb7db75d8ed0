#pragma once

// Temporary files that must not outlive an interrupted run. While a CSignalCleanup exists, an
// interrupt, a termination request or a hang-up (SIGINT, SIGTERM, SIGHUP) removes every
// registered temporary file and then ends the process as the signal itself would (the shell sees
// 128 + the signal's number). Register and unregister on the main thread; the removal is
// async-signal-safe, so another session's own handler may call RemoveTemporaryFiles too.

#include <signal.h>

#include <string>

namespace PhaserHost
{

class CSignalCleanup
{
public:
    // Installs the handlers; the previous ones come back with the destructor.
    CSignalCleanup();
    ~CSignalCleanup();
    CSignalCleanup(const CSignalCleanup&) = delete;
    CSignalCleanup& operator=(const CSignalCleanup&) = delete;

    // A slot for path, to be given back with UnregisterTemporaryFile; -1 when every slot is taken
    // (the file is then only removed by its owner).
    static int RegisterTemporaryFile(const std::string& path);
    static void UnregisterTemporaryFile(int slot);
    // Removes every registered file. Async-signal-safe.
    static void RemoveTemporaryFiles();
    // A line left open on the terminal (a progress line) is ended by the signal's handler, so
    // that the shell's prompt starts on a line of its own.
    static void SetLineOpen(bool open);

private:
    static const int kSignals[3];
    struct sigaction previous[3];
};

} // namespace PhaserHost

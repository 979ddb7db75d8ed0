#include "tools/host/CSignalCleanup.h"

#include <errno.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

namespace PhaserHost
{

namespace
{

const int kSlots = 8;

// A slot is free (0), being filled or emptied (1) or holds a path the handler may remove (2).
// The handler reads only slots in state 2, whose path is complete.
std::atomic<int> states[kSlots];
char paths[kSlots][PATH_MAX];
std::atomic<bool> lineOpen{false};

void OnSignal(int signalNumber)
{
    const int saved = errno;
    CSignalCleanup::RemoveTemporaryFiles();
    if (lineOpen.exchange(false))
    {
        const ssize_t written = write(STDERR_FILENO, "\n", 1);
        (void)written;
    }
    errno = saved;
    // The handler was installed to run once (SA_RESETHAND): the default action is back, and the
    // signal, not blocked (SA_NODEFER), ends the process with its own status.
    raise(signalNumber);
}

} // namespace

const int CSignalCleanup::kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

CSignalCleanup::CSignalCleanup()
{
    struct sigaction action
    {
    };
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int i = 0; i < 3; ++i)
    {
        // A signal the process was started ignoring (nohup, a background job) stays ignored.
        sigaction(kSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler != SIG_IGN)
        {
            sigaction(kSignals[i], &action, nullptr);
        }
    }
}

CSignalCleanup::~CSignalCleanup()
{
    for (int i = 0; i < 3; ++i)
    {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
}

int CSignalCleanup::RegisterTemporaryFile(const std::string& path)
{
    if (path.empty() || path.size() >= PATH_MAX)
    {
        return -1;
    }
    for (int slot = 0; slot < kSlots; ++slot)
    {
        int expected = 0;
        if (states[slot].compare_exchange_strong(expected, 1))
        {
            memcpy(paths[slot], path.c_str(), path.size() + 1);
            states[slot].store(2);
            return slot;
        }
    }
    return -1;
}

void CSignalCleanup::UnregisterTemporaryFile(int slot)
{
    if (slot >= 0 && slot < kSlots)
    {
        states[slot].store(0);
    }
}

void CSignalCleanup::RemoveTemporaryFiles()
{
    for (int slot = 0; slot < kSlots; ++slot)
    {
        if (states[slot].load() == 2)
        {
            unlink(paths[slot]);
        }
    }
}

void CSignalCleanup::SetLineOpen(bool open)
{
    lineOpen.store(open);
}

} // namespace PhaserHost

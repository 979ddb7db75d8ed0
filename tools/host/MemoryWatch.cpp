/*
 * Keeps one atomic flag that the new handler or a caller raises and nothing here clears.
 */
#include "tools/host/MemoryWatch.h"

#include <atomic>
#include <new>

namespace PhaserHost
{

namespace
{

std::atomic<bool> failed{false};

void OnAllocationFailure()
{
    failed.store(true);
    // A handler that returned would make operator new try again, so it has to throw.
    throw std::bad_alloc();
}

} // namespace

void WatchAllocations()
{
    std::set_new_handler(&OnAllocationFailure);
}

bool AllocationFailed()
{
    return failed.load();
}

void NoteAllocationFailed()
{
    failed.store(true);
}

} // namespace PhaserHost

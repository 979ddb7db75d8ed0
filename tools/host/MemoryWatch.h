#pragma once

// Whether an allocation of the run has failed, wherever the failure was caught. The libraries
// the tool loads turn some of theirs into errors of their own (a skin "does not load", a settings
// file is refused) and go on: what such a run would write is not what was asked for. A run in
// which memory ran out writes no output and ends as out of memory, in one line.

namespace PhaserHost
{

// Installs the process's new handler, which notes the failure and fails the allocation as the
// default does (std::bad_alloc; null for a nothrow new). Once, on the main thread, at the start.
void WatchAllocations();

// Whether an allocation has failed since WatchAllocations (or NoteAllocationFailed was called,
// for a failure the tool sees itself). Any thread.
bool AllocationFailed();
void NoteAllocationFailed();

} // namespace PhaserHost

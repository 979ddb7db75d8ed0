#pragma once

// The lock of phaser-host's own that runs writing into one folder take turns at their renames
// through. Main thread.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace PhaserHost
{

class COutputFile;

// The lock files of the outputs' folders, taken for the time of a commit, so that two runs
// writing into one folder commit one after the other and never mix their files. Always taken in
// the same order (by the folders' device and inode), so that runs never wait on each other in a
// circle.
class CFolderLocks
{
public:
    CFolderLocks() = default;
    ~CFolderLocks();
    CFolderLocks(const CFolderLocks&) = delete;
    CFolderLocks& operator=(const CFolderLocks&) = delete;
    // False with error when the run is asked to end while it waits for another run.
    bool Lock(const std::vector<COutputFile*>& outputs, std::string& error);

private:
    // The lock file's descriptor and the byte of each folder locked.
    std::vector<std::pair<int, off_t>> locked;
};

// The folder of the lock file (its device and inode, and its path as shown); false when the
// run has none. No output is written there.
bool GetLockFolder(dev_t& device, ino_t& inode, std::string& shown);

} // namespace PhaserHost

#include "tools/host/COutputFile.h"

#include "tools/host/CSignalCleanup.h"
#include "tools/host/FileAccess.h"
#include "tools/host/FolderLock.h"
#include "tools/host/MemoryWatch.h"
#include "tools/host/OutputNames.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <utility>

// The commit of phaser-host's outputs: every temporary file swapped into its target's place, the
// files replaced kept until the last output is in place, so that a failure puts the earlier ones
// back.

namespace PhaserHost
{

namespace
{

std::atomic<void (*)()> betweenRenames{nullptr};

} // namespace

bool COutputFile::Commit(std::string& error)
{
    return CommitOutputs({this}, error, nullptr);
}

bool COutputFile::GiveName(std::string& error)
{
    if (unnamed)
    {
        if (!NameTemporary(folder, descriptor, temporary, registration))
        {
            return Fail(errno, error);
        }
        unnamed = false;
        finished = false;
        const int closed = close(descriptor);
        descriptor = -1;
        if (closed != 0 && errno != EINTR)
        {
            return Fail(errno, error);
        }
    }
    struct stat status
    {
    };
    if (fstatat(folder, temporary.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
        return Fail(errno, error);
    }
    placedDevice = status.st_dev;
    placedInode = status.st_ino;
    return true;
}

namespace
{

// For tests: the output (counted from 0) whose placing fails with this errno, and whether the
// file systems are taken to swap no names (as some FUSE and network ones cannot).
std::atomic<int> failingPlaceForTests{-1};
std::atomic<int> placeFailureForTests{0};
std::atomic<bool> noExchangeForTests{false};

int Exchange(int folder, const std::string& from, const std::string& to)
{
    if (noExchangeForTests.load())
    {
        errno = EINVAL;
        return -1;
    }
    return renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_EXCHANGE);
}

} // namespace

bool COutputFile::Place(std::string& error)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // The name as it is now: what the checks refused at the start is refused here too.
        struct stat status
        {
        };
        bool found = false;
        const std::string refusal = NameRefusal(status, found);
        if (!refusal.empty())
        {
            return FailWith(refusal, error);
        }
        if (!found)
        {
            if (renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
            {
                placed = EPlaced::New;
                break;
            }
            if (errno == EEXIST)
            {
                continue; // made meanwhile: looked at again
            }
            if (errno != EINVAL && errno != ENOSYS)
            {
                return Fail(errno, error);
            }
            // No such rename here: a plain one, the name being free a moment ago.
            if (renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
            {
                return Fail(errno, error);
            }
            placed = EPlaced::New;
            break;
        }
        // Swapped: the name holds the output, the temporary name the file it replaces, which is
        // kept until every output is in place.
        if (Exchange(folder, temporary, name) == 0)
        {
            struct stat swapped
            {
            };
            if (fstatat(folder, temporary.c_str(), &swapped, AT_SYMLINK_NOFOLLOW) != 0 ||
                swapped.st_dev != status.st_dev || swapped.st_ino != status.st_ino)
            {
                // Another file came between the look and the swap: it goes back, looked at again.
                if (Exchange(folder, temporary, name) != 0)
                {
                    return Fail(errno, error);
                }
                continue;
            }
            placed = EPlaced::Exchanged;
            replaced = temporary;
            temporary.clear();
            CSignalCleanup::UnregisterTemporaryFile(registration);
            registration = nullptr;
            break;
        }
        if (errno == ENOENT)
        {
            continue; // removed meanwhile
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        {
            return Fail(errno, error);
        }
        // A file system that swaps no names: the file replaced is kept by a hidden hard link.
        std::string link;
        int linked = -1;
        for (int tries = 0; tries < 100 && linked != 0; ++tries)
        {
            link = kTemporaryPrefix + RandomCharacters();
            linked = linkat(folder, name.c_str(), folder, link.c_str(), 0);
            if (linked != 0 && errno != EEXIST)
            {
                break;
            }
        }
        struct stat kept
        {
        };
        if (linked == 0 && (fstatat(folder, link.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0 ||
                            kept.st_ino != status.st_ino || kept.st_dev != status.st_dev))
        {
            unlinkat(folder, link.c_str(), 0);
            continue;
        }
        if (renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
        {
            const int code = errno;
            if (linked == 0)
            {
                unlinkat(folder, link.c_str(), 0);
            }
            return Fail(code, error);
        }
        // Without a link the file replaced is gone: the last resort of a file system that can
        // neither swap nor link.
        placed = linked == 0 ? EPlaced::Linked : EPlaced::Replaced;
        replaced = linked == 0 ? link : "";
        break;
    }
    if (placed == EPlaced::Not)
    {
        return FailWith("its name changed again and again while it was being replaced", error);
    }
    CSignalCleanup::UnregisterTemporaryFile(registration);
    registration = nullptr;
    temporary.clear();
    checked = false;
    return true;
}

bool COutputFile::PutBack(std::string& reason)
{
    const EPlaced was = placed;
    placed = EPlaced::Not;
    struct stat status
    {
    };
    const bool ours = fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                      status.st_dev == placedDevice && status.st_ino == placedInode;
    switch (was)
    {
    case EPlaced::New:
        if (ours && unlinkat(folder, name.c_str(), 0) != 0)
        {
            reason = SystemText(errno);
            return false;
        }
        return true;
    case EPlaced::Exchanged:
        if (!ours || Exchange(folder, replaced, name) != 0)
        {
            reason = (ours ? SystemText(errno) : std::string("it was changed meanwhile")) +
                     "; the file it replaced is kept as " + folderPath + "/" + replaced;
            return false;
        }
        // The hidden name holds the output again.
        unlinkat(folder, replaced.c_str(), 0);
        replaced.clear();
        return true;
    case EPlaced::Linked:
        if (!ours || renameat(folder, replaced.c_str(), folder, name.c_str()) != 0)
        {
            reason = (ours ? SystemText(errno) : std::string("it was changed meanwhile")) +
                     "; the file it replaced is kept as " + folderPath + "/" + replaced;
            return false;
        }
        replaced.clear();
        return true;
    case EPlaced::Replaced:
        reason = "its file system can neither swap names nor link files, so the file it replaced "
                 "was not kept";
        return false;
    case EPlaced::Not:
        break;
    }
    return true;
}

void COutputFile::DropReplaced()
{
    if (!replaced.empty())
    {
        unlinkat(folder, replaced.c_str(), 0);
        replaced.clear();
    }
    placed = EPlaced::Not;
}

bool CommitOutputs(const std::vector<COutputFile*>& outputs, std::string& error,
                   const std::function<bool(std::string&)>& beforeRenames)
{
    // A run in which memory ran out may have gone on without what failed (a library that took
    // the failure for an error of its own): its outputs are not what was asked for.
    if (AllocationFailed())
    {
        error = "out of memory";
        return false;
    }
    for (COutputFile* output : outputs)
    {
        if (output->descriptor >= 0 && !output->finished && !output->Finish(error))
        {
            return false;
        }
        if (output->temporary.empty() && !output->unnamed)
        {
            error = "cannot write " + output->path + ": it was not written";
            return false;
        }
    }
    CFolderLocks locks;
    if (!locks.Lock(outputs, error))
    {
        return false;
    }
    // The last look, once no other run can change the outputs' folders: what the run has read or
    // holds open by now (a library loaded late, a skin's picture) is never replaced, and every
    // name is still one the output may take.
    if (beforeRenames && !beforeRenames(error))
    {
        return false;
    }
    for (COutputFile* output : outputs)
    {
        struct stat status
        {
        };
        bool found = false;
        const std::string refusal = output->NameRefusal(status, found);
        // Every temporary file is named before the first rename: naming is the one step that
        // may fail for want of room (a full folder, a quota).
        if ((!refusal.empty() && !output->FailWith(refusal, error)) || !output->GiveName(error))
        {
            return false;
        }
    }
    // From the first rename on, a signal waits for the last: the outputs are replaced together.
    CSignalCleanup::HoldSignals();
    if (CSignalCleanup::GetSignal() != 0)
    {
        error = "interrupted";
        return false;
    }
    size_t done = 0;
    for (; done < outputs.size(); ++done)
    {
        if (done > 0 && betweenRenames.load() != nullptr)
        {
            betweenRenames.load()();
        }
        if (int(done) == failingPlaceForTests.load())
        {
            outputs[done]->Fail(placeFailureForTests.load(), error);
            break;
        }
        if (!outputs[done]->Place(error))
        {
            break;
        }
    }
    if (done < outputs.size())
    {
        // Every output already in place goes back to what its name held.
        std::string putBack;
        std::string kept;
        for (size_t i = done; i-- > 0;)
        {
            std::string reason;
            const std::string& path = outputs[i]->path;
            if (outputs[i]->PutBack(reason))
            {
                putBack += (putBack.empty() ? "" : ", ") + path;
            }
            else
            {
                kept += (kept.empty() ? "" : "; ") + path + " (" + reason + ")";
            }
        }
        if (!kept.empty())
        {
            error += "; already replaced, and not put back: " + kept;
        }
        else if (!putBack.empty())
        {
            error += " (nothing is replaced: " + putBack + " put back as it was)";
        }
        return false;
    }
    // Only now are the files replaced let go.
    for (COutputFile* output : outputs)
    {
        output->DropReplaced();
    }
    // The renames themselves reach the disk with the folders.
    for (COutputFile* output : outputs)
    {
        fsync(output->folder);
    }
    return true;
}

void SetBetweenRenamesHookForTests(void (*hook)())
{
    betweenRenames.store(hook);
}

void SetPlaceFailureForTests(int index, int code, bool noExchange)
{
    failingPlaceForTests.store(index);
    placeFailureForTests.store(code);
    noExchangeForTests.store(noExchange);
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    COutputFile output;
    return output.Create(path, error) && output.Write(data, size, error) && output.Finish(error) &&
           output.Commit(error);
}

} // namespace PhaserHost

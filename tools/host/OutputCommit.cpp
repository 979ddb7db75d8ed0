#include "tools/host/COutputFile.h"

#include "tools/host/CSignalCleanup.h"
#include "tools/host/FolderLock.h"
#include "tools/host/MemoryWatch.h"
#include "tools/host/OutputNames.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <utility>

// The commit of phaser-host's outputs: every temporary file renamed onto its target, all or
// nothing as far as the system allows.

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
    if (!unnamed)
    {
        return true;
    }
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
    return true;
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
    std::vector<std::pair<int, std::string>> folders;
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
        folders.push_back({output->folder, output->path});
    }
    CFolderLocks locks;
    if (!locks.Lock(outputs, error))
    {
        return false;
    }
    // The last look, once no other run can change the outputs' folders: what the run has read or
    // holds open by now (a library loaded late, a skin's picture) is never replaced.
    if (beforeRenames && !beforeRenames(error))
    {
        return false;
    }
    // From the first rename on, a signal waits for the last: the outputs are replaced together.
    CSignalCleanup::HoldSignals();
    if (CSignalCleanup::GetSignal() != 0)
    {
        error = "interrupted";
        return false;
    }
    std::string replaced;
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        COutputFile& output = *outputs[i];
        if (i > 0 && betweenRenames.load() != nullptr)
        {
            betweenRenames.load()();
        }
        // An unnamed temporary file is named only now, just before its rename: a process killed
        // before this leaves no file behind.
        const bool named = output.GiveName(error);
        if (!named ||
            renameat(output.folder, output.temporary.c_str(), output.folder, output.name.c_str()) !=
                0)
        {
            if (named)
            {
                output.Fail(errno, error);
            }
            if (!replaced.empty())
            {
                error += " (already replaced: " + replaced + ")";
            }
            return false;
        }
        CSignalCleanup::UnregisterTemporaryFile(output.registration);
        output.registration = nullptr;
        output.temporary.clear();
        output.checked = false;
        replaced += (replaced.empty() ? "" : ", ") + output.path;
    }
    // The renames themselves reach the disk with the folders.
    for (const auto& folder : folders)
    {
        fsync(folder.first);
    }
    return true;
}

void SetBetweenRenamesHookForTests(void (*hook)())
{
    betweenRenames.store(hook);
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    COutputFile output;
    return output.Create(path, error) && output.Write(data, size, error) && output.Finish(error) &&
           output.Commit(error);
}

} // namespace PhaserHost

#pragma once

// One output of phaser-host (a sound file, a chunk file, a picture), written all or nothing. It
// is checked before the work starts, written to a temporary file in the folder of the file it
// replaces, flushed to the disk and renamed onto that file at the end; until then the file is as
// it was. Where the file system allows, the temporary file has no name until the commit (made
// with O_TMPFILE, named just before its rename), so that even a process killed by SIGKILL
// leaves none behind. The folder is opened once, when the output is checked, and every step works through
// that descriptor: a folder moved or renamed meanwhile takes the output and its temporary file
// along. A symbolic link is followed: the file it names is replaced and the link stays. A
// replaced file keeps its mode, extended attributes and access control list, and its owner and
// group where the user may give them back; access is never widened (a new file gets 0666 less
// the creation mask). The temporary file is removed when the output is abandoned, and when a
// signal ends the process while a CSignalCleanup exists. Main thread.

#include "tools/host/CSignalCleanup.h"

#include <stddef.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace PhaserHost
{

class COutputFile
{
public:
    COutputFile() = default;
    // Removes the temporary file unless Commit succeeded.
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // Checks that path can be written: the file it names (through its links) is a regular file
    // the user may write and replace (not write-protected, immutable or append-only, nor
    // another user's in a sticky folder), or does not exist yet, and a file can be made in its
    // folder. False with "cannot write PATH: reason" in error.
    bool Check(const std::string& path, std::string& error);
    // Makes the temporary file (checking path first when Check has not).
    bool Create(const std::string& path, std::string& error);
    int GetDescriptor() const { return descriptor; }
    // A path that opens the temporary file, for writers that take a path.
    std::string GetTemporaryPath() const;
    // The path as given, and the file the output replaces: path with its links followed.
    const std::string& GetPath() const { return path; }
    const std::string& GetTarget() const { return target; }

    // Whether two checked outputs would replace the same file (the same name in the same
    // folder, however the paths spell it).
    bool NamesSameFile(const COutputFile& other) const;
    // Whether the checked output would replace the file of this device and inode (a file the
    // run reads, say), under any of its names: the file its name holds now.
    bool Replaces(dev_t device, ino_t inode) const;
    // Whether the checked output's folder is one of these folders (device and inode) or lies
    // in one.
    bool IsInsideAny(const std::set<std::pair<dev_t, ino_t>>& folders) const;
    // Whether the checked output's name holds a file now (which it would replace).
    bool ReplacesAFile() const;

    // Why runs writing into the output's folder at the same time cannot be kept apart (the
    // runtime folder refuses locks, say); empty when they can. Known once the output is checked.
    const std::string& GetLockProblem() const { return lockProblem; }

    bool Write(const void* data, size_t size, std::string& error);
    // Flushes the data to the disk and closes the temporary file.
    bool Finish(std::string& error);
    // Renames the temporary file onto the target (CommitOutputs with this output alone).
    bool Commit(std::string& error);
    void Discard();

private:
    friend bool CommitOutputs(const std::vector<COutputFile*>& outputs, std::string& error,
                              const std::function<bool(std::string&)>& beforeRenames);
    friend class CFolderLocks;
    bool Fail(int code, std::string& error);
    bool FailWith(const std::string& reason, std::string& error);
    // Why the file the output's name holds now cannot be replaced (a folder, a file the user may
    // not write, immutable or append-only, another user's in a sticky folder); empty when it
    // can, with found telling whether there is one and status what it is.
    std::string NameRefusal(struct stat& status, bool& found) const;
    void CopyAccess();
    void CloseFolder();
    void OpenLock();
    // Names an unnamed temporary file in the folder (closing it), ready for its rename.
    bool GiveName(std::string& error);
    // Puts the temporary file in the target's place, keeping the file it replaces under a
    // hidden name until every output is in place (PutBack undoes it, DropReplaced ends it).
    bool Place(std::string& error);
    // What was done to the target's name, undone: the file it held is back, or a new one gone.
    // False with the reason when it cannot be.
    bool PutBack(std::string& reason);
    void DropReplaced();

    std::string path;
    std::string target;
    // The target's folder, open from Check on, and the target's name in it.
    std::string folderPath;
    int folder = -1;
    std::string name;
    std::string temporary; // the temporary file's name in the folder
    int descriptor = -1;
    // The temporary file has no name until the commit (O_TMPFILE), and stays open until then.
    bool unnamed = false;
    bool finished = false; // flushed to the disk (an unnamed one is still open)
    // How the commit put the output in place, and the hidden name that keeps the file it
    // replaced until the last output is in place.
    enum class EPlaced
    {
        Not,
        New,       // the name held no file
        Exchanged, // swapped with the file the name held, which is now at temporary
        Linked,    // the file the name held is kept by a hard link, replaced
        Replaced   // renamed over it: the file system could neither swap nor link it
    };
    EPlaced placed = EPlaced::Not;
    // The hidden name that holds the file replaced (Exchanged, Linked). Not removed by a
    // signal or a fault: a run ended between two renames loses no file.
    std::string replaced;
    dev_t placedDevice = 0; // the temporary file's device and inode
    ino_t placedInode = 0;
    // The user's lock file (-1 when locks cannot be had: lockProblem says why).
    int lock = -1;
    std::string lockProblem;
    CSignalCleanup::CRegistration* registration = nullptr;
    bool checked = false;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// Puts every output's temporary file in its target's place, all or nothing: the outputs'
// folders are locked against other runs doing the same (a byte of the user's one lock file for
// each folder, in the runtime or cache folder; a run that finds one taken says so and waits
// until it is free), every name is looked at again and every temporary file named, and the
// signals are held from the first rename to the end of the run (CSignalCleanup::HoldSignals).
// Each output is swapped with the file it replaces, which is kept until the last is in place:
// a failure at any rename puts the earlier ones back. beforeRenames, when given, is asked once
// the locks are held, before the first rename: false (with the reason in error) renames
// nothing. A run asked to end before the first rename (CSignalCleanup::GetSignal) renames
// nothing. False with the reason in error, which says what was put back.
bool CommitOutputs(const std::vector<COutputFile*>& outputs, std::string& error,
                   const std::function<bool(std::string&)>& beforeRenames = nullptr);

// Warns on to, once for each folder, of the checked outputs whose folders cannot be locked
// against other runs (GetLockProblem): said before the work starts, and the run goes on unlocked.
void ReportLockProblems(const std::vector<const COutputFile*>& outputs, FILE* to);

// For tests: every lock of an output's folder fails with this errno, as on a file system that
// refuses locks (0: locks as the system gives them).
void SetLockFailureForTests(int code);

// For tests: called between two renames of CommitOutputs (null: nothing).
void SetBetweenRenamesHookForTests(void (*hook)());

// For tests: placing output index (counted from 0) in CommitOutputs fails with errno code (-1:
// none), and the file systems are taken to swap no names when noExchange is set.
void SetPlaceFailureForTests(int index, int code, bool noExchange);

// Creates, writes, finishes and commits bytes as one output.
bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error);

} // namespace PhaserHost

#pragma once

// One output of phaser-host (a sound file, a chunk file, a picture), written all or nothing. It
// is checked before the work starts, written to a temporary file in the folder of the file it
// replaces, flushed to the disk and renamed onto that file at the end; until then the file is as
// it was. A symbolic link is followed: the file it names is replaced and the link stays. A
// replaced file keeps its mode (a new one gets 0666 less the creation mask). The temporary file
// is removed when the output is abandoned, and when a signal ends the process while a
// CSignalCleanup exists. Main thread.

#include <stddef.h>

#include <string>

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
    // or does not exist yet, and a file can be made in its folder. False with "cannot write
    // PATH: reason" in error.
    bool Check(const std::string& path, std::string& error);
    // Makes the temporary file (checking path first when Check has not).
    bool Create(const std::string& path, std::string& error);
    int GetDescriptor() const { return descriptor; }
    const std::string& GetTemporaryPath() const { return temporary; }
    // The path as given, and the file the output replaces: path with its links followed.
    const std::string& GetPath() const { return path; }
    const std::string& GetTarget() const { return target; }

    // Whether two checked outputs would replace the same file (the same name in the same
    // folder, however the paths spell it).
    bool NamesSameFile(const COutputFile& other) const;

    bool Write(const void* data, size_t size, std::string& error);
    // Flushes the data to the disk and closes the temporary file.
    bool Finish(std::string& error);
    // Renames the temporary file onto the target.
    bool Commit(std::string& error);
    void Discard();

private:
    bool Fail(int code, std::string& error);

    std::string path;
    std::string target;
    std::string temporary;
    int descriptor = -1;
    int slot = -1;
    bool checked = false;
};

// Creates, writes, finishes and commits bytes as one output.
bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error);

} // namespace PhaserHost

#pragma once

// The record of the files a run reads, which no output may replace (under any of their names),
// and of the bundle's folders, in which no output is written: the input, the bundle's files
// (module, description, factory presets, skins, and what its links name), the --preset-file and
// the --load-chunk file, and what the process maps, holds open, has read through the platform
// and reads as settings. Main thread.

#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace PhaserHost
{

class COutputFile;

class CReadFiles
{
public:
    // A file the run reads; chunks for the --load-chunk file, which only the chunk output may
    // replace (it is read whole first).
    void NoteRead(const struct stat& status, const std::string& what, bool chunks = false);
    // Every file of the bundle at bundlePath (a folder, or its module named directly) and of its
    // module's data folder; the folders walked are the bundle's.
    void NoteBundleFiles(const std::string& bundlePath, const std::string& modulePath);
    // The program, every object mapped into the process or open in it, the files the platform
    // noted as read and the user's settings files: looked at anew each time.
    void NoteProcessFiles();
    // Checks that no checked output would replace a file the run reads: every file noted, the
    // user's settings files; only the chunk output may replace the file the chunks were loaded
    // from. No output is written inside any folder of the bundle. Either output may be null.
    // False with "cannot write PATH: it is ..." in error.
    bool CheckOutputsReadNothing(const COutputFile* output, const COutputFile* chunkOutput,
                                 std::string& error) const;
    // The same at the commit, once the locks are held: what the process has mapped and open
    // then, and every file the plug-in and its editor opened for reading by then (the
    // platform's record), are looked at again.
    bool CheckOutputsAtCommit(const COutputFile* output, const COutputFile* chunkOutput,
                              std::string& error);
    // Commits the outputs that are given together (CommitOutputs), checked at the commit.
    bool CommitOutputs(COutputFile* output, COutputFile* chunkOutput, std::string& error);
    void Clear();

private:
    struct CReadFile
    {
        dev_t device;
        ino_t inode;
        std::string what;
        bool chunks; // the --load-chunk file
    };
    // A walk of a folder's files, bounded in depth and count, following links.
    struct CWalk
    {
        std::string what;
        size_t budget;
        // The folders walked, each once.
        std::set<std::pair<dev_t, ino_t>> folders;
        std::vector<CReadFile>* into;
        // Whether the bound left files or folders unlooked at.
        bool cut = false;
    };
    // A tree whose walk its bound cut short: the files past the bound are unknown, so no output
    // inside it replaces a file (or, anyOutput, is written there at all).
    struct CCutTree
    {
        std::string path;
        std::set<std::pair<dev_t, ino_t>> folders;
        bool anyOutput;
    };
    bool CheckCutTrees(const COutputFile& output, std::string& error) const;
    void NoteProcessFile(const struct stat& status, const std::string& what);
    // Takes the folder's descriptor.
    void NoteFolderFiles(int folder, CWalk& walk, int depth);

    std::vector<CReadFile> readFiles;
    // What the process maps, holds open and has read through the platform, and the settings.
    std::vector<CReadFile> processFiles;
    // Whether the platform's record of files read holds every file read.
    bool filesReadComplete = true;
    // The bundle's folders (its own and every folder below it, through links too; none when a
    // module was named), inside which no output is written.
    std::set<std::pair<dev_t, ino_t>> bundleFolders;
    std::string bundleFolderPath;
    // The bundle's walk (kept from the load) and the settings' (made anew with the process
    // files) when their bounds cut them.
    std::vector<CCutTree> cutBundle;
    std::vector<CCutTree> cutSettings;
};

} // namespace PhaserHost

#include "tools/host/CReadFiles.h"

#include "tools/host/COutputFile.h"
#include "tools/host/FileAccess.h"
#include "tools/host/StateFiles.h"

#include <CoreFoundation/OrvexFilesRead.h>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sysmacros.h>
#include <sysdir.h>
#include <unistd.h>

#include <algorithm>

namespace PhaserHost
{

namespace
{

// A bundle's files are looked at to this depth and count (a bundle holds a few dozen).
const int kMaxBundleDepth = 8;
const size_t kMaxBundleFiles = 20000;

} // namespace

void CReadFiles::NoteProcessFiles()
{
    processFiles.clear();
    cutSettings.clear();
    struct stat status
    {
    };
    if (stat("/proc/self/exe", &status) == 0)
    {
        NoteProcessFile(status, "the program itself");
    }
    // Every object mapped into the process (the platform libraries, the module, libsndfile, the
    // C library, fonts and their caches): replacing one under a running program, or the next,
    // breaks it. Each is known by the device and inode the maps give: the path there is text for
    // people (a line feed in it is shown as "\012", a removed file has " (deleted)" after it).
    // The path and /proc/self/map_files (where the process may read it) add the identity seen
    // through the file's own file system, which an overlay gives its own numbers.
    if (FILE* maps = fopen("/proc/self/maps", "re"))
    {
        std::set<std::pair<dev_t, ino_t>> seen;
        char text[PATH_MAX + 256];
        while (fgets(text, sizeof text, maps) != nullptr)
        {
            const size_t length = strlen(text);
            if (length > 0 && text[length - 1] != '\n' && !feof(maps))
            {
                // A line longer than the buffer: its rest is skipped, its fields were read.
                int c = 0;
                while ((c = fgetc(maps)) != EOF && c != '\n')
                {
                }
            }
            char range[64] = {};
            unsigned int major = 0;
            unsigned int minor = 0;
            unsigned long long number = 0;
            int consumed = 0;
            if (sscanf(text, "%63s %*s %*s %x:%x %llu %n", range, &major, &minor, &number,
                       &consumed) < 4 ||
                number == 0)
            {
                continue;
            }
            const std::pair<dev_t, ino_t> identity{makedev(major, minor), ino_t(number)};
            if (!seen.insert(identity).second)
            {
                continue;
            }
            std::string path = consumed > 0 ? std::string(text + consumed) : std::string();
            while (!path.empty() && path.back() == '\n')
            {
                path.pop_back();
            }
            // Shown as the kernel wrote it save for its line feeds.
            for (size_t at = 0; (at = path.find("\\012", at)) != std::string::npos;)
            {
                path.replace(at, 4, "\n");
                ++at;
            }
            const std::string what = "a file the program runs on, " + path;
            processFiles.push_back({identity.first, identity.second, what, false});
            if (!path.empty() && path[0] == '/' && stat(path.c_str(), &status) == 0 &&
                S_ISREG(status.st_mode))
            {
                NoteProcessFile(status, what);
            }
            const std::string mapped = std::string("/proc/self/map_files/") + range;
            if (stat(mapped.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            {
                NoteProcessFile(status, what);
            }
        }
        fclose(maps);
    }
    // Every file the process holds open for reading (a file written alone, as standard error
    // may be, is no file the run reads, and neither is one the process was started with: a
    // lock that flock(1) holds on the output itself, which the tool replaces as cp would).
    if (DIR* descriptors = opendir("/proc/self/fd"))
    {
        const int own = dirfd(descriptors);
        while (dirent* entry = readdir(descriptors))
        {
            char* end = nullptr;
            const long number = strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || number == own)
            {
                continue;
            }
            const int flags = fcntl(int(number), F_GETFL);
            if (flags < 0 || (flags & O_ACCMODE) == O_WRONLY || (flags & O_PATH) != 0 ||
                fstat(int(number), &status) != 0 || !S_ISREG(status.st_mode) ||
                IsInheritedDescriptor(int(number), status.st_dev, status.st_ino))
            {
                continue;
            }
            char target[PATH_MAX];
            const std::string link = "/proc/self/fd/" + std::string(entry->d_name);
            const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
            NoteProcessFile(status, "a file the run has open" +
                                        (length > 0 ? ", " + std::string(target, size_t(length))
                                                    : std::string()));
        }
        closedir(descriptors);
    }
    // Every file the plug-in and its editor opened for reading through the platform (its skins,
    // their includes and pictures, presets, settings, fonts), wherever they lie.
    bool complete = true;
    std::vector<OrvexFileIdentity> identities(OrvexCopyFilesRead(nullptr, 0, nullptr));
    const size_t held = OrvexCopyFilesRead(identities.data(), identities.size(), &complete);
    identities.resize(std::min(held, identities.size()));
    for (const OrvexFileIdentity& identity : identities)
    {
        processFiles.push_back(
            {identity.device, identity.inode, "a file the plug-in or its editor read", false});
    }
    filesReadComplete = complete;
    // The font caches fontconfig reads for the editor's text and lets go of again (so that
    // neither the maps nor the open files show them): the system's and the user's cache
    // folders, as fontconfig's configuration on Debian names them.
    const char* cacheHome = getenv("XDG_CACHE_HOME");
    const char* home = getenv("HOME");
    std::vector<std::string> fontCaches = {"/var/cache/fontconfig"};
    if (cacheHome != nullptr && cacheHome[0] == '/')
    {
        fontCaches.push_back(std::string(cacheHome) + "/fontconfig");
    }
    else if (home != nullptr && home[0] == '/')
    {
        fontCaches.push_back(std::string(home) + "/.cache/fontconfig");
    }
    if (home != nullptr && home[0] == '/')
    {
        fontCaches.push_back(std::string(home) + "/.fontconfig");
    }
    for (const std::string& caches : fontCaches)
    {
        const int descriptor = open(caches.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        CWalk walk{"a font cache, in " + caches, kMaxBundleFiles, {}, &processFiles};
        if (descriptor >= 0)
        {
            NoteFolderFiles(descriptor, walk, 0);
        }
    }
    // The settings the plug-ins and their editors read: the user's Preferences folder.
    char library[PATH_MAX];
    const sysdir_search_path_enumeration_state state =
        sysdir_start_search_path_enumeration(SYSDIR_DIRECTORY_LIBRARY, SYSDIR_DOMAIN_MASK_USER);
    if (sysdir_get_next_search_path_enumeration(state, library) != 0)
    {
        const std::string preferences = std::string(library) + "/Preferences";
        const int descriptor = open(preferences.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        CWalk walk{"a settings file the plug-in reads, in " + preferences,
                   kMaxBundleFiles,
                   {},
                   &processFiles};
        if (descriptor >= 0)
        {
            NoteFolderFiles(descriptor, walk, 0);
        }
        if (walk.cut)
        {
            cutSettings.push_back({preferences, walk.folders, false});
        }
    }
}

void CReadFiles::NoteProcessFile(const struct stat& status, const std::string& what)
{
    processFiles.push_back({status.st_dev, status.st_ino, what, false});
}

void CReadFiles::NoteRead(const struct stat& status, const std::string& what, bool chunks)
{
    readFiles.push_back({status.st_dev, status.st_ino, what, chunks});
}

void CReadFiles::NoteBundleFiles(const std::string& bundlePath, const std::string& module)
{
    // Every file of the bundle: replacing one (a factory preset, a skin's picture) would break
    // the bundle for every later run.
    const std::string what = "a file of the bundle " + bundlePath;
    struct stat status
    {
    };
    bundleFolders.clear();
    bundleFolderPath.clear();
    if (stat(bundlePath.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        bundleFolderPath = bundlePath;
    }
    if (stat(module.c_str(), &status) == 0)
    {
        NoteRead(status, what);
    }
    // The data folder beside the module holds the factory presets.
    const std::string data = ModuleDataFolder(module);
    // The folders walked (through links too) are the bundle's: no new file is made in one.
    CWalk walk{what, kMaxBundleFiles, {}, &readFiles};
    for (const std::string& folder : {bundlePath, data})
    {
        const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0)
        {
            NoteFolderFiles(descriptor, walk, 0);
        }
    }
    if (!bundleFolderPath.empty())
    {
        bundleFolders = walk.folders;
    }
    cutBundle.clear();
    if (walk.cut)
    {
        cutBundle.push_back(
            {bundleFolderPath.empty() ? data : bundleFolderPath, walk.folders, true});
    }
}

void CReadFiles::NoteFolderFiles(int folder, CWalk& walk, int depth)
{
    // Each folder once, however many links lead to it: a link to a folder above ends there.
    struct stat status
    {
    };
    if (fstat(folder, &status) != 0 || !walk.folders.insert({status.st_dev, status.st_ino}).second)
    {
        close(folder);
        return;
    }
    DIR* directory = fdopendir(folder);
    if (directory == nullptr)
    {
        close(folder);
        return;
    }
    while (dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        // Links are followed: the file a bundle's or the settings' link names is what is read.
        if (name == "." || name == "..")
        {
            continue;
        }
        if (walk.budget == 0)
        {
            walk.cut = true;
            break;
        }
        if (fstatat(dirfd(directory), name.c_str(), &status, 0) != 0)
        {
            continue;
        }
        --walk.budget;
        if (S_ISREG(status.st_mode))
        {
            walk.into->push_back({status.st_dev, status.st_ino, walk.what, false});
        }
        else if (S_ISDIR(status.st_mode) && depth >= kMaxBundleDepth)
        {
            walk.cut = true;
        }
        else if (S_ISDIR(status.st_mode))
        {
            const int inner =
                openat(dirfd(directory), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (inner >= 0)
            {
                NoteFolderFiles(inner, walk, depth + 1);
            }
        }
    }
    closedir(directory);
}

bool CReadFiles::CheckOutputsReadNothing(const COutputFile* output, const COutputFile* chunkOutput,
                                         std::string& error) const
{
    for (const std::vector<CReadFile>* files : {&readFiles, &processFiles})
    {
        for (const CReadFile& read : *files)
        {
            for (const COutputFile* checked : {output, chunkOutput})
            {
                const bool allowed = read.chunks && checked == chunkOutput;
                if (checked != nullptr && !allowed && checked->Replaces(read.device, read.inode))
                {
                    error = "cannot write " + checked->GetPath() + ": it is " + read.what;
                    return false;
                }
            }
        }
    }
    for (const COutputFile* checked : {output, chunkOutput})
    {
        if (checked == nullptr)
        {
            continue;
        }
        // A new file inside the bundle would become part of it (a chunk file saved into its
        // factory presets is listed as one that does not load), wherever a link puts the folder.
        if (!bundleFolderPath.empty() && checked->IsInsideAny(bundleFolders))
        {
            error = "cannot write " + checked->GetPath() + ": it is inside the bundle " +
                    bundleFolderPath;
            return false;
        }
        if (!CheckCutTrees(*checked, error))
        {
            return false;
        }
        // Past the record's bound the run cannot tell which files it read: none is replaced.
        if (!filesReadComplete && checked->ReplacesAFile())
        {
            error = "cannot write " + checked->GetPath() +
                    ": the plug-in read more files than the run can keep track of, and this "
                    "may be one of them";
            return false;
        }
    }
    return true;
}

bool CReadFiles::CheckCutTrees(const COutputFile& output, std::string& error) const
{
    for (const std::vector<CCutTree>* trees : {&cutBundle, &cutSettings})
    {
        for (const CCutTree& tree : *trees)
        {
            if ((tree.anyOutput || output.ReplacesAFile()) && output.IsInsideAny(tree.folders))
            {
                error = "cannot write " + output.GetPath() + ": it lies in " + tree.path +
                        ", which holds more than the run looks through (" +
                        std::to_string(kMaxBundleFiles) + " entries, " +
                        std::to_string(kMaxBundleDepth) +
                        " folders deep): a file there may be one the run reads";
                return false;
            }
        }
    }
    return true;
}

bool CReadFiles::CheckOutputsAtCommit(const COutputFile* output, const COutputFile* chunkOutput,
                                      std::string& error)
{
    NoteProcessFiles();
    return CheckOutputsReadNothing(output, chunkOutput, error);
}

bool CReadFiles::CommitOutputs(COutputFile* output, COutputFile* chunkOutput, std::string& error)
{
    std::vector<COutputFile*> outputs;
    for (COutputFile* given : {output, chunkOutput})
    {
        if (given != nullptr)
        {
            outputs.push_back(given);
        }
    }
    return PhaserHost::CommitOutputs(outputs, error,
                                     [&](std::string& reason)
                                     { return CheckOutputsAtCommit(output, chunkOutput, reason); });
}

void CReadFiles::Clear()
{
    readFiles.clear();
    processFiles.clear();
    bundleFolders.clear();
    bundleFolderPath.clear();
    cutBundle.clear();
    cutSettings.clear();
}

} // namespace PhaserHost

#pragma once

// What the host-tool tests share: files read back, folders of their own, and a run of the
// render command inside the test process with its warnings caught.

#include "tests/support/TestFolder.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/CRenderSession.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace HostToolTest
{

// The processor time a skin refused for its plots' cost (or drawn within the frame's bound)
// may take the editor: the frame's bound in an optimised build; the sanitizer build takes about
// ten times as long for the same drawing.
#if defined(__OPTIMIZE__)
constexpr double kMaxPlotSeconds = 3.0;
#else
constexpr double kMaxPlotSeconds = 10.0;
#endif

// In a child made to run it: becomes the program with the arguments (its name first), or ends
// with 127 when the program cannot be run.
[[noreturn]] inline void ExecProgram(const char* program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
}

// Whether anything has the name, a dangling link included.
inline bool Exists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// A 16-bit stereo WAV file of frames frames of silence at 44.1 kHz, as its bytes.
inline std::string SilentWav(uint32_t frames)
{
    std::string wav = "RIFF";
    const auto put = [&wav](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(36 + frames * 4, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
    wav += "data";
    put(frames * 4, 4);
    wav += std::string(frames * 4, '\0');
    return wav;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The hidden files the tool makes beside its outputs.
inline std::vector<std::string> HiddenFiles(const std::string& folder)
{
    std::vector<std::string> found;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name[0] == '.' && name != "." && name != "..")
            {
                found.push_back(name);
            }
        }
        closedir(directory);
    }
    return found;
}

// A folder of the test process's own, emptied.
inline std::string FreshFolder(const std::string& name)
{
    const std::string folder = OrvexTest::ProcessFolder() + "/" + name;
    if (system(("rm -rf '" + folder + "'").c_str()) != 0)
    {
        ADD_FAILURE() << "cannot clear " << folder;
    }
    mkdir(folder.c_str(), 0777);
    return folder;
}

// The render command run in the test's own process, its warnings written to warnings.
inline bool RunTool(const std::vector<std::string>& arguments, std::string& error,
                    FILE* warnings = stderr)
{
    PhaserHost::CCommandLine line;
    if (!line.Parse(arguments, error))
    {
        return false;
    }
    PhaserHost::CRenderSession session;
    return session.Run(line, error, warnings);
}

// What the warnings of a run said.
struct CWarnings
{
    CWarnings() : file(tmpfile()) {}
    ~CWarnings() { fclose(file); }
    CWarnings(const CWarnings&) = delete;
    CWarnings& operator=(const CWarnings&) = delete;
    std::string Text() const
    {
        fflush(file);
        rewind(file);
        std::string text;
        char buffer[512];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        {
            text.append(buffer, got);
        }
        return text;
    }
    FILE* file;
};

// The files without a name (the tool's temporary files while it writes them) that the program
// holds open in folder: their paths in /proc, which reach them (stat gives their size).
inline std::vector<std::string> UnnamedOpenFiles(pid_t program, const std::string& folder)
{
    std::vector<std::string> found;
    const std::string descriptors = "/proc/" + std::to_string(program) + "/fd";
    if (DIR* directory = opendir(descriptors.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            char target[4096];
            const ssize_t length =
                readlinkat(dirfd(directory), entry->d_name, target, sizeof target - 1);
            const std::string named(target, length > 0 ? size_t(length) : 0);
            if (named.compare(0, folder.size() + 1, folder + "/") == 0 &&
                named.find('/', folder.size() + 1) == std::string::npos && named.size() > 10 &&
                named.compare(named.size() - 10, 10, " (deleted)") == 0)
            {
                found.push_back(descriptors + "/" + entry->d_name);
            }
        }
        closedir(directory);
    }
    return found;
}

} // namespace HostToolTest

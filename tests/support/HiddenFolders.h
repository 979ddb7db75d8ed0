#pragma once

// Runs a program where some folders look empty: in a mount namespace of its own (a user
// namespace too when not root), each folder covered by an empty tmpfs. Nothing outside the
// child sees the change. For tests of what a program does on a system without some files.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace OrvexTest
{

// The exit status given when the namespace cannot be made here (no privilege for it).
constexpr int kNoNamespace = 77;

namespace Detail
{
inline bool WriteFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}
} // namespace Detail

// The program's exit status (128 + signal when killed), kNoNamespace when the folders could not
// be hidden; -1 when it could not be started. environment adds NAME=VALUE entries.
inline int RunWithFoldersHidden(const std::vector<std::string>& hidden,
                                const std::vector<std::string>& arguments,
                                const std::vector<std::string>& environment = {})
{
    const pid_t child = fork();
    if (child == 0)
    {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (uid != 0)
        {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                !Detail::WriteFile("/proc/self/setgroups", "deny") ||
                !Detail::WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !Detail::WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                _exit(kNoNamespace);
        }
        else if (unshare(CLONE_NEWNS) != 0)
        {
            _exit(kNoNamespace);
        }
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(kNoNamespace);
        for (const std::string& folder : hidden)
            if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
                _exit(kNoNamespace);
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace OrvexTest

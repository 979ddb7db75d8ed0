/*
 * Checks how the user's preferences folder, the plug-in's own folder below it and the data folder
 * are worked out, and which folders get created on the way. The tests steer the code through
 * XDG_CONFIG_HOME and HOME, which belong to the whole process, so each test that depends on them
 * sets them itself. Returned texts are arrays owned by the caller and pass through one helper that
 * frees them.
 */
#include "audio/plugin/PluginFolders.h"
#include "audio/plugin/UserPreferencesFolder.h"

#include "../TestFiles.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

using namespace Orvex::Audio::Plugin;
using Orvex::Audio::Plugin::Tests::CTempFolder;

namespace
{

// Takes ownership of the array and frees it on return. Null becomes "(null)", which lets a test
// tell a missing path from an empty one.
std::string Take(char* text)
{
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? std::string(text) : std::string("(null)");
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int CountEntries(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    int entries = 0;
    // Skipping names that begin with a dot leaves out "." and "..", but hidden entries too.
    while (dirent* entry = readdir(dir))
        entries += entry->d_name[0] != '.' ? 1 : 0;
    closedir(dir);
    return entries;
}

} // namespace

TEST(UserPreferencesFolder, ComesFromTheConfigFolderOrTheHomeFolder)
{
    struct Case
    {
        const char* config;
        const char* home;
        const char* expected;
    } cases[] = {{"/cfg", "/home/u", "/cfg/Preferences"},
                 {nullptr, "/home/u", "/home/u/.config/Preferences"},
                 {"relative", "/home/u", "/home/u/.config/Preferences"},
                 {"", "/home/u", "/home/u/.config/Preferences"},
                 {nullptr, nullptr, "(null)"},
                 {"relative", "also/relative", "(null)"}};
    for (const Case& c : cases)
    {
        // A null in the table unsets the variable, so no value is carried over from the case
        // before. A relative or empty config value counts as unset: "relative" with "/home/u"
        // gives "/home/u/.config/Preferences".
        c.config != nullptr ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home != nullptr ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        char* path = nullptr;
        GetUserPreferencesFolderPath(path);
        EXPECT_EQ(c.expected, Take(path))
            << (c.config ? c.config : "-") << " " << (c.home ? c.home : "-");
    }
}

// The configuration folder of a fresh account may not exist, nor the folders above it: every
// missing level is made (private to the user), or the settings could never be saved.
TEST(PluginFolders, PreferencesFoldersAreMadeUnderTheUserFolderWhateverIsMissing)
{
    CTempFolder folder;
    // The cases cover an existing folder, two missing levels, a trailing slash and four missing
    // levels.
    for (const std::string& config : {folder.path, folder.path + "/new/config",
                                      folder.path + "/new/config/", folder.path + "/deep/a/b/c"})
    {
        SCOPED_TRACE(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        char* path = nullptr;
        GetPluginPreferencesFolderPath("Skarvel Audio", path);
        const std::string made = Take(path);
        // Position 0 means that the path begins with the configured folder.
        EXPECT_EQ(0u, made.find(config)) << made;
        EXPECT_NE(std::string::npos, made.find("/Preferences/Skarvel Audio/plugin_config_tests"));
        EXPECT_TRUE(IsFolder(made));
        struct stat info;
        ASSERT_EQ(0, stat(config.c_str(), &info));
        EXPECT_EQ(0700u, info.st_mode & 0777u);
    }

    // A file where a folder should be: nothing is made below it, and the path is still given.
    const std::string file = folder.path + "/file";
    // creat returns a descriptor, and close fails on -1, so this one check covers both calls.
    ASSERT_EQ(0, close(creat(file.c_str(), 0600)));
    setenv("XDG_CONFIG_HOME", (file + "/config").c_str(), 1);
    char* path = nullptr;
    GetPluginPreferencesFolderPath("Skarvel Audio", path);
    EXPECT_FALSE(IsFolder(Take(path)));
}

TEST(PluginFolders, WithoutAnAbsoluteBaseNothingIsCreated)
{
    CTempFolder folder;
    char* cwd = getcwd(nullptr, 0);
    // Moves into an empty folder, so that anything made from a relative path would land there and
    // be counted below.
    ASSERT_EQ(0, chdir(folder.path.c_str()));
    setenv("XDG_CONFIG_HOME", "relative", 1);
    unsetenv("HOME");
    char* path = nullptr;
    GetPluginPreferencesFolderPath("Skarvel Audio", path);
    // Take would give "(null)" for null, so this asks for a text that exists and is empty.
    EXPECT_EQ("", Take(path));
    MakeFolderPath("base", "a", "b", path);
    EXPECT_EQ("", Take(path));
    MakeFolderPath(nullptr, "a", "b", path);
    EXPECT_EQ("", Take(path));
    EXPECT_EQ(0, CountEntries(folder.path));
    // The working folder is shared by the whole process, so it is put back for the tests that
    // follow.
    EXPECT_EQ(0, chdir(cwd));
    free(cwd);
}

TEST(PluginFolders, DataFolderIsNamedAfterTheExecutable)
{
    char* path = nullptr;
    GetPluginDataFolderPath(path);
    const std::string folder = Take(path);
    char resolved[4096];
    ASSERT_NE(nullptr, realpath("/proc/self/exe", resolved));
    const std::string exe(resolved);
    EXPECT_EQ(exe.substr(0, exe.rfind('/')) + "/plugin_config_tests data", folder);
}

/*
 * Loads a copy of the plug-in test module from a temporary folder and checks that its data paths
 * follow the place and name of that copy. The loader struct lays out the files, points the user's
 * configuration folder into the temporary folder, opens the module and looks up two exported
 * functions. The tests then compare the paths and preset names these functions write into a
 * buffer. A setup that stops early leaves the function pointers null, so every test asserts its
 * pointer before calling through it.
 */
#include "../TestFiles.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

using Orvex::Audio::Plugin::Tests::CTempFolder;
using Orvex::Audio::Plugin::Tests::WriteFile;

namespace
{

typedef int (*TPathFunction)(int, char*, int);
typedef int (*TNamesFunction)(char*, int);

bool CopyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    // Inserting the buffer leaves the state of the input stream alone, so in.good() below tells
    // whether the source opened. If no character could be copied, the insertion marks the output
    // as failed.
    out << in.rdbuf();
    return in.good() && out.good();
}

// The test module copied as "P.so" into a folder of its own, beside "P data", and loaded.
struct CLoadedPlugin
{
    CLoadedPlugin()
    {
        moduleFile = folder.Path("P.so");
        dataFolder = folder.Path("P data");
        if (!CopyFile(ORVEX_PLUGIN_TEST_MODULE, moduleFile))
            return;
        mkdir(dataFolder.c_str(), 0700);
        mkdir((dataFolder + "/Presets").c_str(), 0700);
        WriteFile(dataFolder + "/Presets/factory.presets",
                  "<Bank><PresetCount>2</PresetCount>"
                  "<Preset0><version>2</version><progName>Near</progName></Preset0>"
                  "<Preset1><version>2</version><progName>Far</progName></Preset1></Bank>");
        settings = folder.Path("settings");
        mkdir(settings.c_str(), 0700);
        // Set before the module is loaded, so its code finds this folder whenever it first asks.
        setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
        // RTLD_NOW resolves all symbols here, so a missing one fails the load instead of a later
        // call.
        handle = dlopen(moduleFile.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;
        path = reinterpret_cast<TPathFunction>(dlsym(handle, "OrvexPluginTestPath"));
        names = reinterpret_cast<TNamesFunction>(dlsym(handle, "OrvexPluginTestPresetNames"));
    }
    ~CLoadedPlugin()
    {
        if (handle != nullptr)
            dlclose(handle);
    }
    std::string Path(int which) const
    {
        char buffer[4096];
        // A negative result becomes "?", which equals none of the expected paths.
        return path(which, buffer, sizeof buffer) >= 0 ? std::string(buffer) : std::string("?");
    }

    CTempFolder folder;
    std::string moduleFile;
    std::string dataFolder;
    std::string settings;
    void* handle = nullptr;
    TPathFunction path = nullptr;
    TNamesFunction names = nullptr;
};

} // namespace

TEST(DataFolderBesideModule, PathsFollowTheModuleFile)
{
    CLoadedPlugin plugin;
    ASSERT_NE(nullptr, plugin.path) << dlerror();
    EXPECT_EQ(plugin.dataFolder, plugin.Path(0));
    EXPECT_EQ(plugin.dataFolder + "/Model/model.model", plugin.Path(1));
    EXPECT_EQ(plugin.dataFolder + "/Presets/factory.presets", plugin.Path(3));
    EXPECT_EQ(plugin.settings + "/Preferences/Skarvel Audio/P/global.pref", plugin.Path(2));
}

TEST(DataFolderBesideModule, PreferencesFoldersAreCreatedWithoutWritingTheFile)
{
    CLoadedPlugin plugin;
    ASSERT_NE(nullptr, plugin.path) << dlerror();
    // Called for its side effect: asking for the settings path creates the folders above the file.
    plugin.Path(2);
    struct stat info;
    const std::string folder = plugin.settings + "/Preferences/Skarvel Audio/P";
    ASSERT_EQ(0, stat(folder.c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(0700u, info.st_mode & 0777u);
    EXPECT_NE(0, stat((folder + "/global.pref").c_str(), &info));
}

TEST(DataFolderBesideModule, InstanceTakesItsPresetsFromTheBankInTheDataFolder)
{
    CLoadedPlugin plugin;
    ASSERT_NE(nullptr, plugin.names) << dlerror();
    char buffer[4096];
    ASSERT_GE(plugin.names(buffer, sizeof buffer), 0);
    // The names come from the two-preset bank written beside the copied module, in the order of
    // that bank.
    EXPECT_STREQ("Near;Far;", buffer);
}

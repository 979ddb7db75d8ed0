/*
 * Exercises the default settings of the plug-in core through a real preferences folder: what they
 * start with, what Save writes, what Load takes back, and when a file on disk is left alone. Most
 * tests build a CSettingsFixture, change one settings object obtained from Make, save it, and read
 * the result through a second object or straight from the file. That second object stands for a
 * later run, since it shares nothing with the first but the folder and the parameter descriptions.
 * Refusals are followed over three channels: stderr, the notice for the editor and the message of
 * Save. The last test covers the configuration object that loads the settings once for several
 * instances.
 */
#include "audio/plugin/CAudioPluginDefaultSettings.h"

#include "../PluginTestSupport.h"
#include "audio/plugin/TAudioPluginConfig.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "core/Serialization/CXmlDataObject.h"
#include "datamodel/Objects/CParamInfo.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>

#include <memory>
#include <string>

using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::Tests;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::IConstParamInfo;

namespace
{

typedef Orvex::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> TInfos;

// count descriptions, parameter i ranging from -i to i + 1.
void MakeInfos(TInfos& infos, int count)
{
    // The range differs for each index, so a mapping that took its limits from the wrong parameter
    // shows up in a comparison. Parameter 4, for example, runs from -4 to 5. A count of 0 leaves
    // the list empty, which the tests use for a plug-in without outputs.
    infos.SetSize(count, false);
    for (int i = 0; i < count; ++i)
    {
        infos.GetElement(i).SetMax(static_cast<float>(i + 1));
        infos.GetElement(i).SetMin(static_cast<float>(-i));
    }
}

// Default settings over a preferences folder and a data folder inside a temporary folder.
struct CSettingsFixture
{
    // The defaults of 10 inputs and 3 outputs match the sizes of the settings lists that most
    // tests create. A test that passes other counts has to size its lists to fit.
    CSettingsFixture(int inputs = 10, int outputs = 3)
    {
        data = folder.Path("data");
        preferences = folder.Path("prefs");
        paths.SetData(data.c_str());
        paths.SetPreferences(preferences.c_str());
        // Only the preferences folder is created on disk, because the settings file is written
        // there. The data folder stays a mere path prefix that skin paths are compared with.
        mkdir(preferences.c_str(), 0700);
        MakeInfos(inputInfos, inputs);
        MakeInfos(outputInfos, outputs);
    }
    // Gives a new object over the same folders at each call and does not load the file, so a test
    // decides itself when Load runs. The object receives the address of paths, so the fixture has
    // to be declared before it and outlive it.
    std::unique_ptr<CAudioPluginDefaultSettings> Make()
    {
        auto settings = std::make_unique<CAudioPluginDefaultSettings>(&paths, data.c_str());
        settings->SetParameterInfos(inputInfos, outputInfos);
        return settings;
    }
    std::string PrefFile() const { return preferences + "/global.pref"; }

    // Declared first, so it exists before the constructor body builds paths from it, and it is
    // destroyed last, which removes the files only after the other members are gone.
    CTempFolder folder;
    std::string data;
    std::string preferences;
    CTestFilePaths paths;
    TInfos inputInfos;
    TInfos outputInfos;
};

// GetSkinFile hands over an array that the caller must release with delete[], so the text is
// copied before that. The pointer must not be null by then, as std::string cannot be built from a
// null pointer.
std::string SkinFileOf(CAudioPluginDefaultSettings& settings)
{
    char* path = nullptr;
    settings.GetSkinFile(path);
    std::string text(path);
    delete[] path;
    return text;
}

} // namespace

TEST(CAudioPluginDefaultSettings, TenInputsMapToControllersZeroToNineOnAnyChannel)
{
    CSettingsFixture fixture(10, 0);
    auto settings = fixture.Make();
    CMIDICCSettings target(10);
    settings->GetInputCCSettings(target);
    for (int i = 0; i < 10; ++i)
    {
        // Channel 0 is the "any channel" of the test's name. The mappings also start disabled, so
        // a controller does nothing to a parameter until its entry is enabled.
        EXPECT_EQ(0, target.GetAt(i).GetChannel()) << i;
        EXPECT_EQ(i, target.GetAt(i).GetControlNumber()) << i;
        EXPECT_FALSE(target.GetAt(i).IsEnabled()) << i;
        EXPECT_EQ(static_cast<float>(-i), target.GetAt(i).GetMin()) << i;
        EXPECT_EQ(static_cast<float>(i + 1), target.GetAt(i).GetMax()) << i;
    }
}

// With more parameters than one channel has controllers, channels count from 1 and each holds
// numbers 0 to 127. Input 127 is the last on channel 1, and input 128 wraps to channel 2, number
// 0. In the cases below outputs sit one number further on: output 0 has number 1, output 126 has
// 127, and output 127 is already the one that wraps.
TEST(CAudioPluginDefaultSettings, ManyParametersSpreadOverChannels)
{
    CSettingsFixture fixture(129, 128);
    auto settings = fixture.Make();
    CMIDICCSettings inputs(129);
    CMIDICCSettings outputs(128);
    settings->GetInputCCSettings(inputs);
    settings->GetOutputCCSettings(outputs);
    struct Case
    {
        // A reference, so one table can hold cases for both lists without copying them. The lists
        // must be filled before the loop reads through it.
        const CMIDICCSettings& settings;
        int index;
        int channel;
        int number;
    } cases[] = {{inputs, 0, 1, 0},  {inputs, 127, 1, 127},  {inputs, 128, 2, 0},
                 {outputs, 0, 1, 1}, {outputs, 126, 1, 127}, {outputs, 127, 2, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.channel, c.settings.GetAt(c.index).GetChannel()) << c.index;
        EXPECT_EQ(c.number, c.settings.GetAt(c.index).GetControlNumber()) << c.index;
    }
}

TEST(CAudioPluginDefaultSettings, GlobalPrefRoundTripsThroughTheSettingsFolder)
{
    // The inner block destroys the first settings object before the second is made, so the values
    // checked afterwards can only have come through the file.
    CSettingsFixture fixture;
    {
        auto settings = fixture.Make();
        CMIDICCSettings inputs(10);
        settings->GetInputCCSettings(inputs);
        // Only entry 4 is changed here. Entry 3 is checked after loading to show that the change
        // did not spill over to a neighbour.
        inputs.GetMutableAt(4).SetEnabled(true);
        inputs.GetMutableAt(4).SetChannel(5);
        inputs.GetMutableAt(4).SetCurve(9);
        settings->SetInputCCSettings(inputs);
        CMIDICCSettings outputs(3);
        settings->GetOutputCCSettings(outputs);
        outputs.GetMutableAt(2).SetControlNumber(100);
        settings->SetOutputCCSettings(outputs);
        CAutomationSettings automation(3);
        // Entry 0 is switched off and entry 1 left as constructed, so the loaded list has to show
        // both states and not one value for all.
        automation.GetMutableAt(0).SetEnabled(false);
        settings->SetAutomationOutputSettings(automation);
        settings->SetOutputRefreshRate(25.0);
        settings->SetSkinFile("/elsewhere/skin.xml");
        settings->Save(ESettingsSave::Asked, nullptr);
    }
    const std::string text = ReadFile(fixture.PrefFile());
    EXPECT_NE(std::string::npos, text.find("<GlobalSettings>")) << text;
    EXPECT_NE(std::string::npos, text.find("<version>3</version>")) << text;
    EXPECT_NE(std::string::npos, text.find("<itemCount>10</itemCount>")) << text;

    auto loaded = fixture.Make();
    loaded->Load();
    CMIDICCSettings inputs(10);
    loaded->GetInputCCSettings(inputs);
    EXPECT_TRUE(inputs.GetAt(4).IsEnabled());
    EXPECT_EQ(5, inputs.GetAt(4).GetChannel());
    EXPECT_EQ(9, inputs.GetAt(4).GetCurve());
    EXPECT_FALSE(inputs.GetAt(3).IsEnabled());
    CMIDICCSettings outputs(3);
    loaded->GetOutputCCSettings(outputs);
    EXPECT_EQ(100, outputs.GetAt(2).GetControlNumber());
    CAutomationSettings automation(3);
    loaded->GetAutomationOutputSettings(automation);
    EXPECT_FALSE(automation.GetAt(0).IsEnabled());
    EXPECT_TRUE(automation.GetAt(1).IsEnabled());
    EXPECT_EQ(25.0, loaded->GetOutputRefreshRate());
    EXPECT_EQ("/elsewhere/skin.xml", SkinFileOf(*loaded));

    // The file was replaced as a whole: nothing but it is left in the folder.
    DIR* dir = opendir(fixture.preferences.c_str());
    int entries = 0;
    // Names that begin with a dot are not counted, which takes out the folder's own "." and ".."
    // entries. What remains should be global.pref alone.
    while (dirent* entry = readdir(dir))
        entries += entry->d_name[0] != '.' ? 1 : 0;
    closedir(dir);
    EXPECT_EQ(1, entries);
}

TEST(CAudioPluginDefaultSettings, SkinInsideTheDataFolderIsStoredRelative)
{
    CSettingsFixture fixture;
    auto settings = fixture.Make();
    // The skin lies under the data folder, so the file holds just "Skins/dark.xml". Load puts the
    // data folder in front again, and callers get the full path back.
    settings->SetSkinFile((fixture.data + "/Skins/dark.xml").c_str());
    settings->Save(ESettingsSave::Asked, nullptr);
    EXPECT_NE(std::string::npos,
              ReadFile(fixture.PrefFile()).find("<skinFile>Skins/dark.xml</skinFile>"));
    auto loaded = fixture.Make();
    loaded->Load();
    EXPECT_EQ(fixture.data + "/Skins/dark.xml", SkinFileOf(*loaded));

    // Paths compare case-sensitively: another letter case lies outside the data folder.
    std::string other = fixture.data + "/Skins/x.xml";
    other[other.size() - 12] = 'D';
    settings->SetSkinFile(other.c_str());
    settings->Save(ESettingsSave::Asked, nullptr);
    loaded->Load();
    EXPECT_EQ(other, SkinFileOf(*loaded));
}

TEST(CAudioPluginDefaultSettings, OlderFilesTakeTheMissingDefaults)
{
    CSettingsFixture fixture;
    auto settings = fixture.Make();
    // A default of 40 differs from both the 50 seen in other tests and the 99 in the file. The
    // check for 40 below therefore proves that the rate in a version 1 or 2 file is passed over in
    // favour of the default set here.
    settings->SetDefaultOutputRefreshRate(40.0);
    struct Case
    {
        // The file enables all three automation entries in both cases. Version 1 still ends with
        // entry 0 off, while version 2 takes it from the file. Both cases load into the same
        // object, so the second Load also has to undo what the first one left.
        int version;
        bool automationDisabled;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases)
    {
        WriteFile(fixture.PrefFile(),
                  "<GlobalSettings><version>" + std::to_string(c.version) +
                      "</version><skinFile>/s.xml</skinFile>"
                      "<outputAutomationSettings><item0><enabled>1</enabled></item0>"
                      "<item1><enabled>1</enabled></item1><item2><enabled>1</enabled></item2>"
                      "</outputAutomationSettings>"
                      "<outputRefreshRate>99</outputRefreshRate></GlobalSettings>");
        settings->Load();
        CAutomationSettings automation(3);
        settings->GetAutomationOutputSettings(automation);
        EXPECT_EQ(!c.automationDisabled, automation.GetAt(0).IsEnabled()) << c.version;
        EXPECT_EQ(40.0, settings->GetOutputRefreshRate()) << c.version;
        EXPECT_EQ("/s.xml", SkinFileOf(*settings));
    }
}

TEST(CAudioPluginDefaultSettings, ShortListsLeaveTheRemainingDefaults)
{
    // The file claims nine items, holds one, and meets a plug-in with four inputs. Item 0 takes
    // number 50 from the file, and the checked entries 1 and 3 keep their default numbers 1 and 3.
    // The missing refresh rate falls back to 50.
    CSettingsFixture fixture(4, 0);
    auto settings = fixture.Make();
    WriteFile(fixture.PrefFile(), "<GlobalSettings><version>3</version>"
                                  "<inputCCSettings><itemCount>9</itemCount>"
                                  "<item0><number>50</number></item0></inputCCSettings>"
                                  "</GlobalSettings>");
    settings->Load();
    CMIDICCSettings inputs(4);
    settings->GetInputCCSettings(inputs);
    EXPECT_EQ(50, inputs.GetAt(0).GetControlNumber());
    EXPECT_EQ(1, inputs.GetAt(1).GetControlNumber());
    EXPECT_EQ(3, inputs.GetAt(3).GetControlNumber());
    EXPECT_EQ(50.0, settings->GetOutputRefreshRate());
}

TEST(CAudioPluginDefaultSettings, WithoutAPreferencesPathNothingIsReadOrWritten)
{
    CTempFolder folder;
    CTestFilePaths paths;
    paths.SetData(folder.Path("data").c_str());
    // A relative folder is not accepted, and the preferences path becomes empty. The process then
    // moves into a folder that does hold a global.pref, so code that treated the empty path as a
    // name relative to the working directory would find that file and be caught.
    paths.SetPreferences("relative/prefs");
    EXPECT_STREQ("", paths.GetGlobalPreferencesFilePath());
    char* cwd = getcwd(nullptr, 0);
    ASSERT_EQ(0, chdir(folder.path.c_str()));
    WriteFile(folder.Path("global.pref"),
              "<GlobalSettings><version>3</version><outputRefreshRate>7</outputRefreshRate>"
              "</GlobalSettings>");
    CAudioPluginDefaultSettings settings(&paths, folder.Path("data").c_str());
    // 12 is neither the default of 50 nor the 7 in the file, so it survives only if Load changes
    // nothing. The file must still say 7 afterwards, which shows that Save wrote nothing either.
    settings.SetOutputRefreshRate(12.0);
    settings.Load();
    settings.Save(ESettingsSave::Asked, nullptr);
    EXPECT_EQ(12.0, settings.GetOutputRefreshRate());
    // Going back before the temporary folder is removed keeps later tests from running in a
    // directory that no longer exists. The path came from getcwd with a null buffer, which
    // allocates it with malloc, hence free and not delete[].
    EXPECT_EQ(0, chdir(cwd));
    free(cwd);
    EXPECT_NE(std::string::npos, ReadFile(folder.Path("global.pref")).find(">7<"));
}

// How a settings file the plug-in does not read is left: exactly as it was.
struct CFileIdentity
{
    // The inode is part of the comparison because equal bytes are not enough: a file replaced by a
    // new one with the same content would otherwise count as untouched.
    bool present = false;
    mode_t type = 0;
    ino_t inode = 0;
    std::string content; // the bytes of a file, the target of a link
    bool operator==(const CFileIdentity& other) const
    {
        return present == other.present && type == other.type && inode == other.inode &&
               content == other.content;
    }
};

CFileIdentity IdentityOf(const std::string& path)
{
    CFileIdentity identity;
    struct stat status;
    // lstat looks at the link itself and not at its target, so a link to nothing still counts as
    // present and a link to a folder is not mistaken for the folder. For a folder the content
    // stays empty, and type and inode have to tell.
    identity.present = lstat(path.c_str(), &status) == 0;
    if (!identity.present)
        return identity;
    identity.type = status.st_mode & S_IFMT;
    identity.inode = status.st_ino;
    if (S_ISREG(status.st_mode))
        identity.content = ReadFile(path);
    else if (S_ISLNK(status.st_mode))
    {
        char target[4096] = {};
        // readlink returns the length and writes no terminating zero, so the string is built from
        // that count.
        identity.content = std::string(target, readlink(path.c_str(), target, sizeof target - 1));
    }
    return identity;
}

// Files that are there and are not read: a typo that leaves them malformed, UTF-16, cut short,
// a folder, links to nothing and to a folder. Each is refused once (on stderr, and once to the
// editor), the defaults hold, and no automatic save writes over it, however often it runs.
TEST(CAudioPluginDefaultSettings, ARefusedFileIsNeverWrittenOverByAnAutomaticSave)
{
    const std::string valid = "<GlobalSettings><version>3</version><skinFile>/s.xml</skinFile>"
                              "<outputRefreshRate>33</outputRefreshRate></GlobalSettings>";
    // Each character is followed by a zero byte, which makes little-endian UTF-16 out of plain
    // ASCII. The UTF-16 case puts the byte order mark FF FE in front.
    std::string wide;
    for (char c : valid)
        wide += std::string(1, c) + '\0';
    struct CCase
    {
        // make receives the path of the settings file and its folder and puts the obstacle there.
        // reason is a piece of text that must turn up in the stderr line, in the editor's notice
        // and in the message of each refused save.
        const char* name;
        std::function<void(const std::string& path, const std::string& folder)> make;
        const char* reason;
    };
    const CCase cases[] = {
        {"a typo",
         [&](const std::string& path, const std::string&)
         { WriteFile(path, "<GlobalSettings><version>3</versoin></GlobalSettings>"); },
         "no well-formed XML"},
        {"UTF-16",
         [&](const std::string& path, const std::string&) { WriteFile(path, "\xff\xfe" + wide); },
         "UTF-16"},
        {"cut short",
         [&](const std::string& path, const std::string&)
         { WriteFile(path, valid.substr(0, valid.size() / 2)); },
         "no well-formed XML"},
        {"a folder",
         [&](const std::string& path, const std::string&) { mkdir(path.c_str(), 0700); }, "folder"},
        {"a link to nothing",
         [&](const std::string& path, const std::string&)
         { ASSERT_EQ(0, symlink("gone.pref", path.c_str())); },
         "link that leads to no file"},
        {"a link to a folder",
         [&](const std::string& path, const std::string& folder)
         {
             // A relative link target is resolved from the folder that holds the link, so the
             // target has to be made in the preferences folder itself.
             mkdir((folder + "/elsewhere").c_str(), 0700);
             ASSERT_EQ(0, symlink("elsewhere", path.c_str()));
         },
         "folder"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so no obstacle or earlier refusal carries over to the next
        // one.
        CSettingsFixture fixture;
        c.make(fixture.PrefFile(), fixture.preferences);
        const CFileIdentity before = IdentityOf(fixture.PrefFile());
        auto settings = fixture.Make();
        testing::internal::CaptureStderr();
        settings->Load();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos,
                  said.find("global settings \"" + fixture.PrefFile() + "\" refused: "))
            << said;
        EXPECT_NE(std::string::npos, said.find(c.reason)) << said;
        // The first line break is also the last character, so exactly one line was written. Empty
        // output would pass this check as well, because npos equals size() - 1 for a size of 0,
        // but the searches above already rule that out.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_EQ(50.0, settings->GetOutputRefreshRate());

        Orvex::Core::CCharString notice;
        // Taking the notice uses it up: the first call returns true and fills in the text, the
        // second returns false.
        ASSERT_TRUE(settings->TakeRefusalNotice(notice));
        EXPECT_NE(std::string::npos, std::string(notice.GetString()).find(c.reason));
        EXPECT_FALSE(settings->TakeRefusalNotice(notice)) << "told twice";

        // The skin is changed so that the automatic save has something new to write. Without a
        // difference, an untouched file would prove nothing.
        settings->SetSkinFile("/other/skin.xml");
        // Capturing starts afresh after Load, so the empty text expected below means that the
        // repeated saves added no line of their own. They still return false and give the reason
        // in the message each time.
        testing::internal::CaptureStderr();
        for (int opening = 0; opening < 3; ++opening)
        {
            Orvex::Core::CCharString message;
            EXPECT_FALSE(settings->Save(ESettingsSave::Automatic, &message));
            EXPECT_NE(std::string::npos, std::string(message.GetString()).find(c.reason));
        }
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_TRUE(before == IdentityOf(fixture.PrefFile()));
    }
}

// A file made broken after the run read it (another program, the user's editor) is judged when
// the automatic save comes, as Load would have judged it.
TEST(CAudioPluginDefaultSettings, AFileBrokenSinceLoadIsNotWrittenOverEither)
{
    CSettingsFixture fixture;
    auto settings = fixture.Make();
    // No file exists yet at this point, so Load finds nothing to refuse. The broken text is
    // written only afterwards, and its root element is never closed. The first automatic save has
    // to discover that and report it, and the second must refuse in silence.
    settings->Load();
    WriteFile(fixture.PrefFile(), "<GlobalSettings><version>3</version>");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(settings->Save(ESettingsSave::Automatic, nullptr));
    EXPECT_FALSE(settings->Save(ESettingsSave::Automatic, nullptr));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("refused")) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
    EXPECT_EQ("<GlobalSettings><version>3</version>", ReadFile(fixture.PrefFile()));
}

// An automatic save of what the file already holds writes nothing: the file keeps its inode and
// its time. A changed text is written, through a new file renamed into place.
TEST(CAudioPluginDefaultSettings, AnAutomaticSaveWritesOnlyAChangedText)
{
    CSettingsFixture fixture;
    auto settings = fixture.Make();
    ASSERT_TRUE(settings->Save(ESettingsSave::Asked, nullptr));
    // Both times are set far into the past, 1,000,000 seconds after the epoch. A rewrite within
    // the same second as the first save would otherwise leave st_mtime looking unchanged.
    const struct timeval past[2] = {{1000000, 0}, {1000000, 0}};
    ASSERT_EQ(0, utimes(fixture.PrefFile().c_str(), past));
    struct stat before;
    ASSERT_EQ(0, stat(fixture.PrefFile().c_str(), &before));

    // The second object loads what the first one saved, so its text equals the file's. Save
    // returns true although it writes nothing, so true means the file holds the settings, not that
    // it was written.
    auto loaded = fixture.Make();
    loaded->Load();
    EXPECT_TRUE(loaded->Save(ESettingsSave::Automatic, nullptr));
    struct stat after;
    ASSERT_EQ(0, stat(fixture.PrefFile().c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtime, after.st_mtime);

    loaded->SetSkinFile("/other/skin.xml");
    EXPECT_TRUE(loaded->Save(ESettingsSave::Automatic, nullptr));
    ASSERT_EQ(0, stat(fixture.PrefFile().c_str(), &after));
    // The new file exists beside the old one until the rename, so the two cannot share an inode. A
    // different number shows that the file was replaced and not overwritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_NE(std::string::npos, ReadFile(fixture.PrefFile()).find("/other/skin.xml"));
}

// A save the user asks for writes the new settings and keeps the refused file beside them,
// under a name no earlier kept file has; it says where. What is no regular file is not
// replaced, and nothing is kept of it.
TEST(CAudioPluginDefaultSettings, ASaveTheUserAsksForKeepsTheRefusedFileBeside)
{
    CSettingsFixture fixture;
    const std::string broken = "<GlobalSettings><version>3</versoin>";
    WriteFile(fixture.PrefFile(), broken);
    // The plain ".refused" name is taken in advance, so the broken file has to go to ".refused.1".
    // The checks below also make sure that the earlier one keeps its text.
    WriteFile(fixture.PrefFile() + ".refused", "an earlier one");
    auto settings = fixture.Make();
    // One capture spans Load and Save, because the place of the kept file is to appear on stderr
    // as well as in the message.
    testing::internal::CaptureStderr();
    settings->Load();
    settings->SetOutputRefreshRate(20.0);
    Orvex::Core::CCharString message;
    EXPECT_TRUE(settings->Save(ESettingsSave::Asked, &message));
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string kept = fixture.PrefFile() + ".refused.1";
    EXPECT_NE(std::string::npos, std::string(message.GetString()).find(kept))
        << message.GetString();
    EXPECT_NE(std::string::npos, said.find(kept)) << said;
    EXPECT_EQ(broken, ReadFile(kept));
    EXPECT_EQ("an earlier one", ReadFile(fixture.PrefFile() + ".refused"));
    auto loaded = fixture.Make();
    loaded->Load();
    EXPECT_EQ(20.0, loaded->GetOutputRefreshRate());
    // The file is the plug-in's again: automatic saves write it, and nothing more is kept.
    settings->SetOutputRefreshRate(21.0);
    EXPECT_TRUE(settings->Save(ESettingsSave::Automatic, nullptr));
    EXPECT_NE(std::string::npos, ReadFile(fixture.PrefFile()).find(">21<"));
    // A second kept copy would get the next free name, ".refused.2". Its absence shows that the
    // automatic save no longer treats the file as refused.
    EXPECT_NE(0, access((fixture.PrefFile() + ".refused.2").c_str(), F_OK));

    CSettingsFixture folder;
    // A folder stands where the settings file should be. Even a save the user asks for returns
    // false here; the folder must still be there and must not have been moved to a ".refused"
    // name.
    mkdir(folder.PrefFile().c_str(), 0700);
    auto other = folder.Make();
    // The output is captured only to keep the refusal line out of the test log, and the text is
    // dropped. What counts here is the message.
    testing::internal::CaptureStderr();
    other->Load();
    EXPECT_FALSE(other->Save(ESettingsSave::Asked, &message));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, std::string(message.GetString()).find("no regular file"))
        << message.GetString();
    struct stat status;
    EXPECT_TRUE(stat(folder.PrefFile().c_str(), &status) == 0 && S_ISDIR(status.st_mode));
    EXPECT_NE(0, access((folder.PrefFile() + ".refused").c_str(), F_OK));
}

TEST(CAudioPluginDefaultSettings, SettersNotifyWhileTheGetterCanReenter)
{
    CSettingsFixture fixture;
    auto settings = fixture.Make();

    // A listener that reads the defaults back on the same thread, as instances do.
    struct CReader : Orvex::Core::ICommand
    {
        CAudioPluginDefaultSettings* settings = nullptr;
        CMIDICCSettings copy{10};
        int count = 0;
        void Execute() override
        {
            // Reads back from inside the notification, on the thread that is still within the
            // setter. If the setter held a non-recursive lock while it notified, this call would
            // never return.
            settings->GetInputCCSettings(copy);
            ++count;
        }
    } reader;
    reader.settings = settings.get();
    settings->GetInputCCSettingsChangedEventProvider().AddListener(&reader);

    // Three entries are set on a plug-in with ten inputs. The listener must already see the new
    // values, 70 at entry 0 and entry 2 enabled, while entry 3 beyond the short list keeps its
    // default number 3.
    CMIDICCSettings three(3);
    three.GetMutableAt(0).SetControlNumber(70);
    three.GetMutableAt(2).SetEnabled(true);
    settings->SetInputCCSettings(three);
    EXPECT_EQ(1, reader.count);
    EXPECT_EQ(70, reader.copy.GetAt(0).GetControlNumber());
    EXPECT_TRUE(reader.copy.GetAt(2).IsEnabled());
    EXPECT_EQ(3, reader.copy.GetAt(3).GetControlNumber());
    // The listener lives on the stack and was declared after the settings, so it is destroyed
    // first. It is removed here so that no pointer to it stays registered.
    settings->GetInputCCSettingsChangedEventProvider().RemoveListener(&reader);

    CCountingListener rate;
    settings->GetOutputRefreshRateChangedEventProvider().AddListener(&rate);
    // 50 is already the current rate, so setting it notifies nobody. The change to 30 gives
    // exactly one call.
    settings->SetOutputRefreshRate(50.0);
    EXPECT_EQ(0, rate.count);
    settings->SetOutputRefreshRate(30.0);
    EXPECT_EQ(1, rate.count);
    settings->GetOutputRefreshRateChangedEventProvider().RemoveListener(&rate);
}

namespace
{

// Paths whose folders the test sets before the configuration is built.
std::string configuredFolder;

// Has a constructor without arguments, because the configuration receives this class as a template
// argument and not a ready object. The folder therefore comes from the variable above, which must
// be set before a configuration is built.
class CConfiguredPaths : public CAudioPluginFilePathsBase
{
public:
    CConfiguredPaths()
    {
        SetDataFolder((configuredFolder + "/data").c_str());
        SetPreferencesFolder(configuredFolder.c_str());
    }
};

} // namespace

TEST(TAudioPluginConfig, OnlyTheFirstInstanceLoadsTheGlobalSettings)
{
    CTempFolder folder;
    configuredFolder = folder.path;
    WriteFile(folder.Path("global.pref"), "<GlobalSettings><version>3</version>"
                                          "<outputRefreshRate>30</outputRefreshRate>"
                                          "</GlobalSettings>");
    TAudioPluginConfig<CConfiguredPaths> config;
    EXPECT_EQ(folder.Path("global.pref"), config.GetDataPaths()->GetGlobalPreferencesFilePath());
    TInfos first;
    MakeInfos(first, 10);
    TInfos none;
    config.LoadDefaultSettings(&first, &none);
    EXPECT_EQ(30.0, config.GetDefaultSettings()->GetOutputRefreshRate());

    WriteFile(folder.Path("global.pref"), "<GlobalSettings><version>3</version>"
                                          "<outputRefreshRate>60</outputRefreshRate>"
                                          "</GlobalSettings>");
    TInfos second;
    MakeInfos(second, 2);
    // The second instance brings two inputs and finds a rate of 60 in the file, and neither may
    // take effect. The rate stays at 30 and the defaults still cover ten inputs.
    config.LoadDefaultSettings(&second, &none);
    EXPECT_EQ(30.0, config.GetDefaultSettings()->GetOutputRefreshRate());
    CMIDICCSettings mappings(10);
    // Entry 9 is set to 0 first, so the 9 expected below must have been written by
    // GetInputCCSettings and cannot be a value the list was constructed with.
    mappings.GetMutableAt(9).SetControlNumber(0);
    config.GetDefaultSettings()->GetInputCCSettings(mappings);
    EXPECT_EQ(9, mappings.GetAt(9).GetControlNumber());
}

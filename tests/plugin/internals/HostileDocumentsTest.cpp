// Hostile documents through every way the plug-in core reads one: a state from the host, a state
// file, the factory preset bank and the global settings read as the first instance starts. Each
// is refused before it is parsed, leaves the instance as it was (or with its defaults) and is
// reported on the standard error stream with its file and the bound it broke.

#include "audio/plugin/CAudioPluginInternalsBase.h"

#include "InternalsTestSupport.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/CXmlTextBudget.h"
#include "tests/support/HostileXml.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::Tests;

namespace
{

std::string StateOf(CAudioPluginInternalsBase& internals)
{
    char* text = nullptr;
    EXPECT_TRUE(internals.SaveState(text));
    const std::string state = text != nullptr ? text : "";
    delete[] text;
    return state;
}

std::string Folder(const std::string& name)
{
    const std::string folder = OrvexTest::TestFolder() + "/" + name;
    mkdir(folder.c_str(), 0700);
    return folder;
}

// The instance's defaults as a new instance without settings file has them.
struct CDefaults
{
    double refreshRate;
    int firstControlNumber;
    std::string state;
};

CDefaults DefaultsOf(CTestInstance& instance)
{
    CMIDICCSettings mappings(2);
    instance.settings->defaults.GetInputCCSettings(mappings);
    return {instance.settings->defaults.GetOutputRefreshRate(),
            mappings.GetAt(1).GetControlNumber(), StateOf(instance.internals)};
}

} // namespace

TEST(HostileDocuments, StatesAreRefusedAndChangeNothing)
{
    CTestInstance instance;
    instance.Initialise();
    instance.inputs->GetMutableAt(3).SetValue(12.0f);
    instance.internals.SetProgramName("Kept");
    const std::string before = StateOf(instance.internals);
    const std::string path = Folder("states") + "/hostile.preset";
    for (const OrvexTest::CHostileXml& hostile : OrvexTest::HostileXmlDocuments("Preset"))
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(instance.internals.LoadState(hostile.text.data(), int(hostile.text.size())))
            << hostile.name;
        WriteFile(path, hostile.text);
        EXPECT_FALSE(instance.internals.LoadStateFile(path.c_str())) << hostile.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, said.find("state refused: it ")) << said;
        EXPECT_NE(std::string::npos, said.find("state file \"" + path + "\" refused")) << said;
        EXPECT_NE(std::string::npos, said.find(hostile.bound)) << hostile.name << ": " << said;
        EXPECT_EQ(before, StateOf(instance.internals)) << hostile.name;
    }
}

TEST(HostileDocuments, AHostileFactoryBankLeavesTheBuiltInPresets)
{
    for (const OrvexTest::CHostileXml& hostile : OrvexTest::HostileXmlDocuments("Presets"))
    {
        const std::string data = Folder("data");
        Folder("data/Presets");
        const std::string bank = data + "/Presets/factory.presets";
        WriteFile(bank, hostile.text);
        CTestStaticSettings settings(data.c_str(), "");
        testing::internal::CaptureStderr();
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(9, instance.internals.GetPresets()->GetCount()) << hostile.name;
        EXPECT_NE(std::string::npos, said.find("factory presets \"" + bank + "\" refused")) << said;
        EXPECT_NE(std::string::npos, said.find(hostile.bound)) << hostile.name << ": " << said;
    }
}

// A bank names its presets by index: one element with a large index makes no larger bank than
// a document may hold elements.
TEST(HostileDocuments, ABankIsNoLargerThanADocumentCanHold)
{
    const std::string data = Folder("bank");
    Folder("bank/Presets");
    const struct
    {
        const char* bank;
        int count;
    } cases[] = {
        {"<B><PresetCount>2147483647</PresetCount><Preset1999999999/></B>", 0},
        {"<B><PresetCount>2147483647</PresetCount><Preset249999/></B>", 250000},
        {"<B><PresetCount>2147483647</PresetCount><Preset250000/></B>", 0},
    };
    for (const auto& c : cases)
    {
        WriteFile(data + "/Presets/factory.presets", c.bank);
        CTestStaticSettings settings(data.c_str(), "");
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        EXPECT_EQ(c.count, instance.internals.GetPresets()->GetCount()) << c.bank;
    }
}

TEST(HostileDocuments, AnInstanceStartsWithTheDefaultsAfterAHostileGlobalPref)
{
    CDefaults expected;
    {
        CTestStaticSettings settings("", Folder("clean").c_str());
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        expected = DefaultsOf(instance);
    }
    for (const OrvexTest::CHostileXml& hostile : OrvexTest::HostileXmlDocuments("GlobalSettings"))
    {
        const std::string preferences = Folder("preferences");
        const std::string file = preferences + "/global.pref";
        WriteFile(file, hostile.text);
        CTestStaticSettings settings("", preferences.c_str());
        testing::internal::CaptureStderr();
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        const std::string said = testing::internal::GetCapturedStderr();
        const CDefaults defaults = DefaultsOf(instance);
        EXPECT_EQ(expected.refreshRate, defaults.refreshRate) << hostile.name;
        EXPECT_EQ(expected.firstControlNumber, defaults.firstControlNumber) << hostile.name;
        EXPECT_EQ(expected.state, defaults.state) << hostile.name;
        EXPECT_NE(std::string::npos, said.find("global settings \"" + file + "\" refused")) << said;
        EXPECT_NE(std::string::npos, said.find(hostile.bound)) << hostile.name << ": " << said;
        EXPECT_NE(std::string::npos, said.find("the defaults are used")) << said;
    }
}

// A settings file or bank of one comment just under the old 64 MB bound: each instance refuses
// it by its size as it starts, without reading it (that once cost seconds of CPU per instance).
TEST(HostileDocuments, AHugeCommentCostsAnInstanceNothing)
{
    const std::string data = Folder("comment");
    Folder("comment/Presets");
    const std::string preferences = Folder("comment/preferences");
    const std::string comment = "<!--" + std::string(63 * 1024 * 1024, 'c') + "-->";
    WriteFile(data + "/Presets/factory.presets", comment);
    WriteFile(preferences + "/global.pref", comment);
    for (int i = 0; i < 3; ++i)
    {
        const double started = OrvexTest::ThreadCpuSeconds();
        CTestStaticSettings settings(data.c_str(), preferences.c_str());
        testing::internal::CaptureStderr();
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        const std::string said = testing::internal::GetCapturedStderr();
        const double seconds = OrvexTest::ThreadCpuSeconds() - started;
        EXPECT_EQ(9, instance.internals.GetPresets()->GetCount());
        const std::string bound = "it has more than " +
                                  std::to_string(Serialization::CXmlDataObject::MaxFileSize) +
                                  " bytes";
        EXPECT_NE(std::string::npos, said.find("factory presets \"" + data +
                                               "/Presets/factory.presets\" refused: " + bound))
            << said;
        EXPECT_NE(std::string::npos, said.find("global settings \"" + preferences +
                                               "/global.pref\" refused: " + bound))
            << said;
        // Generous for a loaded machine and a sanitizer build: reading the file alone took more.
        EXPECT_LT(seconds, 1.0);
    }
}

// The settings file as a link to a FIFO, or as a FIFO: saving the settings leaves it as it was.
TEST(HostileDocuments, GlobalSettingsAreNeverSavedOverAFifo)
{
    for (bool link : {true, false})
    {
        const std::string preferences = Folder(link ? "linked" : "fifo");
        const std::string fifo = preferences + (link ? "/pipe" : "/global.pref");
        ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
        if (link)
        {
            ASSERT_EQ(0, symlink("pipe", (preferences + "/global.pref").c_str()));
        }
        CTestStaticSettings settings("", preferences.c_str());
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        testing::internal::CaptureStderr();
        settings.defaults.SetOutputRefreshRate(20.0);
        settings.defaults.Save(Orvex::Audio::Plugin::ESettingsSave::Asked, nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        struct stat info;
        ASSERT_EQ(0, lstat(fifo.c_str(), &info));
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        if (link)
        {
            char target[16] = {};
            EXPECT_EQ(4, readlink((preferences + "/global.pref").c_str(), target, 15));
            EXPECT_STREQ("pipe", target);
        }
        EXPECT_NE(std::string::npos, said.find("no regular file")) << said;
        EXPECT_NE(std::string::npos, said.find("nothing was written")) << said;
    }
}

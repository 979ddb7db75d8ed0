/*
 * Checks where a core gets its presets and what applying one does to the program name and the
 * host-side parameters. The list comes from the file Presets/factory.presets in the settings' data
 * folder, or from the filter's built-in presets when no bank can be read. It is made while the
 * core is built, so the folder and its bank have to be written before the settings and the
 * instance are created. Values can be checked on the host side only after Initialise has made
 * those parameters.
 */
#include "audio/plugin/CAudioPluginInternalsBase.h"

#include "InternalsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::Tests;

namespace
{

// Answers a std::string so that EXPECT_EQ compares the text and not the address of a character
// array.
std::string NameOf(CAudioPluginInternalsBase& internals, int index)
{
    return internals.GetPresets()->GetMutableAt(index).GetName();
}

void Apply(CAudioPluginInternalsBase& internals, int index)
{
    internals.GetPresets()->GetMutableAt(index).Apply();
}

// A data folder whose bank holds the given text.
struct CBankFolder
{
    // The folder member is made before this body runs, and the Presets directory has to exist
    // before the bank can be written into it.
    explicit CBankFolder(const std::string& bank)
    {
        mkdir(folder.Path("Presets").c_str(), 0700);
        WriteFile(folder.Path("Presets/factory.presets"), bank);
    }
    CTempFolder folder;
};

} // namespace

TEST(PresetBanks, PhaserWithoutABankOffersItsBuiltInPresets)
{
    CTestInstance instance;
    ASSERT_EQ(9, instance.internals.GetPresets()->GetCount());
    EXPECT_EQ("Crunch", NameOf(instance.internals, 0));
    EXPECT_EQ("No Effect", NameOf(instance.internals, 7));
    EXPECT_EQ("Random", NameOf(instance.internals, 8));
}

TEST(PresetBanks, BuiltInPresetSetsTheValuesAndSwitchesBypassOff)
{
    CTestInstance instance;
    // Applied before Initialise, when there are no host-side parameters yet: the program name must
    // change all the same.
    Apply(instance.internals, 1);
    EXPECT_STREQ("Vibe", instance.internals.GetProgramName());

    instance.Initialise();
    // Bypass is switched on first, so that the 0 expected below can only come from applying the
    // preset.
    instance.inputs->GetMutableAt(0).SetValue(1.0f);
    Apply(instance.internals, 0);
    EXPECT_STREQ("Crunch", instance.internals.GetProgramName());
    EXPECT_EQ(0.0f, instance.inputs->Value(0));
    // The filter's nine values in order, without Bypass. Entry i belongs to host parameter i + 1,
    // so the -3 is expected in Gain at index 1.
    const float crunch[] = {-3.0f, 28.0f, -84.0f, -47.0f, 28.0f, 82.0f, 0.1f, 0.0f, 0.0f};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(crunch[i], instance.inputs->Value(i + 1)) << i;
}

TEST(PresetBanks, RandomPresetTouchesOnlyTheMaskedParameters)
{
    CTestInstance instance;
    instance.Initialise();
    instance.inputs->GetMutableAt(0).SetValue(1.0f);
    instance.inputs->GetMutableAt(1).SetValue(5.0f);  // Gain, not randomised
    instance.inputs->GetMutableAt(9).SetValue(33.0f); // Phase, not randomised
    // One random draw could repeat the old value, so it is enough that parameter 6 changes in one
    // of the five rounds.
    bool changed = false;
    for (int round = 0; round < 5; ++round)
    {
        const float before = instance.inputs->Value(6);
        Apply(instance.internals, 8);
        EXPECT_EQ(0.0f, instance.inputs->Value(0));
        EXPECT_EQ(5.0f, instance.inputs->Value(1));
        EXPECT_EQ(33.0f, instance.inputs->Value(9));
        for (int i = 2; i <= 8; ++i)
        {
            // The infos and the host-side parameters both count Bypass as index 0, so the same i
            // serves for both. Indexes 2 to 8 are the randomised ones and must stay within their
            // ranges.
            const auto& info = instance.internals.GetInputParamInfos().GetAt(i);
            EXPECT_GE(instance.inputs->Value(i), info.GetMin()) << i;
            EXPECT_LE(instance.inputs->Value(i), info.GetMax()) << i;
        }
        changed = changed || instance.inputs->Value(6) != before;
    }
    EXPECT_TRUE(changed);
    EXPECT_STREQ("Random", instance.internals.GetProgramName());
}

TEST(PresetBanks, BankCountIsBoundedByThePresetsItHolds)
{
    CTestStaticSettings settings(BankDataFolder().c_str());
    CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
    ASSERT_EQ(3, instance.internals.GetPresets()->GetCount());
    EXPECT_EQ("Soft Sweep", NameOf(instance.internals, 0));
    EXPECT_EQ("Deep Space", NameOf(instance.internals, 1));
    // The third preset has no name in the list, yet applying it below sets the program name to
    // "Default".
    EXPECT_EQ("", NameOf(instance.internals, 2));

    instance.Initialise();
    Apply(instance.internals, 0);
    EXPECT_STREQ("Soft Sweep", instance.internals.GetProgramName());
    // A preset from a bank can switch Bypass on, whereas the built-in ones tested above switch it
    // off.
    EXPECT_EQ(1.0f, instance.inputs->Value(0));
    EXPECT_EQ(-6.0f, instance.inputs->Value(1));
    EXPECT_EQ(25.0f, instance.inputs->Value(9));

    Apply(instance.internals, 1);
    EXPECT_EQ(0.0f, instance.inputs->Value(0));
    EXPECT_EQ(20.0f, instance.inputs->Value(5));
    // Gain was -6 after the first preset, so the 0 shows that the second one replaces it.
    EXPECT_EQ(0.0f, instance.inputs->Value(1));

    Apply(instance.internals, 2);
    EXPECT_STREQ("Default", instance.internals.GetProgramName());
}

// The list is as long as the stored count or the highest preset index plus one, whichever is
// smaller. A count of 2147483647 with Preset0 and Preset4 gives 5, and a count of 2 with Preset5
// gives 2. A negative or absent count gives 0, and names such as Preset01 or Preset1x do not count
// as an index. A readable bank without presets leaves the list empty and does not bring back the
// nine built-in ones.
TEST(PresetBanks, StoredCountsAreCheckedAgainstTheElements)
{
    struct Case
    {
        const char* bank;
        int presets;
    } cases[] = {
        {"<B><PresetCount>3</PresetCount><Preset0/><Preset1/><Preset2/></B>", 3},
        {"<B><PresetCount>2147483647</PresetCount><Preset0/><Preset4/></B>", 5},
        {"<B><PresetCount>2</PresetCount><Preset0/><Preset1/><Preset5/></B>", 2},
        {"<B><PresetCount>-4</PresetCount><Preset0/></B>", 0},
        {"<B><Preset0/></B>", 0},
        {"<B><PresetCount>4</PresetCount><Preset01/><Preset1x/><Preset/></B>", 0},
    };
    for (const Case& c : cases)
    {
        // Declared first and so destroyed last: the folder and its path stay valid while the
        // settings and the instance exist.
        CBankFolder data(c.bank);
        CTestStaticSettings settings(data.folder.path.c_str());
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        EXPECT_EQ(c.presets, instance.internals.GetPresets()->GetCount()) << c.bank;
    }
}

TEST(PresetBanks, MissingPresetElementKeepsItsNameAndAppliesNothing)
{
    // Preset1 is left out between its neighbours. It still takes its place in the list, so "C"
    // stays at index 2 and does not move up.
    CBankFolder data("<B><PresetCount>3</PresetCount><Preset0><progName>A</progName></Preset0>"
                     "<Preset2><progName>C</progName></Preset2></B>");
    CTestStaticSettings settings(data.folder.path.c_str());
    CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
    ASSERT_EQ(3, instance.internals.GetPresets()->GetCount());
    EXPECT_EQ("", NameOf(instance.internals, 1));
    EXPECT_EQ("C", NameOf(instance.internals, 2));
    instance.internals.SetProgramName("Current");
    // Nothing is stored for this entry, so applying it must leave even the program name alone.
    Apply(instance.internals, 1);
    EXPECT_STREQ("Current", instance.internals.GetProgramName());
}

TEST(PresetBanks, UnreadableBankFallsBackToTheBuiltInPresets)
{
    // The text breaks off inside a closing tag, so it cannot be parsed. That differs from a
    // well-formed bank with no presets, which gives an empty list.
    CBankFolder data("<B><PresetCount>3</Preset");
    CTestStaticSettings settings(data.folder.path.c_str());
    CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
    EXPECT_EQ(9, instance.internals.GetPresets()->GetCount());
}

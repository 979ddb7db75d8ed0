#include "tests/plugin/gui/editor/EditorTestSupport.h"

#include "core/Serialization/CMemDataObject.h"
#include "tests/plugin/PluginTestSupport.h"

#include <algorithm>
#include <filesystem>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::EditorTests;

namespace
{

const char* const kLoadingGlobal = "Loading global skin.";
const char* const kInvalidGlobal =
    "Could not load global skin. Loading factory default skin instead.";
const char* const kInvalidFactory =
    "Could not load factory default skin. Please reinstall the software.";

class SkinSelection : public CEditorFixture
{
protected:
    // The instance chooses a skin of its own.
    void ChooseOwnSkin(const std::string& path)
    {
        Serialization::CMemDataObject given;
        given.WriteBool("useDefault", false);
        given.WriteString("skinFile", path.c_str());
        ASSERT_TRUE(editor->DeSerialize(given));
    }

    std::string Missing() const { return (scratch / "missing.xml").string(); }

    std::vector<std::string> AlertTexts() const
    {
        std::vector<std::string> texts;
        for (const CShownAlert& alert : EditorAlerts())
        {
            texts.push_back(alert.caption + ": " + alert.text);
        }
        return texts;
    }

    // The skin window's reports of a skin's errors: they tell the user that a skin failed and
    // why, so the editor adds no "Could not load skin" box of its own after one.
    size_t ParseErrorReports() const
    {
        return static_cast<size_t>(std::count_if(
            alerts.begin(), alerts.end(),
            [](const CShownAlert& alert) { return alert.caption == "Skin Parsing Error"; }));
    }

    bool GlobalSettingsSaved() const
    {
        return std::filesystem::exists(paths.GetGlobalPreferencesFilePath());
    }

    std::string SkinFile() const { return editor->GetSkinFile().GetString(); }
};

std::string Error(const char* text)
{
    return std::string("Error: ") + text;
}

TEST_F(SkinSelection, TheGlobalSkinLoadsAndIsWrittenToTheGlobalSettings)
{
    const std::string global = WriteScratch("global.xml", GoodSkin());
    defaults->SetSkinFile(global.c_str());
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_TRUE(SkinLoaded());
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_TRUE(panels.shown.empty());
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(SkinFile(), global);
    EXPECT_TRUE(GlobalSettingsSaved());
}

TEST_F(SkinSelection, AMissingGlobalSkinAsksForOneThatBecomesTheGlobalSkin)
{
    const std::string chosen = WriteScratch("chosen.xml", GoodSkin());
    defaults->SetSkinFile(Missing().c_str());
    panels.answers = {chosen};
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(ParseErrorReports(), 1u);
    ASSERT_EQ(panels.shown.size(), 1u);
    EXPECT_EQ(panels.shown[0].title, "Choose global skin");
    EXPECT_TRUE(SkinLoaded());
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(GlobalSkin(), chosen);
    EXPECT_TRUE(GlobalSettingsSaved());
}

TEST_F(SkinSelection, TheChooserAsksAgainAfterAChoiceThatDoesNotLoad)
{
    const std::string broken = WriteScratch("broken.xml", BrokenSkin());
    const std::string chosen = WriteScratch("chosen.xml", GoodSkin());
    defaults->SetSkinFile(Missing().c_str());
    panels.answers = {broken, Missing(), chosen};
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(ParseErrorReports(), 3u);
    ASSERT_EQ(panels.shown.size(), 3u);
    // Each new dialog starts where the chooser started: the missing file, so nowhere.
    for (const auto& shown : panels.shown)
    {
        EXPECT_EQ(shown.file, "");
    }
    EXPECT_TRUE(SkinLoaded());
    EXPECT_EQ(SkinFile(), chosen);
}

TEST_F(SkinSelection, ABrokenOwnSkinWithTheChooserCancelledFallsBackToTheGlobalSkin)
{
    const std::string global = WriteScratch("global.xml", GoodSkin());
    const std::string own = WriteScratch("own.xml", BrokenSkin());
    defaults->SetSkinFile(global.c_str());
    Connect();
    ChooseOwnSkin(own);
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_EQ(AlertTexts(),
              (std::vector<std::string>{std::string("Information: ") + kLoadingGlobal}));
    EXPECT_EQ(ParseErrorReports(), 1u);
    ASSERT_EQ(panels.shown.size(), 1u);
    EXPECT_EQ(panels.shown[0].title, "Choose skin for current preset");
    // The chooser starts at the skin that failed.
    EXPECT_EQ(panels.shown[0].file, "own.xml");
    EXPECT_TRUE(SkinLoaded());
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(SkinFile(), global);
}

// A state read while the editor is open (a preset someone was sent, the host's undo) may name a
// skin that does not load here: the user gets what opening the editor with that state gives (the
// report, then the chooser once the reading call has returned), instead of an editor left
// without a skin.
TEST_F(SkinSelection, AStateReadWhileOpenNamingABrokenSkinFallsBackOnceTheReadReturned)
{
    const std::string global = WriteScratch("global.xml", GoodSkin("name=\"Global\""));
    const std::string own = WriteScratch("own.xml", BrokenSkin());
    defaults->SetSkinFile(global.c_str());
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    ASSERT_TRUE(AlertTexts().empty());
    ChooseOwnSkin(own);
    EXPECT_EQ(ParseErrorReports(), 1u);
    EXPECT_TRUE(panels.shown.empty()) << "no chooser inside the reading call";
    PumpRunLoop();
    EXPECT_EQ(ParseErrorReports(), 1u);
    ASSERT_EQ(panels.shown.size(), 1u);
    EXPECT_EQ(panels.shown[0].title, "Choose skin for current preset");
    EXPECT_EQ(AlertTexts(),
              (std::vector<std::string>{std::string("Information: ") + kLoadingGlobal}));
    EXPECT_TRUE(SkinLoaded());
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Global");
    EXPECT_TRUE(editor->IsUsingDefaultSkin());

    // Closed before the posted call ran: nothing is shown; the next opening falls back itself.
    alerts.clear();
    panels.shown.clear();
    ChooseOwnSkin(own);
    editor->Close();
    PumpRunLoop();
    EXPECT_EQ(ParseErrorReports(), 1u);
    EXPECT_TRUE(panels.shown.empty());
}

TEST_F(SkinSelection, AFailingGlobalSkinEndsAtTheFactoryDefaultWhichBecomesGlobal)
{
    const std::string own = WriteScratch("own.xml", BrokenSkin());
    const std::string factory = WriteDataSkin("default.xml", GoodSkin());
    defaults->SetSkinFile(Missing().c_str());
    Connect();
    ChooseOwnSkin(own);
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{std::string("Information: ") + kLoadingGlobal,
                                                      Error(kInvalidGlobal)}));
    EXPECT_EQ(ParseErrorReports(), 2u);
    EXPECT_TRUE(SkinLoaded());
    EXPECT_EQ(SkinFile(), factory);
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(GlobalSkin(), factory);
    EXPECT_TRUE(GlobalSettingsSaved());
}

TEST_F(SkinSelection, WithoutAnyLoadableSkinTheEditorOpensEmpty)
{
    struct Case
    {
        bool ownSkin;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {false, {Error(kInvalidFactory)}},
        {true,
         {std::string("Information: ") + kLoadingGlobal, Error(kInvalidGlobal),
          Error(kInvalidFactory)}},
    };
    defaults->SetSkinFile(Missing().c_str());
    Connect();
    for (const Case& entry : cases)
    {
        alerts.clear();
        if (entry.ownSkin)
        {
            ChooseOwnSkin(WriteScratch("own.xml", BrokenSkin()));
        }
        ASSERT_TRUE(editor->Open(Host()));
        EXPECT_EQ(AlertTexts(), entry.alerts);
        EXPECT_NE(editor->GetSystemHandle(), nullptr);
        EXPECT_FALSE(editor->GetSkinWindow().HasSystemObject());
        EXPECT_FALSE(GlobalSettingsSaved());
        editor->Close();
    }
}

TEST_F(SkinSelection, CancellingSetPresetSkinLeavesTheChoiceAsItWas)
{
    const std::string global = WriteScratch("global.xml", GoodSkin());
    defaults->SetSkinFile(global.c_str());
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    history.saved = 0;
    editor->SetPresetSkin();
    ASSERT_EQ(panels.shown.size(), 1u);
    EXPECT_EQ(panels.shown[0].title, "Choose skin for current preset");
    EXPECT_EQ(panels.shown[0].file, "global.xml");
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(SkinFile(), global);
    EXPECT_TRUE(SkinLoaded());
    EXPECT_EQ(history.saved, 0);
}

TEST_F(SkinSelection, AChosenPresetSkinBecomesTheInstancesOwn)
{
    const std::string global = WriteScratch("global.xml", GoodSkin());
    const std::string own = WriteScratch("own.xml", GoodSkin("name=\"Own\""));
    defaults->SetSkinFile(global.c_str());
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    history.saved = 0;
    panels.answers = {own};
    editor->SetPresetSkin();
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(SkinFile(), own);
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Own");
    EXPECT_EQ(GlobalSkin(), global);
    EXPECT_EQ(history.saved, 1);
}

TEST_F(SkinSelection, AFailedPresetSkinChoiceThenCancelReloadsThePreviousSkin)
{
    const std::string global = WriteScratch("global.xml", GoodSkin("name=\"Global\""));
    const std::string broken = WriteScratch("broken.xml", BrokenSkin());
    defaults->SetSkinFile(global.c_str());
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    history.saved = 0;
    panels.answers = {broken, ""};
    editor->SetPresetSkin();
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(ParseErrorReports(), 1u);
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(SkinFile(), global);
    EXPECT_TRUE(SkinLoaded());
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Global");
    EXPECT_EQ(history.saved, 1);
}

TEST_F(SkinSelection, UseGlobalSkinReloadsOnlyWhenTheFileDiffers)
{
    const std::string global = WriteScratch("global.xml", GoodSkin("name=\"Global\""));
    const std::string own = WriteScratch("own.xml", GoodSkin("name=\"Own\""));
    defaults->SetSkinFile(global.c_str());
    Connect();
    struct Case
    {
        std::string own;
        const char* shownAfter;
        int reloads; // an unload and a load each
        int historyStates;
    };
    const Case cases[] = {{global, "Global", 0, 0}, {own, "Global", 2, 1}};
    for (const Case& entry : cases)
    {
        ChooseOwnSkin(entry.own);
        ASSERT_TRUE(editor->Open(Host()));
        history.saved = 0;
        ASSERT_FALSE(editor->IsUsingDefaultSkin());
        Tests::CCountingListener loads;
        editor->GetSkinWindow().GetSkinLoadedChangedEventProvider().AddListener(&loads);
        editor->UseGlobalSkin();
        EXPECT_TRUE(editor->IsUsingDefaultSkin());
        EXPECT_EQ(SkinFile(), global);
        EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), entry.shownAfter);
        EXPECT_EQ(loads.count, entry.reloads);
        EXPECT_EQ(history.saved, entry.historyStates);
        // Using the global skin already: nothing happens.
        editor->UseGlobalSkin();
        EXPECT_EQ(history.saved, entry.historyStates);
        editor->GetSkinWindow().GetSkinLoadedChangedEventProvider().RemoveListener(&loads);
        editor->Close();
    }
}

} // namespace

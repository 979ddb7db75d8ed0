#include "tests/plugin/gui/editor/EditorTestSupport.h"

#include "core/Serialization/CMemDataObject.h"
#include "tests/plugin/PluginTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <sys/stat.h>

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

// A skin that loads takes more than half of an opening's elements (its pre-parse and its parse
// read them all), and so does one that fails in its parse: each file the user chooses is an
// opening of its own, so a large skin chosen after such a failure loads, and the skin that was
// shown comes back after failed choices whatever they spent.
TEST_F(SkinSelection, EachChosenSkinHasAnOpeningOfItsOwn)
{
    const std::string elements = "<REPEAT count=\"6000\"><VARIABLE id=\"v\" value=\"1\" "
                                 "override=\"true\"/></REPEAT>";
    const auto skin = [&](const char* name, const char* more)
    {
        return "<SKIN light_mode=\"false\" width=\"120\" height=\"80\" name=\"" +
               std::string(name) + "\">" + elements + more + "</SKIN>";
    };
    const std::string global = WriteScratch("global.xml", GoodSkin("name=\"Global\""));
    const std::string failing = WriteScratch("failing.xml", skin("Failing", "<LOAD_FONT/>"));
    const std::string failing2 = WriteScratch("failing2.xml", skin("Failing", "<LOAD_FONT/>"));
    const std::string large = WriteScratch("large.xml", skin("Large", ""));
    defaults->SetSkinFile(global.c_str());
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    panels.answers = {failing, large};
    editor->SetPresetSkin();
    EXPECT_TRUE(SkinLoaded());
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Large");

    panels.answers = {failing, failing2, ""};
    editor->SetPresetSkin();
    EXPECT_EQ(SkinFile(), large);
    EXPECT_TRUE(SkinLoaded());
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Large");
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

// The factory default holds for the run only: the global skin the user chose stays, unsaved over.
TEST_F(SkinSelection, AFailingGlobalSkinEndsAtTheFactoryDefaultForThisRunOnly)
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
    EXPECT_EQ(GlobalSkin(), Missing());
    EXPECT_FALSE(GlobalSettingsSaved());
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
        // The factory skin's alert says why it failed, after a blank line: its one report.
        std::vector<std::string> texts = AlertTexts();
        ASSERT_FALSE(texts.empty());
        const std::size_t reason = texts.back().find("\n\n");
        ASSERT_NE(reason, std::string::npos) << texts.back();
        EXPECT_NE(texts.back().find("default.xml", reason), std::string::npos) << texts.back();
        texts.back().resize(reason);
        EXPECT_EQ(texts, entry.alerts);
        EXPECT_EQ(ParseErrorReports(), entry.ownSkin ? 2u : 1u);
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

namespace
{

std::string Repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
    {
        out += text;
    }
    return out;
}

// Hostile skins chosen by a state (a preset someone was sent): each is refused within its bound,
// with a report naming the bound and the file, and the editor falls back to the global skin as
// for any skin that fails. A picture that is a FIFO is not waited on.
TEST_F(SkinSelection, HostileSkinsAreRefusedWithinTheirBoundsAndTheGlobalSkinLoads)
{
    // Sums of long literals: formulas that compile, and as long as the test needs.
    std::string formula = "0." + std::string(1000, '0');
    while (formula.size() < 40 * 1024)
    {
        formula += "+0." + std::string(1000, '0');
    }
    std::string parameters = "<!ENTITY % p0 \"\">";
    for (int i = 1; i <= 7; ++i)
    {
        parameters += "<!ENTITY % p" + std::to_string(i) + " \"" +
                      Repeated("&#37;p" + std::to_string(i - 1) + ";", 10) + "\">";
    }
    const std::string root = "<SKIN light_mode=\"false\" width=\"120\" height=\"80\">";
    struct Case
    {
        const char* name;
        std::string text;
        const char* bound;
    };
    const Case cases[] = {
        {"one large entity referenced 3,000 times in one attribute",
         "<!DOCTYPE SKIN [<!ENTITY e \"" + std::string(200 * 1024, 'x') + "\">]>" + root +
             "<TEXT value=\"" + Repeated("&e;", 3000) + "\"/></SKIN>",
         "more than 65536 characters in the internal DTD subset"},
        {"nested parameter entities", "<!DOCTYPE SKIN [" + parameters + "%p7;]>" + root + "</SKIN>",
         "more than 0 parameter entity references"},
        {"a repeat of large formulas",
         root + "<REPEAT count=\"60\"><VARIABLE id=\"v\" formula=\"" + formula +
             "\"/></REPEAT></SKIN>",
         "formulas costing more than 131072"},
        {"many links with long formulas",
         root +
             Repeated(std::string("<PARAM_LINK from=\"dsp.input0\" to=\"dsp.input1\" formula=\"") +
                          "x*0." + std::string(496, '0') + "\"/>",
                      1500) +
             "</SKIN>",
         "formulas costing more than 131072"},
    };
    const std::string global = WriteScratch("global.xml", GoodSkin("name=\"Global\""));
    defaults->SetSkinFile(global.c_str());
    Connect();
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        alerts.clear();
        panels.shown.clear();
        ChooseOwnSkin(WriteScratch("hostile.xml", entry.text));
        ASSERT_TRUE(editor->Open(Host()));
        ASSERT_EQ(ParseErrorReports(), 1u);
        const auto report =
            std::find_if(alerts.begin(), alerts.end(),
                         [](const CShownAlert& a) { return a.caption == "Skin Parsing Error"; });
        EXPECT_NE(report->text.find(entry.bound), std::string::npos) << report->text;
        EXPECT_NE(report->text.find("hostile.xml"), std::string::npos) << report->text;
        EXPECT_TRUE(SkinLoaded());
        EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Global");
        editor->Close();
    }

    // A FIFO named as a picture, in the skin's own folder: refused at once, never waited on.
    const std::string pipe = (scratch / "fifo").string();
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    alerts.clear();
    ChooseOwnSkin(WriteScratch("picture.xml", root + "<IMAGE image=\"fifo\"/></SKIN>"));
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_TRUE(SkinLoaded());
    std::filesystem::remove(pipe);
}

} // namespace

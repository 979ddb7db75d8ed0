/*
 * Checks the general settings pane in its two forms: with a global-skin switch, as for the current
 * preset, and with a refresh rate instead. A null pointer passed to the constructor leaves out the
 * matching control. The Browse button is tested without a real file panel: a responder records
 * what the panel was offered and plays the user's choice. Values are read back from the model
 * objects as well as from the controls.
 */
#include "audio/plugin/gui/settings/CGeneralSettingsPane.h"

#include "SettingsPaneFixture.h"
#include "core/Core/TValue.h"
#include "datamodel/CCaptureText.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"

#include <AppKit/NSSavePanel.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

// Both the script and the record of a panel run: button and chosen are set by the test beforehand,
// the other fields are filled in by Answer.
struct CPanelAnswer
{
    NSInteger button = NSOKButton;
    std::string chosen;
    std::string directory;
    std::string file;
    std::vector<std::string> types;
    int runs = 0;
};

// Turns a missing string into an empty one, since building a std::string from a null pointer is
// undefined.
std::string Text(NSString* text)
{
    return text != nullptr && text->UTF8String() != nullptr ? text->UTF8String() : "";
}

// Stands in for the user. The context is the CPanelAnswer registered with the responder; the
// panel's folder, file and types are noted before the chosen name is set. Types are appended, so a
// record used twice would hold both runs' types.
NSInteger Answer(NSSavePanel* panel, void* context)
{
    CPanelAnswer& answer = *static_cast<CPanelAnswer*>(context);
    ++answer.runs;
    answer.directory = Text(panel->orvexDirectory());
    answer.file = Text(panel->orvexFile());
    NSArray* types = panel->allowedFileTypes();
    for (NSUInteger i = 0; types != nullptr && i < types->count(); ++i)
        answer.types.push_back(Text(static_cast<NSString*>(types->objectAtIndex(i))));
    panel->orvexSetFilename(NSString::stringWithUTF8String(answer.chosen.c_str()));
    return answer.button;
}

typedef SettingsPaneTest GeneralSettingsPaneTest;

TEST_F(GeneralSettingsPaneTest, UseGlobalSkinDisablesThePathAndBrowseWhileSet)
{
    DataModel::CCaptureText path("/skins/mine.xml");
    Core::TValue<bool> useGlobal(true);
    CGeneralSettingsPane pane(&path, &useGlobal, nullptr);
    Create(pane);
    ASSERT_NE(pane.GetUseGlobalSkinBox(), nullptr);
    EXPECT_EQ(pane.GetRefreshRateField(), nullptr) << "the current-preset form has no rate";
    EXPECT_TRUE(pane.GetUseGlobalSkinBox()->IsChecked());
    EXPECT_FALSE(pane.GetPathField().IsEnabled());
    EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());
    EXPECT_TRUE(pane.GetUseGlobalSkinBox()->IsEnabled());

    // From here the switch is worked in both directions: clearing it frees the path and Browse,
    // setting it locks them again.
    Click(*pane.GetUseGlobalSkinBox());
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_TRUE(pane.GetPathField().IsEnabled());
    EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
    Click(*pane.GetUseGlobalSkinBox());
    EXPECT_TRUE(useGlobal.GetValue());
    EXPECT_FALSE(pane.GetPathField().IsEnabled());
    EXPECT_STREQ(path.GetValue(), "/skins/mine.xml") << "the switch leaves the path alone";
}

TEST_F(GeneralSettingsPaneTest, GlobalFormShowsTheRateAsAWholeNumberClampedToItsRange)
{
    DataModel::CCaptureText path("");
    Core::TValue<double> rate(50.0);
    CGeneralSettingsPane pane(&path, nullptr, &rate);
    Create(pane);
    EXPECT_EQ(pane.GetUseGlobalSkinBox(), nullptr);
    ASSERT_NE(pane.GetRefreshRateField(), nullptr);
    EXPECT_TRUE(pane.GetPathField().IsEnabled());
    EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
    DataModel::Controls::CParamTextControl& text = pane.GetRefreshRateField()->GetTextControl();
    EXPECT_STREQ(text.GetValue(), "50");
    EXPECT_EQ(pane.GetRefreshRateField()->GetSize().x, 35);

    // The cases share one rate and depend on their order: 1000 is cut to 500, 0 is raised to 1, 33
    // is in range, and "fast" is no number, so the 33 of the case before it stays.
    const struct
    {
        const char* typed;
        double stored;
    } cases[] = {{"1000", 500.0}, {"0", 1.0}, {"33", 33.0}, {"fast", 33.0}};
    for (const auto& c : cases)
    {
        text.BeginCapture();
        text.SetValue(c.typed);
        text.EndCapture();
        EXPECT_EQ(rate.GetValue(), c.stored) << c.typed;
    }
}

TEST_F(GeneralSettingsPaneTest, BrowseStartsOnAnExistingSkinAndTakesTheChosenFile)
{
    // mkdtemp writes the folder's name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/settings_paneXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string existing = std::string(folder) + "/old.xml";
    // An empty file is enough here, as the test needs the path to exist and not to hold a skin.
    std::FILE* file = std::fopen(existing.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    DataModel::CCaptureText path(existing.c_str());
    CGeneralSettingsPane pane(&path, nullptr, nullptr);
    Create(pane);
    CPanelAnswer answer;
    answer.chosen = "/skins/new.xml";
    // The responder keeps the address of a local, so it must be reset before the test ends. The
    // checks up to that reset are EXPECTs, which do not return early.
    OrvexSetFilePanelResponder(&Answer, &answer);
    pane.GetBrowseButton().Click();
    EXPECT_EQ(answer.runs, 1);
    EXPECT_EQ(answer.file, "old.xml");
    EXPECT_EQ(answer.types, std::vector<std::string>{"xml"});
    EXPECT_STREQ(path.GetValue(), "/skins/new.xml");

    // A path naming no file is not offered; cancelling keeps the text.
    path.SetValue("/nowhere/gone.xml");
    // A fresh record sets runs back to 0 and empties the lists. The registered address is
    // unchanged, so the responder needs no new registration.
    answer = CPanelAnswer();
    answer.button = NSCancelButton;
    pane.GetBrowseButton().Click();
    EXPECT_EQ(answer.runs, 1);
    EXPECT_EQ(answer.file, "");
    EXPECT_STREQ(path.GetValue(), "/nowhere/gone.xml");
    OrvexSetFilePanelResponder(nullptr, nullptr);
    std::remove(existing.c_str());
    rmdir(folder);
}

TEST_F(GeneralSettingsPaneTest, ThePaneCanBeTakenDownAndBuiltAgain)
{
    DataModel::CCaptureText path("a.xml");
    Core::TValue<bool> useGlobal(false);
    CGeneralSettingsPane pane(&path, &useGlobal, nullptr);
    Create(pane);
    pane.DestroySystemObject();
    // The value changes while no view exists, so the second Create has to read it anew: true
    // leaves the path field disabled.
    useGlobal.SetValue(true); // nothing listens any more
    Create(pane);
    EXPECT_FALSE(pane.GetPathField().IsEnabled());
    EXPECT_GT(pane.GetBackground().GetSize().x, 450);
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests

/*
 * Runs the open and save dialogs without a user. The fixture installs Answer as responder of the
 * file panels; when a dialog runs its panel, Answer copies the panel's settings into the shared
 * CPanelAnswer, sets the chosen path and returns the button. A test fills in the choice, calls
 * Show and then compares the returned path or the recorded settings. The responder is given a
 * pointer into the fixture, so TearDown takes it out before the fixture is destroyed.
 */
#include "gui/Dialogs/CFileOpenDialog.h"
#include "gui/Dialogs/CFileSaveDialog.h"

#include <AppKit/NSOpenPanel.h>
#include <AppKit/NSSavePanel.h>
#include <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvex::GUI::Dialogs;

namespace
{

// Answers every file panel with a fixed choice and records what the panel was given.
struct CPanelAnswer
{
    // The test sets button and chosen; the fields from title to runs are written by Answer.
    NSInteger button = NSOKButton;
    std::string chosen;
    std::string title;
    std::string directory;
    std::string file;
    std::vector<std::string> types;
    bool typesGiven = false;
    bool packagesAsFolders = false;
    int runs = 0;
};

// A nil string becomes "<nil>", which keeps it apart from an empty one and avoids building a
// std::string from a null pointer.
std::string Text(NSString* text)
{
    return text != nullptr && text->UTF8String() != nullptr ? text->UTF8String() : "<nil>";
}

NSInteger Answer(NSSavePanel* panel, void* context)
{
    CPanelAnswer& answer = *static_cast<CPanelAnswer*>(context);
    ++answer.runs;
    answer.title = Text(panel->title());
    answer.directory = Text(panel->orvexDirectory());
    answer.file = Text(panel->orvexFile());
    answer.packagesAsFolders = panel->treatsFilePackagesAsDirectories() == YES;
    NSArray* types = panel->allowedFileTypes();
    // A nil array and an empty one would both leave types empty, so this flag tells them apart.
    answer.typesGiven = types != nullptr;
    // One answer serves several panels in a test, and the types of the panel before must not stay.
    answer.types.clear();
    for (NSUInteger i = 0; types != nullptr && i < types->count(); ++i)
    {
        answer.types.push_back(Text(static_cast<NSString*>(types->objectAtIndex(i))));
    }
    panel->orvexSetFilename(NSString::stringWithUTF8String(answer.chosen.c_str()));
    return answer.button;
}

class FileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
        OrvexSetFilePanelResponder(&Answer, &answer);
    }
    void TearDown() override
    {
        OrvexSetFilePanelResponder(nullptr, nullptr);
        pool->release();
    }

    std::string Show(CFileDialog& dialog, bool expected = true)
    {
        // A value that is neither null nor a real path, so the "<null>" of a cancelled dialog
        // proves that Show has written to out itself.
        char* out = reinterpret_cast<char*>(1);
        EXPECT_EQ(dialog.Show(nullptr, out), expected);
        // The path comes back as a char array that the caller has to delete; the string below is
        // copied before owned frees it.
        std::unique_ptr<char[]> owned(out);
        return out != nullptr ? std::string(out) : std::string("<null>");
    }

    NSAutoreleasePool* pool = nullptr;
    CPanelAnswer answer;
};

TEST_F(FileDialogTest, TheDefaultExtensionIsAddedOnlyToAFileNameWithoutAnyDot)
{
    // The dot is looked for in the last part of the path. In /tmp/my.presets/mine it belongs to
    // the folder, so .preset is added; mine.v2 has one of its own and stays as it is.
    const struct
    {
        const char* chosen;
        const char* expected;
    } cases[] = {{"/tmp/presets/mine", "/tmp/presets/mine.preset"},
                 {"/tmp/presets/mine.preset", "/tmp/presets/mine.preset"},
                 {"/tmp/my.presets/mine", "/tmp/my.presets/mine.preset"},
                 {"/home/u/.config/Skarvel/mine", "/home/u/.config/Skarvel/mine.preset"},
                 {"/home/u/.config/mine.v2", "/home/u/.config/mine.v2"},
                 {"mine", "mine.preset"}};
    for (const auto& c : cases)
    {
        CFileSaveDialog dialog;
        dialog.SetTitle("Save Preset As");
        dialog.AddFileType("Presets Files (*.preset)", "preset");
        dialog.SetDefaultExtension("preset");
        answer.chosen = c.chosen;
        EXPECT_EQ(Show(dialog), c.expected) << c.chosen;
        EXPECT_EQ(answer.title, "Save Preset As");
        EXPECT_TRUE(answer.packagesAsFolders);
        EXPECT_EQ(answer.types, std::vector<std::string>{"preset"});
    }
    CFileOpenDialog withoutDefault;
    answer.chosen = "/tmp/skins/skin";
    EXPECT_EQ(Show(withoutDefault), "/tmp/skins/skin");
}

TEST_F(FileDialogTest, TheInitialPathGivesTheFolderAndTheProposedName)
{
    const struct
    {
        const char* initial;
        const char* directory;
        const char* file;
    } cases[] = {{"/tmp/skins/main.xml", "/tmp/skins/", "main.xml"},
                 {"main.xml", "", "main.xml"},
                 {"\\tmp\\\\skins//main.xml", "/tmp/skins/", "main.xml"},
                 // A file name keeps its backslash: it is a letter of the name.
                 {"/tmp/skins/\\xFF.xml", "/tmp/skins/", "\\xFF.xml"},
                 {nullptr, "", ""}};
    for (const auto& c : cases)
    {
        for (bool save : {false, true})
        {
            std::unique_ptr<CFileDialog> dialog(
                save ? static_cast<CFileDialog*>(new CFileSaveDialog) : new CFileOpenDialog);
            // The second call has to replace both the folder and the name of the first; with null,
            // nothing of /elsewhere/old.xml may remain.
            dialog->SetInitialPath("/elsewhere/old.xml");
            dialog->SetInitialPath(c.initial);
            answer.chosen = "/tmp/x.xml";
            Show(*dialog);
            EXPECT_EQ(answer.directory, c.directory) << (c.initial ? c.initial : "null");
            EXPECT_EQ(answer.file, c.file) << (c.initial ? c.initial : "null");
        }
    }
}

TEST_F(FileDialogTest, FileTypesAllowTheirExtensionsAndNoTypeAllowsAny)
{
    CFileOpenDialog both;
    both.AddFileType("Skin Files (*.xml)", "xml");
    // The extension is taken from the second argument; the description need not mention it.
    both.AddFileType("anything at all", "preset");
    Show(both);
    EXPECT_EQ(answer.types, (std::vector<std::string>{"xml", "preset"}));

    CFileSaveDialog any;
    Show(any);
    EXPECT_FALSE(answer.typesGiven);
    CFileOpenDialog openAny;
    Show(openAny);
    EXPECT_FALSE(answer.typesGiven);
}

TEST_F(FileDialogTest, ACancelledPanelAnswersFalseWithNoPath)
{
    answer.button = NSCancelButton;
    CFileOpenDialog dialog;
    dialog.SetTitle("Load Preset");
    dialog.SetTitle(nullptr);
    EXPECT_EQ(Show(dialog, false), "<null>");
    CFileSaveDialog save;
    EXPECT_EQ(Show(save, false), "<null>");
    // Without a responder the panel answers as if cancelled. Answer is not called, so runs stays
    // at the 2 of the dialogs before.
    OrvexSetFilePanelResponder(nullptr, nullptr);
    EXPECT_EQ(Show(dialog, false), "<null>");
    EXPECT_EQ(answer.runs, 2);
}

} // namespace

#include "tests/plugin/gui/editor/EditorTestSupport.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::EditorTests;

namespace
{

class PresetFiles : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        WriteDataSkin("default.xml", GoodSkin("name=\"Factory\""));
        Connect();
        ASSERT_TRUE(editor->Open(Host()));
        // Opening records the first history state.
        history.saved = 0;
    }

    std::string Path(const std::string& name) const { return (scratch / name).string(); }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PresetFiles, ASavedPresetLoadsBackWithItsSkinChoice)
{
    const std::string own = WriteScratch("own.xml", GoodSkin("name=\"Own\""));
    panels.answers = {own};
    editor->SetPresetSkin();
    ASSERT_FALSE(editor->IsUsingDefaultSkin());
    state.value = 7;
    panels.shown.clear();
    panels.answers = {Path("bright")};
    editor->SavePreset();
    ASSERT_EQ(panels.shown.size(), 1u);
    EXPECT_EQ(panels.shown[0].title, "Save Preset As");
    const std::string saved = Path("bright.preset");
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_NE(Read(saved).find("<Preset"), std::string::npos);

    state.value = 1;
    editor->UseGlobalSkin();
    ASSERT_STREQ(editor->GetSkinWindow().GetSkinName(), "Factory");
    history.saved = 0;
    panels.shown.clear();
    panels.answers = {saved};
    editor->LoadPreset();
    ASSERT_EQ(panels.shown.size(), 1u);
    EXPECT_EQ(panels.shown[0].title, "Load Preset");
    EXPECT_EQ(state.value, 7);
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile().GetString()), own);
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Own");
    EXPECT_TRUE(EditorAlerts().empty());
    EXPECT_EQ(history.saved, 1);
}

TEST_F(PresetFiles, OnlyAFileNameWithoutAnyDotGetsTheExtension)
{
    struct Case
    {
        std::string chosen;
        std::string written;
    };
    // A dot in a folder's name (~/.config, ~/my.presets) does not count.
    const Case cases[] = {{"bright", "bright.preset"},
                          {"bright.old", "bright.old"},
                          {"v1.2/bright", "v1.2/bright.preset"}};
    std::filesystem::create_directories(scratch / "v1.2");
    for (const Case& entry : cases)
    {
        panels.answers = {Path(entry.chosen)};
        editor->SavePreset();
        EXPECT_TRUE(std::filesystem::exists(Path(entry.written))) << entry.chosen;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("bright.old.preset")));
    EXPECT_TRUE(EditorAlerts().empty());
}

// The file holds the name it is saved under (its name without the extension), not the name of
// the preset the instance was set to before.
TEST_F(PresetFiles, ASavedPresetHoldsTheNameOfItsFile)
{
    struct Case
    {
        std::string chosen;
        std::string written;
        std::string name;
    };
    const Case cases[] = {{"My Test", "My Test.preset", "My Test"},
                          {"bright.old", "bright.old", "bright"},
                          {"v1.2/dark", "v1.2/dark.preset", "dark"},
                          // A name that is not UTF-8 is held as the file panel lists it, so
                          // that the preset stays a UTF-8 document that loads again.
                          {"caf\xe9", "caf\xe9.preset", "caf\\xE9"}};
    std::filesystem::create_directories(scratch / "v1.2");
    for (const Case& entry : cases)
    {
        panels.answers = {Path(entry.chosen)};
        editor->SavePreset();
        const std::string saved = Read(Path(entry.written));
        const size_t at = saved.find("progName");
        ASSERT_NE(at, std::string::npos) << entry.chosen;
        EXPECT_NE(saved.find(">" + entry.name + "<", at), std::string::npos)
            << entry.chosen << ": " << saved;
        panels.answers = {Path(entry.written)};
        editor->LoadPreset();
    }
    EXPECT_TRUE(EditorAlerts().empty());
}

// Saving names the instance after the file without reading its state back: such a read would
// reload the skin whose menu action is running when the skin choice does not survive the round
// trip, here a global skin that another instance has changed meanwhile.
TEST_F(PresetFiles, ASavedPresetNamesTheInstanceWithoutReadingItsStateBack)
{
    WriteDataSkin("other.xml", GoodSkin("name=\"Other\""));
    defaults->SetSkinFile((std::filesystem::path(dataFolder) / "Skins" / "other.xml").c_str());
    ASSERT_STREQ(editor->GetSkinWindow().GetSkinName(), "Factory");
    state.value = 5;
    const int reads = state.reads;
    const struct
    {
        std::string chosen;
        std::string name;
    } cases[] = {{"My Test", "My Test"}, {"bright.old", "bright"}, {"My Test", "My Test"}};
    for (const auto& entry : cases)
    {
        panels.answers = {Path(entry.chosen)};
        editor->SavePreset();
        EXPECT_EQ(state.name, entry.name) << entry.chosen;
    }
    EXPECT_EQ(state.reads, reads) << "the state was read back";
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Factory") << "the skin was reloaded";
    EXPECT_EQ(state.value, 5);
    EXPECT_EQ(history.saved, 0);
    EXPECT_TRUE(EditorAlerts().empty());

    // A save that fails names nothing.
    panels.answers = {Path("no/such/folder/x.preset")};
    editor->SavePreset();
    EXPECT_EQ(state.name, "My Test");
}

// A loaded preset is named after its file, as a saved one is: a renamed copy shows its new name.
TEST_F(PresetFiles, ALoadedPresetTakesTheNameOfItsFile)
{
    state.name = "My Test";
    state.value = 9;
    panels.answers = {Path("My Test")};
    editor->SavePreset();
    const std::string saved = Read(Path("My Test.preset"));
    const struct
    {
        std::string file;
        std::string name;
    } cases[] = {{"Renamed.preset", "Renamed"},
                 {"v2.old", "v2"},
                 // Names show as the file panel lists them: odd bytes as \xHH, every backslash
                 // doubled, so that a name written "\xFF" shows apart from the byte 0xFF.
                 {"\xff.preset", "\\xFF"},
                 {"a\\b\xc3.preset", "a\\\\b\\xC3"},
                 {"a\\b.preset", "a\\\\b"},
                 {"\\xFF.preset", "\\\\xFF"},
                 {"My Test.preset", "My Test"}};
    for (const auto& entry : cases)
    {
        WriteScratch(entry.file, saved);
        state.value = 1;
        state.name = "Elsewhere";
        panels.answers = {Path(entry.file)};
        editor->LoadPreset();
        EXPECT_EQ(state.value, 9) << entry.file;
        EXPECT_EQ(state.name, entry.name) << entry.file;
        EXPECT_TRUE(EditorAlerts().empty()) << entry.file;
    }
    // A file that does not load names nothing.
    WriteScratch("broken.preset", "<Preset><value>x");
    panels.answers = {Path("broken.preset")};
    editor->LoadPreset();
    EXPECT_EQ(state.name, "My Test");
}

TEST_F(PresetFiles, APresetThatDoesNotLoadChangesNothing)
{
    const std::string cases[] = {
        WriteScratch("garbage.preset", "this is < not xml"),
        WriteScratch("foreign.preset", "<Other><name>x</name></Other>"),
        Path("missing.preset"),
    };
    state.value = 3;
    for (const std::string& file : cases)
    {
        alerts.clear();
        history.saved = 0;
        panels.answers = {file};
        editor->LoadPreset();
        ASSERT_EQ(EditorAlerts().size(), 1u) << file;
        EXPECT_EQ(EditorAlerts()[0].caption, "Load Preset Error");
        EXPECT_EQ(EditorAlerts()[0].text, "Could not load preset file. Invalid preset file.");
        EXPECT_EQ(state.value, 3);
        EXPECT_TRUE(editor->IsUsingDefaultSkin());
        EXPECT_TRUE(SkinLoaded());
        // The load may still be undone: a history state is asked for.
        EXPECT_EQ(history.saved, 1);
    }
}

TEST_F(PresetFiles, AFailedSaveIsReported)
{
    struct Case
    {
        std::string path;
        bool stateFails;
        const char* alert;
    };
    // The alert gives the system's reason where there is one.
    WriteScratch("plain", "a file");
    const Case cases[] = {
        {Path("no/such/folder/x.preset"), false,
         "Could not save preset file. No such file or directory."},
        {Path("plain/x.preset"), false, "Could not save preset file. Not a directory."},
        {Path("x.preset"), true, "Could not save preset file."}};
    for (const Case& entry : cases)
    {
        alerts.clear();
        state.failWrite = entry.stateFails;
        panels.answers = {entry.path};
        editor->SavePreset();
        ASSERT_EQ(EditorAlerts().size(), 1u);
        EXPECT_EQ(EditorAlerts()[0].caption, "Save Preset Error");
        EXPECT_EQ(EditorAlerts()[0].text, entry.alert) << entry.path;
    }
}

// A preset opened through a missing folder, or through a file, says why it did not open; one
// missing in its folder is an invalid preset file (as one that does not parse). Each says so on
// stderr as well, in the line every refused document has.
TEST_F(PresetFiles, AFailedOpenThroughAPathThatIsNoFolderSaysWhy)
{
    WriteScratch("plain", "a file");
    const struct
    {
        std::string path;
        const char* alert;
        std::string line;
    } cases[] = {
        {Path("no/such/x.preset"), "Could not load preset file. No such file or directory.",
         "its folder " + Path("no/such") + " does not exist; nothing changed\n"},
        {Path("plain/x.preset"), "Could not load preset file. Not a directory.",
         "not a directory; nothing changed\n"},
        {Path("missing.preset"), "Could not load preset file. Invalid preset file.",
         "it does not exist; nothing changed\n"},
    };
    for (const auto& entry : cases)
    {
        alerts.clear();
        panels.answers = {entry.path};
        testing::internal::CaptureStderr();
        editor->LoadPreset();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(EditorAlerts().size(), 1u) << entry.path;
        EXPECT_EQ(EditorAlerts()[0].caption, "Load Preset Error");
        EXPECT_EQ(EditorAlerts()[0].text, entry.alert) << entry.path;
        EXPECT_EQ(std::string(program_invocation_short_name) + ": preset file \"" + entry.path +
                      "\" refused: " + entry.line,
                  said);
    }
}

TEST_F(PresetFiles, CancelledDialogsAndAMissingStateDoNothing)
{
    editor->SavePreset();
    editor->LoadPreset();
    EXPECT_EQ(panels.shown.size(), 2u);
    EXPECT_EQ(history.saved, 0);
    EXPECT_TRUE(EditorAlerts().empty());

    connections.pluginState = nullptr;
    Connect();
    panels.shown.clear();
    editor->SavePreset();
    editor->LoadPreset();
    EXPECT_TRUE(panels.shown.empty());
    EXPECT_EQ(history.saved, 0);
}

} // namespace

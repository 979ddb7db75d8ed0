// What a user meets at the edges of the keys and the files: a keyboard map changed while the
// editor runs (as xdotool changes it to type characters the map has not), and what the editor
// says about files it cannot write or read. Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"

#include "tests/support/TestFolder.h"

#include "core/Core/Utf8.h"

#include <AppKit/NSAlert.h>
#include <AppKit/NSApplication.h>
#include <AppKit/NSTextField.h>
#include <AppKit/OrvexDisplay.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace LiveTest
{
namespace
{

const xcb_keysym_t kSymHome = 0xff50;
// The preset settings' General page (window top-left coordinates): the "Use global skin" box's
// centre and the skin path field.
const int kUseGlobalX = 35;
const int kUseGlobalY = 42;
const int kPathFieldLeft = 26;
const int kPathFieldTop = 83;
const int kPathFieldWidth = 450;
const int kPathFieldHeight = 22;

class KeyMapAndFilesLiveTest : public LiveEditorTest
{
protected:
};

// The server's keyboard map, changed as xdotool changes it: every column of a key code set to
// one key sym (NoSymbol unbinds it), the server's answer waited for, so that the change is in
// place (and its MappingNotify sent) before the next request.
class CKeyboardMapper
{
public:
    explicit CKeyboardMapper(xcb_connection_t* connection) : connection(connection)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        minKeycode = setup->min_keycode;
        count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection,
            xcb_get_keyboard_mapping(connection, minKeycode, static_cast<uint8_t>(count)), nullptr);
        if (reply != nullptr)
        {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            perKeycode = reply->keysyms_per_keycode;
            original.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
            free(reply);
        }
    }

    // A key code that types nothing (as xdotool's scratch key), 0 when there is none.
    xcb_keycode_t Spare() const
    {
        for (int i = count - 1; i > 0; --i)
        {
            bool empty = true;
            for (int column = 0; column < perKeycode; ++column)
            {
                empty = empty && original[static_cast<size_t>(i * perKeycode + column)] == 0;
            }
            if (empty)
            {
                return static_cast<xcb_keycode_t>(minKeycode + i);
            }
        }
        return 0;
    }

    void Bind(xcb_keycode_t code, xcb_keysym_t sym)
    {
        const std::vector<xcb_keysym_t> syms(perKeycode, sym);
        xcb_change_keyboard_mapping(connection, 1, code, perKeycode, syms.data());
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    // Back to what the key typed before.
    void Restore(xcb_keycode_t code)
    {
        const size_t at = static_cast<size_t>((code - minKeycode) * perKeycode);
        xcb_change_keyboard_mapping(connection, 1, code, perKeycode, original.data() + at);
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

private:
    xcb_connection_t* connection;
    xcb_keycode_t minKeycode = 0;
    int count = 0;
    uint8_t perKeycode = 0;
    std::vector<xcb_keysym_t> original;
};

void PressAndRelease(xcb_connection_t* connection, xcb_keycode_t code)
{
    xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

} // namespace

// Characters the keyboard map lacks, typed into the save panel's name field by binding a spare
// key to each (Latin-1 and Unicode key syms, one past the Basic Multilingual Plane), a key of the
// map bound to another character and then given back its own, and keys of the map between them:
// each key types what the map says when it is pressed, and the preset is saved under the name.
TEST_F(KeyMapAndFilesLiveTest, KeysRemappedWhileTheEditorRunsTypeTheirNewCharacters)
{
    struct CStep
    {
        const char* shows; // what the key types, as UTF-8
        xcb_keysym_t sym;  // bound for the key press (0: a key of the map as it is)
        bool existingKey;  // bound to the Q key (given back after), not the spare key
    };
    const CStep steps[] = {
        {"\xc3\x9c", 0xdc, false},              // Ü, a Latin-1 key sym
        {"n", 0, false},                        // a key of the map, after a change
        {"\xc3\xaf", 0xef, false},              // ï, the spare key bound again
        {" ", 0, false},                        // space
        {"\xe2\x98\x83", 0x1002603, false},     // ☃, a Unicode key sym
        {"\xf0\x9f\x8e\xb9", 0x101f3b9, false}, // 🎹, past the Basic Multilingual Plane
        {"\xc3\xa9", 0xe9, true},               // é on the Q key
        {"q", 0, false},                        // the Q key given back types q again
    };
    const std::string folder = OrvexTest::TestFolder();
    std::string name;
    for (const CStep& step : steps)
    {
        name += step.shows;
    }
    const std::string path = folder + "/" + name + ".preset";
    CKeyboardMapper mapper(x.Get());
    const xcb_keycode_t spare = mapper.Spare();
    ASSERT_NE(spare, 0) << "the server's keyboard map has no spare key";
    const xcb_keycode_t keyQ = x.Keycode('q');

    bool shown = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t panel = OpenFromMainMenu(9, "Save Preset");
            shown = panel != 0;
            if (!shown)
            {
                return;
            }
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(panel, &left, &top, &width, &height);
            for (const CStep& step : steps)
            {
                SCOPED_TRACE(step.shows);
                // Each key is waited for until the name field shows what it typed, as a user
                // looks before the next: the map changes only after the editor has seen the key.
                // (The first changes the field as it was drawn when the panel opened.)
                const CPicture before = x.Grab(panel);
                const bool bound = step.sym != 0;
                const xcb_keycode_t code =
                    !bound             ? x.Keycode(step.shows[0] == ' ' ? 0x20 : step.shows[0])
                    : step.existingKey ? keyQ
                                       : spare;
                if (bound)
                {
                    mapper.Bind(code, step.sym);
                }
                PressAndRelease(x.Get(), code);
                const bool typed = WaitFor(
                    [&]
                    { return x.Grab(panel).CountChanged(before, 90, height - 84, 300, 24) > 5; },
                    10);
                if (bound)
                {
                    mapper.Restore(code);
                }
                EXPECT_TRUE(typed) << "the key typed nothing";
                if (!typed)
                {
                    break;
                }
            }
            SaveShot(panel, "save-panel-remapped");
            // The folder in front of the name: the panel saves where the name field says.
            x.Key(kSymHome);
            x.Type(folder + "/");
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(shown) << "no save panel showed";
    EXPECT_TRUE(RunUntil([&] { return access(path.c_str(), R_OK) == 0; }, 10))
        << "not saved as " << path;
}

// A key bound to the key sym of a surrogate code (which has no character), pressed alone and with
// Control, types no bytes that are not UTF-8 into the save panel's name field: the preset is
// saved under the name the field shows, well-formed, not under the surrogate's encoded bytes.
TEST_F(KeyMapAndFilesLiveTest, AKeyOfASurrogateTypesNoMalformedText)
{
    const std::string folder = OrvexTest::TestFolder();
    CKeyboardMapper mapper(x.Get());
    const xcb_keycode_t spare = mapper.Spare();
    ASSERT_NE(spare, 0) << "the server's keyboard map has no spare key";
    bool shown = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            int width = 0, height = 0;
            const xcb_window_t panel = OpenSavePanel(&width, &height);
            shown = panel != 0;
            if (!shown)
            {
                return;
            }
            const auto typedShows = [&](const CPicture& before)
            {
                return WaitFor(
                    [&]
                    { return x.Grab(panel).CountChanged(before, 90, height - 84, 300, 24) > 5; });
            };
            x.KeyDown(kSymControl); // all the name selected: "a" replaces it
            x.Key('a');
            x.KeyUp(kSymControl);
            x.Type("a");
            // Alone and with Control (a shortcut's character is the key's own). The key keeps
            // its sym until the "b" after it shows: the keys before it have then been read.
            mapper.Bind(spare, 0x100D800);
            PressAndRelease(x.Get(), spare);
            x.KeyDown(kSymControl);
            PressAndRelease(x.Get(), spare);
            x.KeyUp(kSymControl);
            const CPicture before = x.Grab(panel);
            x.Type("b");
            EXPECT_TRUE(typedShows(before)) << "b typed nothing";
            mapper.Restore(spare);
            SaveShot(panel, "save-panel-surrogate");
            x.Key(kSymHome);
            x.Type(folder + "/");
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(shown) << "no save panel showed";
    std::string saved;
    EXPECT_TRUE(RunUntil(
        [&]
        {
            for (const auto& entry : std::filesystem::directory_iterator(folder))
            {
                const std::string name = entry.path().filename().string();
                if (name.size() > 7 && name.compare(name.size() - 7, 7, ".preset") == 0)
                {
                    saved = name;
                }
            }
            return !saved.empty();
        }))
        << "no preset saved";
    EXPECT_TRUE(saved.rfind("a", 0) == 0 && saved.find("b.preset") != std::string::npos &&
                Orvex::Core::IsWellFormedUtf8(saved))
        << "saved as " << saved;
    EXPECT_EQ(saved.find("\xED\xA0\x80"), std::string::npos) << "the surrogate's bytes kept";
}

} // namespace LiveTest

namespace LiveTest
{
namespace
{

// The texts of the labels of every modal window run while it is set, by window title: what each
// window shows (the user still answers it).
struct CShownTexts
{
    std::mutex lock;
    std::map<std::string, std::vector<std::string>> byTitle; // under lock
};

void CollectLabels(NSView* view, std::vector<std::string>& texts)
{
    NSArray* subviews = view->subviews();
    for (NSUInteger i = 0; subviews != nullptr && i < subviews->count(); ++i)
    {
        NSView* subview = static_cast<NSView*>(subviews->objectAtIndex(i));
        if (NSTextField* field = objc_as<NSTextField>(subview); field != nullptr)
        {
            texts.push_back(field->stringValue()->UTF8String());
        }
        CollectLabels(subview, texts);
    }
}

void RecordModalWindow(NSWindow* shown, void* context)
{
    CShownTexts& texts = *static_cast<CShownTexts*>(context);
    std::vector<std::string> labels;
    CollectLabels(shown->contentView(), labels);
    std::lock_guard<std::mutex> guard(texts.lock);
    texts.byTitle[shown->title() != nullptr ? shown->title()->UTF8String() : ""] = labels;
}

} // namespace

// A skin past one of the load bounds after many notes (unknown elements, more than the report
// keeps): the report's first line names the bound and the file, whatever came before. Loaded as
// a user loads it, through a preset that names it.
TEST_F(KeyMapAndFilesLiveTest, ASkinPastItsElementBoundIsReportedByItsBoundAndFile)
{
    struct CCase
    {
        const char* label;
        std::string skin; // the skin file's text
        const char* bound;
    };
    std::string unknown;
    for (int i = 0; i < 20001; ++i)
    {
        unknown += "<NOPE/>";
    }
    std::string deep;
    for (int i = 0; i < 300; ++i)
    {
        deep += "<NOPE>";
    }
    const CCase cases[] = {
        {"elements", "<SKIN>" + unknown + "</SKIN>", "(more than 20000 elements)"},
        {"nesting after notes", "<SKIN>" + unknown.substr(0, 7 * 5000) + deep, "nested elements"},
        {"a broken file", "<SKIN><NOPE/><CELL width=\"10\" height=\"oops\"", nullptr},
    };
    const std::string folder = OrvexTest::TestFolder();
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string skin = folder + "/big.xml";
        const std::string preset = folder + "/sent.preset";
        std::ofstream(skin) << c.skin;
        std::ofstream(preset)
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset><version>2</version>"
               "<bypass>0</bypass><inputParams><paramCount>9</paramCount>"
               "<param0>-3</param0><param1>100</param1><param2>0</param2>"
               "<param3>0</param3><param4>4</param4><param5>70</param5>"
               "<param6>0.4</param6><param7>0</param7><param8>0</param8>"
               "</inputParams><GUI><useDefault>0</useDefault><skinFile>"
            << skin << "</skinFile><version>2</version></GUI>"
            << "<progName>Sent</progName></Preset>\n";
        CShownTexts shownTexts;
        OrvexDisplaySetModalResponder(&RecordModalWindow, &shownTexts);
        EXPECT_TRUE(RunUser(
            [&]
            {
                xcb_window_t shown = OpenFromMainMenu(8, "Load Preset");
                if (shown == 0)
                {
                    return;
                }
                x.Type(preset);
                x.Key(kSymReturn);
                // The report, then the skin chooser (cancelled), then the notice.
                const struct
                {
                    const char* title;
                    xcb_keysym_t answer;
                } steps[] = {{"Skin Parsing Error", kSymReturn},
                             {"Choose skin for current preset", kSymEscape},
                             {"Information", kSymReturn}};
                for (const auto& step : steps)
                {
                    if (!WaitFor([&] { return (shown = FindTitled(step.title)) != 0; }))
                    {
                        return;
                    }
                    WaitForDrawn(shown);
                    EXPECT_TRUE(WaitForKeys(shown)) << step.title << " never had the keyboard";
                    if (std::string(step.title) == "Skin Parsing Error")
                    {
                        SaveShot(shown, (std::string("skin-report-") + c.label).c_str());
                    }
                    x.Key(step.answer);
                    WaitFor([&] { return FindTitled(step.title) == 0; });
                }
                WaitForNoOthers();
            }));
        OrvexDisplaySetModalResponder(nullptr, nullptr);
        std::lock_guard<std::mutex> guard(shownTexts.lock);
        const std::vector<std::string>& report = shownTexts.byTitle["Skin Parsing Error"];
        ASSERT_GE(report.size(), 3u) << "no report showed";
        EXPECT_EQ(report[1], "There were errors while parsing the skin:");
        // The first message names the bound and the file (on the lines it wraps to).
        std::string first = report[2];
        for (size_t i = 3; i < report.size() && report[i].rfind("- ", 0) != 0; ++i)
        {
            first += " " + report[i];
        }
        EXPECT_EQ(first.rfind("- error: ", 0), 0u) << first;
        if (c.bound != nullptr)
        {
            EXPECT_NE(first.find("skin refused"), std::string::npos) << first;
            EXPECT_NE(first.find(c.bound), std::string::npos) << first;
            EXPECT_NE(first.find("big.xml"), std::string::npos) << first;
        }
        for (const std::string& line : report)
        {
            EXPECT_EQ(line.find("not kept"), std::string::npos) << line;
        }
    }
}

} // namespace LiveTest

namespace LiveTest
{
namespace
{

// A small file system of the test's own in its folder (over what the folder held), full from
// the start or mounted read-only: unmounted when the test ends.
class CFullDisk
{
public:
    explicit CFullDisk(const std::string& path, bool readOnly = false) : path(path)
    {
        ::mkdir(path.c_str(), 0700);
        const std::string command = std::string("mount -t tmpfs -o ") + (readOnly ? "ro," : "") +
                                    "size=8k tmpfs '" + path + "' 2>/dev/null";
        mounted = std::system(command.c_str()) == 0;
        if (mounted && !readOnly)
        {
            // Fills it: a write fails with no space left.
            std::ofstream filler(path + "/filler", std::ios::binary);
            const std::string block(1024, 'x');
            for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i)
            {
            }
        }
    }
    ~CFullDisk()
    {
        if (mounted)
        {
            std::system(("umount '" + path + "'").c_str());
        }
    }
    bool Mounted() const { return mounted; }

private:
    std::string path;
    bool mounted = false;
};

} // namespace

// A preset the system does not let the editor write: the alert says why, so that the user can
// mend it; a name as long as a name may be is saved.
TEST_F(KeyMapAndFilesLiveTest, ASaveThatFailsSaysWhy)
{
    const std::string folder = OrvexTest::TestFolder();
    CFullDisk full(folder + "/full");
    struct CCase
    {
        const char* label;
        std::string typed;  // the name field's text (the panel adds the extension)
        const char* reason; // null: saved
    };
    std::ofstream(folder + "/plain") << "a file";
    const CCase cases[] = {
        {"a missing folder", folder + "/nosuch/mine", "No such file or directory."},
        {"a path through a file", folder + "/plain/mine", "Not a directory."},
        {"a full disk", folder + "/full/mine", "No space left on device."},
        {"a name of 256 bytes", folder + "/" + std::string(249, 'n'), "File name too long."},
        {"a name of 255 bytes", folder + "/" + std::string(248, 'n'), nullptr},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (std::string(c.label) == "a full disk" && !full.Mounted())
        {
            ADD_FAILURE() << "no small file system could be mounted in the test's folder";
            continue;
        }
        CShownTexts shownTexts;
        OrvexDisplaySetModalResponder(&RecordModalWindow, &shownTexts);
        bool alerted = false;
        EXPECT_TRUE(RunUser(
            [&]
            {
                const xcb_window_t panel = OpenFromMainMenu(9, "Save Preset");
                if (panel == 0)
                {
                    return;
                }
                x.Type(c.typed);
                x.Key(kSymReturn);
                // The file is saved, or an alert says why not (and is answered).
                const std::string saved = c.typed + ".preset";
                xcb_window_t alert = 0;
                WaitFor(
                    [&]
                    {
                        alert = FindTitled("Save Preset Error");
                        return alert != 0 || access(saved.c_str(), F_OK) == 0;
                    });
                if (alert == 0)
                {
                    return;
                }
                alerted = true;
                WaitForDrawn(alert);
                EXPECT_TRUE(WaitForKeys(alert));
                SaveShot(alert, (std::string("save-error-") + c.label).c_str());
                x.Key(kSymReturn);
                WaitForNoOthers();
            }));
        OrvexDisplaySetModalResponder(nullptr, nullptr);
        const std::string saved = c.typed + ".preset";
        if (c.reason == nullptr)
        {
            EXPECT_FALSE(alerted) << "an alert showed";
            EXPECT_TRUE(RunUntil([&] { return access(saved.c_str(), R_OK) == 0; }, 10))
                << "not saved";
            continue;
        }
        ASSERT_TRUE(alerted) << "no alert showed";
        std::lock_guard<std::mutex> guard(shownTexts.lock);
        std::string text;
        for (const std::string& line : shownTexts.byTitle["Save Preset Error"])
        {
            text += line + " ";
        }
        EXPECT_NE(text.find(std::string("Could not save preset file. ") + c.reason),
                  std::string::npos)
            << text;
        EXPECT_NE(access(saved.c_str(), F_OK), 0) << "a file was left";
    }
}

// Global Settings closed with Ok where the system does not let the editor keep them: the alert
// says why, and the settings file written before is left whole. Where it may, they are kept
// without a word.
TEST_F(KeyMapAndFilesLiveTest, AGlobalSettingsSaveThatFailsSaysWhy)
{
    const std::string file = GlobalSettingsFile();
    ASSERT_FALSE(file.empty()) << "the editor keeps no global settings file";
    std::string before;
    {
        std::ifstream in(file);
        before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(before.empty());
    const std::string folder = file.substr(0, file.rfind('/'));
    struct CCase
    {
        const char* label;
        int disk;           // 0: none of its own, 1: a full one, 2: a read-only one
        const char* reason; // null: saved
    };
    const CCase cases[] = {
        {"a full disk", 1, "No space left on device."},
        {"a read-only disk", 2, "Read-only file system."},
        {"a disk with room", 0, nullptr},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        struct stat written;
        ASSERT_EQ(stat(file.c_str(), &written), 0);
        std::unique_ptr<CFullDisk> disk;
        if (c.disk != 0)
        {
            disk.reset(new CFullDisk(folder, c.disk == 2));
            if (!disk->Mounted())
            {
                ADD_FAILURE() << "no small file system could be mounted over " << folder;
                continue;
            }
        }
        const auto saved = [&]
        {
            struct stat now;
            return stat(file.c_str(), &now) == 0 &&
                   (now.st_mtim.tv_sec != written.st_mtim.tv_sec ||
                    now.st_mtim.tv_nsec != written.st_mtim.tv_nsec || now.st_ino != written.st_ino);
        };
        CShownTexts shownTexts;
        OrvexDisplaySetModalResponder(&RecordModalWindow, &shownTexts);
        bool alerted = false;
        EXPECT_TRUE(RunUser(
            [&]
            {
                if (OpenFromMainMenu(11) == 0)
                {
                    return;
                }
                x.Key(kSymReturn);
                // The settings are written, or an alert says why not (and is answered).
                xcb_window_t alert = 0;
                WaitFor(
                    [&]
                    {
                        alert = FindTitled("Save Global Settings Error");
                        return alert != 0 || (c.disk == 0 && saved());
                    });
                if (alert == 0)
                {
                    return;
                }
                alerted = true;
                WaitForDrawn(alert);
                EXPECT_TRUE(WaitForKeys(alert));
                SaveShot(alert, (std::string("settings-error-") + c.label).c_str());
                x.Key(kSymReturn);
                WaitForNoOthers();
            }));
        OrvexDisplaySetModalResponder(nullptr, nullptr);
        disk.reset();
        if (c.reason == nullptr)
        {
            EXPECT_FALSE(alerted) << "an alert showed";
            EXPECT_TRUE(saved()) << "not saved";
            continue;
        }
        EXPECT_TRUE(alerted) << "no alert showed";
        std::lock_guard<std::mutex> guard(shownTexts.lock);
        std::string text;
        for (const std::string& line : shownTexts.byTitle["Save Global Settings Error"])
        {
            text += line + " ";
        }
        EXPECT_NE(text.find(std::string("Could not save the global settings. ") + c.reason),
                  std::string::npos)
            << text;
        std::ifstream in(file);
        EXPECT_EQ(before,
                  std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
            << "the settings file written before was changed";
    }
}

} // namespace LiveTest

namespace LiveTest
{

// A file whose name is not UTF-8 (from another system, an old archive) is listed in the open
// panel with its odd bytes escaped, and chosen from the list it opens: the preset loads. Names
// in UTF-8 show as they are.
TEST_F(KeyMapAndFilesLiveTest, AFileNamedOutsideUtf8IsListedEscapedAndOpens)
{
    const struct
    {
        const char* label;
        const char* name;
        const char* gain; // the preset's Gain, in dB
    } cases[] = {
        {"a Latin-1 byte", "caf\xe9.preset", "-7"},
        {"a cut sequence", "ab\xc3.preset", "-9"},
        {"a surrogate", "\xed\xa0\x80x.preset", "-11"},
        {"UTF-8", "caf\xc3\xa9.preset", "-13"},
    };
    const std::string folder = OrvexTest::TestFolder();
    int number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string sub = folder + "/f" + std::to_string(++number);
        ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
        std::ofstream(sub + "/" + c.name)
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset><version>2</version>"
               "<bypass>0</bypass><inputParams><paramCount>9</paramCount>"
               "<param0>"
            << c.gain
            << "</param0><param1>100</param1><param2>0</param2>"
               "<param3>0</param3><param4>4</param4><param5>70</param5>"
               "<param6>0.4</param6><param7>0</param7><param8>0</param8>"
               "</inputParams><progName>Odd</progName></Preset>\n";
        const double before = Normalized("P1");
        bool listed = false;
        EXPECT_TRUE(RunUser(
            [&]
            {
                const xcb_window_t panel = OpenFromMainMenu(8, "Load Preset");
                if (panel == 0)
                {
                    return;
                }
                int left = 0, top = 0, width = 0, height = 0;
                x.Geometry(panel, &left, &top, &width, &height);
                // To the folder: the folder's label changes as its one entry is listed and the
                // name field is emptied; Down selects the entry and names it.
                CPicture shown = x.Grab(panel);
                x.Type(sub);
                x.Key(kSymReturn);
                WaitFor([&]
                        { return x.Grab(panel).CountChanged(shown, 20, 18, width - 130, 22) > 5; });
                shown = x.Grab(panel);
                x.Key(kSymDown);
                // The selected row (white text on the highlight) and the field (dark text on
                // white) show the name: more than a few pixels unlike their backgrounds.
                listed = WaitFor(
                    [&]
                    {
                        const CPicture now = x.Grab(panel);
                        const uint32_t highlight = now.At(30, 56);
                        return now.CountUnlike(44, 52, 200, 14, highlight) > 30 &&
                               now.CountUnlike(94, height - 80, 250, 16, now.At(93, height - 64)) >
                                   30;
                    },
                    10);
                SaveShot(panel, (std::string("odd-name-") + c.label).c_str());
                x.Key(kSymReturn);
                WaitForNoOthers(10);
            }));
        EXPECT_TRUE(listed) << "the entry did not name itself in the field";
        EXPECT_TRUE(RunUntil([&] { return Normalized("P1") != before; }, 10))
            << "the preset did not load";
        EXPECT_EQ(ValueText("P1").find(c.gain), 0u) << ValueText("P1");
    }
}

// The folder a file panel shows, removed from outside while the panel is open: the panel shows
// the nearest folder above it that is still there, and the name picked or typed in the folder
// that went is cleared, so that nothing is opened or saved where the user did not look. A path
// typed from the root names its own folder and stays.
TEST_F(KeyMapAndFilesLiveTest, AFolderRemovedWhileAPanelShowsItGivesWayToTheNearestAbove)
{
    const xcb_keysym_t kSymEnd = 0xff57;
    struct CCase
    {
        const char* label;
        bool open;           // the Load Preset panel, else the Save Preset panel
        const char* removed; // below the case's folder: what is taken away
        bool movedFirst;     // moved out of the case's folder at once, then removed (a file
                             // manager's trash), else removed where it is, as rm -r does
        bool typedFromRoot;  // the name field holds a path from the root when it goes
        const char* then;    // typed after, below the case's folder when not from the root
        const char* result;  // the file loaded or saved, below the case's folder
    };
    const CCase cases[] = {
        {"an entry picked, its folder and the one above removed", true, "a", true, false,
         "above.preset", "above.preset"},
        {"a name typed", false, "a/b", false, false, "kept", "a/kept.preset"},
        {"a path typed from the root", false, "a/b", false, true, nullptr, "rooted.preset"},
    };
    const std::string root = OrvexTest::TestFolder();
    int number = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string base = root + "/r" + std::to_string(++number);
        std::filesystem::create_directories(base + "/a/b");
        const auto preset = [](const std::string& path, const char* gain)
        {
            std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset>"
                                   "<version>2</version><bypass>0</bypass><inputParams>"
                                   "<paramCount>9</paramCount><param0>"
                                << gain
                                << "</param0><param1>100</param1><param2>0</param2>"
                                   "<param3>0</param3><param4>4</param4><param5>70</param5>"
                                   "<param6>0.4</param6><param7>0</param7><param8>0</param8>"
                                   "</inputParams><progName>Gone</progName></Preset>\n";
        };
        preset(base + "/a/b/inside.preset", "-5");
        preset(base + "/above.preset", "-9");
        bool cleared = false;
        bool kept = false;
        EXPECT_TRUE(RunUser(
            [&]
            {
                const xcb_window_t panel = c.open ? OpenFromMainMenu(8, "Load Preset")
                                                  : OpenFromMainMenu(9, "Save Preset");
                if (panel == 0)
                {
                    return;
                }
                int left = 0, top = 0, width = 0, height = 0;
                x.Geometry(panel, &left, &top, &width, &height);
                // The name field's text: it starts right of the caret of an empty field.
                const auto named = [&]
                {
                    const CPicture now = x.Grab(panel);
                    return now.CountUnlike(100, height - 80, 240, 16, now.At(93, height - 64));
                };
                const auto replaceName = [&](const std::string& text)
                {
                    x.Key(kSymHome);
                    x.KeyDown(kSymShift);
                    x.Key(kSymEnd);
                    x.KeyUp(kSymShift);
                    x.Type(text);
                };
                const auto labelChanged = [&](const CPicture& from)
                { return x.Grab(panel).CountChanged(from, 20, 18, width - 130, 22) > 5; };
                // Into the folder a/b.
                CPicture shown = x.Grab(panel);
                replaceName(base + "/a/b" + (c.open ? "" : "/"));
                x.Key(kSymReturn);
                if (!WaitFor([&] { return labelChanged(shown); }))
                {
                    ADD_FAILURE() << "the panel did not show a/b";
                    return;
                }
                if (c.open)
                {
                    x.Key(kSymDown); // picks inside.preset
                }
                else
                {
                    replaceName(c.typedFromRoot ? base + "/rooted" : "mine");
                }
                if (!WaitFor([&] { return named() > 30; }, 10))
                {
                    ADD_FAILURE() << "no name showed in the field";
                    return;
                }
                shown = x.Grab(panel);
                // Folders removed one after another would be followed one after another: the
                // name typed after the first could be cleared by the next.
                std::error_code error;
                std::string removed = base + "/" + c.removed;
                if (c.movedFirst)
                {
                    const std::string trash = root + "/trash" + std::to_string(number);
                    std::filesystem::rename(removed, trash, error);
                    EXPECT_FALSE(error) << error.message();
                    removed = trash;
                }
                std::filesystem::remove_all(removed, error);
                EXPECT_FALSE(error) << error.message();
                const bool moved = WaitFor([&] { return labelChanged(shown); }, 10);
                cleared = moved && WaitFor([&] { return named() < 5; }, 10);
                kept = moved && !cleared && named() > 30;
                SaveShot(panel, (std::string("folder-removed-") + std::to_string(number)).c_str());
                if (c.then != nullptr)
                {
                    x.Type(c.then);
                }
                x.Key(kSymReturn);
                WaitForNoOthers(10);
            }));
        if (c.typedFromRoot)
        {
            EXPECT_TRUE(kept) << "the path typed did not stay";
        }
        else
        {
            EXPECT_TRUE(cleared) << "the name was not cleared";
        }
        const std::string result = base + "/" + c.result;
        if (c.open)
        {
            EXPECT_TRUE(RunUntil([&] { return ValueText("P1").find("-9") == 0; }, 10))
                << "not loaded: " << result << " (Gain " << ValueText("P1") << ")";
        }
        else
        {
            EXPECT_TRUE(RunUntil([&] { return access(result.c_str(), R_OK) == 0; }, 10))
                << "not saved as " << result;
        }
        EXPECT_FALSE(std::filesystem::exists(base + "/" + c.removed)) << "made again";
    }
}

} // namespace LiveTest

namespace LiveTest
{

// The preset settings' General page: "Use global skin" checked greys what it makes unused, the
// skin path field as well as its Browse button; unchecked, both are drawn as usable again.
TEST_F(KeyMapAndFilesLiveTest, UseGlobalSkinGreysTheSkinPathField)
{
    // The path field's inside (window top-left coordinates): dark pixels are its usable text.
    const int fieldLeft = kPathFieldLeft, fieldTop = kPathFieldTop;
    bool drawn = false;
    std::vector<bool> greyed; // checked at first, checked again
    bool usable = false;      // unchecked
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t dialog = OpenFromMainMenu(10);
            if (dialog == 0)
            {
                return;
            }
            drawn = true;
            const auto dark = [&](const CPicture& picture)
            {
                int count = 0;
                for (int y = fieldTop + 2; y < fieldTop + kPathFieldHeight - 2; ++y)
                {
                    for (int x0 = fieldLeft + 2; x0 < fieldLeft + kPathFieldWidth - 2; ++x0)
                    {
                        const uint32_t pixel = picture.At(x0, y);
                        count += ((pixel >> 16) & 0xff) < 0x60 && ((pixel >> 8) & 0xff) < 0x60 &&
                                 (pixel & 0xff) < 0x60;
                    }
                }
                return count;
            };
            // Checked at first (the preset uses the global skin): the field's text is grey (a
            // dialog not drawn yet is black: it is waited for).
            greyed.push_back(WaitFor([&] { return dark(x.Grab(dialog)) == 0; }));
            SaveShot(dialog, "use-global-checked");
            // Unchecked by a click, then checked again by Space (the box has the keys): the
            // field's text turns dark, then grey again.
            x.Click(dialog, kUseGlobalX, kUseGlobalY);
            usable = WaitFor([&] { return dark(x.Grab(dialog)) > 100; });
            SaveShot(dialog, "use-global-unchecked");
            x.Key(' ');
            greyed.push_back(WaitFor([&] { return dark(x.Grab(dialog)) == 0; }));
            x.Key(kSymEscape);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(drawn) << "no settings dialog showed";
    EXPECT_EQ(greyed, (std::vector<bool>{true, true})) << "the field is not greyed while checked";
    EXPECT_TRUE(usable) << "the field is not drawn usable while unchecked";
}

} // namespace LiveTest

namespace LiveTest
{
namespace
{

// A preset file of the Gain given (in dB).
void WritePreset(const std::string& path, const char* gain)
{
    std::ofstream(path)
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset><version>2</version>"
           "<bypass>0</bypass><inputParams><paramCount>9</paramCount><param0>"
        << gain
        << "</param0><param1>100</param1><param2>0</param2>"
           "<param3>0</param3><param4>4</param4><param5>70</param5>"
           "<param6>0.4</param6><param7>0</param7><param8>0</param8>"
           "</inputParams><progName>Odd</progName></Preset>\n";
}

} // namespace

// A preset opened through a missing folder, or through a file: the alert says why, as a save's
// does, where the panel once stayed without a word.
TEST_F(KeyMapAndFilesLiveTest, AnOpenThroughAMissingFolderOrAFileSaysWhy)
{
    const std::string folder = OrvexTest::TestFolder();
    std::ofstream(folder + "/plain") << "a file";
    const struct
    {
        const char* label;
        std::string typed;
        const char* reason;
    } cases[] = {
        {"a missing folder", folder + "/nosuch/mine.preset", "No such file or directory."},
        {"a path through a file", folder + "/plain/mine.preset", "Not a directory."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        CShownTexts shownTexts;
        OrvexDisplaySetModalResponder(&RecordModalWindow, &shownTexts);
        bool alerted = false;
        EXPECT_TRUE(RunUser(
            [&]
            {
                if (OpenFromMainMenu(8, "Load Preset") == 0)
                {
                    return;
                }
                x.Type(c.typed);
                x.Key(kSymReturn);
                xcb_window_t alert = 0;
                if (!WaitFor([&] { return (alert = FindTitled("Load Preset Error")) != 0; }))
                {
                    return;
                }
                alerted = true;
                WaitForDrawn(alert);
                EXPECT_TRUE(WaitForKeys(alert));
                SaveShot(alert, (std::string("open-error-") + c.label).c_str());
                x.Key(kSymReturn);
                WaitForNoOthers();
            }));
        OrvexDisplaySetModalResponder(nullptr, nullptr);
        ASSERT_TRUE(alerted) << "no alert showed";
        std::lock_guard<std::mutex> guard(shownTexts.lock);
        std::string text;
        for (const std::string& line : shownTexts.byTitle["Load Preset Error"])
        {
            text += line + " ";
        }
        EXPECT_NE(text.find(std::string("Could not load preset file. ") + c.reason),
                  std::string::npos)
            << text;
    }
}

// Two files whose names once listed alike: one of the byte 0xFF, one written with a backslash,
// "x", "F", "F". The panel lists the first as \xFF and the second as \\xFF, and each name, typed
// as listed or picked in the list, opens its own file.
TEST_F(KeyMapAndFilesLiveTest, ANameOfTheByteFFAndOneWrittenAsItsEscapeEachOpenTheirOwn)
{
    const std::string folder = OrvexTest::TestFolder() + "/pair";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    WritePreset(folder + "/\xff.preset", "-7");
    WritePreset(folder + "/\\xFF.preset", "-13");
    // A preset elsewhere, loaded before each pick: the panel then opens outside the pair's
    // folder, and each pick moves Gain.
    const std::string neutral = OrvexTest::TestFolder() + "/neutral.preset";
    WritePreset(neutral, "-3");
    // Loads through the panel: the path typed, or (downs > 0) the folder typed and its entry
    // picked with Down; answers Gain's text once it changed.
    const auto load = [&](const std::string& typed, int downs)
    {
        const std::string before = ValueText("P1");
        EXPECT_TRUE(RunUser(
            [&]
            {
                const xcb_window_t panel = OpenFromMainMenu(8, "Load Preset");
                if (panel == 0)
                {
                    return;
                }
                int left = 0, top = 0, width = 0, height = 0;
                x.Geometry(panel, &left, &top, &width, &height);
                const CPicture shown = x.Grab(panel);
                x.Type(typed);
                if (downs > 0)
                {
                    x.Key(kSymReturn);
                    WaitFor(
                        [&]
                        { return x.Grab(panel).CountChanged(shown, 20, 18, width - 130, 22) > 5; });
                    for (int i = 0; i < downs; ++i)
                    {
                        x.Key(kSymDown);
                    }
                    SaveShot(panel, (std::string("pair-") + std::to_string(downs)).c_str());
                }
                x.Key(kSymReturn);
                WaitForNoOthers(10);
            }));
        EXPECT_TRUE(RunUntil([&] { return ValueText("P1") != before; }, 10))
            << "no preset loaded: " << typed << " " << downs;
        const std::string now = ValueText("P1");
        return now.substr(0, now.find(' '));
    };
    EXPECT_EQ(load(folder + "/\\xFF.preset", 0).find("-7"), 0u) << "the byte typed as listed";
    EXPECT_EQ(load(folder + "/\\\\xFF.preset", 0).find("-13"), 0u) << "the escape typed as listed";
    // Save Preset proposes the name as the panel lists it: Return then replaces the file that
    // was loaded (the panel asks first), and no third file appears.
    const auto saveAsProposed = [&]()
    {
        bool asked = false;
        EXPECT_TRUE(RunUser(
            [&]
            {
                if (OpenFromMainMenu(9, "Save Preset") == 0)
                {
                    return;
                }
                x.Key(kSymReturn);
                asked = WaitFor([&] { return FindTitled("Replace File") != 0; });
                if (asked)
                {
                    x.Key(kSymReturn);
                }
                WaitForNoOthers(10);
            }));
        EXPECT_TRUE(asked) << "the name proposed is no file of the folder";
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        {
            ++files;
        }
        EXPECT_EQ(files, 2u) << "a file of another name was saved";
    };
    saveAsProposed();
    const auto read = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_NE(read(folder + "/\\xFF.preset").find("<progName>\\\\xFF</progName>"),
              std::string::npos);
    EXPECT_EQ(load(folder + "/\\xFF.preset", 0).find("-7"), 0u);
    saveAsProposed();
    EXPECT_NE(read(folder + "/\xff.preset").find("<progName>\\xFF</progName>"), std::string::npos);
    std::vector<std::string> picked;
    for (int downs : {1, 2})
    {
        EXPECT_EQ(load(neutral, 0).find("-3"), 0u);
        picked.push_back(load(folder, downs));
    }
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_NE(picked[0], picked[1]) << "both entries opened the same file";
    for (const std::string& gain : picked)
    {
        EXPECT_TRUE(gain.find("-7") == 0 || gain.find("-13") == 0) << gain;
    }
}

// Global Settings closed with Ok over a settings file that does not read (broken since the
// editor opened): the new settings are written, the broken file is kept beside them as
// global.pref.refused, and an alert says where.
TEST_F(KeyMapAndFilesLiveTest, AGlobalSettingsSaveKeepsAFileThatDoesNotReadBeside)
{
    const std::string file = GlobalSettingsFile();
    ASSERT_FALSE(file.empty()) << "the editor keeps no global settings file";
    const std::string broken = "<GlobalSettings><version>3</versoin></GlobalSettings>";
    std::ofstream(file, std::ios::trunc) << broken;
    CShownTexts shownTexts;
    OrvexDisplaySetModalResponder(&RecordModalWindow, &shownTexts);
    bool alerted = false;
    EXPECT_TRUE(RunUser(
        [&]
        {
            if (OpenFromMainMenu(11) == 0)
            {
                return;
            }
            x.Key(kSymReturn);
            xcb_window_t alert = 0;
            if (!WaitFor([&] { return (alert = FindTitled("Global Settings Saved")) != 0; }))
            {
                return;
            }
            alerted = true;
            WaitForDrawn(alert);
            EXPECT_TRUE(WaitForKeys(alert));
            SaveShot(alert, "settings-kept");
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    OrvexDisplaySetModalResponder(nullptr, nullptr);
    ASSERT_TRUE(alerted) << "no alert showed";
    const auto read = [](const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(file + ".refused"), broken);
    EXPECT_NE(read(file).find("<GlobalSettings>"), std::string::npos) << read(file);
    std::lock_guard<std::mutex> guard(shownTexts.lock);
    std::string text;
    for (const std::string& line : shownTexts.byTitle["Global Settings Saved"])
    {
        text += line + " ";
    }
    EXPECT_NE(text.find(file + ".refused"), std::string::npos) << text;
}

} // namespace LiveTest

namespace LiveTest
{
namespace
{

// The settings file the editor's plug-in reads, in the test's configuration folder.
std::string SettingsPath()
{
    const char* home = std::getenv("XDG_CONFIG_HOME");
    return std::string(home != nullptr ? home : "") +
           "/Preferences/Skarvel Audio/phaser-stereo/global.pref";
}

// The modal windows that said a settings file was not read, and what they said.
struct CSettingsNotices
{
    int count = 0;
    std::string text;
};

// Each modal window as it shows (really mapped on the server): its texts looked at and its run
// stopped, as if answered.
void CountSettingsNotices(NSWindow* shown, void* context)
{
    CSettingsNotices& notices = *static_cast<CSettingsNotices*>(context);
    std::vector<std::string> labels;
    CollectLabels(shown->contentView(), labels);
    std::string text;
    for (const std::string& label : labels)
    {
        text += label + " ";
    }
    if (text.find("was not read") != std::string::npos)
    {
        ++notices.count;
        notices.text = text;
    }
    NSApp->stopModalWithCode(NSAlertFirstButtonReturn);
}

// The editor opened over a settings file that does not read (a typo left it malformed).
class RefusedSettingsLiveTest : public KeyMapAndFilesLiveTest
{
protected:
    void SetUp() override
    {
        std::string folder =
            std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
        for (const char* part : {"", "/Preferences", "/Skarvel Audio", "/phaser-stereo"})
        {
            folder += part;
            ::mkdir(folder.c_str(), 0700);
        }
        std::ofstream(SettingsPath(), std::ios::trunc) << kBroken;
        ASSERT_TRUE(std::ifstream(SettingsPath()).good()) << SettingsPath();
        OrvexDisplaySetModalResponder(&CountSettingsNotices, &notices);
        KeyMapAndFilesLiveTest::SetUp();
    }
    void TearDown() override
    {
        KeyMapAndFilesLiveTest::TearDown();
        OrvexDisplaySetModalResponder(nullptr, nullptr);
    }

    static constexpr const char* kBroken =
        "<GlobalSettings><version>3</versoin><outputRefreshRate>25</outputRefreshRate>";
    CSettingsNotices notices; // main thread
};

} // namespace

// The editor opens over it, is closed and opens again, with the global skin both times: the
// file stays byte for byte as it was, and the skin's report says it was not read, once for each
// time the plug-in is loaded (the first opening here; the second loads it anew, or not).
TEST_F(RefusedSettingsLiveTest, ASettingsFileThatDoesNotReadIsKeptAcrossOpenings)
{
    const auto read = []
    {
        std::ifstream in(SettingsPath());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(), kBroken);
    EXPECT_EQ(notices.count, 1) << "the skin's report did not say it once";
    EXPECT_NE(notices.text.find("global.pref"), std::string::npos) << notices.text;
    EXPECT_NE(notices.text.find("well-formed"), std::string::npos) << notices.text;
    EXPECT_TRUE(RunUntil([&] { return ShowsMoreThanItsBackground(window); }))
        << "the editor shows nothing";
    SaveShot(window, "refused-settings-editor");
    std::string error;
    ASSERT_TRUE(editor.Close(error)) << error;
    PhaserHost::CCommandLine line;
    ASSERT_TRUE(line.Parse({"editor", Bundle()}, error)) << error;
    ASSERT_TRUE(editor.Open(line, error)) << error;
    ASSERT_TRUE(WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; }));
    EXPECT_TRUE(RunUntil([&] { return ShowsMoreThanItsBackground(window); }));
    EXPECT_EQ(read(), kBroken) << "the file was written over";
    EXPECT_LE(notices.count, 2) << "said more than once in an opening";
}

} // namespace LiveTest

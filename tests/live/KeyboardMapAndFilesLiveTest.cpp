// What a user meets at the edges of the keys and the files: a keyboard map changed while the
// editor runs (as xdotool changes it to type characters the map has not), and what the editor
// says about files it cannot write or read. Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"

#include "tests/support/TestFolder.h"

#include <cctype>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace LiveTest
{
namespace
{

const xcb_keysym_t kSymHome = 0xff50;

class KeyMapAndFilesLiveTest : public LiveEditorTest
{
protected:
    void SaveShot(xcb_window_t shown, const char* name)
    {
        // In the test's folder, kept for a look when the test fails (PPM: no library needed).
        const CPicture picture = x.Grab(shown);
        if (picture.pixels.empty())
        {
            return;
        }
        std::ofstream out(OrvexTest::TestFolder() + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
        for (uint32_t pixel : picture.pixels)
        {
            const char rgb[] = {static_cast<char>((pixel >> 16) & 0xff),
                                static_cast<char>((pixel >> 8) & 0xff),
                                static_cast<char>(pixel & 0xff)};
            out.write(rgb, 3);
        }
    }

    // Types text of letters, digits and / . - _ (the keys of a US keyboard, Shift held for
    // capitals and _).
    void Type(const std::string& text)
    {
        for (char c : text)
        {
            const bool shifted = std::isupper(static_cast<unsigned char>(c)) || c == '_';
            const char key = c == '_' ? '-' : static_cast<char>(std::tolower(c));
            if (shifted)
            {
                x.KeyDown(kSymShift);
            }
            x.Key(static_cast<xcb_keysym_t>(static_cast<unsigned char>(key)));
            if (shifted)
            {
                x.KeyUp(kSymShift);
            }
        }
    }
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
            Type(folder + "/");
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(shown) << "no save panel showed";
    EXPECT_TRUE(RunUntil([&] { return access(path.c_str(), R_OK) == 0; }, 10))
        << "not saved as " << path;
}

} // namespace LiveTest

// Copy, cut, paste and select-all in the editor's text fields, through the X selections: between
// the fields, to and from other X clients (xclip, xsel), the primary selection by selecting and a
// middle click, a large paste in pieces (INCR), and owners that never answer or never end. Run
// bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"

#include "tests/support/TestFolder.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace LiveTest
{
namespace
{

const xcb_keysym_t kSymHome = 0xff50;
const xcb_keysym_t kSymEnd = 0xff57;
// The save panel's name field, from its window's left and bottom edges.
const int kNameFieldLeft = 90;
const int kNameFieldFromBottom = 84;
const int kNameFieldWidth = 300;
const int kNameFieldHeight = 24;

// Another client that owns CLIPBOARD on a connection of its own and answers requests for text as
// it is told: in small INCR pieces, never, with pieces that never end, with a small piece now
// and then, for ever, not the first time and in pieces after, or at once as STRING (Latin-1)
// whatever was asked.
class CForeignOwner
{
public:
    enum class EAnswer
    {
        InPieces,
        Never,
        Endlessly,
        Slowly,
        NotTheFirstTime,
        AsLatin1
    };

    CForeignOwner(const std::string& display, EAnswer answer, std::string text)
        : answer(answer), text(std::move(text))
    {
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
        {
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        clipboard = Atom("CLIPBOARD");
        utf8 = Atom("UTF8_STRING");
        incr = Atom("INCR");
        window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, clipboard), nullptr);
        owns = owner != nullptr && owner->owner == window;
        free(owner);
        server = std::thread([this] { Serve(); });
    }

    ~CForeignOwner()
    {
        stop = true;
        if (server.joinable())
        {
            server.join();
        }
        xcb_disconnect(connection);
    }

    bool Owns() const { return owns; }
    int Requests() const { return requests.load(); }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }

    void Serve()
    {
        pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
        while (!stop && !xcb_connection_has_error(connection))
        {
            xcb_generic_event_t* event = xcb_poll_for_event(connection);
            if (event == nullptr)
            {
                poll(&wait, 1, 20);
                continue;
            }
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_REQUEST)
            {
                Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            }
            else if (type == XCB_PROPERTY_NOTIFY)
            {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (change->window == requestor && change->atom == property &&
                    change->state == XCB_PROPERTY_DELETE)
                {
                    SendPiece();
                }
            }
            free(event);
        }
    }

    void Answer(const xcb_selection_request_event_t& request)
    {
        ++requests;
        if (answer == EAnswer::Never || (answer == EAnswer::NotTheFirstTime && requests == 1))
        {
            return;
        }
        xcb_selection_notify_event_t notify = {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = XCB_NONE;
        if (answer == EAnswer::AsLatin1 &&
            (request.target == utf8 || request.target == XCB_ATOM_STRING))
        {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, XCB_ATOM_STRING, 8,
                                static_cast<uint32_t>(text.size()), text.data());
            notify.property = request.property;
        }
        else if (request.target == utf8)
        {
            requestor = request.requestor;
            property = request.property;
            sent = 0;
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, requestor, XCB_CW_EVENT_MASK, &mask);
            const uint32_t size = static_cast<uint32_t>(text.size());
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, requestor, property, incr, 32, 1,
                                &size);
            notify.property = property;
        }
        xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection);
    }

    void SendPiece()
    {
        const size_t kPiece = 4096;
        std::string piece;
        if (answer == EAnswer::Endlessly)
        {
            piece.assign(64 * 1024, 'z');
        }
        else if (answer == EAnswer::Slowly)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the owner's pace
            piece.assign(1024, 'z');
        }
        else
        {
            piece = text.substr(std::min(sent, text.size()), kPiece);
            sent += piece.size();
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, requestor, property, utf8, 8,
                            static_cast<uint32_t>(piece.size()), piece.data());
        xcb_flush(connection);
    }

    EAnswer answer;
    std::string text;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = XCB_NONE, utf8 = XCB_NONE, incr = XCB_NONE;
    bool owns = false;
    xcb_window_t requestor = 0; // of the transfer under way
    xcb_atom_t property = XCB_NONE;
    size_t sent = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    std::thread server;
};

class ClipboardLiveTest : public LiveEditorTest
{
protected:
    void Control(xcb_keysym_t key)
    {
        x.KeyDown(kSymControl);
        x.Key(key);
        x.KeyUp(kSymControl);
    }

    xcb_window_t SelectionOwner(const char* selection)
    {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            x.Get(), xcb_get_selection_owner(x.Get(), x.Atom(selection)), nullptr);
        const xcb_window_t owner = reply != nullptr ? reply->owner : 0;
        free(reply);
        return owner;
    }

    // Runs the program with its input from the text (when given) and answers what it wrote
    // (user's thread: the editor answers while the test's loop runs); "<failed>" when it failed.
    std::string Run(const std::vector<std::string>& arguments, const std::string* input = nullptr)
    {
        const std::string folder = OrvexTest::TestFolder();
        const std::string in = folder + "/clipboard-in.txt";
        const std::string out = folder + "/clipboard-out.txt";
        if (input != nullptr)
        {
            std::ofstream(in, std::ios::binary) << *input;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input != nullptr ? in.c_str() : "/dev/null",
                                         O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const pid_t pid = Spawn(arguments, &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (pid <= 0 || WaitForExit(pid, kPatience) != 0)
        {
            return "<failed>";
        }
        std::ifstream read(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(read), std::istreambuf_iterator<char>());
    }

    // Another program takes the selection with the text: run, and waited for until it owns it.
    bool GiveSelectionTo(const std::vector<std::string>& arguments, const char* selection,
                         const std::string& text)
    {
        const xcb_window_t before = SelectionOwner(selection);
        return Run(arguments, &text) != "<failed>" &&
               WaitFor([&] { return SelectionOwner(selection) != before; });
    }

    static bool Installed(const char* program)
    {
        const pid_t pid =
            Spawn({"sh", "-c", std::string("command -v ") + program + " >/dev/null"}, nullptr);
        return pid > 0 && WaitForExit(pid, kPatience) == 0;
    }
};

} // namespace

// The fine-edit box selects all with Control-A (the value typed after it replaces the text) and
// copies; the copy outlives the box and reaches xclip; the save panel's name field pastes it,
// cuts it for xsel, pastes xsel's text with its line breaks dropped, takes xclip's primary
// selection with a middle click and offers its own when double-clicked; the preset is saved
// under the name so made.
TEST_F(ClipboardLiveTest, CopyCutAndPasteGoBetweenTheFieldsAndOtherClients)
{
    if (!Installed("xclip") || !Installed("xsel"))
    {
        GTEST_SKIP() << "xclip or xsel is not installed";
    }
    const CKnobPlace& gain = Knob("P1");
    const auto openBox = [&]
    {
        RunPast(0.6); // past the double-click interval: earlier clicks count for nothing
        x.DoubleClick(window, gain.x, gain.y);
        EXPECT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
        const xcb_window_t box = Others().empty() ? 0 : Others().front();
        EXPECT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box has no keys";
        return box != 0;
    };
    ASSERT_TRUE(openBox());
    x.Key(kSymEnd); // the caret at the end: nothing selected
    Control('a');
    x.Type("4");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntilValue(gain.id, (4.0 + 20) / 40, 1e-4)) << ValueText(gain.id);
    ASSERT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
    ASSERT_TRUE(openBox());
    Control('c');
    x.Key(kSymEscape);
    ASSERT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";

    const std::string folder = OrvexTest::TestFolder();
    std::string copied, cut, primary;
    bool shown = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            copied = Run({"xclip", "-o", "-selection", "clipboard"});
            const xcb_window_t panel = OpenFromMainMenu(9, "Save Preset");
            shown = panel != 0;
            if (!shown)
            {
                return;
            }
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(panel, &left, &top, &width, &height);
            const int fieldY = height - kNameFieldFromBottom + kNameFieldHeight / 2;
            Control('a');
            Control('v');
            x.Type("x");
            Control('a');
            // The cut has been made once the field shows it (the editor owns the clipboard
            // already, since the box's copy).
            const CPicture full = x.Grab(panel);
            Control('x');
            EXPECT_TRUE(WaitFor(
                [&]
                {
                    return x.Grab(panel).CountChanged(full, kNameFieldLeft,
                                                      height - kNameFieldFromBottom,
                                                      kNameFieldWidth, kNameFieldHeight) > 5;
                }));
            cut = Run({"xsel", "-b", "-o"});
            EXPECT_TRUE(GiveSelectionTo({"xsel", "-b", "-i"}, "CLIPBOARD", "Ab\r\ncd\n"));
            Control('v');
            EXPECT_TRUE(
                GiveSelectionTo({"xclip", "-i", "-selection", "primary"}, "PRIMARY", "Pq\n"));
            x.Click(panel, kNameFieldLeft + kNameFieldWidth - 4, fieldY, 2);
            // Double-clicked, the field's text is the primary selection.
            const xcb_window_t before = SelectionOwner("PRIMARY");
            x.DoubleClick(panel, kNameFieldLeft + 20, fieldY);
            WaitFor([&] { return SelectionOwner("PRIMARY") != before; });
            primary = Run({"xclip", "-o", "-selection", "primary"});
            x.Key(kSymHome);
            x.Type(folder + "/");
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(shown) << "no save panel showed";
    EXPECT_EQ(copied, "+4.0");
    EXPECT_EQ(cut, "+4.0x");
    EXPECT_EQ(primary, "AbcdPq");
    const std::string path = folder + "/AbcdPq.preset";
    EXPECT_TRUE(RunUntil([&] { return access(path.c_str(), R_OK) == 0; }))
        << "not saved as " << path;
}

// Pasted bytes that are no UTF-8 (a stray byte, a cut sequence, an overlong form, an encoded
// surrogate, a code past U+10FFFF) come into the save panel's name field as U+FFFD each, the
// text it shows, and the preset is saved under that name: not under the raw bytes.
TEST_F(ClipboardLiveTest, MalformedPastedBytesAreSavedAsTheyShow)
{
    const std::string malformed = "p\x80q\xE2\x82r\xC0\x91s\xED\xA0\x80t\xF4\x90\x80\x80u\xC3\xA9";
    const std::string folder = OrvexTest::TestFolder();
    const std::string fffd = "\xEF\xBF\xBD";
    const std::string expected = "p" + fffd + "q" + fffd + fffd + "r" + fffd + fffd + "s" + fffd +
                                 fffd + fffd + "t" + fffd + fffd + fffd + fffd + "u\xC3\xA9";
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
            const CPicture before = x.Grab(panel);
            {
                CForeignOwner owner(server.GetDisplay(), CForeignOwner::EAnswer::InPieces,
                                    malformed);
                EXPECT_TRUE(owner.Owns());
                Control('a');
                Control('v');
                EXPECT_TRUE(WaitFor(
                    [&]
                    {
                        return x.Grab(panel).CountChanged(before, kNameFieldLeft,
                                                          height - kNameFieldFromBottom,
                                                          kNameFieldWidth, kNameFieldHeight) > 5;
                    }))
                    << "the paste showed nothing";
            }
            x.Key(kSymHome);
            x.Type(folder + "/");
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(shown) << "no save panel showed";
    const std::string path = folder + "/" + expected + ".preset";
    EXPECT_TRUE(RunUntil([&] { return access(path.c_str(), R_OK) == 0; }))
        << "not saved as " << path;
    const std::string raw = folder + "/" + malformed + ".preset";
    EXPECT_NE(access(raw.c_str(), F_OK), 0) << "saved under the raw bytes";
}

// A paste larger than one piece comes by INCR and is cut to the field's bound, without its line
// breaks; copied again, it goes to xclip by INCR too. One past the most a paste may be is cut
// too (read to its end, the rest dropped). An owner that never answers is asked once only
// (pastes after it hold the editor no longer), one that sends a piece now and then holds the
// editor for a moment only, and one whose pieces never end is refused: the field keeps its text.
TEST_F(ClipboardLiveTest, LargePastesComeInPiecesAndNoOwnerStallsOrFloodsTheEditor)
{
    if (!Installed("xclip"))
    {
        GTEST_SKIP() << "xclip is not installed";
    }
    std::string large, expected;
    for (int line = 0; large.size() < 100 * 1024; ++line)
    {
        const std::string text = "line " + std::to_string(line) + " of the large paste";
        large += text + "\n";
        expected += text;
    }
    std::string huge, expectedHuge;
    for (int line = 0; huge.size() < 12 * 1024 * 1024; ++line)
    {
        const std::string text = "big " + std::to_string(line);
        huge += text + "\n";
        expectedHuge += expectedHuge.size() < 64 * 1024 ? text : "";
    }
    expected.resize(64 * 1024);
    expectedHuge.resize(64 * 1024);
    std::string pasted, hugePasted, hugeReadBySel, afterSilence, afterFlood, afterDrip;
    int silentRequests = 0;
    double silentSeconds = 0;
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
            // Copied once the editor owns the clipboard again (the foreign owner had it).
            const auto copyBack = [&]
            {
                const xcb_window_t before = SelectionOwner("CLIPBOARD");
                Control('a');
                Control('c');
                EXPECT_TRUE(WaitFor([&] { return SelectionOwner("CLIPBOARD") != before; }));
                return Run({"xclip", "-o", "-selection", "clipboard"});
            };
            {
                CForeignOwner owner(server.GetDisplay(), CForeignOwner::EAnswer::InPieces, large);
                EXPECT_TRUE(owner.Owns());
                Control('a');
                Control('v');
                pasted = copyBack();
            }
            {
                EXPECT_TRUE(
                    GiveSelectionTo({"xclip", "-selection", "clipboard"}, "CLIPBOARD", huge));
                Control('a');
                Control('v');
                hugePasted = copyBack();
                // What the editor copied is served to every reader after a paste that long.
                if (Installed("xsel"))
                {
                    hugeReadBySel = Run({"xsel", "-bo"});
                }
                else
                {
                    hugeReadBySel = hugePasted;
                }
                // The field's text again, for the owners after.
                CForeignOwner owner(server.GetDisplay(), CForeignOwner::EAnswer::InPieces, large);
                Control('a');
                Control('v');
                copyBack();
            }
            {
                // Ten pastes held the editor 1.5 s each (15 s in all) when every one asked the
                // silent owner; the bound leaves room for a loaded machine.
                CForeignOwner owner(server.GetDisplay(), CForeignOwner::EAnswer::Never, "");
                const auto started = std::chrono::steady_clock::now();
                Control('a');
                for (int i = 0; i < 10; ++i)
                {
                    Control('v');
                }
                afterSilence = copyBack();
                silentSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
                silentRequests = owner.Requests();
            }
            {
                CForeignOwner owner(server.GetDisplay(), CForeignOwner::EAnswer::Endlessly, "");
                Control('a');
                Control('v');
                afterFlood = copyBack();
            }
            {
                CForeignOwner owner(server.GetDisplay(), CForeignOwner::EAnswer::Slowly, "");
                Control('a');
                Control('v');
                afterDrip = copyBack();
            }
            x.Key(kSymEscape);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(shown) << "no save panel showed";
    EXPECT_EQ(pasted.size(), expected.size());
    EXPECT_TRUE(pasted == expected) << "the paste came back otherwise";
    EXPECT_TRUE(hugePasted == expectedHuge) << "a paste past the bound was not cut to the field's";
    EXPECT_TRUE(hugeReadBySel == expectedHuge) << "xsel read otherwise after the long paste";
    EXPECT_EQ(silentRequests, 1) << "the silent owner was not asked once only";
    EXPECT_LT(silentSeconds, 10) << "pastes from a silent owner held the editor";
    EXPECT_TRUE(afterSilence == expected) << "the field changed after an unanswered paste";
    EXPECT_TRUE(afterFlood == expected) << "the field changed after an endless paste";
    EXPECT_TRUE(afterDrip == expected) << "the field changed after a paste that came too slowly";
}

// An owner that let one paste go unanswered (busy for a moment) is asked again a few seconds
// later; text sent as STRING, whatever was asked, is read as Latin-1.
TEST_F(ClipboardLiveTest, AnOwnerSilentOnceIsAskedAgainAndStringIsReadAsLatin1)
{
    if (!Installed("xclip"))
    {
        GTEST_SKIP() << "xclip is not installed";
    }
    std::string initial, late, latin1;
    int requests = 0;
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
            const auto copyBack = [&]
            {
                const xcb_window_t before = SelectionOwner("CLIPBOARD");
                Control('a');
                Control('c');
                EXPECT_TRUE(WaitFor([&] { return SelectionOwner("CLIPBOARD") != before; }));
                return Run({"xclip", "-o", "-selection", "clipboard"});
            };
            initial = copyBack();
            {
                CForeignOwner owner(server.GetDisplay(), CForeignOwner::EAnswer::NotTheFirstTime,
                                    "answered later");
                Control('a');
                Control('v');
                // The same owner, past the time it is left alone for.
                std::this_thread::sleep_for(std::chrono::milliseconds(6500));
                Control('a');
                Control('v');
                late = copyBack();
                requests = owner.Requests();
            }
            {
                CForeignOwner owner(server.GetDisplay(), CForeignOwner::EAnswer::AsLatin1,
                                    "caf\xe9 \xe0 la cr\xe8me");
                Control('a');
                Control('v');
                latin1 = copyBack();
            }
            x.Key(kSymEscape);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(shown) << "no save panel showed";
    EXPECT_FALSE(initial.empty());
    EXPECT_EQ(late, "answered later") << "the owner was not asked again";
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(latin1, "caf\xc3\xa9 \xc3\xa0 la cr\xc3\xa8me");
}

} // namespace LiveTest

/*
 * Feeds ShowParseReport with in-memory logs and compares the alert it raises, if it raises one,
 * with an expected title, style and text. The fixture diverts alerts to RecordAlert, which appends
 * a copy of each to the vector shown, so the tests run without a user to press a button. A log is
 * filled first, then reported, then both shown and the log are inspected, because the report may
 * add a success message to the log. Tests that loop over cases reuse one fixture and have to empty
 * shown before each report.
 */
#include "SkinEngine/ShowParseReport.h"

#include "tests/gui/native/CTestWidget.h"

#include "core/CoreUtilities/CMemMessageLog.h"

#include <AppKit/OrvexDisplay.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvex::CoreUtilities::CMemMessageLog;
using Orvex::SkinEngine::ShowParseReport;

namespace
{

// Holds std::string copies rather than the alert itself, so an entry can still be compared after
// the alert and its autorelease pool are gone.
struct ShownAlert
{
    std::string title;
    std::string text;
    NSAlertStyle style;
};

// The context is the pointer registered in SetUp and must point to a vector of ShownAlert, since
// the cast is unchecked. Answering with the first button lets the caller continue as if the alert
// had been dismissed. Both texts must be set, because a std::string is built from each.
NSInteger RecordAlert(NSAlert* alert, void* context)
{
    static_cast<std::vector<ShownAlert>*>(context)->push_back(
        {alert->messageText()->UTF8String(), alert->informativeText()->UTF8String(),
         alert->alertStyle()});
    return NSAlertFirstButtonReturn;
}

class ShowParseReportTest : public ::testing::Test
{
protected:
    // The responder keeps the address of a member of this fixture, so TearDown has to unregister
    // it before the fixture is destroyed.
    void SetUp() override { OrvexDisplaySetAlertResponder(&RecordAlert, &shown); }
    void TearDown() override { OrvexDisplaySetAlertResponder(nullptr, nullptr); }

    // Fills the log from a pattern: E an error, W a warning, I an information message, each
    // numbered by its position ("E0", "W1", ...).
    static void Fill(CMemMessageLog& log, const char* pattern)
    {
        for (int i = 0; pattern[i] != '\0'; ++i)
        {
            // Type 0 is an error, 1 a warning and 2 information; a character other than E or W
            // falls through to 2. "IEWIE" gives I0, E1, W2, I3, E4, with types 2, 0, 1, 2, 0.
            const int type = pattern[i] == 'E' ? 0 : pattern[i] == 'W' ? 1 : 2;
            const std::string text = std::string(1, pattern[i]) + std::to_string(i);
            log.AddMessage(type, text.c_str(), 0);
        }
    }

    // Empty at the start of each test, because GoogleTest builds a new fixture for every TEST_F.
    std::vector<ShownAlert> shown;
};

// Needs a log with at least one entry: with none, the index would be -1.
std::string LastText(const CMemMessageLog& log)
{
    return log.GetEntry(log.GetEntriesCount() - 1)->text.GetString();
}

// One alert carries all listed messages in log order, not grouped by kind. A single error is
// enough for the error title and the critical style, whatever else is listed.
TEST_F(ShowParseReportTest, ErrorsAndWarningsGiveOneAlertOfTheWorstKind)
{
    struct Case
    {
        const char* log;
        bool showWarnings;
        bool showInfo;
        const char* title;
        NSAlertStyle style;
        const char* text;
    };
    const char* const errors = "There were errors while parsing the skin:";
    const char* const warnings = "There were warnings while parsing the skin:";
    // Errors are listed even with both flags off, while each flag adds its own kind independently:
    // with showInfo alone, "IEWIE" lists I0 and I3 but leaves W2 out. "WIW" has no error, so the
    // warnings heading and style apply.
    const Case cases[] = {
        {"IEWIE", false, false, "Skin Parsing Error", NSCriticalAlertStyle,
         "\n- error: E1\n- error: E4"},
        {"IEWIE", true, false, "Skin Parsing Error", NSCriticalAlertStyle,
         "\n- error: E1\n- warning: W2\n- error: E4"},
        {"IEWIE", false, true, "Skin Parsing Error", NSCriticalAlertStyle,
         "\n- info: I0\n- error: E1\n- info: I3\n- error: E4"},
        {"IEWIE", true, true, "Skin Parsing Error", NSCriticalAlertStyle,
         "\n- info: I0\n- error: E1\n- warning: W2\n- info: I3\n- error: E4"},
        {"WIW", true, false, "Skin Parsing Warning", NSWarningAlertStyle,
         "\n- warning: W0\n- warning: W2"},
        {"WIW", true, true, "Skin Parsing Warning", NSWarningAlertStyle,
         "\n- warning: W0\n- info: I1\n- warning: W2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.log) + (c.showWarnings ? " warnings" : "") +
                     (c.showInfo ? " info" : ""));
        CMemMessageLog log;
        Fill(log, c.log);
        // Without this, the alert of the previous case would still be there and the size check
        // below would see 2.
        shown.clear();
        ShowParseReport(log, nullptr, c.showWarnings, c.showInfo);
        // An ASSERT, because the next lines index shown[0].
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, c.title);
        EXPECT_EQ(shown[0].style, c.style);
        // The heading is picked by the expected style, so the table needs to hold just the list
        // part of the text.
        EXPECT_EQ(shown[0].text,
                  std::string(c.style == NSCriticalAlertStyle ? errors : warnings) + c.text);
        // A report of problems adds nothing to the log and clears nothing.
        EXPECT_EQ(log.GetEntriesCount(), static_cast<int>(std::string(c.log).size()));
    }
}

// A message that quotes a long name, value or formula is cut around "...", on a character
// boundary, keeping its start and its end (what went wrong, and the file): 200 such messages
// make a report of a bounded size, added directly to the log or not.
TEST_F(ShowParseReportTest, LongMessagesAreQuotedInPart)
{
    using Orvex::SkinEngine::BoundMessageText;
    using Orvex::SkinEngine::MaxReportedMessageHead;
    using Orvex::SkinEngine::MaxReportedMessageTail;
    // 61440 bytes, so the message has to be cut.
    const std::string name(60 * 1024, 'n');
    const std::string message = name + ": unknown tag (skin.xml)";
    const std::string bounded = BoundMessageText(message.c_str());
    // The 3 is the length of the "..." between the two kept parts.
    EXPECT_EQ(bounded.size(), MaxReportedMessageHead + 3 + MaxReportedMessageTail);
    EXPECT_EQ(bounded.substr(MaxReportedMessageHead, 3), "...");
    // The suffix is 24 bytes long and has to survive in the tail, since it holds the reason and
    // the file name.
    EXPECT_EQ(bounded.substr(bounded.size() - 24), ": unknown tag (skin.xml)");
    // Two-byte characters are never cut in half.
    std::string wide;
    for (int i = 0; i < 1000; ++i)
        wide += "\xC3\xA9";
    // The leading one-byte "x" moves every two-byte character to an odd offset (1, 3, 5, ...). A
    // cut made at a byte count alone could then land inside a character, at one end or the other.
    const std::string cut = BoundMessageText(("x" + wide).c_str());
    EXPECT_EQ(cut.compare(0, 1, "x"), 0);
    EXPECT_EQ(cut.substr(cut.size() - 2), "\xC3\xA9");
    const std::size_t dots = cut.find("...");
    ASSERT_NE(dots, std::string::npos);
    // A head of whole characters is 1 + 2k bytes long: "x" and two characters make 5. An even
    // offset would mean that a character was split.
    EXPECT_EQ(dots % 2, 1u) << "the head ends after a whole character";
    EXPECT_EQ((cut.size() - dots - 3) % 2, 0u) << "the tail starts with a whole character";
    // Short messages are kept whole.
    EXPECT_EQ(BoundMessageText("E0"), "E0");

    CMemMessageLog log;
    for (int i = 0; i < 200; ++i)
        log.AddMessage(0, message.c_str(), 0);
    ShowParseReport(log, nullptr, true, true);
    ASSERT_EQ(shown.size(), 1u);
    // Each entry adds "\n- error: " (10 bytes) and "..." (3 bytes) to its head and tail, 13 in
    // all. The allowance of 16 leaves 3 spare bytes per message, 600 in total, which covers the
    // 41-byte heading.
    EXPECT_LT(shown[0].text.size(), 200u * (MaxReportedMessageHead + MaxReportedMessageTail + 16));
}

// With no error, and no warning that was asked for, the parse counts as successful. The success
// message is then logged whether or not an alert appears; the alert itself depends on showInfo.
TEST_F(ShowParseReportTest, WithoutAReportTheLogGainsTheSuccessMessage)
{
    struct Case
    {
        const char* log;
        bool showWarnings;
        bool showInfo;
        const char* text; // null: no alert
    };
    const Case cases[] = {
        {"", false, false, nullptr},
        {"", true, false, nullptr},
        {"WIW", false, false, nullptr},
        {"II", true, false, nullptr},
        // Every information message without a prefix, the success message last; warnings not
        // shown are not listed.
        {"II", true, true, "\n- I0\n- I1\n- Skin parsing successful"},
        {"WIW", false, true, "\n- I1\n- Skin parsing successful"},
        {"", false, true, "\n- Skin parsing successful"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.log) + (c.showWarnings ? " warnings" : "") +
                     (c.showInfo ? " info" : ""));
        CMemMessageLog log;
        Fill(log, c.log);
        shown.clear();
        ShowParseReport(log, nullptr, c.showWarnings, c.showInfo);
        // Exactly one entry is added, so an empty log ends with 1. This is an ASSERT because
        // LastText and GetEntry below need an existing last entry.
        ASSERT_EQ(log.GetEntriesCount(), static_cast<int>(std::string(c.log).size()) + 1);
        EXPECT_EQ(log.GetEntry(log.GetEntriesCount() - 1)->type, 2);
        EXPECT_EQ(LastText(log), "Skin parsing successful");
        // Leaves before shown[0] is read, which would be out of range when no alert was raised.
        if (c.text == nullptr)
        {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Skin Parsing Info");
        EXPECT_EQ(shown[0].style, NSInformationalAlertStyle);
        EXPECT_EQ(shown[0].text, std::string("Information logged during skin parsing:") + c.text);
    }
}

TEST_F(ShowParseReportTest, AParentWithAViewGetsTheSameAlert)
{
    // Collects objects autoreleased during the report, so that they are freed at drain and not
    // left to an outer pool.
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSView* view = NSView::alloc()->initWithFrame(NSMakeRect(0, 0, 10, 10));
    {
        GUITest::CTestWidget parent;
        parent.Attach(view);
        CMemMessageLog log;
        log.AddMessage(0, "Unknown element KNOB2", 0);
        ShowParseReport(log, &parent, true, false);
        // Detached while the view is still alive, so the widget does not refer to it once it has
        // been released below.
        parent.Attach(nullptr);
    }
    // alloc gave this test ownership of the view, so it has to give up that reference itself.
    view->release();
    pool->drain();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Skin Parsing Error");
    EXPECT_EQ(shown[0].text,
              "There were errors while parsing the skin:\n- error: Unknown element KNOB2");
}

} // namespace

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

struct ShownAlert
{
    std::string title;
    std::string text;
    NSAlertStyle style;
};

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
    void SetUp() override { OrvexDisplaySetAlertResponder(&RecordAlert, &shown); }
    void TearDown() override { OrvexDisplaySetAlertResponder(nullptr, nullptr); }

    // Fills the log from a pattern: E an error, W a warning, I an information message, each
    // numbered by its position ("E0", "W1", ...).
    static void Fill(CMemMessageLog& log, const char* pattern)
    {
        for (int i = 0; pattern[i] != '\0'; ++i)
        {
            const int type = pattern[i] == 'E' ? 0 : pattern[i] == 'W' ? 1 : 2;
            const std::string text = std::string(1, pattern[i]) + std::to_string(i);
            log.AddMessage(type, text.c_str(), 0);
        }
    }

    std::vector<ShownAlert> shown;
};

std::string LastText(const CMemMessageLog& log)
{
    return log.GetEntry(log.GetEntriesCount() - 1)->text.GetString();
}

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
        shown.clear();
        ShowParseReport(log, nullptr, c.showWarnings, c.showInfo);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, c.title);
        EXPECT_EQ(shown[0].style, c.style);
        EXPECT_EQ(shown[0].text,
                  std::string(c.style == NSCriticalAlertStyle ? errors : warnings) + c.text);
        // A report of problems adds nothing to the log and clears nothing.
        EXPECT_EQ(log.GetEntriesCount(), static_cast<int>(std::string(c.log).size()));
    }
}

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
        ASSERT_EQ(log.GetEntriesCount(), static_cast<int>(std::string(c.log).size()) + 1);
        EXPECT_EQ(log.GetEntry(log.GetEntriesCount() - 1)->type, 2);
        EXPECT_EQ(LastText(log), "Skin parsing successful");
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
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSView* view = NSView::alloc()->initWithFrame(NSMakeRect(0, 0, 10, 10));
    {
        GUITest::CTestWidget parent;
        parent.Attach(view);
        CMemMessageLog log;
        log.AddMessage(0, "Unknown element KNOB2", 0);
        ShowParseReport(log, &parent, true, false);
        parent.Attach(nullptr);
    }
    view->release();
    pool->drain();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Skin Parsing Error");
    EXPECT_EQ(shown[0].text,
              "There were errors while parsing the skin:\n- error: Unknown element KNOB2");
}

} // namespace

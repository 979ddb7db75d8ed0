#include "core/CoreUtilities/CMemMessageLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Orvex::CoreUtilities::CMemMessageLog;

namespace
{

// The log's entries as "type:text" joined by spaces.
std::string Describe(const CMemMessageLog& log)
{
    std::string result;
    for (int i = 0; i < log.GetEntriesCount(); ++i)
    {
        const CMemMessageLog::CEntry* entry = log.GetEntry(i);
        if (!result.empty())
            result += " ";
        result += std::to_string(entry->type) + ":" + entry->text.GetString();
    }
    return result;
}

} // namespace

TEST(CMemMessageLogTest, NewLogAcceptsEveryLevelAndKeepsArrivalOrder)
{
    CMemMessageLog log;
    log.AddMessage(0, "E1", 0);
    log.AddMessage(1, "W1", 7);
    log.AddMessage(2, "I1", UINT32_MAX);
    log.AddMessage(1, nullptr, 0);
    EXPECT_EQ("0:E1 1:W1 2:I1 1:", Describe(log));
    EXPECT_EQ(4, log.GetMessagesCount());
    EXPECT_EQ(1, log.GetMessagesCountOfType(0));
    EXPECT_EQ(2, log.GetMessagesCountOfType(1));
    EXPECT_EQ(0, log.GetMessagesCountOfType(5));
    EXPECT_EQ(UINT32_MAX, log.GetEntry(2)->level);
    EXPECT_EQ(nullptr, log.GetEntry(4));
    EXPECT_EQ(nullptr, log.GetEntry(-1));
}

TEST(CMemMessageLogTest, KeepsItsOwnCopyOfTheText)
{
    CMemMessageLog log;
    char text[] = "original";
    log.AddMessage(0, text, 0);
    text[0] = 'X';
    EXPECT_STREQ("original", log.GetEntry(0)->text.GetString());
}

TEST(CMemMessageLogTest, RemoveMessagesKeepsTheOrderOfTheOthers)
{
    CMemMessageLog log;
    log.AddMessage(0, "E1", 0);
    log.AddMessage(1, "W1", 0);
    log.AddMessage(2, "I1", 0);
    log.AddMessage(1, "W2", 0);
    log.RemoveMessages(1);
    EXPECT_EQ("0:E1 2:I1", Describe(log));
    EXPECT_EQ(0, log.GetMessagesCountOfType(1));
    log.AddMessage(1, "W3", 0);
    EXPECT_EQ("0:E1 2:I1 1:W3", Describe(log));
}

TEST(CMemMessageLogTest, ClearEmptiesTheLogWhichStaysUsable)
{
    CMemMessageLog log;
    log.AddMessage(0, "E1", 0);
    log.AddMessage(2, "I1", 0);
    log.Clear();
    EXPECT_EQ(0, log.GetMessagesCount());
    EXPECT_EQ(0, log.GetMessagesCountOfType(0));
    EXPECT_EQ(0, log.GetMessagesCountOfType(2));
    EXPECT_EQ("", Describe(log));
    log.AddMessage(2, "Skin parsing successful", 0);
    EXPECT_EQ("2:Skin parsing successful", Describe(log));
}

// A broken skin may log without end: the log keeps MaxEntries messages, counts the others by
// type and reports them in one last entry, and a hundred thousand messages stay fast. Errors
// have a share of their own: the one that says why the skin failed is kept after any number of
// notes, and errors past their share are counted too.
TEST(CMemMessageLogTest, MessagesPastTheBoundAreCountedAndReportedInOneEntry)
{
    CMemMessageLog log;
    const int total = 100000;
    for (int i = 0; i < total; ++i)
        log.AddMessage(i % 2 == 0 ? 1 : 2, "unknown element", 0);
    log.AddMessage(0, "late error", 0);
    EXPECT_EQ(total + 1, log.GetMessagesCount());
    EXPECT_EQ(total / 2, log.GetMessagesCountOfType(1));
    EXPECT_EQ(1, log.GetMessagesCountOfType(0));
    ASSERT_EQ(CMemMessageLog::MaxEntries + 2, log.GetEntriesCount());
    ASSERT_NE(nullptr, log.GetEntry(CMemMessageLog::MaxEntries));
    EXPECT_EQ(0, log.GetEntry(CMemMessageLog::MaxEntries)->type);
    EXPECT_EQ("late error",
              std::string(log.GetEntry(CMemMessageLog::MaxEntries)->text.GetString()));
    const CMemMessageLog::CEntry* last = log.GetEntry(CMemMessageLog::MaxEntries + 1);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(1, last->type) << "the most severe type among the dropped ones";
    EXPECT_EQ(std::to_string(total - CMemMessageLog::MaxEntries) + " more messages were not kept",
              last->text.GetString());
    EXPECT_EQ(nullptr, log.GetEntry(CMemMessageLog::MaxEntries + 2));

    // Errors past their own share are dropped and counted as the others are.
    for (int i = 0; i < CMemMessageLog::MaxEntries; ++i)
        log.AddMessage(0, "error", 0);
    EXPECT_EQ(CMemMessageLog::MaxEntries + 1, log.GetMessagesCountOfType(0));
    ASSERT_EQ(2 * CMemMessageLog::MaxEntries + 1, log.GetEntriesCount());
    EXPECT_EQ(0, log.GetEntry(2 * CMemMessageLog::MaxEntries)->type);

    log.RemoveMessages(0);
    EXPECT_EQ(0, log.GetMessagesCountOfType(0));
    ASSERT_EQ(CMemMessageLog::MaxEntries + 1, log.GetEntriesCount());
    EXPECT_EQ(1, log.GetEntry(CMemMessageLog::MaxEntries)->type);
    log.AddMessage(0, "error after removal", 0);
    EXPECT_EQ(0, log.GetEntry(CMemMessageLog::MaxEntries)->type) << "the share is free again";
    log.Clear();
    EXPECT_EQ(0, log.GetEntriesCount());
    EXPECT_EQ(0, log.GetMessagesCount());
}

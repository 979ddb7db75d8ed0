/*
 * Checks when CActionInfo announces an edit and who deletes the picture it points at. The pictures
 * are CRecordingGraphics objects that write their destruction to a CEventLog, so ownership can be
 * read from the log. Each log is declared ahead of the pictures and the description, because
 * destructors still write to it when the scope ends. A picture is passed together with an int
 * flag, and that flag stays tied to it until another picture takes its place.
 */
#include "datamodel/Objects/CActionInfo.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/datamodel/actions/RecordingFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

using Orvex::DataModel::CObjectInfo;
using Orvex::DataModel::Objects::CActionInfo;
using Orvex::DataModel::Tests::CEventLog;
using Orvex::DataModel::Tests::CRecordingGraphics;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// Compares whole entries, so a test can tell zero deletions from one whatever else the log holds.
long Occurrences(const CEventLog& log, const std::string& entry)
{
    return std::count(log.begin(), log.end(), entry);
}

} // namespace

TEST(CActionInfoTest, NameAndCommentChangesNotifyButPictureChangesDoNot)
{
    CEventLog log;
    CRecordingGraphics first(log, "first");
    CRecordingGraphics second(log, "second");
    // A null name reads back as an empty string. Flag 0 leaves the picture with the test, which
    // matters here because it lives on the stack.
    CActionInfo info(nullptr, "comment", &first, 0);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetComment(), "comment");
    EXPECT_EQ(info.GetGraphics(), &first);
    CScopedListener listener(info.GetInfoChangedEventProvider());

    info.SetGraphics(&second, 0);
    info.SetGraphics(nullptr, 0);
    EXPECT_EQ(listener.count, 0);

    info.SetName("Open Manual");
    info.SetComment("Opens the manual");
    // CopyFrom replaces both texts but notifies once, so the total is 1 + 1 + 1 = 3.
    info.CopyFrom(CObjectInfo("Undo", "Undoes the last change"));
    EXPECT_EQ(listener.count, 3);
    EXPECT_STREQ(info.GetName(), "Undo");
    EXPECT_STREQ(info.GetComment(), "Undoes the last change");

    // Copying a description takes its texts only.
    info.SetGraphics(&second, 0);
    CActionInfo other("Redo", nullptr, &first, 0);
    info.CopyFrom(other);
    EXPECT_STREQ(info.GetName(), "Redo");
    EXPECT_EQ(info.GetGraphics(), &second);
}

TEST(CActionInfoTest, ReplacingAPictureDeletesItOnlyWhenItsFlagIsOne)
{
    struct Case
    {
        int owned;
        bool deleted;
    };
    // 2 and -1 show that the flag is compared with 1 and not merely tested for being nonzero.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}})
    {
        SCOPED_TRACE(c.owned);
        CEventLog log;
        auto* first = new CRecordingGraphics(log, "first");
        auto* second = new CRecordingGraphics(log, "second");
        {
            CActionInfo info("Action", nullptr, first, c.owned);
            // The flag given with the first picture decides its fate at this call; the 1 passed
            // here belongs to the second.
            info.SetGraphics(second, 1);
            EXPECT_EQ(info.GetGraphics(), second);
            EXPECT_EQ(Occurrences(log, "first destroyed"), c.deleted ? 1 : 0);
            EXPECT_EQ(Occurrences(log, "second destroyed"), 0);
        }
        // The replacement's own flag decides at the end.
        EXPECT_EQ(Occurrences(log, "second destroyed"), 1);
        // In these cases the test still owns the first picture, and must delete it while the log
        // is alive.
        if (!c.deleted)
        {
            delete first;
        }
    }
}

TEST(CActionInfoTest, ClearingAnOwnedPictureDeletesIt)
{
    CEventLog log;
    CActionInfo info("Action", nullptr, new CRecordingGraphics(log, "picture"), 1);

    info.SetGraphics(nullptr, 0);

    EXPECT_EQ(info.GetGraphics(), nullptr);
    // The description is still in scope, so the one entry comes from SetGraphics and not from the
    // destructor.
    EXPECT_EQ(log, CEventLog{"picture destroyed"});
}

TEST(CActionInfoTest, HandingInTheOwnedPictureItAlreadyHoldsKeepsItAlive)
{
    CEventLog log;
    auto* picture = new CRecordingGraphics(log, "picture");
    {
        CActionInfo info("Action", nullptr, picture, 1);
        // Deleting the old picture without comparing pointers first would leave the description
        // holding a dead object.
        info.SetGraphics(picture, 1);

        EXPECT_EQ(info.GetGraphics(), picture);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(picture->IsTransparent()); // still usable (ASan checks)
    }
    EXPECT_EQ(log, CEventLog{"picture destroyed"});
}

/*
 * Checks the base description with its name and comment, and the string description that adds a
 * default text. Setters and CopyFrom raise a change event on each call, even when the text stays
 * the same, while copy construction raises none on the source. The string tests also show that the
 * static type of the argument decides whether the default is copied along.
 */
#include "datamodel/CObjectInfo.h"
#include "datamodel/Objects/CStringInfo.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

using Orvex::DataModel::CObjectInfo;
using Orvex::DataModel::Objects::CStringInfo;
using Orvex::DataModel::Tests::CScopedListener;

TEST(CObjectInfoTest, NullTextsReadAsEmptyTexts)
{
    // Null is turned into an empty text, so callers can read the name without a null check.
    CObjectInfo info(nullptr, nullptr);
    ASSERT_NE(info.GetName(), nullptr);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetComment(), "");

    info.SetName("Gain");
    info.SetName(nullptr);
    EXPECT_STREQ(info.GetName(), "");
}

TEST(CObjectInfoTest, SettersNotifyEveryTimeEvenWithTheSameText)
{
    CObjectInfo info("Gain", "comment");
    CScopedListener listener(info.GetInfoChangedEventProvider());

    info.SetName("Gain");
    info.SetComment("comment");
    info.SetName("Other");

    EXPECT_EQ(listener.count, 3);
    EXPECT_STREQ(info.GetName(), "Other");
}

TEST(CObjectInfoTest, CopyFromTakesNameAndCommentAndNotifiesOnce)
{
    CObjectInfo source("Name", "Comment");
    CObjectInfo target("a", "b");
    CScopedListener listener(target.GetInfoChangedEventProvider());

    target.CopyFrom(source);

    EXPECT_STREQ(target.GetName(), "Name");
    EXPECT_STREQ(target.GetComment(), "Comment");
    EXPECT_EQ(listener.count, 1);

    // Copying onto itself must not free the text before reading it, and it still counts as one
    // change.
    target.CopyFrom(target);
    EXPECT_STREQ(target.GetName(), "Name");
    EXPECT_EQ(listener.count, 2);
}

TEST(CStringInfoTest, CopyConstructionCopiesEverythingAndStartsWithoutListeners)
{
    CStringInfo source("Label", "A comment", "default text");
    CScopedListener sourceListener(source.GetInfoChangedEventProvider());

    // The cast picks the constructor taking the interface, while the next line uses the ordinary
    // copy constructor; both must give the same result.
    CStringInfo copy(static_cast<const Orvex::DataModel::Objects::IConstStringInfo&>(source));
    CStringInfo plainCopy(source);

    for (const CStringInfo* info : {&copy, &plainCopy})
    {
        EXPECT_STREQ(info->GetName(), "Label");
        EXPECT_STREQ(info->GetComment(), "A comment");
        EXPECT_STREQ(info->GetDefault(), "default text");
    }
    EXPECT_EQ(sourceListener.count, 0);
}

TEST(CStringInfoTest, CopyFromStringDescriptionReplacesAllThreeAndNotifiesOnce)
{
    CStringInfo source("Label", "A comment", "default text");
    CStringInfo target("x", "y", "z");
    CScopedListener listener(target.GetInfoChangedEventProvider());

    target.CopyFrom(static_cast<const Orvex::DataModel::Objects::IConstStringInfo&>(source));

    EXPECT_STREQ(target.GetName(), "Label");
    EXPECT_STREQ(target.GetComment(), "A comment");
    EXPECT_STREQ(target.GetDefault(), "default text");
    EXPECT_EQ(listener.count, 1);

    // The listener stays attached across an assignment: the texts are replaced, but the event
    // provider of the target remains its own.
    target = CStringInfo("n", "c", "d");
    EXPECT_STREQ(target.GetDefault(), "d");
    EXPECT_EQ(listener.count, 2);
}

TEST(CStringInfoTest, CopyThroughTheObjectDescriptionRouteKeepsTheDefault)
{
    CObjectInfo source("Name", "Comment");
    CStringInfo target("x", "y", "kept");
    CScopedListener listener(target.GetInfoChangedEventProvider());

    // The cast selects the overload for plain object descriptions, whose source has no default
    // text to give, so "kept" must survive.
    target.CopyFrom(static_cast<const Orvex::DataModel::IConstObjectInfo&>(source));
    EXPECT_STREQ(target.GetName(), "Name");
    EXPECT_STREQ(target.GetDefault(), "kept");

    // Assignment through the base calls the virtual CopyFrom of the object description.
    static_cast<CObjectInfo&>(target) = source;
    EXPECT_STREQ(target.GetDefault(), "kept");
    // One event comes from the direct call and one from the assignment through the base.
    EXPECT_EQ(listener.count, 2);
}

TEST(CStringInfoTest, SetDefaultNotifiesAlwaysAndNullEmptiesIt)
{
    CStringInfo info;
    CScopedListener listener(info.GetInfoChangedEventProvider());

    info.SetDefault("abc");
    info.SetDefault("abc");
    // Null counts as a change like the two calls before it, which gives three events in total.
    info.SetDefault(nullptr);

    EXPECT_STREQ(info.GetDefault(), "");
    EXPECT_EQ(listener.count, 3);
}

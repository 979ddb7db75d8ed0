/*
 * Checks a surface description made of a name, a comment and three parameter axes. A change to an
 * axis reaches listeners of the surface as one event, and a full copy is also gathered into one
 * event. Copies hold their own axes, so later changes to the source do not reach them.
 */
#include "datamodel/Objects/CSurfaceInfo.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::CSurfaceInfo;
using Orvex::DataModel::Tests::CScopedListener;

TEST(CSurfaceInfoTest, NewDescriptionHasBlankAxesAndKeepsNullTexts)
{
    CSurfaceInfo info(nullptr, nullptr);
    EXPECT_EQ(info.GetName(), nullptr);
    EXPECT_EQ(info.GetComment(), nullptr);
    // Both getters must give the same object, so that the interface view and the concrete view
    // cannot drift apart.
    EXPECT_EQ(&info.GetXInfo(), &info.GetXParamInfo());
    EXPECT_EQ(&info.GetZInfo(), &info.GetZParamInfo());
    EXPECT_EQ(info.GetYInfo().GetType(), 2);
    EXPECT_EQ(info.GetYInfo().GetMax(), 0.0f);
}

TEST(CSurfaceInfoTest, ChangingAnAxisNotifiesTheSurfaceOnce)
{
    CSurfaceInfo info("Response", nullptr);
    CScopedListener listener(info.GetInfoChangedEventProvider());

    CParamInfo frequency(2, 20.0f, 20000.0f, 1000.0f, "Frequency", "Hz", nullptr, nullptr, 1);
    // Several fields of the axis change at once, but the surface reports a single event.
    info.SetYInfo(frequency);

    EXPECT_EQ(listener.count, 1);
    EXPECT_STREQ(info.GetYInfo().GetUnit(), "Hz");
}

TEST(CSurfaceInfoTest, CopyFromNotifiesOnceHoweverManyFieldsChange)
{
    CSurfaceInfo source("S", "comment");
    source.SetXInfo(CParamInfo(2, 0.0f, 1.0f, 0.0f, "x", "s", nullptr, nullptr, 1));
    source.SetZInfo(CParamInfo(2, -1.0f, 1.0f, 0.0f, "z", "dB", nullptr, nullptr, 1));
    CSurfaceInfo target;
    CScopedListener listener(target.GetInfoChangedEventProvider());

    target.CopyFrom(source);

    EXPECT_EQ(listener.count, 1);
    EXPECT_STREQ(target.GetName(), "S");
    EXPECT_STREQ(target.GetXInfo().GetUnit(), "s");
    EXPECT_STREQ(target.GetZInfo().GetName(), "z");

    // Self-assignment must leave the texts of the axes intact and still gives one event.
    target = target; // onto itself
    EXPECT_EQ(listener.count, 2);
    EXPECT_STREQ(target.GetZInfo().GetUnit(), "dB");
}

TEST(CSurfaceInfoTest, ACopyListensToItsOwnAxesOnly)
{
    CSurfaceInfo source("S", nullptr);
    CSurfaceInfo copy(source);
    CScopedListener copyListener(copy.GetInfoChangedEventProvider());
    CScopedListener sourceListener(source.GetInfoChangedEventProvider());

    source.SetXInfo(CParamInfo(2, 0.0f, 5.0f, 0.0f, "x", nullptr, nullptr, nullptr, 1));
    EXPECT_EQ(copyListener.count, 0);
    EXPECT_EQ(sourceListener.count, 1);

    // One event comes from the new axis and one from the null name, which stays null instead of
    // becoming empty.
    copy.SetXInfo(source.GetXInfo());
    copy.SetName(nullptr);
    EXPECT_EQ(copyListener.count, 2);
    EXPECT_EQ(copy.GetName(), nullptr);
}

/*
 * Checks a parameter description: its type, range, default, texts and the converter that prints
 * its values. Numeric setters raise an event only on a real change, whereas text setters,
 * SetValueToText and CopyFrom raise one on each call. Much of the rest concerns who deletes the
 * converter: the description deletes one handed over as owned, leaves a borrowed one alone, and
 * gives each copy its own clone. The tracking converter reports its destruction through a flag,
 * which makes that visible.
 */
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/datamodel/descriptions/TrackingConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::CParamValueToText;
using Orvex::DataModel::Objects::IConstParamInfo;
using Orvex::DataModel::Objects::IParamValueToText;
using Orvex::DataModel::Tests::CScopedListener;
using Orvex::DataModel::Tests::CTrackingConverter;

namespace
{

// The caller owns the returned array and releases it with delete[]. A missing text is shown as
// "<null>" so that a failed comparison stays readable. The description must have a converter,
// since its pointer is used unchecked.
std::string TextOf(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result = text != nullptr ? text : "<null>";
    delete[] text;
    return result;
}

} // namespace

TEST(CParamInfoTest, DefaultConverterFormatDependsOnTheType)
{
    struct Case
    {
        int type;
        float value;
        const char* expected;
    };
    // Types 0, 1 and 3 print no decimals; type 2 and the unlisted values 7 and -1 print two. A
    // value of 0.5 with type 1 reads "0", so halves are not rounded up here.
    const Case cases[] = {{2, 0.5f, "0.50"}, {1, 0.5f, "0"},    {0, 1.0f, "1"},
                          {3, 0.4f, "0"},    {7, 0.5f, "0.50"}, {-1, 2.0f, "2.00"}};
    for (const Case& c : cases)
    {
        // owned 0 does not matter without a converter: the default one is owned (ASan checks).
        CParamInfo info(c.type, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr, nullptr, 0);
        EXPECT_EQ(TextOf(info, c.value), c.expected) << "type " << c.type;
    }
}

TEST(CParamInfoTest, BlankDescriptionHasNullTextsAndAnEmptyRange)
{
    CParamInfo info;
    EXPECT_EQ(info.GetType(), 2);
    EXPECT_EQ(info.GetName(), nullptr);
    EXPECT_EQ(info.GetUnit(), nullptr);
    EXPECT_EQ(info.GetComment(), nullptr);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 0.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);
    EXPECT_NE(info.GetValueToText(), nullptr);
}

TEST(CParamInfoTest, RangeAndTypeSettersNotifyOnlyOnAChangeAndNeverStoreNaN)
{
    CParamInfo info(2, -20.0f, 20.0f, 0.0f, "Gain", "dB", nullptr, nullptr, 1);
    CScopedListener listener(info.GetInfoChangedEventProvider());

    info.SetMin(-20.0f);
    info.SetMax(20.0f);
    info.SetDefault(0.0f);
    info.SetType(2);
    // NaN differs from every number, itself included, so a plain inequality test would treat it as
    // a change and store it. The setters have to reject it explicitly.
    info.SetMin(NAN);
    info.SetMax(NAN);
    info.SetDefault(NAN);
    EXPECT_EQ(listener.count, 0);
    EXPECT_EQ(info.GetMin(), -20.0f);
    EXPECT_EQ(info.GetMax(), 20.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);

    // Four real changes give four events.
    info.SetMin(-10.0f);
    info.SetMax(30.0f);
    info.SetDefault(40.0f); // a default outside the range is accepted
    info.SetType(1);
    EXPECT_EQ(listener.count, 4);
    EXPECT_EQ(info.GetDefault(), 40.0f);
    EXPECT_EQ(info.GetType(), 1);
}

TEST(CParamInfoTest, TextSettersNotifyAlwaysAndNullStaysNull)
{
    CParamInfo info(2, 0.0f, 1.0f, 0.0f, "Gain", "dB", "c", nullptr, 1);
    CScopedListener listener(info.GetInfoChangedEventProvider());

    info.SetName("Gain");
    info.SetUnit(nullptr);
    // The argument points into the description's own text, so the setter has to copy it before
    // releasing the old one.
    info.SetComment(info.GetComment());
    EXPECT_EQ(listener.count, 3);
    EXPECT_STREQ(info.GetName(), "Gain");
    EXPECT_EQ(info.GetUnit(), nullptr);
    EXPECT_STREQ(info.GetComment(), "c");
}

TEST(CParamInfoTest, SetValueToTextDeletesOnlyOwnedConverters)
{
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    // This converter lives on the stack, so a delete by the description would be an invalid free
    // as well as setting the flag.
    CTrackingConverter borrowed("borrowed", &firstDestroyed);
    CParamInfo info;
    CScopedListener listener(info.GetInfoChangedEventProvider());

    info.SetValueToText(&borrowed, 0); // the owned default converter goes
    EXPECT_EQ(TextOf(info, 1.0f), "borrowed");
    info.SetValueToText(new CTrackingConverter("owned", &secondDestroyed), 1);
    EXPECT_FALSE(firstDestroyed);
    EXPECT_EQ(TextOf(info, 1.0f), "owned");

    // Passing null removes the converter without putting the default one back, so TextOf must not
    // be called on this description afterwards.
    info.SetValueToText(nullptr, 0);
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(info.GetValueToText(), nullptr);
    EXPECT_EQ(listener.count, 3);
}

TEST(CParamInfoTest, HandingBackTheOwnedConverterKeepsItAlive)
{
    bool destroyed = false;
    CParamInfo info;
    IParamValueToText* converter = new CTrackingConverter("mine", &destroyed);
    info.SetValueToText(converter, 1);

    // The same pointer is both the old and the new converter. Deleting the old one first would
    // leave the description holding a dangling pointer.
    info.SetValueToText(converter, 1);

    EXPECT_FALSE(destroyed);
    EXPECT_EQ(TextOf(info, 0.0f), "mine");
}

TEST(CParamInfoTest, CopiesOwnACloneOfABorrowedConverter)
{
    bool destroyed = false;
    CTrackingConverter borrowed("labels", &destroyed);
    // The final 0 marks the converter as borrowed, so the source may not delete it either.
    CParamInfo source(1, 0.0f, 1.0f, 0.0f, "Shape", nullptr, "0: Sine", &borrowed, 0);
    {
        CParamInfo copy(source);
        CParamInfo viaInterface(static_cast<const IConstParamInfo&>(source));
        CParamInfo assigned;
        assigned.CopyFrom(source);
        for (const CParamInfo* info : {&copy, &viaInterface, &assigned})
        {
            // A different address with the same printed text shows a clone. Clones carry no flag
            // pointer, so the flag can be set only by the original converter.
            EXPECT_NE(info->GetValueToText(), &borrowed);
            EXPECT_EQ(TextOf(*info, 0.0f), "labels");
            EXPECT_STREQ(info->GetName(), "Shape");
            EXPECT_EQ(info->GetUnit(), nullptr);
            EXPECT_STREQ(info->GetComment(), "0: Sine");
            EXPECT_EQ(info->GetType(), 1);
            EXPECT_EQ(info->GetMax(), 1.0f);
        }
    }
    // Destroying the copies deleted their clones, never the source's converter.
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(TextOf(source, 0.0f), "labels");
}

TEST(CParamInfoTest, CopyFromCopiesEveryFieldAndNotifiesOnceEvenWithoutChanges)
{
    // The final 1 passes ownership of the new converter to the source. The target needs its own
    // clone, or both descriptions would delete the same object.
    CParamInfo source(1, 1.0f, 32.0f, 4.0f, "Stages", "", "Number of phasing stages",
                      new CParamValueToText("%.0f", false, "{value}"), 1);
    CParamInfo target;
    CScopedListener listener(target.GetInfoChangedEventProvider());

    target.CopyFrom(source);
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(target.GetMin(), 1.0f);
    EXPECT_EQ(target.GetMax(), 32.0f);
    EXPECT_EQ(target.GetDefault(), 4.0f);
    EXPECT_STREQ(target.GetUnit(), "");
    EXPECT_STREQ(target.GetComment(), "Number of phasing stages");
    EXPECT_EQ(TextOf(target, 4.0f), "4");

    // Nothing differs any more, yet the assignment notifies, unlike the numeric setters, which
    // stay silent on equal values.
    target = source;
    EXPECT_EQ(listener.count, 2);

    target.CopyFrom(target); // onto itself: nothing is lost
    EXPECT_EQ(listener.count, 3);
    EXPECT_STREQ(target.GetName(), "Stages");
    EXPECT_EQ(TextOf(target, 4.0f), "4");
}

TEST(CParamInfoTest, CopyConstructionNotifiesNothingAndHasItsOwnProvider)
{
    CParamInfo source(2, 0.0f, 1.0f, 0.5f, "A", "B", "C", nullptr, 1);
    CScopedListener sourceListener(source.GetInfoChangedEventProvider());
    CParamInfo copy(source);
    // Renaming the copy must reach neither the source's listener nor its text.
    copy.SetName("changed");
    EXPECT_EQ(sourceListener.count, 0);
    EXPECT_STREQ(source.GetName(), "A");
}

/*
 * Tests the lists of MIDI controller and automation settings and how they are stored and copied. A
 * list is written as a count followed by numbered objects, and reading fills the elements that
 * already exist without changing the size, so the caller must size the list first.
 * CopyMIDICCSettings works on the common prefix and goes through the setters, which is why
 * listeners hear just the fields that differ.
 */
#include "audio/plugin/CAutomationSettings.h"
#include "audio/plugin/CMIDICCSettings.h"
#include "audio/plugin/CopyMIDICCSettings.h"

#include "../PluginTestSupport.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/TVectorDeSerializer.h"
#include "core/Serialization/TVectorSerializer.h"

#include <gtest/gtest.h>

using namespace Orvex::Audio::Plugin;
using Orvex::Audio::Plugin::Tests::CCountingListener;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CXmlDataObject;
using Orvex::Serialization::TVectorDeSerializer;
using Orvex::Serialization::TVectorSerializer;

namespace
{

// Writer and reader both take the list together with an item name; that name is the prefix of the
// count and of the indexed entries, so it has to be the same on both sides.
typedef TVectorSerializer<CMIDICCSettings::TVector> TWriter;
typedef TVectorDeSerializer<CMIDICCSettings::TVector> TReader;

// Gives the elements consecutive controller numbers, so that a value read back tells which element
// it came from: first = 40 and five elements yield 40 to 44.
void Number(CMIDICCSettings& settings, int first)
{
    for (int i = 0; i < settings.GetCount(); ++i)
        settings.GetMutableAt(i).SetControlNumber(first + i);
}

} // namespace

TEST(SettingCollections, NewCollectionsHoldDefaultSettings)
{
    CMIDICCSettings midi(4);
    CAutomationSettings automation(4);
    ASSERT_EQ(4, midi.GetCount());
    ASSERT_EQ(4, automation.GetCount());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE(midi.GetAt(i).IsEnabled());
        EXPECT_EQ(6, midi.GetAt(i).GetCurve());
        EXPECT_TRUE(automation.GetAt(i).IsEnabled());
    }
    EXPECT_EQ(0, CMIDICCSettings(0).GetCount());
    // Both accessors lead to the same element, so a change made through one is seen through the
    // other.
    EXPECT_EQ(&midi.GetAt(2), &midi.GetMutableAt(2));
}

TEST(SettingCollections, ListIsWrittenAsCountThenIndexedObjects)
{
    CMIDICCSettings settings(3);
    CXmlDataObject document("Root", CXmlDataObject::eElementMode);
    // The prefix "setting" turns into settingCount, setting0, setting1 and setting2.
    EXPECT_TRUE(
        document.WriteObject("MIDIInputSettings", TWriter(settings.GetVector(), "setting")));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToString(text));
    const std::string xml(text);
    delete[] text;
    const size_t count = xml.find("<settingCount>3</settingCount>");
    const size_t first = xml.find("<setting0>");
    const size_t second = xml.find("<setting1>");
    const size_t third = xml.find("<setting2>");
    // The count has to be found before the comparisons, and npos is the largest size_t: a missing
    // first or second entry would fail as the smaller side of the next comparison, while a missing
    // third would pass it.
    ASSERT_NE(std::string::npos, count) << xml;
    EXPECT_LT(count, first);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(std::string::npos, xml.find("<setting3>"));

    CMIDICCSettings empty;
    CMemDataObject stream;
    EXPECT_TRUE(TWriter(empty.GetVector(), "item").Serialize(stream));
    // An empty list still leaves its count behind, so a stored zero can be told from no list at
    // all.
    EXPECT_EQ(1, stream.GetCount());
    // Starting at -1 makes sure that the 0 was really read.
    int stored = -1;
    EXPECT_TRUE(stream.ReadInt("itemCount", stored));
    EXPECT_EQ(0, stored);
}

TEST(SettingCollections, ReadingFillsOnlyTheElementsThereAre)
{
    CMIDICCSettings five(5);
    Number(five, 40);
    CMemDataObject stream;
    ASSERT_TRUE(TWriter(five.GetVector(), "setting").Serialize(stream));

    CMIDICCSettings two(2);
    TReader intoTwo(two.GetVector(), "setting");
    // Five entries are stored and two elements exist: the first two are taken, the surplus is
    // ignored, and that counts as success.
    EXPECT_TRUE(intoTwo.DeSerialize(stream));
    EXPECT_EQ(2, two.GetCount());
    EXPECT_EQ(40, two.GetAt(0).GetControlNumber());
    EXPECT_EQ(41, two.GetAt(1).GetControlNumber());

    CMIDICCSettings shortList(2);
    Number(shortList, 10);
    CMemDataObject shortStream;
    ASSERT_TRUE(TWriter(shortList.GetVector(), "setting").Serialize(shortStream));
    CMIDICCSettings three(3);
    // Marks the element for which the shorter stream holds no entry.
    three.GetMutableAt(2).SetControlNumber(77);
    TReader intoThree(three.GetVector(), "setting");
    // Too few entries make the result false, but the two that exist are applied and the third
    // element keeps 77.
    EXPECT_FALSE(intoThree.DeSerialize(shortStream));
    EXPECT_EQ(10, three.GetAt(0).GetControlNumber());
    EXPECT_EQ(11, three.GetAt(1).GetControlNumber());
    EXPECT_EQ(77, three.GetAt(2).GetControlNumber());

    CMIDICCSettings none;
    TReader intoNone(none.GetVector(), "setting");
    // With no element to fill there is nothing to miss, so even a stream of five reads
    // successfully.
    EXPECT_TRUE(intoNone.DeSerialize(stream));
}

TEST(SettingCollections, AutomationListRoundTrips)
{
    CAutomationSettings source(3);
    // The middle element alone departs from the default, which exposes entries that are shifted or
    // left unread.
    source.GetMutableAt(1).SetEnabled(false);
    CMemDataObject stream;
    ASSERT_TRUE(TVectorSerializer<CAutomationSettings::TVector>(source.GetVector(), "item")
                    .Serialize(stream));
    CAutomationSettings target(3);
    TVectorDeSerializer<CAutomationSettings::TVector> reader(target.GetVector(), "item");
    EXPECT_TRUE(reader.DeSerialize(stream));
    EXPECT_TRUE(target.GetAt(0).IsEnabled());
    EXPECT_FALSE(target.GetAt(1).IsEnabled());
    EXPECT_TRUE(target.GetAt(2).IsEnabled());
}

TEST(SettingCollections, GrowingKeepsTheValuesHeld)
{
    CMIDICCSettings settings(1);
    settings.GetMutableAt(0).SetControlNumber(5);
    // Growing from one to three keeps the 5 at the front and appends elements with default values.
    settings.SetSize(3, false);
    EXPECT_EQ(3, settings.GetCount());
    EXPECT_EQ(5, settings.GetAt(0).GetControlNumber());
    EXPECT_EQ(0, settings.GetAt(2).GetControlNumber());
}

TEST(CopyMIDICCSettings, CopiesTheCommonPrefixThroughTheSetters)
{
    CMIDICCSettings source(2);
    source.GetMutableAt(0).SetChannel(3);
    source.GetMutableAt(0).SetEnabled(true);
    source.GetMutableAt(0).SetControlNumber(20);
    source.GetMutableAt(0).SetCurve(1);
    source.GetMutableAt(0).SetMin(-2.0f);
    source.GetMutableAt(0).SetMax(2.0f);
    CMIDICCSettings target(3);
    // Lies beyond the source's two elements and must come through the copy untouched.
    target.GetMutableAt(2).SetControlNumber(99);
    CCountingListener first;
    CCountingListener second;
    target.GetMutableAt(0).GetSettingChangedEventProvider().AddListener(&first);
    target.GetMutableAt(1).GetSettingChangedEventProvider().AddListener(&second);

    CopyMIDICCSettings(source, target);
    EXPECT_EQ(3, target.GetAt(0).GetChannel());
    EXPECT_TRUE(target.GetAt(0).IsEnabled());
    EXPECT_EQ(20, target.GetAt(0).GetControlNumber());
    EXPECT_EQ(1, target.GetAt(0).GetCurve());
    EXPECT_EQ(-2.0f, target.GetAt(0).GetMin());
    EXPECT_EQ(2.0f, target.GetAt(0).GetMax());
    // The source's first element differs from the defaults in all six fields, and each setter
    // announces its own change.
    EXPECT_EQ(6, first.count);
    // The second pair holds equal defaults, so its setters have nothing to announce.
    EXPECT_EQ(0, second.count);
    EXPECT_EQ(99, target.GetAt(2).GetControlNumber());
    EXPECT_EQ(3, target.GetCount());

    // Now everything is equal, so a second copy is silent and the count stays at 6.
    CopyMIDICCSettings(source, target);
    EXPECT_EQ(6, first.count);
    target.GetMutableAt(0).GetSettingChangedEventProvider().RemoveListener(&first);
    target.GetMutableAt(1).GetSettingChangedEventProvider().RemoveListener(&second);
}

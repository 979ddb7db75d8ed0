/*
 * Tests the mapping of one MIDI controller to a value range: channel, controller number, enabled
 * flag, curve and the two range limits. Setters and DeSerialize are checked to announce only real
 * changes, and copies to carry values but not listeners. Serialization stores the curve by name
 * rather than by index, so an index without a name and a name without an index are both failures,
 * each with its own fallback. The last test creates the setting through the runtime registry from
 * its class id.
 */
#include "audio/plugin/CMIDICCSetting.h"

#include "../PluginTestSupport.h"
#include "core/Runtime/CObjectsFactory.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Orvex::Audio::Plugin::CMIDICCSetting;
using Orvex::Audio::Plugin::Tests::CCountingListener;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CXmlDataObject;

namespace
{

// Records both events by name in one log, so their order can be compared. It must not outlive the
// setting, because the destructor removes the listeners through the reference.
struct Listened
{
    Listened(CMIDICCSetting& setting)
        : setting(setting), enable(&log, "enable"), change(&log, "change")
    {
        setting.GetEnableChangedEventProvider().AddListener(&enable);
        setting.GetSettingChangedEventProvider().AddListener(&change);
    }
    ~Listened()
    {
        setting.GetEnableChangedEventProvider().RemoveListener(&enable);
        setting.GetSettingChangedEventProvider().RemoveListener(&change);
    }
    CMIDICCSetting& setting;
    std::vector<std::string> log;
    CCountingListener enable;
    CCountingListener change;
};

// A stream with the six items of a setting, in the stored form.
void WriteItems(CMemDataObject& stream, int channel, int number, bool enabled, const char* curve,
                float min, float max)
{
    // The version comes first here, while Serialize puts the channel first; both orders are read
    // back successfully, so the order of the items is no condition for reading.
    stream.WriteInt("version", 1);
    stream.WriteInt("channel", channel);
    stream.WriteInt("number", number);
    stream.WriteBool("enabled", enabled);
    // A null curve leaves the item out altogether, which lets a test tell a missing name from an
    // unknown one.
    if (curve != nullptr)
        stream.WriteString("curve", curve);
    stream.WriteFloat("min", min);
    stream.WriteFloat("max", max);
}

} // namespace

TEST(CMIDICCSetting, NewSettingIsDisabledLinearOnChannelZero)
{
    const CMIDICCSetting setting;
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(0, setting.GetChannel());
    EXPECT_EQ(0, setting.GetControlNumber());
    // Index 6 is the curve stored under the name "Linear", as the written default further down
    // shows.
    EXPECT_EQ(6, setting.GetCurve());
    EXPECT_EQ(0.0f, setting.GetMin());
    EXPECT_EQ(0.0f, setting.GetMax());
}

TEST(CMIDICCSetting, SettersNotifyOnlyOnChange)
{
    CMIDICCSetting setting;
    Listened listened(setting);

    setting.SetChannel(0);
    setting.SetControlNumber(0);
    setting.SetCurve(6);
    setting.SetMin(0.0f);
    setting.SetMax(0.0f);
    setting.SetEnabled(false);
    // NaN differs from the stored 0 in any comparison, so it needs its own check to be ignored;
    // otherwise the log would gain an entry.
    setting.SetMin(std::nanf(""));
    EXPECT_TRUE(listened.log.empty());
    EXPECT_EQ(0.0f, setting.GetMin());

    setting.SetEnabled(true);
    // Enabling raises the specific event before the general one.
    EXPECT_EQ((std::vector<std::string>{"enable", "change"}), listened.log);

    listened.log.clear();
    setting.SetChannel(3);
    setting.SetControlNumber(7);
    setting.SetCurve(2);
    setting.SetMin(-1.0f);
    setting.SetMax(5.0f);
    // Five fields changed, one "change" entry each. The enable count of 1 stems from SetEnabled
    // above, since clearing the log does not reset the counters.
    EXPECT_EQ(5u, listened.log.size());
    EXPECT_EQ(1, listened.enable.count);
}

TEST(CMIDICCSetting, DefaultSettingIsWrittenInItsStoredOrder)
{
    const CMIDICCSetting setting;
    CXmlDataObject document("Root", CXmlDataObject::eElementMode);
    EXPECT_TRUE(setting.Serialize(document));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToString(text));
    // Copied into a string first, so that the array can be freed before an expectation is
    // evaluated.
    const std::string xml(text);
    delete[] text;
    // The match covers the whole element, so it fixes the order too: the channel stands before the
    // version, and an added or moved item would break it.
    EXPECT_NE(std::string::npos,
              xml.find("<Root><channel>0</channel><version>1</version><number>0</number>"
                       "<enabled>0</enabled><curve>Linear</curve><min>0</min><max>0</max></Root>"))
        << xml;
}

TEST(CMIDICCSetting, CurveOutsideTheTableIsNotWrittenAndFails)
{
    CMIDICCSetting setting;
    // The index is accepted by the setter without a check; the table's limit shows up only when a
    // name is needed for writing.
    setting.SetCurve(13);
    CMemDataObject stream;
    EXPECT_FALSE(setting.Serialize(stream));
    EXPECT_FALSE(stream.HasItem("curve"));
    EXPECT_TRUE(stream.HasItem("min"));
    EXPECT_TRUE(stream.HasItem("max"));
    // A missing name does not stop the writing: channel, version, number, enabled, min and max
    // make the six items.
    EXPECT_EQ(6, stream.GetCount());
}

TEST(CMIDICCSetting, RoundTripKeepsEveryValueAndCurveName)
{
    // Runs through the whole table, so a name that is misspelled in one direction or used twice
    // would come back as another index.
    for (int curve = 0; curve < CMIDICCSetting::CurveCount; ++curve)
    {
        CMIDICCSetting source;
        source.SetChannel(12);
        source.SetControlNumber(99);
        source.SetEnabled(true);
        source.SetCurve(curve);
        // Both limits have exact binary and short decimal forms, so going through text loses
        // nothing and an exact comparison is fair.
        source.SetMin(-3.5f);
        source.SetMax(7.25f);
        CXmlDataObject document("Root", CXmlDataObject::eElementMode);
        ASSERT_TRUE(source.Serialize(document)) << curve;
        CMIDICCSetting target;
        EXPECT_TRUE(target.DeSerialize(document)) << curve;
        EXPECT_EQ(12, target.GetChannel());
        EXPECT_EQ(99, target.GetControlNumber());
        EXPECT_TRUE(target.IsEnabled());
        EXPECT_EQ(curve, target.GetCurve()) << CMIDICCSetting::GetCurveName(curve);
        EXPECT_EQ(-3.5f, target.GetMin());
        EXPECT_EQ(7.25f, target.GetMax());
    }
}

TEST(CMIDICCSetting, MissingOrUnknownCurveFallsBackToLinearAndFails)
{
    // Among the cases are no item at all, a name that differs from "Linear" only in case, and a
    // name that is not in the table.
    struct Case
    {
        const char* curve;
    } cases[] = {{nullptr}, {"linear"}, {""}, {"Exp4"}};
    for (const Case& c : cases)
    {
        CMIDICCSetting setting;
        // Starts away from 6, so that finding 6 afterwards proves the fallback and not an
        // untouched field.
        setting.SetCurve(11);
        CMemDataObject stream;
        WriteItems(stream, 1, 2, false, c.curve, 0.0f, 1.0f);
        EXPECT_FALSE(setting.DeSerialize(stream)) << (c.curve ? c.curve : "(none)");
        EXPECT_EQ(6, setting.GetCurve()) << (c.curve ? c.curve : "(none)");
        // The failed curve does not prevent the other items from being read.
        EXPECT_EQ(1, setting.GetChannel());
    }
}

TEST(CMIDICCSetting, DeSerializeNotifiesOnlyWhatChanged)
{
    CMIDICCSetting setting;
    setting.SetChannel(4);
    setting.SetMax(1.0f);
    Listened listened(setting);

    CMemDataObject same;
    // Matches the setting field by field: 4 and 1.0 were set above, the rest are defaults.
    WriteItems(same, 4, 0, false, "Linear", 0.0f, 1.0f);
    EXPECT_TRUE(setting.DeSerialize(same));
    EXPECT_TRUE(listened.log.empty());

    CMemDataObject flipped;
    // Only the enabled flag differs from the state held, so exactly one pair of events may appear.
    WriteItems(flipped, 4, 0, true, "Linear", 0.0f, 1.0f);
    EXPECT_TRUE(setting.DeSerialize(flipped));
    EXPECT_EQ((std::vector<std::string>{"enable", "change"}), listened.log);
}

TEST(CMIDICCSetting, MissingItemsKeepTheirFieldsAndFail)
{
    CMIDICCSetting setting;
    setting.SetChannel(9);
    setting.SetMin(2.0f);
    CMemDataObject stream;
    // Five fields are absent and keep their values, yet the curve that is present is still taken:
    // "Exp" is index 7. The result is false all the same, so a failed read can leave the setting
    // partly updated.
    stream.WriteString("curve", "Exp");
    EXPECT_FALSE(setting.DeSerialize(stream));
    EXPECT_EQ(9, setting.GetChannel());
    EXPECT_EQ(2.0f, setting.GetMin());
    EXPECT_EQ(7, setting.GetCurve());
}

TEST(CMIDICCSetting, CopiesTakeTheValuesButNoListeners)
{
    CMIDICCSetting source;
    source.SetChannel(2);
    source.SetControlNumber(3);
    source.SetEnabled(true);
    source.SetCurve(8);
    source.SetMin(1.0f);
    source.SetMax(4.0f);
    CCountingListener listener;
    source.GetSettingChangedEventProvider().AddListener(&listener);

    CMIDICCSetting copy(source);
    CMIDICCSetting assigned;
    assigned = source;
    // Construction and assignment are held to the same rules.
    for (CMIDICCSetting* s : {&copy, &assigned})
    {
        EXPECT_EQ(2, s->GetChannel());
        EXPECT_EQ(3, s->GetControlNumber());
        EXPECT_TRUE(s->IsEnabled());
        EXPECT_EQ(8, s->GetCurve());
        EXPECT_EQ(1.0f, s->GetMin());
        EXPECT_EQ(4.0f, s->GetMax());
        // If a copy had taken over the source's listeners, this change would be counted below.
        s->SetChannel(10);
    }
    EXPECT_EQ(0, listener.count);
    source.GetSettingChangedEventProvider().RemoveListener(&listener);
}

TEST(CMIDICCSetting, RegistryCreatesItByItsClassIdAlone)
{
    const char* id = CMIDICCSetting::GetStaticClassId();
    EXPECT_STREQ("{F6541269-6409-4db8-B203-22D1BA7AD106}", id);
    // The new object is handed to the caller, and unique_ptr takes charge of deleting it. The
    // static cast relies on the id naming exactly this class.
    std::unique_ptr<CMIDICCSetting> created(
        static_cast<CMIDICCSetting*>(Orvex::Runtime::CreateObject(id, id)));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(6, created->GetCurve());
    EXPECT_STREQ(id, created->GetClassId());
    // The same class id with a different second id yields null instead of an object.
    EXPECT_EQ(nullptr, Orvex::Runtime::CreateObject(id, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"));
    // Ids are compared with regard to case: the same digits in lower case find nothing.
    EXPECT_EQ(nullptr, Orvex::Runtime::CreateObject("{f6541269-6409-4db8-b203-22d1ba7ad106}",
                                                    "{f6541269-6409-4db8-b203-22d1ba7ad106}"));
}

/*
 * Exercises the single on/off flag of an automation setting: its default, its notifications, its
 * stored form and its copies. Changes through SetEnabled and DeSerialize are watched by a pair of
 * listeners writing to one log, so the tests see the order of the events as well as their number.
 * Assign is held to the opposite rule and must stay silent.
 */
#include "audio/plugin/CAutomationSetting.h"

#include "../PluginTestSupport.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"

#include <gtest/gtest.h>

using Orvex::Audio::Plugin::CAutomationSetting;
using Orvex::Audio::Plugin::Tests::CCountingListener;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CXmlDataObject;

namespace
{

// Declare it after its setting: the destructor still uses the reference to take both listeners
// off. The shared log is what makes the order of the two events visible.
struct Listened
{
    explicit Listened(CAutomationSetting& setting)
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
    CAutomationSetting& setting;
    std::vector<std::string> log;
    CCountingListener enable;
    CCountingListener change;
};

} // namespace

TEST(CAutomationSetting, NewSettingIsEnabledAndSetEnabledNotifiesOnChangeOnly)
{
    CAutomationSetting setting;
    EXPECT_TRUE(setting.IsEnabled());
    Listened listened(setting);
    setting.SetEnabled(false);
    // One flip raises both events, the enable event first; repeating the same state below adds
    // nothing to the two entries.
    EXPECT_EQ((std::vector<std::string>{"enable", "change"}), listened.log);
    setting.SetEnabled(false);
    EXPECT_EQ(2u, listened.log.size());
}

TEST(CAutomationSetting, WritesVersionThenEnabled)
{
    CAutomationSetting setting;
    setting.SetEnabled(false);
    CXmlDataObject document("Root", CXmlDataObject::eElementMode);
    EXPECT_TRUE(setting.Serialize(document));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToString(text));
    EXPECT_NE(nullptr, strstr(text, "<Root><version>1</version><enabled>0</enabled></Root>"))
        << text;
    // SaveToString hands its array over to the caller, who frees it with delete[].
    delete[] text;
}

TEST(CAutomationSetting, DeSerializeNotifiesOnChangeAndFailsWithoutEnabled)
{
    CAutomationSetting setting;
    Listened listened(setting);

    CMemDataObject same;
    // A version of 7 is accepted just like the 1 that Serialize writes, so the number does not
    // decide success.
    same.WriteInt("version", 7);
    same.WriteBool("enabled", true);
    EXPECT_TRUE(setting.DeSerialize(same));
    EXPECT_TRUE(listened.log.empty());

    CMemDataObject flipped;
    flipped.WriteInt("version", 1);
    flipped.WriteBool("enabled", false);
    EXPECT_TRUE(setting.DeSerialize(flipped));
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ((std::vector<std::string>{"enable", "change"}), listened.log);

    CMemDataObject missing;
    // Without the enabled item the read fails, and the flag keeps the false it got from the
    // previous stream.
    missing.WriteInt("version", 1);
    EXPECT_FALSE(setting.DeSerialize(missing));
    EXPECT_FALSE(setting.IsEnabled());
}

TEST(CAutomationSetting, AssignCopiesTheFlagSilently)
{
    CAutomationSetting source;
    source.SetEnabled(false);
    CAutomationSetting target;
    Listened listened(target);
    // The flag goes from true to false here, yet the log stays empty; listeners of the target have
    // to learn of it some other way.
    target.Assign(source);
    EXPECT_FALSE(target.IsEnabled());
    EXPECT_TRUE(listened.log.empty());
    const CAutomationSetting copy(source);
    EXPECT_FALSE(copy.IsEnabled());
}

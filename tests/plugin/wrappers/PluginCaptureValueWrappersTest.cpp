/*
 * Exercises the wrappers that present a bool, double, int, curve index or float member of another
 * object as one float value. A set converts the float and calls the object's setter; a get calls
 * the getter and converts back. Given the object's change provider, a wrapper announces what that
 * provider announces; without one it announces each set made through itself. Several tests depend
 * on that difference when they count, and others cover disconnecting and the order in which
 * wrapper and object are destroyed.
 */
#include "audio/plugin/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/CMIDICCSetting.h"
#include "audio/plugin/PluginCaptureValueWrapperInstances.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/plugin/PluginTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

using Orvex::Audio::Plugin::CBoolValueCaptureValueWrapper;
using Orvex::Audio::Plugin::CConstMIDICCMessageCaptureValueWrapper;
using Orvex::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Orvex::Audio::Plugin::CDoubleValueCaptureValueWrapper;
using Orvex::Audio::Plugin::CMIDICCMessage;
using Orvex::Audio::Plugin::CMIDICCSetting;
using Orvex::Audio::Plugin::CMIDICCSettingCurveCaptureValueWrapper;
using Orvex::Audio::Plugin::CMIDICCSettingFloatCaptureValueWrapper;
using Orvex::Audio::Plugin::CMIDICCSettingIntCaptureValueWrapper;
using Orvex::Audio::Plugin::IConstMIDICCMessage;
using Orvex::Audio::Plugin::IMIDICCSetting;
using Orvex::Audio::Plugin::Tests::CManualTimerProvider;
using Orvex::Core::TValue;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::IConstParamInfo;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// NaN and the infinities are the inputs at which the conversions to bool, int and double part
// ways, so they recur in the tests below.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Infinity = std::numeric_limits<float>::infinity();

// A read-only wrapper of one of the message's integers, with the message's change provider.
std::unique_ptr<CConstMIDICCMessageCaptureValueWrapper>
WrapMessage(IConstMIDICCMessage& message, int (IConstMIDICCMessage::*getter)() const)
{
    // The getter belongs to the interface, so this works for the message itself and for the timer
    // proxy alike. No setter is passed, and the provider is what makes the wrapper follow the
    // message.
    return std::make_unique<CConstMIDICCMessageCaptureValueWrapper>(
        &message, getter, &message.GetMessageChangedEventProvider(), nullptr, nullptr);
}

} // namespace

TEST(PluginCaptureValueWrappers, BoolValueTakesAnyNonZeroAsTrueAndHearsOnlyRealChanges)
{
    TValue<bool> flag(false);
    CBoolValueCaptureValueWrapper wrapper(&flag, &TValue<bool>::GetValue, &TValue<bool>::SetValue,
                                          nullptr, nullptr, &flag.GetValueChangedEventProvider(),
                                          nullptr, nullptr);
    CScopedListener changed(wrapper.GetValueChangedEventProvider());
    // The notification numbers are running totals over the table: 1.0 after 0.5 leaves the flag
    // true and the total at 1, then NaN turns it false and makes it 2.
    struct Case
    {
        float input;
        bool stored;
        // NaN counts as false although it compares unequal to zero, so a bare test against zero
        // would get it wrong. The tiny 1e-30 is still true: there is no threshold or rounding.
        int notifications;
    } cases[] = {{0.5f, true, 1},  {1.0f, true, 1},     {NaN, false, 2},  {-0.0f, false, 2},
                 {-2.0f, true, 3}, {Infinity, true, 3}, {0.0f, false, 4}, {1e-30f, true, 5}};
    for (const Case& c : cases)
    {
        wrapper.SetValue(c.input);
        EXPECT_EQ(c.stored, flag.GetValue()) << c.input;
        // What comes back is the stored flag as 1 or 0, not the number put in: 0.5 reads as 1.
        EXPECT_EQ(c.stored ? 1.0f : 0.0f, wrapper.GetValue()) << c.input;
        EXPECT_EQ(c.notifications, changed.count) << c.input;
    }
}

TEST(PluginCaptureValueWrappers, BoolValueWithoutProviderNotifiesOncePerSet)
{
    // The settings panes' check boxes wrap the value alone.
    TValue<bool> useGlobal(true);
    CBoolValueCaptureValueWrapper wrapper(&useGlobal, &TValue<bool>::GetValue,
                                          &TValue<bool>::SetValue, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    CScopedListener changed(wrapper.GetValueChangedEventProvider());
    // The flag is already true, so this set changes nothing, yet it is announced; together with
    // the next one that makes 2.
    wrapper.SetValue(1.0f);
    wrapper.SetValue(0.0f);
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_EQ(2, changed.count);
    // Changes made on the value itself go unheard without its provider.
    useGlobal.SetValue(true);
    EXPECT_EQ(2, changed.count);
    // The missed announcement does not make the wrapper stale, since it reads the flag on each
    // get.
    EXPECT_EQ(1.0f, wrapper.GetValue());
}

TEST(PluginCaptureValueWrappers, DoubleValueIsNarrowedAndWidenedWithoutClamping)
{
    TValue<double> rate(50.0);
    CDoubleValueCaptureValueWrapper wrapper(&rate, &TValue<double>::GetValue,
                                            &TValue<double>::SetValue, nullptr, nullptr,
                                            &rate.GetValueChangedEventProvider(), nullptr, nullptr);
    // The fourth number, 20, is the default; it comes into play at the end, once the wrapper is
    // disconnected.
    wrapper.GetInfo().CopyFrom(
        CParamInfo(IConstParamInfo::TypeFloat, 1.0f, 500.0f, 20.0f, "Refresh Rate", "Hz", ""));
    CScopedListener changed(wrapper.GetValueChangedEventProvider());
    EXPECT_EQ(50.0f, wrapper.GetValue());

    // The description's range is for viewers: the wrapper passes any value on.
    wrapper.SetValue(1000.0f);
    EXPECT_EQ(1000.0, rate.GetValue());
    wrapper.SetValue(0.1f);
    // The float nearest to 0.1 is widened as it is, and the result is not the double 0.1, so the
    // expectation has to be cast the same way.
    EXPECT_EQ(static_cast<double>(0.1f), rate.GetValue());
    EXPECT_EQ(2, changed.count);
    // The value ignores NaN, so nothing changes and nothing is announced.
    wrapper.SetValue(NaN);
    EXPECT_EQ(static_cast<double>(0.1f), rate.GetValue());
    EXPECT_EQ(2, changed.count);

    // Narrowing rounds 0.1 to the nearest float, turns values beyond the float range into
    // infinities of the same sign and lets 1e-300 vanish to 0.
    struct Case
    {
        double value;
        float read;
    } cases[] = {{0.1, 0.1f}, {1e300, Infinity}, {-1e300, -Infinity}, {1e-300, 0.0f}};
    for (const Case& c : cases)
    {
        // Set on the value itself, not through the wrapper; the provider passes the change on.
        rate.SetValue(c.value);
        EXPECT_EQ(c.read, wrapper.GetValue()) << c.value;
    }
    // Two from the wrapper's sets and four from the table. Even its first entry is a change,
    // because the double 0.1 differs from the widened 0.1f held before.
    EXPECT_EQ(2 + 4, changed.count);

    wrapper.Disconnect();
    // Cut off from the value, the wrapper answers the default from its description, not the last
    // value read.
    EXPECT_EQ(20.0f, wrapper.GetValue());
}

TEST(PluginCaptureValueWrappers, SettingIntegersAreTruncatedAndClampedToTheIntRange)
{
    CMIDICCSetting setting;
    // The published form: the setting's locked setting-changed provider.
    CMIDICCSettingIntCaptureValueWrapper channel(
        &setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, nullptr, nullptr,
        &setting.GetSettingChangedEventProvider(), nullptr, nullptr);
    CScopedListener changed(channel.GetValueChangedEventProvider());
    // Fractions are cut towards zero, so -2.7 gives -2. An int ends at 2147483647, and converting
    // a float outside its range is undefined in C++, so 3e9 and the infinity have to be clamped
    // first and NaN mapped to 0. A 200 goes through: no limit tied to MIDI channels is applied.
    struct Case
    {
        float input;
        int stored;
    } cases[] = {{3.9f, 3},           {-2.7f, -2},     {NaN, 0},
                 {0.0f, 0},           {3e9f, INT_MAX}, {-3e9f, INT_MIN},
                 {Infinity, INT_MAX}, {200.0f, 200},   {200.5f, 200}};
    int expectedNotifications = 0;
    int previous = setting.GetChannel();
    for (const Case& c : cases)
    {
        channel.SetValue(c.input);
        // Announcements come from the setting, so they are due only when the stored integer moves.
        // The second zero and 200.5 after 200 add nothing, which leaves seven notifications for
        // nine inputs.
        expectedNotifications += c.stored != previous ? 1 : 0;
        previous = c.stored;
        EXPECT_EQ(c.stored, setting.GetChannel()) << c.input;
        // Read back as a float, INT_MAX becomes 2147483648, the nearest one available, so the
        // comparison is made between floats.
        EXPECT_EQ(static_cast<float>(c.stored), channel.GetValue()) << c.input;
        EXPECT_EQ(expectedNotifications, changed.count) << c.input;
    }
}

TEST(PluginCaptureValueWrappers, EveryChangeOfTheSettingReachesItsPublishedWrappers)
{
    CMIDICCSetting setting;
    // Both wrappers listen to the one setting-changed provider, which does not say which field has
    // changed.
    CMIDICCSettingIntCaptureValueWrapper channel(
        &setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, nullptr, nullptr,
        &setting.GetSettingChangedEventProvider(), nullptr, nullptr);
    CMIDICCSettingIntCaptureValueWrapper cc(
        &setting, &IMIDICCSetting::GetControlNumber, &IMIDICCSetting::SetControlNumber, nullptr,
        nullptr, &setting.GetSettingChangedEventProvider(), nullptr, nullptr);
    CScopedListener channelChanged(channel.GetValueChangedEventProvider());
    CScopedListener ccChanged(cc.GetValueChangedEventProvider());
    cc.SetValue(65.0f);
    // No wrapper shows this field, yet both announce it: with the controller number that makes two
    // each, although the channel is still 0. A listener therefore cannot conclude that its own
    // value has moved.
    setting.SetMax(1.0f);
    EXPECT_EQ(65, setting.GetControlNumber());
    EXPECT_EQ(0.0f, channel.GetValue());
    EXPECT_EQ(2, channelChanged.count);
    EXPECT_EQ(2, ccChanged.count);
}

TEST(PluginCaptureValueWrappers, CurveIndexIsPassedOnUncheckedAndAnnouncedByTheWrapper)
{
    // The MIDI pane's rows wrap the setting without its providers.
    CMIDICCSetting setting;
    // With null in place of the provider, the wrapper itself has to announce what is set through
    // it.
    CMIDICCSettingCurveCaptureValueWrapper curve(&setting, &IMIDICCSetting::GetCurve,
                                                 &IMIDICCSetting::SetCurve, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr);
    curve.GetInfo().CopyFrom(
        CParamInfo(IConstParamInfo::TypeInteger, 0.0f, 12.0f, 6.0f, "Curve", "", ""));
    CScopedListener changed(curve.GetValueChangedEventProvider());
    EXPECT_EQ(6.0f, curve.GetValue());
    // The fraction is cut off, not rounded, so 11.99 selects curve 11.
    curve.SetValue(11.99f);
    EXPECT_EQ(11, setting.GetCurve());
    // The same index again is no change for the setting, but the wrapper counts sets, hence 2.
    curve.SetValue(11.0f);
    EXPECT_EQ(2, changed.count);
    // One past the described maximum of 12. The range in the description restricts neither this
    // nor the -1 below, so a reader of the curve must expect an index outside the table.
    curve.SetValue(13.0f);
    EXPECT_EQ(13, setting.GetCurve());
    EXPECT_EQ(13.0f, curve.GetValue());
    curve.SetValue(-1.0f);
    EXPECT_EQ(-1, setting.GetCurve());
    EXPECT_EQ(-1.0f, curve.GetValue());
    // Four sets, four announcements, whatever the setting made of them.
    EXPECT_EQ(4, changed.count);
}

TEST(PluginCaptureValueWrappers, SettingRangeIgnoresNaNAndTakesInfinities)
{
    CMIDICCSetting setting;
    CMIDICCSettingFloatCaptureValueWrapper min(
        &setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, nullptr, nullptr,
        &setting.GetSettingChangedEventProvider(), nullptr, nullptr);
    CMIDICCSettingFloatCaptureValueWrapper max(
        &setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, nullptr, nullptr,
        &setting.GetSettingChangedEventProvider(), nullptr, nullptr);
    CScopedListener minChanged(min.GetValueChangedEventProvider());
    min.SetValue(-0.25f);
    // Set through the other wrapper, yet counted by the listener on the minimum, because both
    // share the setting's provider.
    max.SetValue(Infinity);
    EXPECT_EQ(-0.25f, setting.GetMin());
    EXPECT_EQ(Infinity, max.GetValue());
    EXPECT_EQ(2, minChanged.count);
    // NaN, and a value equal to the stored one, leave the setting and its listeners alone.
    min.SetValue(NaN);
    max.SetValue(Infinity);
    EXPECT_EQ(-0.25f, min.GetValue());
    EXPECT_EQ(2, minChanged.count);
}

TEST(PluginCaptureValueWrappers, LastMessageWrappersFollowEveryAnnouncedMessage)
{
    CMIDICCMessage message;
    auto channel = WrapMessage(message, &IConstMIDICCMessage::GetChannel);
    auto cc = WrapMessage(message, &IConstMIDICCMessage::GetControlNumber);
    // The described range starts at 1, but the value is not fitted to it: the fresh message's
    // channel 0 reads as 0. The default of 1 shows up only after Disconnect.
    channel->GetInfo().CopyFrom(
        CParamInfo(IConstParamInfo::TypeInteger, 1.0f, 16.0f, 1.0f, "Channel", "", ""));
    CScopedListener channelChanged(channel->GetValueChangedEventProvider());
    CScopedListener ccChanged(cc->GetValueChangedEventProvider());
    EXPECT_EQ(0.0f, channel->GetValue());

    CMIDICCMessage received;
    received.SetChannel(5);
    received.SetControlNumber(64);
    received.SetValue(100);
    // Three fields change in one call and are announced once, so each wrapper hears a single
    // event.
    message.SetMessage(received, false);
    EXPECT_EQ(5.0f, channel->GetValue());
    EXPECT_EQ(64.0f, cc->GetValue());
    EXPECT_EQ(1, channelChanged.count);
    // The render path forces a repeated control change to be announced again.
    message.SetMessage(received, false);
    message.SetMessage(received, true);
    EXPECT_EQ(2, channelChanged.count);
    EXPECT_EQ(2, ccChanged.count);

    // From here on the channel wrapper answers its default of 1 and hears nothing more, while the
    // other wrapper stays attached to the same provider and counts a third event.
    channel->Disconnect();
    message.SetChannel(9);
    EXPECT_EQ(1.0f, channel->GetValue());
    EXPECT_EQ(2, channelChanged.count);
    EXPECT_EQ(3, ccChanged.count);
}

TEST(PluginCaptureValueWrappers, WrapperOverTheTimerProxyHearsChangesAtTheNextTick)
{
    CMIDICCMessage message;
    CManualTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(message, timer);
    // Wraps the proxy, not the message, so the announcements come from the proxy's provider and
    // keep to its timer.
    auto channel = WrapMessage(proxy, &IConstMIDICCMessage::GetChannel);
    CScopedListener changed(channel->GetValueChangedEventProvider());
    message.SetChannel(3);
    message.SetChannel(4);
    // The latest value is readable at once, before listeners are told.
    EXPECT_EQ(4.0f, channel->GetValue());
    EXPECT_EQ(0, changed.count);
    timer.Tick();
    // The second tick has nothing left to report: two changes in one interval make one
    // announcement.
    timer.Tick();
    EXPECT_EQ(1, changed.count);
}

TEST(PluginCaptureValueWrappers, WrappersLeaveTheSettingsProvidersAsTheyFoundThem)
{
    // Held by pointer, so that the setting can be destroyed while a wrapper of it still exists.
    auto setting = std::make_unique<CMIDICCSetting>();
    {
        CMIDICCSettingIntCaptureValueWrapper channel(
            setting.get(), &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, nullptr,
            nullptr, &setting->GetSettingChangedEventProvider(), nullptr, nullptr);
    }
    // A destroyed wrapper's listener is gone, so notifying the setting touches no freed memory.
    setting->SetChannel(2);

    auto disconnected = std::make_unique<CMIDICCSettingIntCaptureValueWrapper>(
        setting.get(), &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, nullptr, nullptr,
        &setting->GetSettingChangedEventProvider(), nullptr, nullptr);
    CScopedListener changed(disconnected->GetValueChangedEventProvider());
    // Disconnect comes while the setting is alive; after the reset the wrapper must hold on to
    // neither the object nor its provider.
    disconnected->Disconnect();
    setting.reset();
    // Disconnected, the wrapper reaches no setting: it answers its default and announces itself.
    disconnected->SetValue(7.0f);
    // The 7 was stored nowhere, and with no description copied in the default is 0.
    EXPECT_EQ(0.0f, disconnected->GetValue());
    EXPECT_EQ(1, changed.count);
}

/*
 * Checks the bindings that let float-valued controls edit a MIDI CC mapping, its range ends,
 * shared bool and double values, an all-parameters value and the last received message. Each test
 * builds a binding over a live object with one of the Create functions, then checks the range and
 * default it describes, the conversion of a float set through it, or the events it raises. The
 * bound object is declared before its binding, so it is destroyed after it. Listeners are locals
 * and are removed before they go out of scope.
 */
#include "audio/plugin/gui/SettingsBindings.h"

#include "../../PluginTestSupport.h"
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/CMIDICCSetting.h"
#include "core/Core/TValue.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CParamInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

using namespace SettingsBindings;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

// Compares exactly, which works because the limits and defaults used here are whole numbers a
// float holds without error. In the calls below, type 0 goes with on/off values, 1 with whole
// numbers and 2 with fractional ones.
void ExpectInfo(const IConstParamInfo& info, int type, float min, float max, float defaultValue)
{
    EXPECT_EQ(type, info.GetType());
    EXPECT_EQ(min, info.GetMin());
    EXPECT_EQ(max, info.GetMax());
    EXPECT_EQ(defaultValue, info.GetDefault());
}

TEST(SettingsBindings, RowBindingsAreDescribedAsTheirColumns)
{
    CMIDICCSetting mapping;
    std::unique_ptr<CMIDICCSettingIntCaptureValueWrapper> inputChannel(
        CreateChannelBinding(mapping, false));
    std::unique_ptr<CMIDICCSettingIntCaptureValueWrapper> outputChannel(
        CreateChannelBinding(mapping, true));
    std::unique_ptr<CMIDICCSettingIntCaptureValueWrapper> cc(CreateControlNumberBinding(mapping));
    std::unique_ptr<CMIDICCSettingCurveCaptureValueWrapper> response(
        CreateResponseBinding(mapping));
    std::unique_ptr<DataModel::CEnableCaptureValueWrapper> enable(
        CreateEnableBinding(mapping, 65.0f));
    // The flag given to CreateChannelBinding picks the range: false allows 0 to 16, true starts at
    // 1, and the default is the lower limit in both.
    ExpectInfo(inputChannel->GetInfo(), 1, 0.0f, 16.0f, 0.0f);
    ExpectInfo(outputChannel->GetInfo(), 1, 1.0f, 16.0f, 1.0f);
    ExpectInfo(cc->GetInfo(), 1, 0.0f, 127.0f, 65.0f);
    ExpectInfo(response->GetInfo(), 1, 0.0f, 12.0f, 6.0f);
    // The default is the 65 passed in, kept as given although it lies outside the 0 to 1 range.
    ExpectInfo(enable->GetInfo(), 0, 0.0f, 1.0f, 65.0f);
    EXPECT_STREQ("", inputChannel->GetInfo().GetName());
}

TEST(SettingsBindings, ChannelAndResponseAreTruncatedUnclamped)
{
    CMIDICCSetting mapping;
    std::unique_ptr<CMIDICCSettingIntCaptureValueWrapper> channel(
        CreateChannelBinding(mapping, false));
    // Conversion drops the fraction toward zero: 3.9 gives 3, not 4, and -0.5 gives 0 where
    // rounding down would give -1. The last case exceeds the described maximum of 16 and is still
    // stored, so the range only describes and SetValue does not enforce it.
    const struct
    {
        float value;
        int stored;
    } cases[] = {{3.9f, 3}, {-0.5f, 0}, {20.0f, 20}};
    for (const auto& c : cases)
    {
        channel->SetValue(c.value);
        EXPECT_EQ(c.stored, mapping.GetChannel()) << c.value;
    }
    std::unique_ptr<CMIDICCSettingCurveCaptureValueWrapper> response(
        CreateResponseBinding(mapping));
    // Set on the mapping after the binding exists, so the read shows that GetValue follows the
    // mapping instead of a value taken at creation.
    mapping.SetCurve(6);
    EXPECT_EQ(6.0f, response->GetValue());
    response->SetValue(11.99f);
    EXPECT_EQ(11, mapping.GetCurve());
}

TEST(SettingsBindings, RangeEndsCopyTheParameterDescription)
{
    CMIDICCSetting mapping;
    // The default of 440 must not reach either end: the lower binding defaults to 20 and the upper
    // one to 2000, while limits, unit and name come from this description.
    CParamInfo param(IConstParamInfo::TypeFloat, 20.0f, 2000.0f, 440.0f, "Rate", "Hz");
    std::unique_ptr<CMIDICCSettingFloatCaptureValueWrapper> min(
        CreateRangeBinding(mapping, param, false));
    std::unique_ptr<CMIDICCSettingFloatCaptureValueWrapper> max(
        CreateRangeBinding(mapping, param, true));
    EXPECT_STREQ("Min Rate", min->GetInfo().GetName());
    EXPECT_STREQ("Max Rate", max->GetInfo().GetName());
    EXPECT_STREQ("Hz", max->GetInfo().GetUnit());
    ExpectInfo(min->GetInfo(), 2, 20.0f, 2000.0f, 20.0f);
    ExpectInfo(max->GetInfo(), 2, 20.0f, 2000.0f, 2000.0f);
    max->SetValue(1500.0f);
    EXPECT_EQ(1500.0f, mapping.GetMax());
}

TEST(SettingsBindings, EnableDefaultSwitchesOn)
{
    CMIDICCSetting mapping;
    std::unique_ptr<DataModel::CEnableCaptureValueWrapper> enable(
        CreateEnableBinding(mapping, 65.0f));
    // Any default that counts as on will do here; 65 switches the mapping on as 1 would.
    enable->SetValue(enable->GetInfo().GetDefault());
    EXPECT_TRUE(mapping.IsEnabled());
    // NaN compares unequal to zero, so a plain "not zero" conversion would leave the mapping
    // enabled. It was enabled just above, so the false result proves that this set was written.
    enable->SetValue(NAN);
    EXPECT_FALSE(mapping.IsEnabled());
}

TEST(SettingsBindings, UseGlobalAndRefreshRateConvertAndNotifyEverySet)
{
    Core::TValue<bool, Core::CEventProvider> flag(false);
    std::unique_ptr<CBoolValueCaptureValueWrapper> useGlobal(CreateUseGlobalBinding(flag));
    ExpectInfo(useGlobal->GetInfo(), 0, 0.0f, 1.0f, 0.0f);
    CCountingListener heard;
    useGlobal->GetValueChangedEventProvider().AddListener(&heard);
    // 0.25 must become true; going through an integer first would truncate it to 0 and give false.
    useGlobal->SetValue(0.25f);
    EXPECT_TRUE(flag.GetValue());
    // The flag is already true, yet this set is announced too, giving a count of 2.
    useGlobal->SetValue(0.25f);
    EXPECT_EQ(2, heard.count);
    useGlobal->GetValueChangedEventProvider().RemoveListener(&heard);

    Core::TValue<double, Core::CEventProvider> rate(33.333333333);
    std::unique_ptr<CDoubleValueCaptureValueWrapper> refresh(CreateRefreshRateBinding(rate));
    ExpectInfo(refresh->GetInfo(), 2, 1.0f, 500.0f, 20.0f);
    // The double has no exact float equivalent, so the expected value is narrowed the same way
    // before comparing. The described default stays 20 whatever the current rate is.
    EXPECT_EQ(static_cast<float>(33.333333333), refresh->GetValue());
    refresh->SetValue(50.0f);
    EXPECT_EQ(50.0, rate.GetValue());
}

TEST(SettingsBindings, CaptureWithoutFunctionsIsAnnouncedOncePerCapture)
{
    CMIDICCSetting mapping;
    std::unique_ptr<CMIDICCSettingIntCaptureValueWrapper> cc(CreateControlNumberBinding(mapping));
    CCountingListener begins, ends;
    cc->GetBeginCaptureEventProvider().AddListener(&begins);
    cc->GetEndCaptureEventProvider().AddListener(&ends);
    // Ending a capture that never began must stay silent.
    cc->EndCapture();
    EXPECT_EQ(0, ends.count);
    // Captures do not nest: the second begin adds no event, and a single EndCapture is enough to
    // announce the end.
    cc->BeginCapture();
    cc->BeginCapture();
    EXPECT_EQ(1, begins.count);
    EXPECT_TRUE(cc->IsCaptured());
    cc->EndCapture();
    EXPECT_EQ(1, ends.count);
    cc->GetBeginCaptureEventProvider().RemoveListener(&begins);
    cc->GetEndCaptureEventProvider().RemoveListener(&ends);
}

TEST(SettingsBindings, AllParametersSameValueIsAnnouncedAgainAndCapturesPassThrough)
{
    DataModel::Objects::CCaptureParam channel;
    // With true, the channel gets the same 1 to 16 range as the output channel binding above and
    // starts at its default of 1.
    SetUpAllParametersChannel(channel, true);
    EXPECT_EQ(1.0f, channel.GetValue());
    std::unique_ptr<DataModel::CCaptureParamCaptureValueWrapper> binding(
        CreateAllParametersBinding(channel));
    ExpectInfo(binding->GetInfo(), 1, 1.0f, 16.0f, 1.0f);

    CCountingListener heard, begins;
    binding->GetValueChangedEventProvider().AddListener(&heard);
    binding->GetBeginCaptureEventProvider().AddListener(&begins);
    binding->SetValue(5.0f);
    // The value is already 5, but listeners hear this set as well, hence the count of 2.
    binding->SetValue(5.0f);
    EXPECT_EQ(2, heard.count);
    // The capture reaches the underlying parameter, and the binding reports the parameter's state
    // and begin event as its own.
    binding->BeginCapture();
    EXPECT_TRUE(channel.IsCaptured());
    EXPECT_TRUE(binding->IsCaptured());
    EXPECT_EQ(1, begins.count);
    binding->EndCapture();
    EXPECT_FALSE(binding->IsCaptured());
    binding->GetValueChangedEventProvider().RemoveListener(&heard);
    binding->GetBeginCaptureEventProvider().RemoveListener(&begins);

    // Checked on the parameter itself, without a binding: the setup gives it both the range and a
    // starting value equal to the default, 6.
    DataModel::Objects::CCaptureParam response;
    SetUpAllParametersResponse(response);
    EXPECT_EQ(6.0f, response.GetValue());
    ExpectInfo(response.GetInfo(), 1, 0.0f, 12.0f, 6.0f);
}

TEST(SettingsBindings, LastMessageBindingsFollowTheMessage)
{
    CMIDICCMessage message;
    // The first flag chooses what is read from the message: false the channel, true the control
    // number.
    std::unique_ptr<CConstMIDICCMessageCaptureValueWrapper> channel(
        CreateLastMessageBinding(message, false, false));
    std::unique_ptr<CConstMIDICCMessageCaptureValueWrapper> cc(
        CreateLastMessageBinding(message, true, false));
    ExpectInfo(channel->GetInfo(), 1, 0.0f, 16.0f, 0.0f);
    ExpectInfo(cc->GetInfo(), 1, 0.0f, 127.0f, 0.0f);
    CCountingListener heard;
    cc->GetValueChangedEventProvider().AddListener(&heard);
    CMIDICCMessage received;
    received.SetChannel(2);
    received.SetControlNumber(7);
    // The bindings watch message, not received, so the values reach them only through this call.
    message.SetMessage(received, true);
    // At least one event is required, not an exact number, since one message may change several
    // values.
    EXPECT_GE(heard.count, 1);
    EXPECT_EQ(2.0f, channel->GetValue());
    EXPECT_EQ(7.0f, cc->GetValue());
    cc->GetValueChangedEventProvider().RemoveListener(&heard);
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests

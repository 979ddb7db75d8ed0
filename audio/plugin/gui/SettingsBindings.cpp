/*
 * Creates value bindings through which plain settings can be read and edited like parameters: a
 * flag, a rate, the fields of a MIDI mapping, and the last MIDI message for reading only. Each
 * Create function wraps accessors of the object it is given, copies a description with type, range
 * and default into the wrapper and returns it as a newly allocated pointer for the caller to take
 * over. The wrapped objects are passed by address and must outlive their bindings. The SetUp
 * functions prepare an existing CCaptureParam instead, and have to run before
 * CreateAllParametersBinding copies its description.
 */
#include "audio/plugin/gui/SettingsBindings.h"

#include "audio/plugin/IConstMIDICCMessage.h"
#include "audio/plugin/IMIDICCSetting.h"
#include "core/Core/CCharString.h"
#include "core/Core/IEnable.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CParamInfo.h"

namespace Orvex::Audio::Plugin::SettingsBindings
{

namespace
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

// A float description ("%.2f" in "{value}") set up with the range; setting the type keeps that
// converter.
CParamInfo MakeInfo(int type, float min, float max, float defaultValue)
{
    CParamInfo info(IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "", "");
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    info.SetType(type);
    return info;
}

// Returns the pointer it was given, still typed as the concrete wrapper, so that a binding can be
// created and described in one expression. The description is copied, so a temporary will do.
template <class Wrapper> Wrapper* Described(Wrapper* binding, const CParamInfo& info)
{
    binding->GetInfo().CopyFrom(info);
    return binding;
}

// The lowest channel, which the callers also use as the default: an input runs from 0 to 16 and
// starts at 0, an output runs from 1 to 16 and starts at 1.
float ChannelMin(bool output)
{
    return output ? 1.0f : 0.0f;
}

void SetUp(DataModel::Objects::CCaptureParam& param, float min, float max, float defaultValue)
{
    CParamInfo& info = param.GetInfo();
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    info.SetType(IConstParamInfo::TypeInteger);
    // Set last, so that whatever the new value sets off already finds the final range and type.
    param.SetValue(defaultValue);
}

} // namespace

CBoolValueCaptureValueWrapper*
CreateUseGlobalBinding(Core::TValue<bool, Core::CEventProvider>& flag)
{
    typedef Core::TValue<bool, Core::CEventProvider> TFlag;
    // The nulls stand for the capture calls and the event providers, so the binding is given no
    // event that would tell it of a change made directly on the flag.
    return Described(new CBoolValueCaptureValueWrapper(&flag, &TFlag::GetValue, &TFlag::SetValue,
                                                       nullptr, nullptr, nullptr, nullptr, nullptr),
                     MakeInfo(IConstParamInfo::TypeBoolean, 0.0f, 1.0f, 0.0f));
}

CDoubleValueCaptureValueWrapper*
CreateRefreshRateBinding(Core::TValue<double, Core::CEventProvider>& rate)
{
    typedef Core::TValue<double, Core::CEventProvider> TRate;
    // The range starts at 1, which keeps a rate of 0 out of what the description offers.
    return Described(new CDoubleValueCaptureValueWrapper(&rate, &TRate::GetValue, &TRate::SetValue,
                                                         nullptr, nullptr, nullptr, nullptr,
                                                         nullptr),
                     MakeInfo(IConstParamInfo::TypeFloat, 1.0f, 500.0f, 20.0f));
}

// Takes its limits from ChannelMin as CreateChannelBinding does, so a channel chosen here is also
// valid for a single mapping of the same direction.
void SetUpAllParametersChannel(DataModel::Objects::CCaptureParam& param, bool output)
{
    SetUp(param, ChannelMin(output), 16.0f, ChannelMin(output));
}

// These are the same numbers as in CreateResponseBinding; they are written out in both places and
// have to change together.
void SetUpAllParametersResponse(DataModel::Objects::CCaptureParam& param)
{
    SetUp(param, 0.0f, 12.0f, 6.0f);
}

// Passes the capture calls and all three events of the parameter, unlike the mapping bindings, so
// the start and end of an edit go through as well as the value.
DataModel::CCaptureParamCaptureValueWrapper*
CreateAllParametersBinding(DataModel::Objects::CCaptureParam& param)
{
    typedef DataModel::Objects::CCaptureParam TParam;
    DataModel::CCaptureParamCaptureValueWrapper* binding =
        new DataModel::CCaptureParamCaptureValueWrapper(
            &param, &TParam::GetValue, &TParam::SetValue, &TParam::BeginCapture,
            &TParam::EndCapture, &param.GetValueSetEventProvider(),
            &param.GetBeginCaptureEventProvider(), &param.GetEndCaptureEventProvider());
    binding->GetInfo().CopyFrom(param.GetInfo());
    return binding;
}

CMIDICCSettingIntCaptureValueWrapper* CreateChannelBinding(IMIDICCSetting& mapping, bool output)
{
    return Described(
        new CMIDICCSettingIntCaptureValueWrapper(&mapping, &IMIDICCSetting::GetChannel,
                                                 &IMIDICCSetting::SetChannel, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr),
        MakeInfo(IConstParamInfo::TypeInteger, ChannelMin(output), 16.0f, ChannelMin(output)));
}

CMIDICCSettingIntCaptureValueWrapper* CreateControlNumberBinding(IMIDICCSetting& mapping)
{
    return Described(
        new CMIDICCSettingIntCaptureValueWrapper(&mapping, &IMIDICCSetting::GetControlNumber,
                                                 &IMIDICCSetting::SetControlNumber, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr),
        MakeInfo(IConstParamInfo::TypeInteger, 0.0f, 127.0f, 65.0f));
}

CMIDICCSettingCurveCaptureValueWrapper* CreateResponseBinding(IMIDICCSetting& mapping)
{
    return Described(new CMIDICCSettingCurveCaptureValueWrapper(&mapping, &IMIDICCSetting::GetCurve,
                                                                &IMIDICCSetting::SetCurve, nullptr,
                                                                nullptr, nullptr, nullptr, nullptr),
                     MakeInfo(IConstParamInfo::TypeInteger, 0.0f, 12.0f, 6.0f));
}

// Edits one end of a mapping's range within the parameter's own limits. For a parameter "Gain"
// from 0 to 10, max gives "Max Gain" with default 10, and otherwise "Min Gain" with default 0, so
// the two defaults together span the full range.
CMIDICCSettingFloatCaptureValueWrapper*
CreateRangeBinding(IMIDICCSetting& mapping, const DataModel::Objects::IConstParamInfo& paramInfo,
                   bool max)
{
    CParamInfo info(paramInfo);
    Core::CCharString name(max ? "Max " : "Min ");
    name.Append(paramInfo.GetName() != nullptr ? paramInfo.GetName() : "");
    info.SetName(name.GetString());
    info.SetDefault(max ? paramInfo.GetMax() : paramInfo.GetMin());
    return Described(new CMIDICCSettingFloatCaptureValueWrapper(
                         &mapping, max ? &IMIDICCSetting::GetMax : &IMIDICCSetting::GetMin,
                         max ? &IMIDICCSetting::SetMax : &IMIDICCSetting::SetMin, nullptr, nullptr,
                         nullptr, nullptr, nullptr),
                     info);
}

// The default goes into the description alone; the object keeps the state it has.
DataModel::CEnableCaptureValueWrapper* CreateEnableBinding(Core::IEnable& object,
                                                           float defaultValue)
{
    return Described(new DataModel::CEnableCaptureValueWrapper(
                         &object, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled,
                         nullptr, nullptr, nullptr, nullptr, nullptr),
                     MakeInfo(IConstParamInfo::TypeBoolean, 0.0f, 1.0f, defaultValue));
}

// For reading only: the wrapper gets a getter and no setter. It is also given the message's change
// event, so that a display can follow new messages.
CConstMIDICCMessageCaptureValueWrapper* CreateLastMessageBinding(IConstMIDICCMessage& message,
                                                                 bool controlNumber, bool output)
{
    CConstMIDICCMessageCaptureValueWrapper* binding = new CConstMIDICCMessageCaptureValueWrapper(
        &message,
        controlNumber ? &IConstMIDICCMessage::GetControlNumber : &IConstMIDICCMessage::GetChannel,
        &message.GetMessageChangedEventProvider(), nullptr, nullptr);
    // The direction matters only for the channel, whose range starts at 0 or 1; a controller
    // number runs from 0 to 127 either way.
    binding->GetInfo().CopyFrom(controlNumber
                                    ? MakeInfo(IConstParamInfo::TypeInteger, 0.0f, 127.0f, 0.0f)
                                    : MakeInfo(IConstParamInfo::TypeInteger, ChannelMin(output),
                                               16.0f, ChannelMin(output)));
    return binding;
}

} // namespace Orvex::Audio::Plugin::SettingsBindings

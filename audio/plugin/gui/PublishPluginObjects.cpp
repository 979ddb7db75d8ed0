/*
 * Gives a skin model access to a plug-in's parameters, outputs and MIDI state by registering timer
 * proxies under generated ids. PublishPluginObjects goes through the sources in order and hands
 * each group to a helper. The indexed items and the properties of the last MIDI message are built
 * only when the exposure returns non-zero bits for their ids; the message object itself is
 * registered without asking. Proxies, bindings and listener registrations are heap objects handed
 * to the model, either under an id or as owned objects, so their lives are tied to it.
 */
#include "audio/plugin/gui/PublishPluginObjects.h"

#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "audio/plugin/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/IMIDICCSetting.h"
#include "audio/plugin/IMIDIController.h"
#include "audio/plugin/IPluginGUIConnections.h"
#include "audio/plugin/PluginCaptureValueWrapperInstances.h"
#include "audio/plugin/TConstMTCaptureObjectFactories.h"
#include "core/Core/CCharString.h"
#include "core/Core/ICommand.h"
#include "core/Core/IRefreshTime.h"
#include "core/CoreUtilities/CCallbackHelper.h"
#include "core/CoreUtilities/TDestroyAdapter.h"
#include "core/Runtime/CDynamicObject.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Objects/CCaptureParamTimerProxy.h"
#include "datamodel/Objects/CConstCaptureParamTimerProxy.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "datamodel/TConstCaptureObjectTimerProxy.h"

#include <cstdio>

namespace Orvex::Audio::Plugin
{

const char* const kOutputSurfaceIdFormat = "dsp.output_surface%d";

namespace
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

// Selects which of the exposure's lookups an id goes to. Strings and surfaces share the object
// lookup, and every ".paused" id is asked as a parameter.
enum EQuery
{
    QueryParam,
    QueryCurve,
    QueryObject
};

int QueryExposure(ISkinModelExposure* exposure, EQuery query, const char* id)
{
    // Without an exposure each id gets 7, which is never zero, so the "skip when the bits are 0"
    // tests in the helpers let everything through.
    if (exposure == nullptr)
        return 7;
    switch (query)
    {
    case QueryCurve:
        return exposure->GetCurveExposure(id);
    case QueryObject:
        return exposure->GetObjectExposure(id);
    case QueryParam:
    default:
        return exposure->GetParamExposure(id);
    }
}

Core::CCharString FormatId(const char* format, int index, const char* suffix = nullptr)
{
    // The longest pattern used here, "dsp.output_surface%d", has 18 characters before the number,
    // and a 32-bit int adds at most 11, so 64 leaves ample room. A longer pattern would be cut off
    // by snprintf, not overrun the buffer. The suffix is appended to the string afterwards and
    // does not count against this limit.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), format, index);
    Core::CCharString id(buffer);
    if (suffix != nullptr)
        id.Append(suffix);
    return id;
}

// A listener registration that the model owns, so that it ends when the model is cleared.
void Listen(ISkinModel& model, Core::IEventProvider& provider, Core::ICommand* listener)
{
    // Commands are optional throughout, and this test lets the callers pass them on without
    // checking.
    if (listener == nullptr)
        return;
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<CoreUtilities::CCallbackHelper>(
        new CoreUtilities::CCallbackHelper(provider, listener)));
}

// The float description every published switch and integer starts from: "%.2f" in "{value}".
CParamInfo MakeInfo(const char* name, int type, float min, float max, float defaultValue)
{
    CParamInfo info(IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "", "");
    info.SetType(type);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    info.SetName(name);
    return info;
}

// Exposes the paused state of a proxy as a boolean parameter of its own, which uses its id as its
// name too. The binding is given a plain pointer to the proxy, so the proxy has to live as long as
// the binding; the callers see to that by handing the proxy to the model first.
template <class Wrapper, class Proxy>
void PublishPausedSwitch(ISkinModel& model, Proxy* proxy, const char* pausedId, int bits)
{
    // The five nulls stand in the places of the begin and end capture calls and the three event
    // providers, none of which the switch uses.
    Wrapper* binding = new Wrapper(proxy, &Proxy::IsPaused, &Proxy::SetPaused, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    binding->GetInfo().CopyFrom(MakeInfo(pausedId, IConstParamInfo::TypeBoolean, 0.0f, 1.0f, 0.0f));
    model.AddDisconnectableParam(pausedId, binding, bits, 1);
}

// Publishes each input parameter and its pause switch through one common timer proxy. Parameter 3
// has the ids "dsp.input3" and "dsp.input3.paused"; one of them being exposed is enough to create
// the proxy. If neither is, the loop moves on with nothing allocated and no listener attached for
// that parameter.
void PublishInputs(IPluginParams& params, ISkinModel& model, ISkinModelExposure* exposure,
                   Core::ICommand* persistentChanged, Core::ICommand* notifyingPersistentChanged)
{
    for (int i = 0; i < params.GetCount(); ++i)
    {
        const Core::CCharString id = FormatId("dsp.input%d", i);
        const Core::CCharString pausedId = FormatId("dsp.input%d", i, ".paused");
        const int bits = QueryExposure(exposure, QueryParam, id.GetString());
        const int pausedBits = QueryExposure(exposure, QueryParam, pausedId.GetString());
        if (bits == 0 && pausedBits == 0)
            continue;
        DataModel::TICaptureObject<float, IConstParamInfo>& param = params.GetMutableAt(i);
        DataModel::Objects::CCaptureParamTimerProxy* proxy =
            new DataModel::Objects::CCaptureParamTimerProxy(&param, model.GetTimerProvider());
        // When only the switch is exposed, the proxy gets no id of its own but is still handed to
        // the model as an owned object. Without that it would have no owner, although the switch
        // and the listeners below depend on it.
        if (bits != 0)
            model.AddTimerProxyParam(id.GetString(), proxy, bits, 1);
        else
            model.AddOwnedObject(
                new CoreUtilities::TDestroyAdapter<DataModel::Objects::CCaptureParamTimerProxy>(
                    proxy));
        // The relays listen to the proxy and not to the parameter itself, so they hear a change
        // when it comes through the model's timer proxy.
        Listen(model, proxy->GetValueChangedEventProvider(), persistentChanged);
        // Type 3 parameters change the state without asking for a host notification.
        if (param.GetInfo().GetType() != 3)
            Listen(model, proxy->GetValueChangedEventProvider(), notifyingPersistentChanged);
        if (pausedBits != 0)
            PublishPausedSwitch<DataModel::CParamTimerProxyPausedWrapper>(
                model, proxy, pausedId.GetString(), pausedBits);
    }
}

// Follows the same steps as PublishInputs, but with the const proxy and the const registration, so
// the skin can show an output and not set it. No command is attached, which is why this helper
// takes none. The pause switch remains writable, because it acts on the proxy and not on the
// output.
void PublishOutputs(IPluginParams& params, ISkinModel& model, ISkinModelExposure* exposure)
{
    for (int j = 0; j < params.GetCount(); ++j)
    {
        const Core::CCharString id = FormatId("dsp.output%d", j);
        const Core::CCharString pausedId = FormatId("dsp.output%d", j, ".paused");
        const int bits = QueryExposure(exposure, QueryParam, id.GetString());
        const int pausedBits = QueryExposure(exposure, QueryParam, pausedId.GetString());
        if (bits == 0 && pausedBits == 0)
            continue;
        DataModel::Objects::CConstCaptureParamTimerProxy* proxy =
            new DataModel::Objects::CConstCaptureParamTimerProxy(&params.GetMutableAt(j),
                                                                 model.GetTimerProvider());
        // The same split as for the inputs: registered under its id when the value is exposed,
        // otherwise only owned, so that the pause switch has a proxy to act on.
        if (bits != 0)
            model.AddConstTimerProxyParam(id.GetString(), proxy, bits, 1);
        else
            model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<
                                 DataModel::Objects::CConstCaptureParamTimerProxy>(proxy));
        if (pausedBits != 0)
            PublishPausedSwitch<DataModel::CConstParamTimerProxyPausedWrapper>(
                model, proxy, pausedId.GetString(), pausedBits);
    }
}

// Curves, strings and surfaces: one copying timer proxy per factory.
template <class V, class Info, class Wrapper, class Add>
void PublishObjects(TConstMTCaptureObjectFactories<V, Info>& factories, ISkinModel& model,
                    ISkinModelExposure* exposure, const char* format, EQuery query, Add add)
{
    // One proxy type per kind of object; V is the value the skin reads and Info its description,
    // both fixed by the factory list that is passed in.
    typedef DataModel::TConstCaptureObjectTimerProxy<V, Info> TProxy;
    for (int k = 0; k < factories.GetCount(); ++k)
    {
        const Core::CCharString id = FormatId(format, k);
        const Core::CCharString pausedId = FormatId(format, k, ".paused");
        // The object is looked up under its own kind, but its switch is a boolean parameter
        // whatever it pauses. Curve 1, for example, asks for "dsp.output_curve1" with QueryCurve
        // and for "dsp.output_curve1.paused" with QueryParam.
        const int bits = QueryExposure(exposure, query, id.GetString());
        const int pausedBits = QueryExposure(exposure, QueryParam, pausedId.GetString());
        if (bits == 0 && pausedBits == 0)
            continue;
        TProxy* proxy = new TProxy(&factories.GetMutableAt(k), model.GetTimerProvider());
        // The caller passes the model method that registers this kind of object, which is what
        // lets one loop serve curves, strings and surfaces.
        if (bits != 0)
            (model.*add)(id.GetString(), proxy, bits, 1);
        else
            model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<TProxy>(proxy));
        if (pausedBits != 0)
            PublishPausedSwitch<Wrapper>(model, proxy, pausedId.GetString(), pausedBits);
    }
}

// Publishes the last MIDI message in two forms: as a dynamic object that carries its refresh time,
// and as separate integer parameters for channel and controller number. One proxy stands behind
// both forms, so they draw on the same source.
void PublishLastMessage(IMIDIController& midi, ISkinModel& model, ISkinModelExposure* exposure)
{
    CConstMIDICCMessageTimerProxy* proxy =
        new CConstMIDICCMessageTimerProxy(midi.GetLastMessage(), *model.GetTimerProvider());
    // Ownership is settled before the proxy is used further: the facet and the bindings below are
    // given plain pointers to it and do not keep it alive.
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<CConstMIDICCMessageTimerProxy>(proxy));
    Runtime::CDynamicObject* object = new Runtime::CDynamicObject();
    SkinEngine::AddFacetMember<Core::IRefreshTime>(*object, proxy);
    model.GetObjectsForWrite().Add("midi.last_message", object, 1);

    // One row describes one property completely, with its id, name, range and the getter that
    // reads it, so the loop below needs no case for a particular property.
    struct SProperty
    {
        const char* id;
        const char* name;
        float min, max, defaultValue;
        int (IConstMIDICCMessage::*getter)() const;
    };
    // The channel starts at 1 here, whereas the channel of a mapping in PublishMappings starts at
    // 0.
    static const SProperty properties[] = {
        {"midi.last_message.channel", "Channel", 1.0f, 16.0f, 1.0f,
         &IConstMIDICCMessage::GetChannel},
        {"midi.last_message.cc", "CC", 0.0f, 127.0f, 0.0f, &IConstMIDICCMessage::GetControlNumber},
    };
    for (const SProperty& property : properties)
    {
        const int bits = QueryExposure(exposure, QueryParam, property.id);
        if (bits == 0)
            continue;
        // Both the getter and the change event belong to the proxy and not to the controller's
        // message, so the value and its notification come from the same side.
        CConstMIDICCMessageCaptureValueWrapper* binding =
            new CConstMIDICCMessageCaptureValueWrapper(
                proxy, property.getter, &proxy->GetMessageChangedEventProvider(), nullptr, nullptr);
        binding->GetInfo().CopyFrom(MakeInfo(property.name, IConstParamInfo::TypeInteger,
                                             property.min, property.max, property.defaultValue));
        model.AddDisconnectableConstParam(property.id, binding, bits, 1);
    }
}

// Registers one mapping property: the binding lives with the model and is reached through a
// writable timer proxy, whose changes the listeners hear.
template <class Wrapper>
void PublishMappingProperty(ISkinModel& model, Wrapper* binding, const CParamInfo& info,
                            const char* id, int bits, Core::ICommand* const listeners[3])
{
    binding->GetInfo().CopyFrom(info);
    // The proxy made next is given only a pointer to the binding, so the binding needs this
    // ownership of its own.
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<Wrapper>(binding));
    DataModel::Objects::CCaptureParamTimerProxy* proxy =
        new DataModel::Objects::CCaptureParamTimerProxy(binding, model.GetTimerProvider());
    model.AddTimerProxyParam(id, proxy, bits, 1);
    // Null places are ignored by Listen. LoadPluginModel passes no MIDI listeners, for instance,
    // so its mappings attach at most the two relays.
    for (int l = 0; l < 3; ++l)
        Listen(model, proxy->GetValueChangedEventProvider(), listeners[l]);
}

// Describes a mapping property and names it after its parameter: "Gain" with the suffix " CC"
// becomes "Gain CC". A null format leaves the "%.2f" text of MakeInfo in place, for a caller that
// sets its own converter afterwards, as the enabled property does.
CParamInfo MakeMappingInfo(const char* name, const char* suffix, int type, float min, float max,
                           float defaultValue, const char* format)
{
    Core::CCharString fullName(name);
    fullName.Append(suffix);
    CParamInfo info = MakeInfo(fullName.GetString(), type, min, max, defaultValue);
    // The integer properties pass "%.0f", so that 65 reads "65" and not "65.00".
    if (format != nullptr)
        info.SetValueToText(new DataModel::Objects::CParamValueToText(format, false, "{value}"), 1);
    return info;
}

// Publishes up to five properties of each mapping: channel, controller number, both ends of the
// range and the enabled switch. Each is asked for and built on its own, so a skin that names only
// one of them gets one binding and one proxy. All of them report to the same three listeners.
void PublishMappings(Containers::IVector<IMIDICCSetting>& mappings, IPluginParams& params,
                     const char* format, ISkinModel& model, ISkinModelExposure* exposure,
                     Core::ICommand* const listeners[3])
{
    // The shorter list sets the end, as each mapping needs the parameter of the same index for its
    // name and range. With 10 mappings and 8 parameters, 0 to 7 are published.
    for (int n = 0; n < mappings.GetCount() && n < params.GetCount(); ++n)
    {
        IMIDICCSetting& mapping = mappings.GetMutableAt(n);
        const IConstParamInfo& paramInfo = params.GetMutableAt(n).GetInfo();
        // A parameter without a name counts as having an empty one; its properties are then called
        // " Channel", " CC" and so on.
        const char* name = paramInfo.GetName() != nullptr ? paramInfo.GetName() : "";

        // The id and the bits are reused for each property in turn, so each block has to set both
        // before it tests them. For n = 2 and the pattern "midi.input%d" this first id is
        // "midi.input2.channel".
        Core::CCharString id = FormatId(format, n, ".channel");
        int bits = QueryExposure(exposure, QueryParam, id.GetString());
        if (bits != 0)
        {
            // The mapping's own change event is passed along, so that a change made to the mapping
            // by other means can reach this binding as well.
            CMIDICCSettingIntCaptureValueWrapper* binding =
                new CMIDICCSettingIntCaptureValueWrapper(
                    &mapping, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, nullptr,
                    nullptr, &mapping.GetSettingChangedEventProvider(), nullptr, nullptr);
            PublishMappingProperty(model, binding,
                                   MakeMappingInfo(name, " Channel", IConstParamInfo::TypeInteger,
                                                   0.0f, 16.0f, 0.0f, "%.0f"),
                                   id.GetString(), bits, listeners);
        }

        id = FormatId(format, n, ".cc");
        bits = QueryExposure(exposure, QueryParam, id.GetString());
        if (bits != 0)
        {
            CMIDICCSettingIntCaptureValueWrapper* binding =
                new CMIDICCSettingIntCaptureValueWrapper(
                    &mapping, &IMIDICCSetting::GetControlNumber, &IMIDICCSetting::SetControlNumber,
                    nullptr, nullptr, &mapping.GetSettingChangedEventProvider(), nullptr, nullptr);
            PublishMappingProperty(model, binding,
                                   MakeMappingInfo(name, " CC", IConstParamInfo::TypeInteger, 0.0f,
                                                   127.0f, 65.0f, "%.0f"),
                                   id.GetString(), bits, listeners);
        }

        static const char* const rangeSuffixes[2] = {".min", ".max"};
        static const char* const rangeNames[2] = {" min", " max"};
        // Both ends of the range share this body; r picks the suffix, the name and the matching
        // getter and setter, with 0 for the minimum and 1 for the maximum. The three choices must
        // agree, or an id would edit the other end.
        for (int r = 0; r < 2; ++r)
        {
            id = FormatId(format, n, rangeSuffixes[r]);
            bits = QueryExposure(exposure, QueryParam, id.GetString());
            if (bits == 0)
                continue;
            CMIDICCSettingFloatCaptureValueWrapper* binding =
                new CMIDICCSettingFloatCaptureValueWrapper(
                    &mapping, r == 0 ? &IMIDICCSetting::GetMin : &IMIDICCSetting::GetMax,
                    r == 0 ? &IMIDICCSetting::SetMin : &IMIDICCSetting::SetMax, nullptr, nullptr,
                    &mapping.GetSettingChangedEventProvider(), nullptr, nullptr);
            // The range keeps the parameter's own limits, unit and text.
            CParamInfo info(paramInfo);
            Core::CCharString fullName(name);
            fullName.Append(rangeNames[r]);
            // Only the name of the copy is replaced, giving for example "Gain min" and "Gain max".
            // Both ends therefore keep the parameter's own default value too.
            info.SetName(fullName.GetString());
            PublishMappingProperty(model, binding, info, id.GetString(), bits, listeners);
        }

        id = FormatId(format, n, ".enabled");
        bits = QueryExposure(exposure, QueryParam, id.GetString());
        if (bits != 0)
        {
            // The switch is reached through the mapping's IEnable base, which has its own change
            // event; the setting event used by the other four properties is not the one passed
            // here.
            Core::IEnable& enable = mapping;
            CMIDICCEnableCaptureValueWrapper* binding = new CMIDICCEnableCaptureValueWrapper(
                &enable, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                nullptr, &enable.GetEnableChangedEventProvider(), nullptr, nullptr);
            CParamInfo info = MakeMappingInfo(name, " Enabled", IConstParamInfo::TypeBoolean, 0.0f,
                                              1.0f, 0.0f, nullptr);
            // The two states read as words in place of a number, which is why the description
            // above was made without a format.
            info.SetValueToText(new DataModel::Objects::CEnumToText("Off;On", 0), 1);
            PublishMappingProperty(model, binding, info, id.GetString(), bits, listeners);
        }
    }
}

} // namespace

void PublishPluginObjects(IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                          SkinEngine::ISkinModelExposure* exposure,
                          Core::ICommand* persistentChanged,
                          Core::ICommand* notifyingPersistentChanged, Core::ICommand* midiInput,
                          Core::ICommand* midiOutput)
{
    IPluginParams* inputs = connections.GetInputParams();
    if (inputs != nullptr)
        PublishInputs(*inputs, model, exposure, persistentChanged, notifyingPersistentChanged);

    IPluginParams* outputs = connections.GetOutputParams();
    // Without output parameters nothing more is published: curves, strings, surfaces and
    // everything from MIDI are left out, while the inputs registered above stay.
    if (outputs == nullptr)
        return;
    PublishOutputs(*outputs, model, exposure);

    // The template arguments, the id pattern, the query and the registration method all have to
    // belong to the same kind of object. A new kind needs one more such call and a pause wrapper
    // for its proxy.
    if (auto* curves = connections.GetCurves())
        PublishObjects<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                       DataModel::CCurveTimerProxyPausedWrapper>(
            *curves, model, exposure, "dsp.output_curve%d", QueryCurve,
            &ISkinModel::AddConstTimerProxyCurve);
    if (auto* strings = connections.GetStrings())
        PublishObjects<const char*, DataModel::Objects::IConstStringInfo,
                       DataModel::CStringTimerProxyPausedWrapper>(
            *strings, model, exposure, "dsp.output_string%d", QueryObject,
            &ISkinModel::AddConstTimerProxyString);
    if (auto* surfaces = connections.GetSurfaces())
        PublishObjects<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                       DataModel::CSurfaceTimerProxyPausedWrapper>(
            *surfaces, model, exposure, kOutputSurfaceIdFormat, QueryObject,
            &ISkinModel::AddConstTimerProxySurface);

    // No controller means neither a last message nor mappings, so there is nothing left to do.
    IMIDIController* midi = connections.GetMIDIController();
    if (midi == nullptr)
        return;
    PublishLastMessage(*midi, model, exposure);
    // Mapping n belongs to parameter n; the inputs are there whenever a MIDI controller is.
    if (inputs != nullptr)
    {
        // PublishMappingProperty walks exactly three places, so the array keeps that size even
        // when commands are null. The inputs and the outputs differ only in the last one.
        Core::ICommand* const inputListeners[3] = {persistentChanged, notifyingPersistentChanged,
                                                   midiInput};
        PublishMappings(midi->GetInputCCSettings(), *inputs, "midi.input%d", model, exposure,
                        inputListeners);
    }
    Core::ICommand* const outputListeners[3] = {persistentChanged, notifyingPersistentChanged,
                                                midiOutput};
    // The outputs need no test here, because the function has already returned if they were null.
    PublishMappings(midi->GetOutputCCSettings(), *outputs, "midi.output%d", model, exposure,
                    outputListeners);
}

} // namespace Orvex::Audio::Plugin

#pragma once

#include "core/Core/TValue.h"
#include "core/System/CMTEventProvider.h"
#include "datamodel/CaptureValueWrapperInstances.h"

namespace Orvex::Audio::Plugin
{
class IConstMIDICCMessage;
class IMIDICCSetting;
} // namespace Orvex::Audio::Plugin

namespace Orvex::Audio::Plugin
{

// The wrappers the plug-in user interface builds over the plug-in core's values, settings and
// messages, built once in the plug-in library. The object's providers are taken as plain event
// providers, so the settings' locked setting-changed providers fit the same wrappers.
typedef DataModel::TParamCaptureValueWrapper<Core::TValue<bool, Core::CEventProvider>, bool, bool>
    CBoolValueCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<Core::TValue<double, Core::CEventProvider>, double,
                                             double>
    CDoubleValueCaptureValueWrapper;
// A mapping changes on a host thread, the main thread or the model's loop while a skin's thread
// adds and removes listeners: the mapping bindings keep their own listeners in locked providers.
typedef DataModel::TParamCaptureValueWrapper<IMIDICCSetting, int, int, Core::IEventProvider,
                                             System::CMTEventProvider>
    CMIDICCSettingIntCaptureValueWrapper;
// The response curve: the setting answers its index as an int.
typedef CMIDICCSettingIntCaptureValueWrapper CMIDICCSettingCurveCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<IMIDICCSetting, float, float, Core::IEventProvider,
                                             System::CMTEventProvider>
    CMIDICCSettingFloatCaptureValueWrapper;
// A mapping's on/off state.
typedef DataModel::TParamCaptureValueWrapper<Core::IEnable, bool, bool, Core::IEventProvider,
                                             System::CMTEventProvider>
    CMIDICCEnableCaptureValueWrapper;
typedef DataModel::TConstParamCaptureValueWrapper<IConstMIDICCMessage, int>
    CConstMIDICCMessageCaptureValueWrapper;

} // namespace Orvex::Audio::Plugin

namespace Orvex::DataModel
{

extern template class TCaptureValueWrapper<Core::TValue<bool, Core::CEventProvider>,
                                           Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                           bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Core::TValue<double, Core::CEventProvider>,
                                           Objects::IConstParamInfo, Objects::CParamInfo, double,
                                           double, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider,
                                           System::CMTEventProvider>;
extern template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider,
                                           System::CMTEventProvider>;
extern template class TCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider,
                                           System::CMTEventProvider>;
extern template class TConstCaptureValueWrapper<Audio::Plugin::IConstMIDICCMessage,
                                                Objects::IConstParamInfo, Objects::CParamInfo, int,
                                                Core::IEventProvider>;

} // namespace Orvex::DataModel

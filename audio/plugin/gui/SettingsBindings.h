#pragma once

#include "audio/plugin/PluginCaptureValueWrapperInstances.h"
#include "datamodel/CaptureValueWrapperInstances.h"

namespace Orvex
{
namespace Core
{
class IEnable;
}
namespace DataModel::Objects
{
class CCaptureParam;
class IConstParamInfo;
} // namespace DataModel::Objects
} // namespace Orvex

namespace Orvex::Audio::Plugin
{

// The bindings through which the settings pages show their working values in parameter
// controls. Each is new, with its own description already filled in; the caller (the page)
// owns it and deletes it before the bound object and after every control and link using it.
// None clamps: the controls keep values in range. Bindings without a source announce every
// SetValue themselves; a change made to the object in another way does not reach them.
// Main thread only.
namespace SettingsBindings
{

// "Use global ..." switches: boolean, 0 to 1, default 0.
CBoolValueCaptureValueWrapper*
CreateUseGlobalBinding(Core::TValue<bool, Core::CEventProvider>& flag);
// The output data refresh rate in Hz: float, 1 to 500, default 20.
CDoubleValueCaptureValueWrapper*
CreateRefreshRateBinding(Core::TValue<double, Core::CEventProvider>& rate);

// Prepares an All Parameters parameter and sets it to its default: the channel is an integer
// from 0 (MIDI input) or 1 (MIDI output) to 16, the response an integer 0 to 12, default 6.
void SetUpAllParametersChannel(DataModel::Objects::CCaptureParam& param, bool output);
void SetUpAllParametersResponse(DataModel::Objects::CCaptureParam& param);
// A binding over an All Parameters parameter with its description, its capture functions and
// its value-set, begin- and end-capture events: choosing the same value again is announced.
DataModel::CCaptureParamCaptureValueWrapper*
CreateAllParametersBinding(DataModel::Objects::CCaptureParam& param);

// A mapping row: channel (integer, 0 or 1 to 16, default the minimum), controller number
// (integer 0 to 127, default 65), response curve (integer 0 to 12, default 6), and the range
// ends as copies of the parameter's description named "Min "/"Max " + its name with the default
// at its minimum or maximum.
CMIDICCSettingIntCaptureValueWrapper* CreateChannelBinding(IMIDICCSetting& mapping, bool output);
CMIDICCSettingIntCaptureValueWrapper* CreateControlNumberBinding(IMIDICCSetting& mapping);
CMIDICCSettingCurveCaptureValueWrapper* CreateResponseBinding(IMIDICCSetting& mapping);
CMIDICCSettingFloatCaptureValueWrapper*
CreateRangeBinding(IMIDICCSetting& mapping, const DataModel::Objects::IConstParamInfo& paramInfo,
                   bool max);

// An on/off state: boolean 0 to 1 with the given default (65 for the Enable columns, 0 for the
// learn switches and the enabled states of controls).
DataModel::CEnableCaptureValueWrapper* CreateEnableBinding(Core::IEnable& object,
                                                           float defaultValue);

// The last received message, read-only, following its message-changed event: the channel as
// the row channels describe it, the controller number 0 to 127 with default 0.
CConstMIDICCMessageCaptureValueWrapper* CreateLastMessageBinding(IConstMIDICCMessage& message,
                                                                 bool controlNumber, bool output);

} // namespace SettingsBindings
} // namespace Orvex::Audio::Plugin

/*
 * Emits the code of the six wrapper templates that the header declares extern, so that files
 * including the header link to this single copy instead of instantiating their own.
 */
#include "audio/plugin/PluginCaptureValueWrapperInstances.h"

#include "audio/plugin/IConstMIDICCMessage.h"
#include "audio/plugin/IMIDICCSetting.h"
#include "core/Core/IEnable.h"

namespace Orvex::DataModel
{

// Each argument list must match its extern declaration in the header exactly; a list changed on
// one side only leaves the declared wrapper undefined here.
template class TCaptureValueWrapper<Core::TValue<bool, Core::CEventProvider>,
                                    Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                    Core::IEventProvider>;
template class TCaptureValueWrapper<Core::TValue<double, Core::CEventProvider>,
                                    Objects::IConstParamInfo, Objects::CParamInfo, double, double,
                                    Core::IEventProvider>;
// Needs the setting's full definition, included above, as the header only forward-declares it. The
// curve typedef names this same int wrapper, so it has no instance of its own.
template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider,
                                    System::CMTEventProvider>;
template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider,
                                    System::CMTEventProvider>;
template class TCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo, Objects::CParamInfo,
                                    bool, bool, Core::IEventProvider, System::CMTEventProvider>;
template class TConstCaptureValueWrapper<Audio::Plugin::IConstMIDICCMessage,
                                         Objects::IConstParamInfo, Objects::CParamInfo, int,
                                         Core::IEventProvider>;

} // namespace Orvex::DataModel

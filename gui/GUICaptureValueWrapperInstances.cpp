/*
 * Compiles the members of the three wrapper templates once, for all users of the header.
 */
#include "gui/GUICaptureValueWrapperInstances.h"

#include "gui/IObject.h"
#include "gui/IWidgetBase.h"

namespace Orvex::DataModel
{

// Needs the full interface definitions included above, since the header only forward-declares
// them.
template class TConstCaptureValueWrapper<GUI::IWidgetBase, Objects::IConstParamInfo,
                                         Objects::CParamInfo, bool, Core::IEventProvider>;
// The arguments must match the header's extern declaration, or the members stay undefined at link
// time.
template class TCaptureValueWrapper<GUI::IObject, Objects::IConstParamInfo, Objects::CParamInfo,
                                    bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<GUI::IObject, Objects::IConstParamInfo, Objects::CParamInfo,
                                    float, float, Core::IEventProvider>;

} // namespace Orvex::DataModel

#include "gui/GUICaptureValueWrapperInstances.h"

#include "gui/IWidgetBase.h"

namespace Orvex::DataModel
{

template class TConstCaptureValueWrapper<GUI::IWidgetBase, Objects::IConstParamInfo,
                                         Objects::CParamInfo, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

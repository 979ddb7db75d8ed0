/*
 * Holds the one explicit instantiation that the header's extern template declaration refers to,
 * with the widget state type included.
 */
#include "guiwidgets/GUIWidgetsCaptureValueWrapperInstances.h"

#include "guiwidgets/CPushableWidgetState.h"

namespace Orvex::DataModel
{

template class TCaptureValueWrapper<GUIWidgets::CPushableWidgetState, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

/*
 * Holds the explicit instantiation behind the header's extern template declaration, so that
 * including code need not instantiate it.
 */
#include "gui/WidgetLayoutCellCaptureValueWrapperInstances.h"

#include "gui/CWidgetLayoutCell.h"

namespace Orvex::DataModel
{

template class TCaptureValueWrapper<GUI::CWidgetLayoutCell, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

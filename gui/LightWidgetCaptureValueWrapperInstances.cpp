/*
 * Provides the single explicit instantiation that the header's extern template declaration leaves
 * to the linker for every including unit.
 */
#include "gui/LightWidgetCaptureValueWrapperInstances.h"

#include "gui/CLightWidgetLayoutCell.h"

namespace Orvex::DataModel
{

template class TCaptureValueWrapper<GUI::CLightWidgetLayoutCell, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

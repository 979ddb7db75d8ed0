/*
 * Instantiates the capture value wrappers for the layout types, so that their members are compiled
 * once here and the units that include the header link to them. The cell and options headers
 * supply the full definitions of classes that the wrapper header only declares.
 */
#include "layout/LayoutCaptureValueWrapperInstances.h"

#include "layout/CGroupLayoutCell.h"
#include "layout/IGroupLayoutCell.h"
#include "layout/ILayoutCell.h"
#include "layout/ILayoutOptions.h"

namespace Orvex::DataModel
{

// These definitions pair one to one with the extern declarations in the header. A declaration
// without its definition here would leave the units that use that wrapper with unresolved symbols.
template class TCaptureValueWrapper<Layout::ILayoutOptions, Objects::IConstParamInfo,
                                    Objects::CParamInfo, Core::Align::EHAlign, int,
                                    Core::IEventProvider>;
template class TCaptureValueWrapper<Layout::ILayoutOptions, Objects::IConstParamInfo,
                                    Objects::CParamInfo, Core::Align::EVAlign, int,
                                    Core::IEventProvider>;
template class TCaptureValueWrapper<Layout::ILayoutOptions, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider>;
template class TCaptureValueWrapper<Layout::IGroupLayoutCell, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider>;
template class TCaptureValueWrapper<Layout::IGroupLayoutCell, Objects::IConstParamInfo,
                                    Objects::CParamInfo, Core::Align::EHAlign, int,
                                    Core::IEventProvider>;
template class TCaptureValueWrapper<Layout::IGroupLayoutCell, Objects::IConstParamInfo,
                                    Objects::CParamInfo, Core::Align::EVAlign, int,
                                    Core::IEventProvider>;
template class TCaptureValueWrapper<Layout::ILayoutCell, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<Layout::CGroupLayoutCell, Objects::IConstParamInfo,
                                    Objects::CParamInfo, Layout::ELayoutType, int,
                                    Core::IEventProvider>;
// The value types equal those of the IGroupLayoutCell integer wrapper, but the owner class
// differs, which makes it a separate instantiation.
template class TCaptureValueWrapper<Layout::CGroupLayoutCell, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider>;

} // namespace Orvex::DataModel

/*
 * Provides the two explicit instantiations declared extern in the header, one for an int and one
 * for the draw style. Their template arguments must stay identical to those declarations.
 */
#include "guiwidgets/SceneObjectCaptureValueWrapperInstances.h"

#include "guiwidgets/C3DColorSurface.h"
#include "guiwidgets/C3DXYZCurves.h"

namespace Orvex::DataModel
{

template class TCaptureValueWrapper<GUIWidgets::C3DXYZCurves, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider>;
template class TCaptureValueWrapper<GUIWidgets::C3DColorSurface, Objects::IConstParamInfo,
                                    Objects::CParamInfo, GUIWidgets::E3DDrawStyle,
                                    GUIWidgets::E3DDrawStyle, Core::IEventProvider>;

} // namespace Orvex::DataModel

/*
 * Provides the explicit instantiations behind the header's extern template declarations, so that
 * files including the header link to this code instead of generating their own. The header only
 * forward-declares most of the wrapped classes; the includes here bring in their headers. Each
 * list of template arguments must match its extern declaration.
 */
#include "guiwidgets/GraphCaptureValueWrapperInstances.h"

#include "guiwidgets/CCurveGraphics.h"
#include "guiwidgets/CGUISurfaceColorMapDrawer.h"
#include "guiwidgets/CGridGraphics.h"
#include "guiwidgets/CParamScratchPad.h"

namespace Orvex::DataModel
{

template class TCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider>;
template class TCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
// The enumeration is a value type of its own, so the int instantiation above does not cover it.
template class TCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo,
                                    Objects::CParamInfo, GUIWidgets::CXYCurvesGraphics::EGraphStyle,
                                    GUIWidgets::CXYCurvesGraphics::EGraphStyle,
                                    Core::IEventProvider>;
// The const wrapper fits the extra pixels, which have getters but no setters.
template class TConstCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::IEventProvider>;
template class TCaptureValueWrapper<GUIWidgets::CCurveGraphics, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TConstCaptureValueWrapper<GUIWidgets::CCurveGraphics, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::IEventProvider>;
template class TConstCaptureValueWrapper<GUIWidgets::CGridGraphics, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::IEventProvider>;
template class TConstCaptureValueWrapper<GUIWidgets::CGUISurfaceColorMapDrawer,
                                         Objects::IConstParamInfo, Objects::CParamInfo, float,
                                         Core::IEventProvider>;

// One int instantiation serves all three pixel ranges, as they share the same value type.
template class TCaptureValueWrapper<GUIWidgets::CParamScratchPad, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider>;

} // namespace Orvex::DataModel

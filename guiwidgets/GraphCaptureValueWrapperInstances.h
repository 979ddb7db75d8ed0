#pragma once

#include "datamodel/CaptureValueWrapperInstances.h"
#include "guiwidgets/CXYCurvesGraphics.h"

namespace Orvex::DataModel::GUIWidgets
{
class CCurveGraphics;
class CGridGraphics;
class CGUISurfaceColorMapDrawer;
class CParamScratchPad;
} // namespace Orvex::DataModel::GUIWidgets

namespace Orvex::DataModel::GUIWidgets
{

// The wrappers the skin builder publishes over the graph drawers' properties, built once in
// the widgets library: the XY curves graph's points count (".positions_count"), anti-aliasing
// (".anti_alias") and graph style (".graph_style"); the curve graph's anti-aliasing; and the
// extra pixels (".x_extra_pixels", ".y_extra_pixels", read-only, announced through the
// drawer's extra-pixels-changed provider) of the XY curves graph, the curve graph, the grids and
// the surface colour map. Main (GUI) thread.
typedef TParamCaptureValueWrapper<CXYCurvesGraphics, int, int>
    CXYCurvesGraphicsIntCaptureValueWrapper;
typedef TParamCaptureValueWrapper<CXYCurvesGraphics, bool, bool>
    CXYCurvesGraphicsBoolCaptureValueWrapper;
typedef TParamCaptureValueWrapper<CXYCurvesGraphics, CXYCurvesGraphics::EGraphStyle,
                                  CXYCurvesGraphics::EGraphStyle>
    CXYCurvesGraphicsStyleCaptureValueWrapper;
typedef TConstParamCaptureValueWrapper<CXYCurvesGraphics, float>
    CXYCurvesGraphicsFloatCaptureValueWrapper;
typedef TParamCaptureValueWrapper<CCurveGraphics, bool, bool> CCurveGraphicsBoolCaptureValueWrapper;
typedef TConstParamCaptureValueWrapper<CCurveGraphics, float>
    CCurveGraphicsFloatCaptureValueWrapper;
typedef TConstParamCaptureValueWrapper<CGridGraphics, float> CGridGraphicsFloatCaptureValueWrapper;
typedef TConstParamCaptureValueWrapper<CGUISurfaceColorMapDrawer, float>
    CSurfaceColorMapFloatCaptureValueWrapper;
// The scratch pad's three pixel ranges (GetXPixelRange / SetXPixelRange and the y and z pairs).
typedef TParamCaptureValueWrapper<CParamScratchPad, int, int>
    CParamScratchPadIntCaptureValueWrapper;

// The suffixes of the published identifiers after the element's own identifier, and the value
// texts of their descriptions.
constexpr const char* kPositionsCountIdentifierSuffix = ".positions_count";
constexpr const char* kAntiAliasIdentifierSuffix = ".anti_alias";
constexpr const char* kAntiAliasTexts = "Off;On";
constexpr const char* kGraphStyleIdentifierSuffix = ".graph_style";
constexpr const char* kGraphStyleTexts = "Dots;Curve";
constexpr const char* kXExtraPixelsIdentifierSuffix = ".x_extra_pixels";
constexpr const char* kYExtraPixelsIdentifierSuffix = ".y_extra_pixels";

} // namespace Orvex::DataModel::GUIWidgets

namespace Orvex::DataModel
{

extern template class TCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider>;
extern template class TCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<
    GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo, Objects::CParamInfo,
    GUIWidgets::CXYCurvesGraphics::EGraphStyle, GUIWidgets::CXYCurvesGraphics::EGraphStyle,
    Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics,
                                                Objects::IConstParamInfo, Objects::CParamInfo,
                                                float, Core::IEventProvider>;
extern template class TCaptureValueWrapper<GUIWidgets::CCurveGraphics, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<GUIWidgets::CCurveGraphics,
                                                Objects::IConstParamInfo, Objects::CParamInfo,
                                                float, Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<GUIWidgets::CGridGraphics, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<GUIWidgets::CGUISurfaceColorMapDrawer,
                                                Objects::IConstParamInfo, Objects::CParamInfo,
                                                float, Core::IEventProvider>;

extern template class TCaptureValueWrapper<GUIWidgets::CParamScratchPad, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider>;

} // namespace Orvex::DataModel

#pragma once

#include "datamodel/CaptureValueWrapperInstances.h"
#include "guiwidgets/E3DDrawStyle.h"

namespace Orvex::DataModel::GUIWidgets
{
class C3DXYZCurves;
class C3DColorSurface;

// The wrappers the skin builder publishes over the 3D data objects, built once here: a 3D
// curve's ".positions_count" and a colour surface's "draw_style" (texts "wireframe;solid", the
// first for 1; written values are truncated to the enumeration).
// Neither object has providers of its own, so the wrapper announces its own writes.
typedef TParamCaptureValueWrapper<C3DXYZCurves, int, int> C3DXYZCurvesPositionsCaptureValueWrapper;
typedef TParamCaptureValueWrapper<C3DColorSurface, E3DDrawStyle, E3DDrawStyle>
    C3DColorSurfaceDrawStyleCaptureValueWrapper;

constexpr const char* k3DDrawStyleTexts = "wireframe;solid";

} // namespace Orvex::DataModel::GUIWidgets

namespace Orvex::DataModel
{

extern template class TCaptureValueWrapper<GUIWidgets::C3DXYZCurves, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider>;
extern template class TCaptureValueWrapper<GUIWidgets::C3DColorSurface, Objects::IConstParamInfo,
                                           Objects::CParamInfo, GUIWidgets::E3DDrawStyle,
                                           GUIWidgets::E3DDrawStyle, Core::IEventProvider>;

} // namespace Orvex::DataModel

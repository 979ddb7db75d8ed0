#pragma once

#include "datamodel/CaptureValueWrapperInstances.h"

namespace Orvex::GUI::OpenGL
{
class I3DObject;
class COpenGLWidget;
class CGUI3DObjectViewer;
} // namespace Orvex::GUI::OpenGL

namespace Orvex::GUI::OpenGL
{

// The wrappers the skin builder publishes over 3D views and their objects, built once in the GUI
// library. A scene object's "visible" (IsVisible / SetVisible, texts "false;true") and "opacity"
// (GetOpacity / SetOpacity): the object has no providers of its own, so the wrapper announces
// its own writes. Main (GUI) thread.
typedef DataModel::TParamCaptureValueWrapper<I3DObject, bool, bool>
    C3DObjectVisibleCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<I3DObject, float, float>
    C3DObjectOpacityCaptureValueWrapper;

// A 3D view's ratios ("x_ratio" ...: no providers) and transform ("transform.rx" ...: each with
// its own changed provider and the view's mouse capture).
typedef DataModel::TParamCaptureValueWrapper<COpenGLWidget, float, float>
    COpenGLWidgetCaptureValueWrapper;

// The renderer's texts of a 3D view ("vendor", "renderer", "version"), read-only strings.
typedef DataModel::TConstStringCaptureValueWrapper<CGUI3DObjectViewer>
    C3DObjectViewerTextCaptureValueWrapper;

constexpr const char* k3DObjectVisibleTexts = "false;true";

} // namespace Orvex::GUI::OpenGL

namespace Orvex::DataModel
{

extern template class TCaptureValueWrapper<GUI::OpenGL::I3DObject, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<GUI::OpenGL::I3DObject, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;
extern template class TCaptureValueWrapper<GUI::OpenGL::COpenGLWidget, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<GUI::OpenGL::CGUI3DObjectViewer,
                                                Objects::IConstStringInfo, Objects::CStringInfo,
                                                const char*, Core::IEventProvider>;

} // namespace Orvex::DataModel

/*
 * Compiles the four wrapper instantiations that the header declares extern, so units including it
 * link to this copy instead of making their own. The object headers are included here because the
 * header only forward-declares those classes. Each line must match its extern declaration.
 */
#include "gui/OpenGL/OpenGLCaptureValueWrapperInstances.h"

#include "gui/OpenGL/CGUI3DObjectViewer.h"
#include "gui/OpenGL/I3DObject.h"

namespace Orvex::DataModel
{

template class TCaptureValueWrapper<GUI::OpenGL::I3DObject, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<GUI::OpenGL::I3DObject, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider>;
template class TCaptureValueWrapper<GUI::OpenGL::COpenGLWidget, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider>;
template class TConstCaptureValueWrapper<GUI::OpenGL::CGUI3DObjectViewer, Objects::IConstStringInfo,
                                         Objects::CStringInfo, const char*, Core::IEventProvider>;

} // namespace Orvex::DataModel

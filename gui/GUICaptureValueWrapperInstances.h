#pragma once

#include "datamodel/CaptureValueWrapperInstances.h"

namespace Orvex::GUI
{
class IObject;
class IWidgetBase;
} // namespace Orvex::GUI

namespace Orvex::GUI
{

// The wrapper the skin builder publishes over a widget's mouse-over state ("<id>.mouse_over"),
// built once in the GUI library: IsMouseOver read as a boolean parameter, announced through the
// widget's mouse-over-changed provider. Read-only. Main (GUI) thread.
typedef DataModel::TConstParamCaptureValueWrapper<IWidgetBase, bool>
    CWidgetBaseMouseOverCaptureValueWrapper;

// The wrappers over an on-screen object's focus ("<id>.focus": HasFocus / SetFocus) and opacity
// ("<id>.opacity": GetOpacity / SetOpacity), each announced through the object's own provider.
typedef DataModel::TParamCaptureValueWrapper<IObject, bool, bool> CObjectFocusCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<IObject, float, float>
    CObjectOpacityCaptureValueWrapper;

// The suffixes of the published identifiers after the widget's own identifier.
constexpr const char* kMouseOverIdentifierSuffix = ".mouse_over";
constexpr const char* kFocusIdentifierSuffix = ".focus";
constexpr const char* kOpacityIdentifierSuffix = ".opacity";

} // namespace Orvex::GUI

namespace Orvex::DataModel
{

extern template class TConstCaptureValueWrapper<GUI::IWidgetBase, Objects::IConstParamInfo,
                                                Objects::CParamInfo, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<GUI::IObject, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<GUI::IObject, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;

} // namespace Orvex::DataModel

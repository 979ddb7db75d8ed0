#pragma once

#include "datamodel/CaptureValueWrapperInstances.h"

namespace Orvex::GUI
{
class IWidgetBase;
} // namespace Orvex::GUI

namespace Orvex::GUI
{

// The wrapper the skin builder publishes over a widget's mouse-over state ("<id>.mouse_over"),
// built once in the GUI library: IsMouseOver read as a boolean parameter, announced through the
// widget's mouse-over-changed provider. Read-only. Main (GUI) thread.
typedef DataModel::TConstParamCaptureValueWrapper<IWidgetBase, bool>
    CWidgetBaseMouseOverCaptureValueWrapper;

// The suffix of the published identifier after the widget's own identifier.
constexpr const char* kMouseOverIdentifierSuffix = ".mouse_over";

} // namespace Orvex::GUI

namespace Orvex::DataModel
{

extern template class TConstCaptureValueWrapper<GUI::IWidgetBase, Objects::IConstParamInfo,
                                                Objects::CParamInfo, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

#pragma once

#include "datamodel/CaptureValueWrapperInstances.h"

namespace Orvex::DataModel::GUIWidgets
{
class CPushableWidgetState;
} // namespace Orvex::DataModel::GUIWidgets

namespace Orvex::DataModel::GUIWidgets
{

// The wrapper the skin builder publishes over a clickable widget's pushed flag ("<id>.pushed"),
// built once in the skin widgets library: IsPushed / SetPushed as a boolean parameter. Main (GUI)
// thread.
typedef TParamCaptureValueWrapper<CPushableWidgetState, bool, bool>
    CPushableWidgetStatePushedCaptureValueWrapper;

// The suffix of the published identifier after the widget's own identifier, and the value texts
// of its description.
constexpr const char* kPushedIdentifierSuffix = ".pushed";
constexpr const char* kPushedTexts = "up;down";

} // namespace Orvex::DataModel::GUIWidgets

namespace Orvex::DataModel
{

extern template class TCaptureValueWrapper<GUIWidgets::CPushableWidgetState,
                                           Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                           bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

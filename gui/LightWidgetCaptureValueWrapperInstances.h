#pragma once

#include "datamodel/CaptureValueWrapperInstances.h"

namespace Orvex::GUI
{
class CLightWidgetLayoutCell;
} // namespace Orvex::GUI

namespace Orvex::GUI
{

// The wrapper the skin builder publishes over a light-widget cell's visibility ("visible"),
// built once in the GUI library: the cell's widget-visible flag (IsWidgetVisible /
// SetWidgetVisible) as a boolean parameter. The cell announces no change of it. Main (GUI)
// thread.
typedef DataModel::TParamCaptureValueWrapper<CLightWidgetLayoutCell, bool, bool>
    CLightWidgetLayoutCellVisibleCaptureValueWrapper;

// The published identifier and the value texts of its description.
constexpr const char* kLightWidgetCellVisibleIdentifier = "visible";
constexpr const char* kLightWidgetCellVisibleTexts = "Hide;Show";

} // namespace Orvex::GUI

namespace Orvex::DataModel
{

extern template class TCaptureValueWrapper<GUI::CLightWidgetLayoutCell, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

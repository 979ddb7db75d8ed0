#pragma once

#include "datamodel/CaptureValueWrapperInstances.h"
#include "gui/LightWidgetCaptureValueWrapperInstances.h"

namespace Orvex::GUI
{
class CWidgetLayoutCell;
} // namespace Orvex::GUI

namespace Orvex::GUI
{

// The wrapper the skin builder publishes over a native widget cell's visibility ("visible"),
// built once in the GUI library: the cell's widget-visible flag (IsWidgetVisible /
// SetWidgetVisible) as a boolean parameter, like its light-widget twin. The cell announces no
// change of it. Main (GUI) thread.
typedef DataModel::TParamCaptureValueWrapper<CWidgetLayoutCell, bool, bool>
    CWidgetLayoutCellVisibleCaptureValueWrapper;

// The published identifier and the value texts of its description: the light-widget cell's.
constexpr const char* kWidgetCellVisibleIdentifier = kLightWidgetCellVisibleIdentifier;
constexpr const char* kWidgetCellVisibleTexts = kLightWidgetCellVisibleTexts;

} // namespace Orvex::GUI

namespace Orvex::DataModel
{

extern template class TCaptureValueWrapper<GUI::CWidgetLayoutCell, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

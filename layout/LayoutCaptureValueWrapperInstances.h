/*
 * Names the wrapper types through which layout properties are read and written, and declares their
 * instantiations extern so that including units do not generate the code again. Each typedef fixes
 * an owner class, the type its getter answers and the type its setter takes; the matching
 * definitions are in the source file of the same name.
 */
#pragma once

#include "core/Core/Align.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "layout/ELayoutType.h"

namespace Orvex::Layout
{
// Names are enough here; the source file that instantiates the wrappers includes the full class
// definitions.
class CGroupLayoutCell;
class IGroupLayoutCell;
class ILayoutCell;
class ILayoutOptions;
} // namespace Orvex::Layout

namespace Orvex::Layout
{

// The wrappers the skin builder publishes over layout properties, built once in the layout
// library: a child's alignment and flex ("H Align", "V Align", "Flex"), a group's margins and
// internal alignment, a cell's visibility ("Display"), and a group's layout type and spacing
// ("Layout", "Spacing"). Alignments and the layout type are read as enumerations and written
// as integers.
typedef DataModel::TParamCaptureValueWrapper<ILayoutOptions, Core::Align::EHAlign, int>
    CLayoutOptionsHAlignCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<ILayoutOptions, Core::Align::EVAlign, int>
    CLayoutOptionsVAlignCaptureValueWrapper;
// One type serves any float property of the options, since their getters and setters all use
// float.
typedef DataModel::TParamCaptureValueWrapper<ILayoutOptions, float, float>
    CLayoutOptionsFloatCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<IGroupLayoutCell, int, int>
    CGroupLayoutCellIntCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<IGroupLayoutCell, Core::Align::EHAlign, int>
    CGroupLayoutCellHAlignCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<IGroupLayoutCell, Core::Align::EVAlign, int>
    CGroupLayoutCellVAlignCaptureValueWrapper;
// Visibility belongs to every cell, so the owner is the plain cell interface and the wrapper suits
// groups too.
typedef DataModel::TParamCaptureValueWrapper<ILayoutCell, bool, bool>
    CLayoutCellBoolCaptureValueWrapper;
// IGroupLayoutCell declares neither a layout type nor a spacing, so this wrapper and the next name
// the concrete group class.
typedef DataModel::TParamCaptureValueWrapper<CGroupLayoutCell, ELayoutType, int>
    CGroupLayoutCellTypeCaptureValueWrapper;
typedef DataModel::TParamCaptureValueWrapper<CGroupLayoutCell, int, int>
    CGroupLayoutCellSpacingCaptureValueWrapper;

} // namespace Orvex::Layout

namespace Orvex::DataModel
{

// The three arguments of each typedef return here as the first, fourth and fifth; the others are
// the same in every declaration. A new typedef with a new combination needs a declaration here and
// a definition in the source file, both with identical arguments.
extern template class TCaptureValueWrapper<Layout::ILayoutOptions, Objects::IConstParamInfo,
                                           Objects::CParamInfo, Core::Align::EHAlign, int,
                                           Core::IEventProvider>;
extern template class TCaptureValueWrapper<Layout::ILayoutOptions, Objects::IConstParamInfo,
                                           Objects::CParamInfo, Core::Align::EVAlign, int,
                                           Core::IEventProvider>;
extern template class TCaptureValueWrapper<Layout::ILayoutOptions, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Layout::IGroupLayoutCell, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Layout::IGroupLayoutCell, Objects::IConstParamInfo,
                                           Objects::CParamInfo, Core::Align::EHAlign, int,
                                           Core::IEventProvider>;
extern template class TCaptureValueWrapper<Layout::IGroupLayoutCell, Objects::IConstParamInfo,
                                           Objects::CParamInfo, Core::Align::EVAlign, int,
                                           Core::IEventProvider>;
extern template class TCaptureValueWrapper<Layout::ILayoutCell, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Layout::CGroupLayoutCell, Objects::IConstParamInfo,
                                           Objects::CParamInfo, Layout::ELayoutType, int,
                                           Core::IEventProvider>;
extern template class TCaptureValueWrapper<Layout::CGroupLayoutCell, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider>;

} // namespace Orvex::DataModel

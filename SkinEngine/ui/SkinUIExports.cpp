/*
 * Publishes properties of layout objects as parameters, but only those the skin refers to. For
 * each candidate, the element's id and a suffix form a full identifier, the model's exposure is
 * asked about it, and a zero answer skips the property. Otherwise a description is built with the
 * property's current value as its default, a wrapper is bound to the object's getter and setter,
 * and PublishProperty receives both. A failed publication ends the export with false. Since
 * wrappers point at the layout objects, these must outlive them.
 */
#include "SkinEngine/ui/SkinUIExports.h"

#include "SkinEngine/ISkinModelExposure.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/IGroupLayoutCell.h"
#include "layout/ILayoutOptions.h"
#include "layout/LayoutCaptureValueWrapperInstances.h"

#include <cstring>

namespace Orvex::SkinEngine
{

using DataModel::Objects::CParamInfo;

// Builds id + "." + prefix + suffix in fullId: the id "box" with a null prefix and the suffix
// "flex" gives "box.flex". The return value is the exposure of that identifier, where 0 means
// there is nothing to export.
int GetPropertyExposure(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes, const char* prefix,
                        const char* suffix, Core::CCharString& fullId)
{
    const char* id = attributes.GetAttribute("id");
    // An element without an id cannot be referred to, so it exports nothing. fullId is left
    // untouched here, so callers may use it only after a nonzero result.
    if (id == nullptr || id[0] == 0)
    {
        return 0;
    }
    fullId = Core::CCharString(id);
    fullId.Append(".");
    if (prefix != nullptr)
    {
        fullId.Append(prefix);
    }
    fullId.Append(suffix);
    return GetIdExposure(handler, fullId.GetString());
}

int GetIdExposure(CSkinUIElementsHandler& handler, const char* fullId)
{
    return handler.GetModelFactory().GetExposure().GetParamExposure(fullId);
}

// Gives the size in pixels only where the attribute alone fixes it, and -1 otherwise. "120" gives
// 120; "50%", an absent attribute or an unreadable number gives -1.
int GetDrawnSizeAttribute(CSkinUIElementsHandler& handler,
                          const Containers::IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetAttribute(name);
    Core::CCharString flexId;
    // The null test has to come first because strchr needs a text. A positive flex rules out a
    // fixed size, and so does an exported one, since the parameter can change it later whatever
    // the attribute says now. flexId only receives the identifier and is not used further.
    if (text == nullptr || std::strchr(text, '%') != nullptr ||
        GetFloatAttribute(attributes, "flex", 0.0f) > 0.0f ||
        GetPropertyExposure(handler, attributes, nullptr, "flex", flexId) != 0)
    {
        return -1;
    }
    return GetSizeAttribute(attributes, name, -1);
}

ISkinModel& GetHandlerSkinModel(CSkinUIElementsHandler& handler)
{
    return handler.GetSkinUI().GetSkinModel();
}

// Starts from a blank float description and fills it in through the setters. Without labels or a
// format, no text conversion is set.
CParamInfo MakePropertyInfo(const char* name, int type, float min, float max, float defaultValue,
                            const char* labels, const char* format)
{
    CParamInfo info(CParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
    info.SetName(name);
    info.SetMin(min);
    info.SetMax(max);
    // Labels take precedence: when both are given, format is ignored.
    if (labels != nullptr)
    {
        info.SetValueToText(new DataModel::Objects::CEnumToText(labels, 0), 1);
    }
    else if (format != nullptr)
    {
        info.SetValueToText(new DataModel::Objects::CParamValueToText(format, false, "{value}"), 1);
    }
    info.SetDefault(defaultValue);
    info.SetType(type);
    return info;
}

namespace
{

// Three labels each, to go with the range 0 to 2 given to the alignment properties below. Their
// order has to follow the numeric values of the alignments, and a label added here needs a wider
// range there.
const char* const HAlignTexts = "left;center;right";
const char* const VAlignTexts = "top;center;bottom";

} // namespace

// The defaults are read from options during the call, so the element's own attributes have to be
// applied to it beforehand or the parameters start from other values. Properties published before
// a failure stay published.
bool ExportLayoutOptions(CSkinUIElementsHandler& handler, Layout::ILayoutOptions& options,
                         const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString fullId;
    // The exposure is declared in the condition, so the description and the wrapper are built only
    // when it is nonzero. The same pattern serves every property below.
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "h_align", fullId))
    {
        CParamInfo info =
            MakePropertyInfo("H Align", CParamInfo::TypeInteger, 0.0f, 2.0f,
                             static_cast<float>(options.GetHAlign()), HAlignTexts, nullptr);
        // The wrapper reads and writes options through the two member functions. It holds the
        // address of options, not a copy of the value, so a change of the parameter reaches the
        // layout.
        auto* wrapper = new Layout::CLayoutOptionsHAlignCaptureValueWrapper(
            &options, &Layout::ILayoutOptions::GetHAlign, &Layout::ILayoutOptions::SetHAlign,
            nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!PublishProperty(handler, fullId.GetString(), exposure, wrapper, info))
        {
            return false;
        }
    }
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "v_align", fullId))
    {
        CParamInfo info =
            MakePropertyInfo("V Align", CParamInfo::TypeInteger, 0.0f, 2.0f,
                             static_cast<float>(options.GetVAlign()), VAlignTexts, nullptr);
        auto* wrapper = new Layout::CLayoutOptionsVAlignCaptureValueWrapper(
            &options, &Layout::ILayoutOptions::GetVAlign, &Layout::ILayoutOptions::SetVAlign,
            nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!PublishProperty(handler, fullId.GetString(), exposure, wrapper, info))
        {
            return false;
        }
    }
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "flex", fullId))
    {
        // Flex is a float and can take fractions between 0 and 100, but the format shows none: 2.4
        // is displayed as 2.
        CParamInfo info = MakePropertyInfo("Flex", CParamInfo::TypeFloat, 0.0f, 100.0f,
                                           options.GetFlex(), nullptr, "%.0f");
        auto* wrapper = new Layout::CLayoutOptionsFloatCaptureValueWrapper(
            &options, &Layout::ILayoutOptions::GetFlex, &Layout::ILayoutOptions::SetFlex, nullptr,
            nullptr, nullptr, nullptr, nullptr);
        return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
    }
    return true;
}

// Each property is published independently of the others, in a fixed order, and the first failure
// returns at once without trying the rest. With no property exported, the result is true.
bool ExportGroupDisplayOptions(CSkinUIElementsHandler& handler, Layout::IGroupLayoutCell& group,
                               const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    Core::CCharString fullId;
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "h_margin", fullId))
    {
        // The skin can narrow or widen the range: min_h_margin "0" and max_h_margin "40" give 0 to
        // 40, and without them it is -100 to 100. GetSizeAttribute bounds both ends, so a huge
        // number in the skin cannot give a range beyond the surface limits.
        CParamInfo info =
            MakePropertyInfo("H Margin", CParamInfo::TypeInteger,
                             static_cast<float>(GetSizeAttribute(attributes, "min_h_margin", -100)),
                             static_cast<float>(GetSizeAttribute(attributes, "max_h_margin", 100)),
                             static_cast<float>(group.GetHMargin()), nullptr, "%.0f");
        auto* wrapper = new Layout::CGroupLayoutCellIntCaptureValueWrapper(
            &group, &Layout::IGroupLayoutCell::GetHMargin, &Layout::IGroupLayoutCell::SetHMargin,
            nullptr, nullptr, nullptr, nullptr, nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
        if (!result)
        {
            return false;
        }
    }
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "v_margin", fullId))
    {
        // The vertical margin reads its own pair of limits, so the two margins of one group can
        // have different ranges.
        CParamInfo info =
            MakePropertyInfo("V Margin", CParamInfo::TypeInteger,
                             static_cast<float>(GetSizeAttribute(attributes, "min_v_margin", -100)),
                             static_cast<float>(GetSizeAttribute(attributes, "max_v_margin", 100)),
                             static_cast<float>(group.GetVMargin()), nullptr, "%.0f");
        auto* wrapper = new Layout::CGroupLayoutCellIntCaptureValueWrapper(
            &group, &Layout::IGroupLayoutCell::GetVMargin, &Layout::IGroupLayoutCell::SetVMargin,
            nullptr, nullptr, nullptr, nullptr, nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
        if (!result)
        {
            return false;
        }
    }
    // A different property from the "h_align" of ExportLayoutOptions: this one is read from the
    // group itself, and the suffixes differ, so one element can export both.
    if (int exposure =
            GetPropertyExposure(handler, attributes, nullptr, "internal_h_align", fullId))
    {
        CParamInfo info =
            MakePropertyInfo("Internal H-Align", CParamInfo::TypeInteger, 0.0f, 2.0f,
                             static_cast<float>(group.GetInternalHAlign()), HAlignTexts, nullptr);
        auto* wrapper = new Layout::CGroupLayoutCellHAlignCaptureValueWrapper(
            &group, &Layout::IGroupLayoutCell::GetInternalHAlign,
            &Layout::IGroupLayoutCell::SetInternalHAlign, nullptr, nullptr, nullptr, nullptr,
            nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
        if (!result)
        {
            return false;
        }
    }
    if (int exposure =
            GetPropertyExposure(handler, attributes, nullptr, "internal_v_align", fullId))
    {
        CParamInfo info =
            MakePropertyInfo("Internal V-Align", CParamInfo::TypeInteger, 0.0f, 2.0f,
                             static_cast<float>(group.GetInternalVAlign()), VAlignTexts, nullptr);
        auto* wrapper = new Layout::CGroupLayoutCellVAlignCaptureValueWrapper(
            &group, &Layout::IGroupLayoutCell::GetInternalVAlign,
            &Layout::IGroupLayoutCell::SetInternalVAlign, nullptr, nullptr, nullptr, nullptr,
            nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
        if (!result)
        {
            return false;
        }
    }
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "display", fullId))
    {
        // Visibility belongs to the base cell interface, and the wrapper is bound to that
        // interface's member functions, so the group is first viewed as an ILayoutCell.
        Layout::ILayoutCell& cell = group;
        // The boolean is described as the numbers 0 and 1, which the two labels turn into "false"
        // and "true".
        CParamInfo info = MakePropertyInfo("Display", CParamInfo::TypeBoolean, 0.0f, 1.0f,
                                           cell.IsVisible() ? 1.0f : 0.0f, "false;true", nullptr);
        auto* wrapper = new Layout::CLayoutCellBoolCaptureValueWrapper(
            &cell, &Layout::ILayoutCell::IsVisible, &Layout::ILayoutCell::SetVisible, nullptr,
            nullptr, nullptr, nullptr, nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
    }
    return result;
}

// Covers what only the concrete CGroupLayoutCell offers, the layout type and the spacing;
// properties available through IGroupLayoutCell are left to ExportGroupDisplayOptions.
bool ExportGroupOptions(CSkinUIElementsHandler& handler, Layout::IGroupLayoutCell& group,
                        const Containers::IConstNamedAttributes& attributes)
{
    Layout::CGroupLayoutCell* cell = dynamic_cast<Layout::CGroupLayoutCell*>(&group);
    // A group of another class has neither property, which is no error: it returns true so that
    // the caller carries on building.
    if (cell == nullptr)
    {
        return true;
    }
    bool result = true;
    Core::CCharString fullId;
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "layout_type", fullId))
    {
        // The three labels stand for the values 0, 1 and 2, so their order has to match the layout
        // types of the cell.
        CParamInfo info = MakePropertyInfo("Layout", CParamInfo::TypeInteger, 0.0f, 2.0f,
                                           static_cast<float>(cell->GetLayoutType()),
                                           "horizontal;vertical;stack", nullptr);
        auto* wrapper = new Layout::CGroupLayoutCellTypeCaptureValueWrapper(
            cell, &Layout::CGroupLayoutCell::GetLayoutType,
            &Layout::CGroupLayoutCell::SetLayoutType, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!PublishProperty(handler, fullId.GetString(), exposure, wrapper, info))
        {
            return false;
        }
    }
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "spacing", fullId))
    {
        // As with the margins, the range comes from the skin, -100 to 100 by default. Negative
        // spacings are therefore within reach unless min_spacing says otherwise.
        CParamInfo info =
            MakePropertyInfo("Spacing", CParamInfo::TypeInteger,
                             static_cast<float>(GetSizeAttribute(attributes, "min_spacing", -100)),
                             static_cast<float>(GetSizeAttribute(attributes, "max_spacing", 100)),
                             static_cast<float>(cell->GetSpacing()), nullptr, "%.0f");
        auto* wrapper = new Layout::CGroupLayoutCellSpacingCaptureValueWrapper(
            cell, &Layout::CGroupLayoutCell::GetSpacing, &Layout::CGroupLayoutCell::SetSpacing,
            nullptr, nullptr, nullptr, nullptr, nullptr);
        // The last property needs no early return: its result is the result of the whole function.
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
    }
    return result;
}

} // namespace Orvex::SkinEngine

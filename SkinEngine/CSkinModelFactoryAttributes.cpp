// The attribute operations of the model factory that several model elements and the skin UI
// builder share.

#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/IReverse.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CMultipleCaptureParamLink.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "math/FunctionsLibrary.h"
#include "math/TFunctionsOperation.h"

#include <cstring>

namespace Orvex::SkinEngine
{

namespace
{
// The aliases shorten the combine table and the info helpers below; the info type also supplies
// the type constants for the published switches.
typedef DataModel::Objects::CMultipleCaptureParamLink CParamMultiLink;
typedef DataModel::Objects::CParamInfo CParamInfo;

// The characters of the flags, width and precision of a printf conversion.
bool IsFlagsWidthAndPrecision(const char* text)
{
    // An empty text passes this loop and yields true, so a caller that needs at least one
    // character must test for that itself, as ApplyValueFormat does.
    for (const char* c = text; *c != '\0'; ++c)
    {
        // Letters, '%' and '*' are not in the set. A '*' would make printf take its width or
        // precision from an extra int argument, and a letter or second '%' could start another
        // conversion. So ".2" and "+08.3" pass, while ".2f" and "*" fail.
        if (std::strchr("-+ #0'123456789.", *c) == nullptr)
        {
            return false;
        }
    }
    return true;
}

// A neutral float description with a zero range, meant as a starting point: BuildDerivedParamInfo
// then overwrites the name, range, default and type, and sets either labels or a unit.
CParamInfo MakeBlankInfo()
{
    return CParamInfo(CParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
}
} // namespace

// Fills both strings before testing them, so they are set even when the result is false. Creators
// call this before they allocate a link, which means that a failed check leaves nothing to undo.
// An empty end counts as missing.
bool CSkinModelFactory::CheckLinkAttributes(const Containers::IConstNamedAttributes& attributes,
                                            Core::CCharString& from, Core::CCharString& to)
{
    from.SetString(attributes.GetAttribute("from"));
    to.SetString(attributes.GetAttribute("to"));
    if (from.GetLength() > 0 && to.GetLength() > 0)
    {
        return true;
    }
    // Without a parser there is no element name, and the message begins with the colon.
    Core::CCharString text(parser != nullptr ? parser->GetCurrentElementName() : "");
    text.Append(": invalid link, missing ");
    // One end is named per message. If both are empty, "to" is reported, and "from" comes up once
    // "to" has been filled in.
    text.Append(to.GetLength() > 0 ? "from" : "to");
    text.Append(" attribute.");
    AddMessage(0, text.GetString());
    return false;
}

// The counterpart of CheckLinkAttributes for elements whose ends are called id1 and id2. It
// follows the same contract: both strings are filled, and false comes with a message.
bool CSkinModelFactory::CheckConnectionAttributes(
    const Containers::IConstNamedAttributes& attributes, Core::CCharString& id1,
    Core::CCharString& id2)
{
    id1.SetString(attributes.GetAttribute("id1"));
    id2.SetString(attributes.GetAttribute("id2"));
    if (id1.GetLength() > 0 && id2.GetLength() > 0)
    {
        return true;
    }
    Core::CCharString text(parser != nullptr ? parser->GetCurrentElementName() : "");
    text.Append(": invalid connection, missing ");
    // With both ids empty the message names id2.
    text.Append(id2.GetLength() > 0 ? "id1" : "id2");
    text.Append(" attribute.");
    AddMessage(0, text.GetString());
    return false;
}

// Returns the exposure mask of a switch that belongs to an element, and builds its full identifier
// on the way. An element with id "gain" and the name "enabled" asks for "gain.enabled". Zero tells
// callers to publish nothing, which they treat as success.
int CSkinModelFactory::GetDerivedParamExposure(const Containers::IConstNamedAttributes& attributes,
                                               const char* name, Core::CCharString& fullId)
{
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || id[0] == '\0')
    {
        // An element without an id cannot name its switches, so the exposure is not asked and the
        // identifier is reset rather than left with an earlier value.
        fullId.SetString(nullptr);
        return 0;
    }
    fullId.SetString(id);
    fullId.Append(".");
    fullId.Append(name);
    return exposure->GetParamExposure(fullId.GetString());
}

// Fills a description for a published switch. Labels and unit exclude each other: when labels are
// given, the unit argument is ignored, which is why callers pass null for the one they do not use.
void CSkinModelFactory::BuildDerivedParamInfo(CParamInfo& info, const char* fullId, int type,
                                              float min, float max, const char* labels,
                                              const char* unit, float defaultValue)
{
    info.SetName(fullId);
    info.SetMin(min);
    info.SetMax(max);
    if (labels != nullptr)
    {
        // The labels count up from 0, so "disabled;enabled" shows 0 as disabled and 1 as enabled,
        // matching the 0 to 1 range that the callers set.
        info.SetValueToText(new DataModel::Objects::CEnumToText(labels, 0), 1);
    }
    else
    {
        info.SetUnit(unit);
    }
    info.SetDefault(defaultValue);
    info.SetType(type);
}

// Sets the enabled state from the attribute and, where the exposure asks for it, publishes that
// state as a boolean parameter. False is returned only when publishing fails; an unexposed switch
// is a success.
bool CSkinModelFactory::ApplyEnabledAttribute(Core::IEnable& object,
                                              const Containers::IConstNamedAttributes& attributes,
                                              const char* prefix)
{
    const Core::CCharString name = MakeAttributeName(prefix, "enabled");
    // Enabled is the default state: nothing but the value "false" switches the object off.
    object.SetEnabled(!IsAttributeEqual(attributes, name.GetString(), "false"));

    Core::CCharString fullId;
    const int mask = GetDerivedParamExposure(attributes, name.GetString(), fullId);
    if (mask == 0)
    {
        return true;
    }
    CParamInfo info = MakeBlankInfo();
    // The default is read back from the object, so it reflects the attribute applied above. With
    // "false" the switch is published with default 0, otherwise with whatever IsEnabled reports.
    BuildDerivedParamInfo(info, fullId.GetString(), CParamInfo::TypeBoolean, 0.0f, 1.0f,
                          "disabled;enabled", nullptr, object.IsEnabled() ? 1.0f : 0.0f);
    // The wrapper works on the object itself through its getter and setter and is given the
    // object's own change event, so the object has to stay alive as long as the wrapper uses it.
    DataModel::CEnableCaptureValueWrapper* wrapper = new DataModel::CEnableCaptureValueWrapper(
        &object, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr, nullptr,
        &object.GetEnableChangedEventProvider(), nullptr, nullptr);
    return PublishDerivedParam(fullId.GetString(), mask, wrapper, info);
}

// Works like ApplyEnabledAttribute, but with the opposite default: the object is reversed only if
// the attribute is "true".
bool CSkinModelFactory::ApplyReverseAttribute(DataModel::IReverse& object,
                                              const Containers::IConstNamedAttributes& attributes,
                                              const char* prefix)
{
    const Core::CCharString name = MakeAttributeName(prefix, "reverse");
    object.SetReverse(IsAttributeEqual(attributes, name.GetString(), "true"));

    Core::CCharString fullId;
    const int mask = GetDerivedParamExposure(attributes, name.GetString(), fullId);
    if (mask == 0)
    {
        return true;
    }
    CParamInfo info = MakeBlankInfo();
    // Read after SetReverse, so "true" gives the published switch a default of 1.
    BuildDerivedParamInfo(info, fullId.GetString(), CParamInfo::TypeBoolean, 0.0f, 1.0f,
                          "normal;reverse", nullptr, object.IsReverse() ? 1.0f : 0.0f);
    DataModel::CReverseCaptureValueWrapper* wrapper = new DataModel::CReverseCaptureValueWrapper(
        &object, &DataModel::IReverse::IsReverse, &DataModel::IReverse::SetReverse, nullptr,
        nullptr, &object.GetReverseChangedEventProvider(), nullptr, nullptr);
    return PublishDerivedParam(fullId.GetString(), mask, wrapper, info);
}

// Applies a refresh time and publishes it under the same name as the attribute. A null name
// selects "refresh_time_ms".
bool CSkinModelFactory::ApplyRefreshTimeAttribute(
    Core::IRefreshTime& object, const Containers::IConstNamedAttributes& attributes,
    const char* name)
{
    if (name == nullptr)
    {
        name = "refresh_time_ms";
    }
    const int old = object.GetRefreshTime();
    // The current time is the fallback, so an element without the attribute keeps the time the
    // object was built with.
    object.SetRefreshTime(GetIntAttribute(attributes, name, old));

    Core::CCharString fullId;
    const int mask = GetDerivedParamExposure(attributes, name, fullId);
    if (mask == 0)
    {
        return true;
    }
    CParamInfo info = MakeBlankInfo();
    // No labels are passed, so the "ms" unit takes effect here.
    BuildDerivedParamInfo(info, fullId.GetString(), CParamInfo::TypeInteger, 0.0f, 1000000.0f,
                          nullptr, "ms", static_cast<float>(old));
    // Unlike the enabled and reverse switches, this one is given no change event provider.
    DataModel::CRefreshTimeCaptureValueWrapper* wrapper =
        new DataModel::CRefreshTimeCaptureValueWrapper(&object, &Core::IRefreshTime::GetRefreshTime,
                                                       &Core::IRefreshTime::SetRefreshTime, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr);
    return PublishDerivedParam(fullId.GetString(), mask, wrapper, info);
}

// Configures how a number is turned into text. A bad format is reported but does not fail the
// element: the result is true on every path.
bool CSkinModelFactory::ApplyValueFormat(DataModel::Objects::CParamValueToText& converter,
                                         const Containers::IConstNamedAttributes& attributes)
{
    const char* value = attributes.GetAttribute("value_format");
    if (value != nullptr)
    {
        // The attribute holds just the middle of the conversion, so ".2" becomes "%.2f".
        Core::CCharString format("%");
        format.Append(value);
        format.Append("f");
        // The value is outside input that becomes a printf format: only flags, a width and a
        // precision may stand before the one float conversion.
        if (value[0] != '\0' && IsFlagsWidthAndPrecision(value) &&
            DataModel::Objects::CParamValueToText::IsValidFormat(format.GetString()))
        {
            converter.SetFormat(format.GetString());
        }
        else
        {
            // SetFormat is not called on this path, so the converter keeps the format it already
            // had.
            Core::CCharString text(parser != nullptr ? parser->GetCurrentElementName() : "");
            text.Append(", '");
            text.Append(value);
            text.Append("' : Invalid value format. Using default.");
            AddMessage(1, text.GetString());
        }
    }
    const char* content = attributes.GetAttribute("content");
    // Without the attribute the converter's template is left alone, whereas the two settings below
    // are written on every call.
    if (content != nullptr)
    {
        converter.SetTemplate(content);
    }
    converter.SetUseSIPrefixes(IsAttributeEqual(attributes, "value_suffix", "true"));
    converter.SetSignificantDigits(GetIntAttribute(attributes, "significant_digits", -1));
    return true;
}

// Picks the function that merges the sources of a parameter multi-link into one value. The result
// is never null, so the caller can pass it straight on.
CSkinModelFactory::TParamCombineFunction
CSkinModelFactory::GetParamCombineFunction(const Containers::IConstNamedAttributes& attributes)
{
    struct CEntry
    {
        const char* name;
        TParamCombineFunction function;
    };
    // Each name has to match the whole attribute, so "<" and "<=" or "max" and "-max" do not get
    // in each other's way and their order in the table is free.
    static const CEntry entries[] = {
        {"max", &CParamMultiLink::CombineMax},
        {"min", &CParamMultiLink::CombineMin},
        {"mean", &CParamMultiLink::CombineMean},
        {"-max", &CParamMultiLink::CombineNegatedMax},
        {"-min", &CParamMultiLink::CombineNegatedMin},
        {"-mean", &CParamMultiLink::CombineNegatedMean},
        {"<", &CParamMultiLink::CombineIncreasing},
        {"<=", &CParamMultiLink::CombineNonDecreasing},
        {">", &CParamMultiLink::CombineDecreasing},
        {">=", &CParamMultiLink::CombineNonIncreasing},
        {"=", &CParamMultiLink::CombineEqual},
    };
    for (const CEntry& entry : entries)
    {
        if (IsAttributeEqual(attributes, "mux_function", entry.name))
        {
            return entry.function;
        }
    }
    // Both a missing and an unknown name end up here, without a message.
    return &CParamMultiLink::CombineMean;
}

// Returns a new operation that the caller must delete, or null when the attribute is missing or
// names none of the four operators. Null means that the link keeps its own way of combining.
Math::TNFunctionsAggregate<Math::IFunction>*
CSkinModelFactory::CreateCurveCombineOperation(const Containers::IConstNamedAttributes& attributes)
{
    if (attributes.GetAttribute("mux_function") == nullptr)
    {
        return nullptr;
    }
    if (IsAttributeEqual(attributes, "mux_function", "+"))
    {
        return new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>(0, 0);
    }
    if (IsAttributeEqual(attributes, "mux_function", "-"))
    {
        return new Math::TFunctionsOperation<&Math::FunctionsLibrary::Difference>(0, 0);
    }
    if (IsAttributeEqual(attributes, "mux_function", "/"))
    {
        return new Math::TFunctionsOperation<&Math::FunctionsLibrary::Division>(0, 0);
    }
    if (IsAttributeEqual(attributes, "mux_function", "*"))
    {
        return new Math::TFunctionsOperation<&Math::FunctionsLibrary::Product>(0, 0);
    }
    return nullptr;
}

} // namespace Orvex::SkinEngine

// The model's own values: the PARAM, CURVE, STRING, FORMULA_PARAM, FORMULA_CURVE and
// FORMULA_SURFACE elements of the model factory, and the description attributes they share.

#include "SkinEngine/CAxisParamInfo.h"
#include "SkinEngine/CEventConnector.h"
#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "SkinEngine/ISkinScriptHost.h"
#include "SkinEngine/ModelAttributeParsers.h"
#include "core/Core/ICommand.h"
#include "core/CoreUtilities/TDestroyAdapter.h"
#include "datamodel/IObjectInfo.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamTextEnumValueBuilderString.h"
#include "datamodel/Objects/TParametrizedCaptureObject.h"
#include "math/CConstantFunction.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace Orvex::SkinEngine
{

namespace
{
typedef DataModel::Objects::CParamInfo CParamInfo;
typedef DataModel::Objects::CParametrizedCaptureParam CFormulaParam;
typedef DataModel::Objects::CParametrizedCaptureCurve CFormulaCurve;
typedef DataModel::Objects::CParametrizedCaptureSurface CFormulaSurface;

// The id of an element, or null when it is absent or empty.
const char* GetId(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    return id != nullptr && id[0] != '\0' ? id : nullptr;
}

// The first whole value the labels name (the minimum plus 0.5, truncated), kept in the int range.
int FirstLabelValue(float min)
{
    // Computed in double so that adding 0.5 to a large float does not lose digits. A minimum of
    // 2.0 gives 2.5 and then 2, and 1.6 gives about 2.1 and also 2.
    const double rounded = std::trunc(static_cast<double>(min) + 0.5);
    // Converting a floating value outside the int range is undefined, so the range is tested
    // first. The test is written as a negation so that NaN, for which every comparison is false,
    // also takes this branch.
    if (!(rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX)))
    {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}
} // namespace

// The part of a description that parameters, strings and axes have in common. Both fields are
// written on every call, with whatever the attribute lookup returned, and the result is always
// true.
bool CSkinModelFactory::ApplyNameAndComment(DataModel::IObjectInfo& description,
                                            const Containers::IConstNamedAttributes& attributes,
                                            const char* prefix)
{
    description.SetName(attributes.GetAttribute(MakeAttributeName(prefix, "name").GetString()));
    description.SetComment(
        attributes.GetAttribute(MakeAttributeName(prefix, "comment").GetString()));
    return true;
}

// Reads a whole parameter description: type, range, default, unit, name and, for enumerations, the
// value labels. The prefix lets several descriptions share one element, as the axes of a curve do.
// False comes only from publishing the label string.
bool CSkinModelFactory::ConfigureParamInfo(DataModel::Objects::IParamInfo& description,
                                           const Containers::IConstNamedAttributes& attributes,
                                           const char* prefix)
{
    const Core::CCharString typeName = MakeAttributeName(prefix, "type");
    const Core::CCharString maxName = MakeAttributeName(prefix, "max");
    description.SetType(ParseParamType(attributes, typeName.GetString()));
    // A boolean gets its 0 to 1 range before the range attributes are read. Explicit attributes
    // can therefore still override it, since the reads below fall back to what the description
    // holds.
    if (description.GetType() == CParamInfo::TypeBoolean)
    {
        description.SetMin(0.0f);
        description.SetMax(1.0f);
    }
    // Remembered now because afterwards a stated maximum can no longer be told from the one the
    // description already had, and only a stated one deserves the warning below.
    const bool maxGiven = attributes.GetAttribute(maxName.GetString()) != nullptr;
    description.SetMax(GetFloatAttribute(attributes, maxName.GetString(), description.GetMax()));
    description.SetMin(GetFloatAttribute(attributes, MakeAttributeName(prefix, "min").GetString(),
                                         description.GetMin()));
    description.SetDefault(GetFloatAttribute(
        attributes, MakeAttributeName(prefix, "default").GetString(), description.GetDefault()));
    description.SetUnit(attributes.GetAttribute(MakeAttributeName(prefix, "unit").GetString()));
    ApplyNameAndComment(description, attributes, prefix);

    const char* labels =
        attributes.GetAttribute(MakeAttributeName(prefix, "enum_values").GetString());
    // Labels count only for the type "enumeration"; on other types they are ignored without a
    // message.
    if (labels == nullptr || !IsAttributeEqual(attributes, typeName.GetString(), "enumeration"))
    {
        return true;
    }
    // The number of separators is one less than the number of labels, which is exactly the
    // distance from the first value to the last: "low;mid;high" has two separators and spans min
    // to min + 2.
    int separators = 0;
    for (const char* c = labels; *c != '\0'; ++c)
    {
        if (*c == ';')
        {
            ++separators;
        }
    }
    const float min = description.GetMin();
    // With min 0, max 3 and three labels the distance is 3 against 2 separators, so the warning is
    // given. It does not fail the element.
    if (maxGiven && description.GetMax() - min != static_cast<float>(separators))
    {
        AddMessage(1, "the number of values in the enumeration list is different from specified "
                      "min/max range");
    }
    // The labels decide the range, whatever maximum was stated: in the case above it becomes 2.
    description.SetMax(min + static_cast<float>(separators));

    const char* id = GetId(attributes);
    if (id == nullptr)
    {
        // Nothing would keep the label string alive, and the description must not keep the
        // labels of a deleted string: it gets its own copy of them instead.
        description.SetValueToText(
            new DataModel::Objects::CEnumToText(labels, FirstLabelValue(description.GetMin())), 1);
        return true;
    }
    // With an id the labels become a string object of the model that builds the description's
    // texts from its value. It is given the address of the description, which therefore has to
    // live as long as the string may use it.
    DataModel::Objects::CParamTextEnumValueBuilderString* labelString =
        new DataModel::Objects::CParamTextEnumValueBuilderString(&description);
    labelString->SetValue(labels);
    // The cast selects the GetInfo of this base class, which gives access to the string's own
    // description rather than that of the parameter.
    static_cast<DataModel::Objects::CConstCaptureString*>(labelString)
        ->GetInfo()
        .SetName("Enum Values");
    // The prefix keeps the label strings of several axes apart: id "c1" with prefix "x_" gives
    // "c1x_.enum_values", and with "y_" it gives "c1y_.enum_values".
    Core::CCharString labelsId(id);
    labelsId.Append(prefix);
    labelsId.Append(".enum_values");
    // The mask is fixed here instead of being asked from the exposure. If the model refuses the
    // string, the configuration counts as failed although the range and the other fields are
    // already set.
    return model->AddString(labelsId.GetString(), labelString, 7, 1);
}

namespace
{
// Configures one axis of a curve or surface description through a stand-in that the model keeps
// as long as the axis's value labels may use it.
template <class Info>
bool ConfigureAxis(CSkinModelFactory& factory, ISkinModel& model, Info& info,
                   const DataModel::Objects::IConstParamInfo& axis,
                   void (Info::*setAxis)(const DataModel::Objects::IConstParamInfo&),
                   const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    CAxisParamInfo* stand_in = new CAxisParamInfo(
        axis, [&info, setAxis](const DataModel::Objects::IConstParamInfo& changed)
        { (info.*setAxis)(changed); });
    // Owned before the labels are published, so that it is deleted after them; disconnected
    // before the curve or surface goes.
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<CAxisParamInfo>(stand_in));
    model.AddDisconnectable(stand_in, 0);
    return factory.ConfigureParamInfo(*stand_in, attributes, prefix);
}
} // namespace

// Creates a writable parameter if the exposure asks for it. The id is checked first, then the
// mask, so an unexposed parameter succeeds without its other attributes being read or reported on.
bool CSkinModelFactory::CreateParam(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = GetId(attributes);
    if (id == nullptr)
    {
        AddMessage(0, "Cannot create parameter, id field is empty.");
        return false;
    }
    const int mask = exposure->GetParamExposure(id);
    if (mask == 0)
    {
        return true;
    }
    DataModel::Objects::CCaptureParam* param = new DataModel::Objects::CCaptureParam();
    CParamInfo& description = param->GetInfo();
    // A configuration failure is kept until later: the parameter is still added and recorded, so
    // that other elements can refer to it, and only then does the element fail.
    const bool configured = ConfigureParamInfo(description, attributes, nullptr);
    // Must follow the configuration, which is what puts the default into the description.
    param->SetValue(description.GetDefault());
    // A refused parameter is not recorded as persistent or exposed, and its script is not
    // attached.
    if (!model->AddParam(id, param, mask, 1))
    {
        return false;
    }
    RecordPersistentAndExposed(id, attributes);
    if (!configured)
    {
        return false;
    }
    const char* script = attributes.GetAttribute("on_value_changed_script");
    // The script is optional on both sides: without a host, or if the host returns no listener,
    // the parameter simply works without it and the element succeeds.
    if (scriptHost != nullptr && script != nullptr)
    {
        Core::ICommand* listener = scriptHost->CreateValueChangedListener(id, script);
        if (listener != nullptr)
        {
            Core::IEventProvider& changed = param->GetValueChangedEventProvider();
            changed.AddListenerRef(listener);
            // The connector is given the same event and listener as the subscription above and is
            // registered as a disconnectable, which ties the subscription to the model's
            // disconnecting.
            model->AddDisconnectable(new CEventConnector(&changed, listener), 1);
        }
    }
    return true;
}

// Creates a curve whose two axes are described by the "x_" and "y_" attributes of the same
// element.
bool CSkinModelFactory::CreateCurve(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = GetId(attributes);
    if (id == nullptr)
    {
        AddMessage(0, "Cannot create curve, id field is empty.");
        return false;
    }
    const int mask = exposure->GetCurveExposure(id);
    if (mask == 0)
    {
        return true;
    }
    DataModel::Objects::CCaptureCurve* curve = new DataModel::Objects::CCaptureCurve();
    DataModel::Objects::CCurveInfo& info =
        static_cast<DataModel::Objects::CConstCaptureCurve*>(curve)->GetInfo();
    // Each axis is configured whatever the outcome of the other, and the results are joined at the
    // end, so one element reports the problems of both.
    const bool a = ConfigureAxis(*this, *model, info, info.GetXInfo(),
                                 &DataModel::Objects::CCurveInfo::SetXInfo, attributes, "x_");
    const bool b = ConfigureAxis(*this, *model, info, info.GetYInfo(),
                                 &DataModel::Objects::CCurveInfo::SetYInfo, attributes, "y_");
    curve->SetValue(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    const bool c = model->AddCurve(id, curve, mask, 1);
    RecordPersistentAndExposed(id, attributes);
    return a && b && c;
}

// Creates a string object with an optional default text. Once the id is present, the element
// succeeds in every case.
bool CSkinModelFactory::CreateString(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = GetId(attributes);
    if (id == nullptr)
    {
        AddMessage(0, "Cannot create string, id field is empty.");
        return false;
    }
    const int mask = exposure->GetObjectExposure(id);
    if (mask == 0)
    {
        return true;
    }
    DataModel::Objects::CCaptureString* string = new DataModel::Objects::CCaptureString();
    DataModel::Objects::CStringInfo& info =
        static_cast<DataModel::Objects::CConstCaptureString*>(string)->GetInfo();
    const char* text = attributes.GetAttribute("default");
    // A missing default is stored as an empty text, so the value set from it below does not depend
    // on a null pointer.
    info.SetDefault(text != nullptr ? text : "");
    if (parser != nullptr)
        parser->GetBudget().NoteStringDefault(id, text);
    ApplyNameAndComment(info, attributes, nullptr);
    // The value is taken from the description, so the default must have been stored first.
    string->SetValue(info.GetDefault());
    // A taken identifier has been reported by the dictionary; the element still succeeds.
    model->AddString(id, string, mask, 1);
    RecordPersistentAndExposed(id, attributes);
    return true;
}

namespace
{
// Visits each name of a new iterator (null: none) and deletes the iterator.
template <class Visit>
void VisitNames(Containers::IConstValueIterator<const char*>* names, Visit visit)
{
    // Takes ownership at once, so the iterator is deleted on every way out, even if a visit
    // throws.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(names);
    if (!owned)
    {
        return;
    }
    for (owned->First(); !owned->IsDone(); owned->Next())
    {
        visit(owned->GetCurrent());
    }
}
} // namespace

// Queues one connect command for each name the formula refers to: plain names bind parameters,
// one-argument functions bind curves and two-argument functions bind surfaces. As the names are
// looked up only when the queue is resolved, a formula may refer to objects declared after it. The
// formula was handed to the object earlier and must still be alive here.
template <class Object, class Formula>
void CSkinModelFactory::QueueFormulaConnections(Object* object, Formula& formula)
{
    // The name serves both as the identifier to look up and as the one passed to BindParam, so the
    // object knows which of its formula's parameters is being bound.
    VisitNames(formula.GetParameterNames(),
               [this, object](const char* name)
               {
                   AddPendingConnection(new TConnectByRefWithIdCommand<Object, TConstParamObject>(
                       objects, object, &Object::BindParam, name));
               });
    VisitNames(formula.GetFunctionParameterNames(),
               [this, object](const char* name)
               {
                   AddPendingConnection(new TConnectByRefWithIdCommand<Object, TConstCurveObject>(
                       objects, object, &Object::BindCurve, name));
               });
    VisitNames(formula.GetBinaryFunctionParameterNames(),
               [this, object](const char* name)
               {
                   AddPendingConnection(new TConnectByRefWithIdCommand<Object, TConstSurfaceObject>(
                       objects, object, &Object::BindSurface, name));
               });
}

// Creates a parameter computed from a formula. The formula is compiled before the exposure is
// asked, so a faulty one is reported even if the parameter would not be published.
bool CSkinModelFactory::CreateFormulaParam(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = GetId(attributes);
    if (id == nullptr)
    {
        AddMessage(0, "Cannot create param, id field is empty.");
        return false;
    }
    if (!SpendFormula(attributes.GetAttribute("formula")))
        return false;
    const Formula::CFormulaCompiler compiler;
    Math::TIParametrizedFunction<Math::IConstant>* formula =
        compiler.CompileParametrizedConstantFormula(attributes.GetAttribute("formula"));
    if (formula == nullptr)
    {
        AddMessage(0, "Cannot create param, invalid formula.");
        return false;
    }
    const int mask = exposure->GetParamExposure(id);
    // No object has taken the formula over yet, so it has to be deleted here. After the object is
    // constructed, this method no longer deletes it.
    if (mask == 0)
    {
        delete formula;
        return true;
    }
    CFormulaParam* object = new CFormulaParam(formula);
    // No initial value is set, unlike in CreateParam: the value comes from the formula, and the
    // default is only part of the description.
    const bool configured = ConfigureParamInfo(
        static_cast<DataModel::Objects::CConstantToCaptureParamAdapter*>(object)->GetInfo(),
        attributes, nullptr);
    const bool added = model->AddDisconnectableConstParam(id, object, mask, 1);
    // The queued commands keep a pointer to the object, so they are created only for one that the
    // model has accepted.
    if (added)
    {
        RecordPersistentAndExposed(id, attributes);
        QueueFormulaConnections(object, *formula);
    }
    return configured && added;
}

// The curve counterpart of CreateFormulaParam: the formula is a function of one variable, and two
// axes are described instead of one value.
bool CSkinModelFactory::CreateFormulaCurve(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = GetId(attributes);
    if (id == nullptr)
    {
        AddMessage(0, "Cannot create curve, id field is empty.");
        return false;
    }
    // The formula's own variable, "x" if not named, is not a reference to a model object. The
    // names that are left as parameters are bound by QueueFormulaConnections.
    const char* variable = attributes.GetAttribute("variable");
    if (!SpendFormula(attributes.GetAttribute("formula"), id))
        return false;
    const Formula::CFormulaCompiler compiler;
    Math::TIParametrizedFunction<Math::IFunction>* formula =
        compiler.CompileParametrizedFunctionFormula(attributes.GetAttribute("formula"),
                                                    variable != nullptr ? variable : "x");
    if (formula == nullptr)
    {
        AddMessage(0, "Cannot create curve, invalid formula.");
        return false;
    }
    const int mask = exposure->GetCurveExposure(id);
    // As with the formula parameter, an unexposed curve has had its formula checked, which then
    // has to be released.
    if (mask == 0)
    {
        delete formula;
        return true;
    }
    CFormulaCurve* object = new CFormulaCurve(formula);
    DataModel::Objects::CCurveInfo& info =
        static_cast<DataModel::Objects::CConstCaptureCurve*>(object)->GetInfo();
    // The axes are configured before the curve is added, so its description is complete when the
    // model receives it.
    const bool a = ConfigureAxis(*this, *model, info, info.GetXInfo(),
                                 &DataModel::Objects::CCurveInfo::SetXInfo, attributes, "x_");
    const bool b = ConfigureAxis(*this, *model, info, info.GetYInfo(),
                                 &DataModel::Objects::CCurveInfo::SetYInfo, attributes, "y_");
    const bool added = model->AddDisconnectableConstCurve(id, object, mask, 1);
    if (added)
    {
        RecordPersistentAndExposed(id, attributes);
        QueueFormulaConnections(object, *formula);
    }
    // A curve with a faulty axis stays in the model and is bound, but the element reports failure.
    return a && b && added;
}

// Creates a surface from a formula of two variables. It follows the course of CreateFormulaCurve,
// with a second variable name and a third axis.
bool CSkinModelFactory::CreateFormulaSurface(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = GetId(attributes);
    if (id == nullptr)
    {
        AddMessage(0, "Cannot create surface, id field is empty.");
        return false;
    }
    // The two variables are renamed independently; a missing name falls back to "x" or "y". If
    // only x_variable is "u", the formula is written in u and y.
    const char* xName = attributes.GetAttribute("x_variable");
    const char* yName = attributes.GetAttribute("y_variable");
    if (!SpendFormula(attributes.GetAttribute("formula"), id))
        return false;
    const Formula::CFormulaCompiler compiler;
    Math::TIParametrizedFunction<Math::IBinaryFunction>* formula =
        compiler.CompileParametrizedBinaryFunctionFormula(attributes.GetAttribute("formula"),
                                                          xName != nullptr ? xName : "x",
                                                          yName != nullptr ? yName : "y");
    if (formula == nullptr)
    {
        AddMessage(0, "Cannot create surface, invalid formula.");
        return false;
    }
    const int mask = exposure->GetSurfaceExposure(id);
    if (mask == 0)
    {
        delete formula;
        return true;
    }
    CFormulaSurface* object = new CFormulaSurface(formula);
    DataModel::Objects::CSurfaceInfo& info =
        static_cast<DataModel::Objects::CConstCaptureSurface*>(object)->GetInfo();
    const bool a = ConfigureAxis(*this, *model, info, info.GetXInfo(),
                                 &DataModel::Objects::CSurfaceInfo::SetXInfo, attributes, "x_");
    const bool b = ConfigureAxis(*this, *model, info, info.GetYInfo(),
                                 &DataModel::Objects::CSurfaceInfo::SetYInfo, attributes, "y_");
    // The z axis describes the result of the formula, while x and y describe its arguments.
    const bool c = ConfigureAxis(*this, *model, info, info.GetZInfo(),
                                 &DataModel::Objects::CSurfaceInfo::SetZInfo, attributes, "z_");
    const bool added = model->AddDisconnectableConstSurface(id, object, mask, 1);
    // Recording and binding depend on the model's acceptance alone; axis failures affect just the
    // returned result.
    if (added)
    {
        RecordPersistentAndExposed(id, attributes);
        QueueFormulaConnections(object, *formula);
    }
    return a && b && c && added;
}

} // namespace Orvex::SkinEngine

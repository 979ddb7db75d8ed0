// The link and connection elements of a model section: each creates its link object, hands it to
// the model as a connection (the model owns it and cuts it when it disconnects) and queues its
// two ends as connect commands, resolved when the section is linked. A link's "id" only names
// the switch parameters it publishes.

#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "SkinEngine/ModelAttributeParsers.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Objects/CCaptureCurveLink.h"
#include "datamodel/Objects/CCaptureParamConnection.h"
#include "datamodel/Objects/CCaptureParamLink.h"
#include "datamodel/Objects/CCaptureParamTimeLink.h"
#include "datamodel/Objects/CCaptureParamToStringLink.h"
#include "datamodel/Objects/CCaptureStringLink.h"
#include "datamodel/Objects/CMultipleCaptureCurveLink.h"
#include "datamodel/Objects/CMultipleCaptureParamLink.h"
#include "datamodel/Objects/CMultipleCaptureStringLink.h"
#include "math/IFunction.h"
#include "math/TNFunctionsAggregate.h"

namespace Orvex::SkinEngine
{

using Containers::IConstNamedAttributes;
using DataModel::Objects::CCaptureCurveLink;
using DataModel::Objects::CCaptureParamConnection;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CCaptureParamTimeLink;
using DataModel::Objects::CCaptureParamToStringLink;
using DataModel::Objects::CCaptureStringLink;
using DataModel::Objects::CMultipleCaptureCurveLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CMultipleCaptureStringLink;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{

// Queues the source end (SetSource) and then the target end (SetTarget) of a single link.
template <class Link>
void QueueLinkEnds(CSkinModelFactory& factory, Link* link, const Core::CCharString& from,
                   const Core::CCharString& to)
{
    // The link type itself names what its ends may be, so one template serves links between
    // curves, strings and parameters. The commands hold the raw link pointer, so the link must
    // already belong to the model and outlive the queue.
    typedef typename Link::TSource TSource;
    typedef typename Link::TTarget TTarget;
    ISkinDynamicObjectsDictionary* objects = &factory.GetObjectDictionary();
    factory.AddPendingConnection(new TConnectCommand<Link, TSource>(
        objects, link, [](Link& l, TSource* source) { l.SetSource(source); }, from.GetString()));
    factory.AddPendingConnection(new TConnectCommand<Link, TTarget>(
        objects, link, [](Link& l, TTarget* target) { l.SetTarget(target); }, to.GetString()));
}

// The writable diff-mode switch of a parameter link or connection ("normal;diff"); no change
// event, so the wrapper announces its own writes.
template <class Wrapper, class Object>
bool PublishModeSwitch(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                       Object* object)
{
    // Follows the same course as the enabled and reverse switches: a zero mask, which includes an
    // element with an empty id, is a success with nothing published. A link with id "a" publishes
    // "a.mode".
    Core::CCharString fullId;
    const int mask = factory.GetDerivedParamExposure(attributes, "mode", fullId);
    if (mask == 0)
    {
        return true;
    }
    CParamInfo info(IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
    // The default comes from IsDiffMode, so the caller must have applied the "mode" attribute
    // before it calls this.
    CSkinModelFactory::BuildDerivedParamInfo(info, fullId.GetString(), IConstParamInfo::TypeBoolean,
                                             0.0f, 1.0f, "normal;diff", nullptr,
                                             object->IsDiffMode() ? 1.0f : 0.0f);
    Wrapper* wrapper = new Wrapper(object, &Object::IsDiffMode, &Object::SetDiffMode, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
    return factory.PublishDerivedParam(fullId.GetString(), mask, wrapper, info);
}

} // namespace

// The course shared by the single links: check the ends, create the link unbound, give it to the
// model, queue its ends, then apply the options. A failed check returns before anything has been
// created.
bool CSkinModelFactory::CreateCurveLink(const IConstNamedAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!CheckLinkAttributes(attributes, from, to))
    {
        return false;
    }
    CCaptureCurveLink* link = new CCaptureCurveLink(nullptr, nullptr);
    // The model takes the link over before any step that can fail, so the later returns have
    // nothing to delete.
    model->AddConnection(link, 1);
    QueueLinkEnds(*this, link, from, to);
    // Only "modify" selects this trigger; any other value leaves the flag false.
    link->triggerOnModify = IsAttributeEqual(attributes, "trigger_condition", "modify");
    // The link exists and is queued by now, so a false result here means that its enabled switch
    // could not be published, not that the link is missing.
    return ApplyEnabledAttribute(*link, attributes, nullptr);
}

// Takes the same steps as CreateCurveLink for a link between two strings.
bool CSkinModelFactory::CreateStringLink(const IConstNamedAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!CheckLinkAttributes(attributes, from, to))
    {
        return false;
    }
    CCaptureStringLink* link = new CCaptureStringLink(nullptr, nullptr);
    model->AddConnection(link, 1);
    QueueLinkEnds(*this, link, from, to);
    link->triggerOnModify = IsAttributeEqual(attributes, "trigger_condition", "modify");
    return ApplyEnabledAttribute(*link, attributes, nullptr);
}

// Links a parameter to a string. It differs from the plain links in the formatter, which turns the
// number into the text that the target receives.
bool CSkinModelFactory::CreateParamToStringLink(const IConstNamedAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!CheckLinkAttributes(attributes, from, to))
    {
        return false;
    }
    CCaptureParamToStringLink* link = new CCaptureParamToStringLink(nullptr, nullptr);
    model->AddConnection(link, 1);
    QueueLinkEnds(*this, link, from, to);
    link->triggerOnModify = IsAttributeEqual(attributes, "trigger_condition", "modify");
    // The result is kept aside so that the formatter is still configured when publishing the
    // switch fails.
    const bool enabled = ApplyEnabledAttribute(*link, attributes, nullptr);
    // The return value can be dropped because ApplyValueFormat returns true on every path; a bad
    // format shows up as a message and the formatter keeps its own.
    ApplyValueFormat(link->GetFormatter(), attributes);
    return enabled;
}

// Creates a link that works over time, which is why it needs the model's timer provider on
// construction. It adds a refresh time and a duration to the options of a plain link.
bool CSkinModelFactory::CreateParamAnimatedLink(const IConstNamedAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!CheckLinkAttributes(attributes, from, to))
    {
        return false;
    }
    CCaptureParamTimeLink* link =
        new CCaptureParamTimeLink(model->GetTimerProvider(), nullptr, nullptr);
    model->AddConnection(link, 1);
    QueueLinkEnds(*this, link, from, to);
    link->triggerOnModify = IsAttributeEqual(attributes, "trigger_condition", "modify");
    const bool refreshTime = ApplyRefreshTimeAttribute(*link, attributes, nullptr);
    // The value -1 stands for "not given" and leaves the link's own duration in place. An
    // attribute that says -1 has the same effect.
    const int duration = GetIntAttribute(attributes, "duration_ms", -1);
    if (duration != -1)
    {
        link->SetDuration(duration);
    }
    const bool enabled = ApplyEnabledAttribute(*link, attributes, nullptr);
    // Both calls were made before their results are joined, so a failure to publish the refresh
    // time does not keep the enabled attribute from being applied.
    return refreshTime && enabled;
}

// Creates a parameter link with an optional transfer curve, taken either from a formula or from a
// named response curve. After the curve come the reverse, enabled and normalized options, and last
// the mode switch, which is published only if all before it succeeded.
bool CSkinModelFactory::CreateParamLink(const IConstNamedAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!CheckLinkAttributes(attributes, from, to))
    {
        return false;
    }
    CCaptureParamLink* link = new CCaptureParamLink(nullptr, nullptr);
    model->AddConnection(link, 1);
    QueueLinkEnds(*this, link, from, to);
    link->triggerOnModify = IsAttributeEqual(attributes, "trigger_condition", "modify");
    // Has to come before PublishModeSwitch, which reads the mode back as the default of the
    // switch.
    link->SetDiffMode(IsAttributeEqual(attributes, "mode", "diff"));

    bool curveOk = true;
    const char* formula = attributes.GetAttribute("formula");
    // A formula takes precedence: when the attribute is present, "response_curve" is not looked
    // at, even if the formula turns out to be invalid.
    if (formula != nullptr)
    {
        // The formula has to be accounted for before it is compiled. A refusal ends the element at
        // this point, with the link already registered and its ends queued.
        if (!SpendFormula(formula))
            return false;
        const char* variable = attributes.GetAttribute("variable");
        // The formula is a function of one variable, called "x" unless the "variable" attribute
        // renames it. With variable "t" the formula has to be written in t.
        Math::IFunction* curve = Formula::CFormulaCompiler().CompileFunctionFormula(
            formula, variable != nullptr ? variable : "x");
        if (curve != nullptr)
        {
            link->SetCurve(curve, 1);
        }
        else
        {
            AddMessage(0, "Cannot create curve for link, invalid formula.");
            // The failure is only noted, so the link still gets its remaining options; the element
            // then reports false and publishes no mode switch.
            curveOk = false;
        }
    }
    else
    {
        link->SetResponseCurve(ParseResponseCurve(attributes, "response_curve"));
    }

    // Each result goes into its own variable. Joining the calls with && would skip the second one,
    // and its attribute, whenever the first failed.
    const bool reverse = ApplyReverseAttribute(*link, attributes, nullptr);
    const bool enabled = ApplyEnabledAttribute(*link, attributes, nullptr);
    link->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));
    bool result = enabled && curveOk && reverse;
    // The id is tested for presence only; GetDerivedParamExposure deals with an empty one by
    // returning a zero mask.
    if (result && attributes.GetAttribute("id") != nullptr)
    {
        result = PublishModeSwitch<DataModel::CParamLinkModeWrapper>(*this, attributes, link);
    }
    return result;
}

// Joins two parameters through id1 and id2. Apart from the constraint and the missing formula, it
// takes the same options as CreateParamLink, in a similar order.
bool CSkinModelFactory::CreateParamConnection(const IConstNamedAttributes& attributes)
{
    Core::CCharString id1;
    Core::CCharString id2;
    if (!CheckConnectionAttributes(attributes, id1, id2))
    {
        return false;
    }
    CCaptureParamConnection* connection = new CCaptureParamConnection(nullptr, nullptr);
    model->AddConnection(connection, 1);
    // Both ends have the same type here, while QueueLinkEnds expects separate source and target
    // types, so the two commands are queued by hand. id1 becomes the source and id2 the target.
    typedef CCaptureParamConnection::TParam TParam;
    AddPendingConnection(new TConnectCommand<CCaptureParamConnection, TParam>(
        objects, connection, [](CCaptureParamConnection& c, TParam* p) { c.SetSource(p); },
        id1.GetString()));
    AddPendingConnection(new TConnectCommand<CCaptureParamConnection, TParam>(
        objects, connection, [](CCaptureParamConnection& c, TParam* p) { c.SetTarget(p); },
        id2.GetString()));
    connection->SetResponseCurve(ParseResponseCurve(attributes, "response_curve"));
    connection->SetDiffMode(IsAttributeEqual(attributes, "mode", "diff"));
    // Constrained is the default; only "false" lifts it.
    connection->SetConstrained(!IsAttributeEqual(attributes, "constraint", "false"));
    const bool reverse = ApplyReverseAttribute(*connection, attributes, nullptr);
    const bool enabled = ApplyEnabledAttribute(*connection, attributes, nullptr);
    bool result = reverse && enabled;
    connection->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));
    // As with the parameter link, the mode switch needs an id and the success of the switches
    // before it, and it reads the mode set above.
    if (result && attributes.GetAttribute("id") != nullptr)
    {
        result = PublishModeSwitch<DataModel::CParamConnectionModeWrapper>(*this, attributes,
                                                                           connection);
    }
    return result;
}

bool CSkinModelFactory::CreateParamMultiLink(const IConstNamedAttributes& attributes)
{
    // Registered before the attributes are examined: a multi-link with a missing end stays in
    // the model, unbound.
    CMultipleCaptureParamLink* link = new CMultipleCaptureParamLink();
    model->AddConnection(link, 1);
    // The result is held back until the end, so that a link with a setup failure still receives
    // its combine function, normalization, reverse state and trigger limits.
    const bool setUp = SetupMultipleLink(attributes, link);
    // An absent or unknown "mux_function" gives the mean, so the link gets a valid function in any
    // case.
    link->SetCombineFunction(GetParamCombineFunction(attributes));
    link->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));
    const bool reverse = ApplyReverseAttribute(*link, attributes, nullptr);
    // It is the presence of the attribute that turns the limit on, not its value: "0" sets a lower
    // limit of zero, while leaving it out means no limit at all. The upper limit below works the
    // same way.
    if (attributes.GetAttribute("trigger_min") != nullptr)
    {
        link->SetUseTriggerMin(true);
        link->SetTriggerMin(GetFloatAttribute(attributes, "trigger_min", 0.0f));
    }
    if (attributes.GetAttribute("trigger_max") != nullptr)
    {
        link->SetUseTriggerMax(true);
        link->SetTriggerMax(GetFloatAttribute(attributes, "trigger_max", 0.0f));
    }
    return setUp && reverse;
}

// Like the parameter multi-link, it is given to the model before its attributes are examined, so
// it stays there even if the setup fails.
bool CSkinModelFactory::CreateCurveMultiLink(const IConstNamedAttributes& attributes)
{
    CMultipleCaptureCurveLink* link = new CMultipleCaptureCurveLink();
    model->AddConnection(link, 1);
    // The list keeps a second pointer to a link that the model owns, so its entries must not be
    // deleted through it nor used after the model has let the link go.
    curveMultiLinks.push_back(link);
    const bool setUp = SetupMultipleLink(attributes, link);
    Math::TNFunctionsAggregate<Math::IFunction>* operation =
        CreateCurveCombineOperation(attributes);
    // Null means no known operator was given, and the link then keeps its built-in combination.
    if (operation != nullptr)
    {
        // The operation is lent by reference and remains the property of this method, which
        // deletes it right after.
        link->SetCombineOperation(*operation);
        delete operation;
    }
    return setUp;
}

// The string variant has no combine function; a separator takes its place. It is applied even when
// the setup failed, and its attribute is passed on as read, null included.
bool CSkinModelFactory::CreateStringMultiLink(const IConstNamedAttributes& attributes)
{
    CMultipleCaptureStringLink* link = new CMultipleCaptureStringLink();
    model->AddConnection(link, 1);
    const bool setUp = SetupMultipleLink(attributes, link);
    link->SetSeparator(attributes.GetAttribute("separator"));
    return setUp;
}

} // namespace Orvex::SkinEngine

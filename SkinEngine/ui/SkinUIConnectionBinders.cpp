/*
 * Resolves the identifiers in an element's attributes into connections that are made later, when
 * the named objects exist. Most binders pick an attribute and the model's default object of the
 * kind, then go through BindConnector, which queues the connection on the elements handler. A
 * parameter description has no connector, so its binder queues the connecting command and
 * registers the restoring one itself. The charge functions likewise hand the handler a counting
 * function to run after linking, because what a viewer shows is not settled before that.
 */
#include "SkinEngine/ui/SkinUIConnectionBinders.h"

#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Controls/ICurveViewer.h"
#include "datamodel/Controls/ISurfaceViewer.h"
#include "datamodel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "datamodel/Objects/IConstAction.h"

namespace Orvex::SkinEngine
{

namespace
{

// The value of prefix + name, null when absent.
const char* GetPrefixedAttribute(const Containers::IConstNamedAttributes& attributes,
                                 const char* prefix, const char* name)
{
    Core::CCharString fullName(prefix != nullptr ? prefix : "");
    fullName.Append(name);
    return attributes.GetAttribute(fullName.GetString());
}

// Object is deduced from both the connector and the default, so the two must have exactly the same
// type. The connector is handed over by address and has to outlive the queued connection.
template <class Object>
void BindConnector(CSkinUIElementsHandler& handler, Core::TIConnect<Object>& connector,
                   const char* id, Object& defaultObject)
{
    // Only a missing attribute stops here; an empty identifier is still queued.
    if (id == nullptr)
    {
        return;
    }
    handler.QueueConnection<Core::TIConnect<Object>, Object>(
        &connector, &Core::TIConnect<Object>::Connect, id, defaultObject);
}

ISkinModel& GetModel(CSkinUIElementsHandler& handler)
{
    return handler.GetSkinUI().GetSkinModel();
}

// The function objects evaluating a curve once runs, counted up to limit.
long long CurveEvaluation(DataModel::Controls::ICurveViewer* viewer, long long limit)
{
    // A null viewer counts as 0, which lets the two-curve charge pass its optional second viewer
    // without a test.
    return viewer != nullptr ? viewer->GetCurve().GetValue().CountFunctions(limit) : 0;
}

} // namespace

void ChargeLinkedEvaluation(CSkinUIElementsHandler& handler,
                            DataModel::Controls::ISurfaceViewer& viewer, long long samples,
                            long long charged)
{
    handler.AddLinkedEvaluationCharge(
        samples, charged,
        [&viewer](long long limit) -> long long
        {
            // Read inside the function, not when the charge is added, so that it sees the surface
            // the viewer was linked to. The viewer is captured by reference and must still exist
            // then.
            const TConstSurfaceObject* surface = viewer.GetSurface();
            if (surface == nullptr)
            {
                return 0;
            }
            using DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
            // A history is recognised before the general count because its cost lies in the curve
            // copies it interpolates between: with 5 sample functions it counts 1 + 2 * 5 = 11.
            if (const auto* history = dynamic_cast<const CCaptureSurfaceFromCurveOverTime*>(surface))
            {
                return 1 + 2 * history->CountSampleFunctions();
            }
            return surface->GetValue().CountFunctions(limit);
        });
}

void ChargeLinkedEvaluation(CSkinUIElementsHandler& handler,
                            DataModel::Controls::ICurveViewer& viewer,
                            DataModel::Controls::ICurveViewer* other, long long samples,
                            long long charged)
{
    handler.AddLinkedEvaluationCharge(
        samples, charged,
        [&viewer, other](long long limit)
        {
            const long long first = CurveEvaluation(&viewer, limit);
            // The second curve gets only what the first left of the limit, and the early return
            // keeps that remainder from going negative. With a limit of 10, a first count of 4
            // leaves 6, and a first count of 12 is returned at once.
            return first > limit ? first : first + CurveEvaluation(other, limit - first);
        });
}

void BindAction(CSkinUIElementsHandler& handler,
                Core::TIConnect<DataModel::Objects::IConstAction>& connector,
                const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("action");
    // "action" wins whenever it is present, even if empty. With both attributes absent id stays
    // null and BindConnector queues nothing.
    if (id == nullptr)
    {
        id = attributes.GetAttribute("action_id");
    }
    BindConnector(handler, connector, id, GetModel(handler).GetDefaultAction());
}

void BindSurface(CSkinUIElementsHandler& handler, Core::TIConnect<TConstSurfaceObject>& connector,
                 const Containers::IConstNamedAttributes& attributes)
{
    TConstSurfaceObject& fallback = GetModel(handler).GetDefaultSurface();
    BindConnector(handler, connector, attributes.GetAttribute("surface_id"), fallback);
}

void BindConstParam(CSkinUIElementsHandler& handler, Core::TIConnect<TConstParamObject>& connector,
                    const Containers::IConstNamedAttributes& attributes)
{
    // The default parameter is viewed here through its read-only type, because BindConnector needs
    // the default and the connector to agree on Object. BindParam passes the same default directly
    // as a writable one.
    TConstParamObject& fallback = GetModel(handler).GetDefaultParam();
    BindConnector(handler, connector, attributes.GetAttribute("param_id"), fallback);
}

// The configuration takes the description through a setter, so both halves of what QueueConnection
// does for the other binders are written out here. config is held by address in both commands and
// has to outlive them.
void BindParamInfo(CSkinUIElementsHandler& handler, DataModel::Controls::CParamViewerConfig& config,
                   const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    using DataModel::Controls::CParamViewerConfig;
    using DataModel::Objects::IConstParamInfo;
    const char* id = GetPrefixedAttribute(attributes, prefix, "param_info_id");
    if (id == nullptr)
    {
        return;
    }
    // The lookup is by the description's own interface; SetParamInfo takes it as const.
    handler.GetModelFactory().AddPendingConnection(
        new TConnectByRefCommand<CParamViewerConfig, IConstParamInfo>(
            &handler.GetModelFactory().GetObjectDictionary(), &config,
            [](CParamViewerConfig& target, IConstParamInfo& info) { target.SetParamInfo(info); },
            id));
    // The restoring command: it calls the same setter with the description of the model's default
    // parameter, which is fetched now and not when the command runs.
    typedef Core::TArgCommand<CParamViewerConfig, const IConstParamInfo&> TDisconnect;
    handler.GetSkinUI().AddEventConnection(new Core::TArgCommandWrapper<TDisconnect>(
        TDisconnect(&config, &CParamViewerConfig::SetParamInfo),
        GetModel(handler).GetDefaultParam().GetInfo()));
}

void BindString(CSkinUIElementsHandler& handler, Core::TIConnect<TStringObject>& connector,
                const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    BindConnector(handler, connector, GetPrefixedAttribute(attributes, prefix, "string_id"),
                  GetModel(handler).GetDefaultString());
}

void BindConstString(CSkinUIElementsHandler& handler,
                     Core::TIConnect<TConstStringObject>& connector,
                     const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    // Same default object as in BindString, seen through the read-only type so that the template
    // deduction matches the connector.
    TConstStringObject& fallback = GetModel(handler).GetDefaultString();
    BindConnector(handler, connector, GetPrefixedAttribute(attributes, prefix, "string_id"),
                  fallback);
}

void BindCurve(CSkinUIElementsHandler& handler, Core::TIConnect<TConstCurveObject>& connector,
               const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    TConstCurveObject& fallback = GetModel(handler).GetDefaultCurve();
    BindConnector(handler, connector, GetPrefixedAttribute(attributes, prefix, "curve_id"),
                  fallback);
}

// With the prefix "x_" the attribute read is "x_param_id"; a null prefix reads plain "param_id".
void BindParam(CSkinUIElementsHandler& handler, Core::TIConnect<TParamObject>& connector,
               const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    BindConnector(handler, connector, GetPrefixedAttribute(attributes, prefix, "param_id"),
                  GetModel(handler).GetDefaultParam());
}

} // namespace Orvex::SkinEngine

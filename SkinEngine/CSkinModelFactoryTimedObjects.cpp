// The time-based and value elements of a model section: an animated parameter, the histories of a
// parameter and of a curve, and parameters reading a curve or a surface at a point. Each object is
// registered under its identifier; its sources are queued as connect commands and, until the
// section is linked, it reads the model's placeholder objects.

#include "SkinEngine/CSkinModelFactory.h"

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/System/ITimerProvider.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Objects/CCaptureCurveValueParam.h"
#include "datamodel/Objects/CCaptureParamAnimation.h"
#include "datamodel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "datamodel/Objects/CCaptureSurfaceValueParam.h"
#include "datamodel/Objects/CCurveFromParamOverTime.h"
#include "datamodel/Objects/HistorySizing.h"

namespace Orvex::SkinEngine
{

using Containers::IConstNamedAttributes;
using DataModel::Objects::CCaptureCurveValueParam;
using DataModel::Objects::CCaptureParamAnimation;
using DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using DataModel::Objects::CCaptureSurfaceValueParam;
using DataModel::Objects::CCurveFromParamOverTime;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
namespace HistorySizing = DataModel::Objects::HistorySizing;

namespace
{

// Turns the attributes of one skin element into a live model object. The creating methods share a
// path: check the id, ask the exposure for a mask, build the object, register it with the model,
// then queue connections by identifier for the later linking. A zero mask ends the path early with
// true, so true does not prove that an object exists. The two histories also charge the parser's
// budget before they allocate, and finish by publishing a pause switch. A false result can come
// after registration, in which case the object stays in the model with whatever was already
// queued.
bool HasNonEmptyAttribute(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetAttribute(name);
    return value != nullptr && value[0] != 0;
}

// The id + ".paused" switch of an over-time object ("running;paused"), when referenced. The
// object has no paused event, so the wrapper announces its own writes.
template <class Wrapper, class Object>
bool PublishPausedSwitch(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                         Object* object)
{
    Core::CCharString fullId;
    const int mask = factory.GetDerivedParamExposure(attributes, "paused", fullId);
    // No exposure for the switch is a normal case, not a failure: the caller returns this result
    // as its own.
    if (mask == 0)
    {
        return true;
    }
    CParamInfo info(IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
    // The last argument is read from the object at this moment, so callers must apply the "paused"
    // attribute first: a history created with paused="true" passes 1, a running one 0.
    CSkinModelFactory::BuildDerivedParamInfo(info, fullId.GetString(), IConstParamInfo::TypeBoolean,
                                             0.0f, 1.0f, "running;paused", nullptr,
                                             object->IsPaused() ? 1.0f : 0.0f);
    // The wrapper works on the object itself through IsPaused and SetPaused and keeps no separate
    // switch state here, so the object has to outlive it.
    Wrapper* wrapper = new Wrapper(object, &Object::IsPaused, &Object::SetPaused, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    return factory.PublishDerivedParam(fullId.GetString(), mask, wrapper, info);
}

} // namespace

// Unlike the other methods here, this one demands its source identifier up front: an empty or
// absent param_id fails before anything is built.
bool CSkinModelFactory::CreateParamAnimator(const IConstNamedAttributes& attributes)
{
    if (!HasNonEmptyAttribute(attributes, "id") || !HasNonEmptyAttribute(attributes, "param_id"))
    {
        AddMessage(0, "Cannot create parameter animator, id field is empty.");
        return false;
    }
    const char* id = attributes.GetAttribute("id");
    const int mask = exposure->GetParamExposure(id);
    // Tested before the timer, so an animator nobody uses does not fail in a model without timers.
    if (mask == 0)
    {
        return true;
    }
    // The animation steps on the model's timer and takes it by reference: a model built without
    // timers cannot animate.
    System::ITimerProvider* timer = model->GetTimerProvider();
    if (timer == nullptr)
    {
        AddMessage(0, "Cannot create parameter animator, the model has no timer.");
        return false;
    }
    // Starts with a null target instead of a placeholder object; the command queued below supplies
    // the parameter through Connect.
    CCaptureParamAnimation* animation = new CCaptureParamAnimation(*timer, nullptr);
    // Registration comes before the connection and the queued command, so a refused identifier
    // leaves neither of them pointing at this animation.
    if (!model->AddDisconnectableParam(id, animation, mask, 1))
    {
        return false;
    }
    RecordPersistentAndExposed(id, attributes);
    // Also a connection, so that disconnecting the model disconnects the animation.
    model->AddConnection(animation, 0);
    AddPendingConnection(new TConnectByRefCommand<CCaptureParamAnimation, TParamObject>(
        objects, animation, [](CCaptureParamAnimation& a, TParamObject& p) { a.Connect(p); },
        attributes.GetAttribute("param_id")));
    // Both results are held and combined only at the end. Joining the calls with && here would
    // skip the enabled attribute whenever the refresh time failed.
    const bool refreshTime = ApplyRefreshTimeAttribute(*animation, attributes, nullptr);
    const bool enabled = ApplyEnabledAttribute(*animation, attributes, nullptr);
    const int duration = GetIntAttribute(attributes, "duration_ms", -1);
    // -1 stands for an absent attribute, so duration_ms="-1" also keeps the animation's own
    // duration, while 0 is passed on.
    if (duration != -1)
    {
        animation->SetDuration(duration);
    }
    // False at this point only reports a bad attribute: the animator is already registered and its
    // connection queued.
    return refreshTime && enabled;
}

// Samples a parameter over time into a curve. It is therefore published under the curve exposure,
// although its source is a parameter.
bool CSkinModelFactory::CreateCurveFromParamOverTime(const IConstNamedAttributes& attributes)
{
    if (!HasNonEmptyAttribute(attributes, "id"))
    {
        AddMessage(0, "Cannot create curve, id field is empty.");
        return false;
    }
    const char* id = attributes.GetAttribute("id");
    const int mask = exposure->GetCurveExposure(id);
    if (mask == 0)
    {
        return true;
    }
    // Charged what its ring holds before it is made (at the history's own period, 50 ms, when
    // none is given): a skin's histories are as many as its elements.
    const int durationMs = GetIntAttribute(attributes, "duration_ms", 5000);
    // Without a parser there is no budget and nothing is charged. With neither attribute given,
    // the charge is the sample count for 5000 ms at the refresh period derived from 50. A refusal
    // returns before the allocation, so there is nothing to undo.
    if (parser != nullptr &&
        !parser->GetBudget().SpendHistory(HistorySizing::SampleCount(
            static_cast<float>(durationMs),
            HistorySizing::RefreshPeriod(GetIntAttribute(attributes, "refresh_time_ms", 50)))))
    {
        return false;
    }
    CCurveFromParamOverTime* curve =
        new CCurveFromParamOverTime(&model->GetDefaultParam(), model->GetTimerProvider());
    // Must be the same value the budget was charged for, or the ring and its cost would drift
    // apart.
    curve->SetDuration(durationMs);
    // The result is only remembered here, so that a bad refresh time does not prevent the curve
    // from being registered and connected.
    const bool refreshTime = ApplyRefreshTimeAttribute(*curve, attributes, nullptr);
    curve->GetInfoForWrite().SetComment(attributes.GetAttribute("comment"));
    curve->GetInfoForWrite().SetName(attributes.GetAttribute("name"));
    // Has to precede PublishPausedSwitch, which takes the switch's default from the object's
    // current state.
    curve->SetPaused(IsAttributeEqual(attributes, "paused", "true"));
    if (!model->AddDisconnectableConstCurve(id, curve, mask, 1))
    {
        return false;
    }
    RecordPersistentAndExposed(id, attributes);
    // An absent param_id is queued as the empty identifier: the linking reports it as unknown
    // and the curve keeps the placeholder.
    AddPendingConnection(new TConnectByRefCommand<CCurveFromParamOverTime, TConstParamObject>(
        objects, curve, [](CCurveFromParamOverTime& c, TConstParamObject& p) { c.SetParam(&p); },
        attributes.GetAttribute("param_id")));
    // A bad refresh time fails the element without publishing its pause switch; the curve itself
    // remains in the model.
    if (!refreshTime)
    {
        return false;
    }
    return PublishPausedSwitch<DataModel::CCurveFromParamOverTimePausedWrapper>(*this, attributes,
                                                                                curve);
}

// Follows CreateCurveFromParamOverTime step by step with a curve as the source; an absent curve_id
// is likewise queued rather than rejected here.
bool CSkinModelFactory::CreateSurfaceFromCurveOverTime(const IConstNamedAttributes& attributes)
{
    // Fails without a message, unlike its curve counterpart.
    if (!HasNonEmptyAttribute(attributes, "id"))
    {
        return false;
    }
    const char* id = attributes.GetAttribute("id");
    const int mask = exposure->GetSurfaceExposure(id);
    if (mask == 0)
    {
        return true;
    }
    // The charge is a fixed maximum, independent of the attributes: a duration_ms of 1000 costs as
    // much as one of 60000.
    if (parser != nullptr && !parser->GetBudget().SpendHistory(HistorySizing::MaxHeldFunctions))
    {
        return false;
    }
    CCaptureSurfaceFromCurveOverTime* surface =
        new CCaptureSurfaceFromCurveOverTime(&model->GetDefaultCurve(), model->GetTimerProvider());
    surface->SetDuration(GetIntAttribute(attributes, "duration_ms", 5000));
    const bool refreshTime = ApplyRefreshTimeAttribute(*surface, attributes, nullptr);
    surface->GetInfoForWrite().SetComment(attributes.GetAttribute("comment"));
    surface->GetInfoForWrite().SetName(attributes.GetAttribute("name"));
    surface->SetPaused(IsAttributeEqual(attributes, "paused", "true"));
    if (!model->AddDisconnectableConstSurface(id, surface, mask, 1))
    {
        return false;
    }
    RecordPersistentAndExposed(id, attributes);
    AddPendingConnection(
        new TConnectByRefCommand<CCaptureSurfaceFromCurveOverTime, TConstCurveObject>(
            objects, surface,
            [](CCaptureSurfaceFromCurveOverTime& s, TConstCurveObject& c) { s.SetCurve(&c); },
            attributes.GetAttribute("curve_id")));
    if (!refreshTime)
    {
        return false;
    }
    return PublishPausedSwitch<DataModel::CSurfaceFromCurveOverTimePausedWrapper>(*this, attributes,
                                                                                  surface);
}

// The result is a single value, so it is published under the parameter exposure even though it
// reads a curve.
bool CSkinModelFactory::CreateCurveValueParam(const IConstNamedAttributes& attributes)
{
    if (!HasNonEmptyAttribute(attributes, "id"))
    {
        AddMessage(0, "Cannot create curve, id field is empty.");
        return false;
    }
    const char* id = attributes.GetAttribute("id");
    const int mask = exposure->GetParamExposure(id);
    if (mask == 0)
    {
        return true;
    }
    // Both sources start as the model's defaults, so the parameter has something to read before
    // linking and for any source that is never connected.
    CCaptureCurveValueParam* param =
        new CCaptureCurveValueParam(&model->GetDefaultCurve(), &model->GetDefaultParam());
    // Registered before the source attributes are examined, so a missing one makes the method fail
    // with the parameter already in the model.
    if (!model->AddDisconnectableConstParam(id, param, mask, 1))
    {
        return false;
    }
    const char* curveId = attributes.GetAttribute("curve_id");
    // Only an absent attribute counts as missing; an empty one is queued and left to the linking.
    if (curveId != nullptr)
    {
        AddPendingConnection(new TConnectCommand<CCaptureCurveValueParam, TConstCurveObject>(
            objects, param, [](CCaptureCurveValueParam& p, TConstCurveObject* c) { p.SetCurve(c); },
            curveId));
        const char* xId = attributes.GetAttribute("x_param_id");
        // When curve_id is present but x_param_id is not, the curve's command stays queued
        // although the method returns false.
        if (xId != nullptr)
        {
            AddPendingConnection(new TConnectCommand<CCaptureCurveValueParam, TConstParamObject>(
                objects, param,
                [](CCaptureCurveValueParam& p, TConstParamObject* x) { p.SetXParam(x); }, xId));
            return true;
        }
    }
    AddMessage(0, "Cannot create curve, an id field is missing.");
    return false;
}

// The two-coordinate form of CreateCurveValueParam: true requires a surface and both coordinates,
// looked up in that order.
bool CSkinModelFactory::CreateSurfaceValueParam(const IConstNamedAttributes& attributes)
{
    if (!HasNonEmptyAttribute(attributes, "id"))
    {
        AddMessage(0, "Cannot create surface, id field is empty.");
        return false;
    }
    const char* id = attributes.GetAttribute("id");
    const int mask = exposure->GetParamExposure(id);
    if (mask == 0)
    {
        return true;
    }
    // Until they are linked, x and y share one default parameter and so read the same value.
    CCaptureSurfaceValueParam* param = new CCaptureSurfaceValueParam(
        &model->GetDefaultSurface(), &model->GetDefaultParam(), &model->GetDefaultParam());
    if (!model->AddDisconnectableConstParam(id, param, mask, 1))
    {
        return false;
    }
    typedef CCaptureSurfaceValueParam P;
    const char* surfaceId = attributes.GetAttribute("surface_id");
    if (surfaceId != nullptr)
    {
        AddPendingConnection(new TConnectCommand<P, TConstSurfaceObject>(
            objects, param, [](P& p, TConstSurfaceObject* s) { p.SetSurface(s); }, surfaceId));
        const char* xId = attributes.GetAttribute("x_param_id");
        if (xId != nullptr)
        {
            AddPendingConnection(new TConnectCommand<P, TConstParamObject>(
                objects, param, [](P& p, TConstParamObject* x) { p.SetXParam(x); }, xId));
            const char* yId = attributes.GetAttribute("y_param_id");
            // Each nested test keeps what was queued before it. With surface_id and x_param_id but
            // no y_param_id, two commands remain, y keeps the default parameter, and the message
            // below is reported with false.
            if (yId != nullptr)
            {
                AddPendingConnection(new TConnectCommand<P, TConstParamObject>(
                    objects, param, [](P& p, TConstParamObject* y) { p.SetYParam(y); }, yId));
                return true;
            }
        }
    }
    AddMessage(0, "Cannot create surface, an id field is missing.");
    return false;
}

} // namespace Orvex::SkinEngine

/*
 * Keeps a skin's parameters, curves, surfaces, strings, actions and collections under string
 * identifiers and publishes them as dynamic objects made of interface facets. The typed Add
 * methods choose a facet builder and a description step, then pass through RegisterObject, which
 * fills allObjects and settles ownership; ExposeObject can afterwards copy an entry of allObjects
 * into exposedObjects. Objects that need disconnecting are also listed in disconnectables or
 * connections, which DisconnectAll walks before owned objects are deleted. Clear runs that
 * sequence in full: disconnect, empty the dictionaries, then delete. Formula costs are a separate
 * table with its own lock.
 */
#include "SkinEngine/CSkinModel.h"

#include "SkinEngine/FindDynamicObject.h"
#include "core/Core/IDisconnect.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/CoreUtilities/TDestroyAdapter.h"
#include "core/Runtime/CDynamicObject.h"
#include "datamodel/IDisconnectAndPause.h"
#include "datamodel/IProxyValueUpdate.h"
#include "datamodel/Objects/CParamInfo.h"

namespace Orvex::SkinEngine
{

using DataModel::Objects::CParamInfo;

namespace
{
// The members of a published object: its value-changed provider and its read-only interface,
// then, for writable objects, the writable interface, and for timer proxies their period.
template <class TConst> void AddConstMembers(Runtime::CDynamicObject& members, const TConst* object)
{
    // GetPersistenceEvent looks for this facet first, so whatever is built through here reports
    // its changes by its value event.
    AddFacetMember<Core::IValueChangedEventProvider>(members, object);
    AddFacetMember<TConst>(members, object);
}

template <class TConst, class TWritable>
void AddWritableMembers(Runtime::CDynamicObject& members, const TWritable* object)
{
    // TConst is named explicitly because it cannot be deduced from a writable pointer; the pointer
    // converts to the read-only interface in this call.
    AddConstMembers<TConst>(members, object);
    AddFacetMember<TWritable>(members, object);
}

// A function object rather than a function, so it can be passed to RegisterObject without fixing
// the object type. The call operator deduces O from the concrete wrapper or proxy, and the
// conversion to the interface happens inside AddConstMembers.
template <class TConst> struct CConstMembers
{
    template <class O> void operator()(Runtime::CDynamicObject& members, const O* object) const
    {
        AddConstMembers<TConst>(members, object);
    }
};

template <class TConst, class TWritable> struct CWritableMembers
{
    template <class O> void operator()(Runtime::CDynamicObject& members, const O* object) const
    {
        AddWritableMembers<TConst, TWritable>(members, object);
    }
};

// Wraps another builder instead of repeating it: CTimerProxyMembers<CParamMembers> yields the
// value event, the read-only and the writable facet, then IRefreshTime. O must therefore convert
// to IRefreshTime as well as to the interfaces the inner builder needs.
template <class Members> struct CTimerProxyMembers
{
    template <class O> void operator()(Runtime::CDynamicObject& members, const O* object) const
    {
        Members()(members, object);
        AddFacetMember<Core::IRefreshTime>(members, object);
    }
};

typedef CConstMembers<TConstParamObject> CConstParamMembers;
typedef CWritableMembers<TConstParamObject, TParamObject> CParamMembers;
typedef CConstMembers<TConstCurveObject> CConstCurveMembers;
typedef CWritableMembers<TConstCurveObject, TCurveObject> CCurveMembers;
typedef CConstMembers<TConstSurfaceObject> CConstSurfaceMembers;
typedef CWritableMembers<TConstSurfaceObject, TSurfaceObject> CSurfaceMembers;
typedef CConstMembers<TConstStringObject> CConstStringMembers;
typedef CWritableMembers<TConstStringObject, TStringObject> CStringMembers;

// Strings, actions and collections have no descriptions to publish.
struct CNoDescriptions
{
    // Returning true matters: RegisterObject overwrites its result with this answer when bit 2 is
    // set, so false would report a published string or action as refused.
    template <class O> bool operator()(const char*, const O&) const { return true; }
};

const char* const PlaceholderText = "?";

// The exposure bits of a parameter's ".default", ".min" and ".max".
constexpr int DerivedParamBits = 4 | 8 | 16;
} // namespace

// The message log goes to allObjects alone; the persistent and exposed dictionaries start with a
// null one. Both change commands are bound to this instance, so they must be removed from the
// events they listen to before the model goes away.
CSkinModel::CSkinModel(System::ITimerProvider* timer, System::IThreadInvoker* invoker,
                       CoreUtilities::CMemMessageLog* log)
    : defaultAction(nullptr, 0), timerProvider(timer), threadInvoker(invoker),
      persistentObjects(nullptr), exposedObjects(nullptr), allObjects(log),
      persistentChangeCommand(this, &CSkinModel::OnPersistentChanged),
      notifyingChangeCommand(this, &CSkinModel::OnNotifyingPersistentChanged), enabled(false)
{
    // One description serves the default parameter, both axes of the default curve and all three
    // axes of the default surface, so each of them shows "?" and a zero range.
    const CParamInfo placeholder(DataModel::Objects::IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f,
                                 PlaceholderText, PlaceholderText, "", nullptr, 1);

    defaultParam.GetInfo().CopyFrom(placeholder);
    // Set after CopyFrom so that the copied description cannot replace this text.
    defaultParam.GetInfo().SetComment("Parameter not found");
    defaultParam.SetValue(0.0f);

    defaultCurve.GetInfo().SetName(PlaceholderText);
    defaultCurve.GetInfo().SetComment("Curve not found");
    defaultCurve.GetInfo().SetXInfo(placeholder);
    defaultCurve.GetInfo().SetYInfo(placeholder);

    defaultSurface.GetInfo().SetName(PlaceholderText);
    defaultSurface.GetInfo().SetComment("Surface not found");
    defaultSurface.GetInfo().SetXInfo(placeholder);
    defaultSurface.GetInfo().SetYInfo(placeholder);
    defaultSurface.GetInfo().SetZInfo(placeholder);

    defaultString.GetInfo().SetName(PlaceholderText);
    defaultString.GetInfo().SetComment("String not found");
    defaultString.SetValue(PlaceholderText);

    defaultAction.GetInfo().SetName(PlaceholderText);
    defaultAction.GetInfo().SetComment("Action not found");
}

CSkinModel::~CSkinModel()
{
    // Clear disconnects again by itself. By then the lists are empty and the model is already
    // disabled, so the second pass mainly repeats the removal of listeners from persistentObjects,
    // which Clear has not emptied yet.
    DisconnectAll();
    Clear();
}

bool CSkinModel::IsEnabled() const
{
    return enabled;
}

Core::IEventProvider& CSkinModel::GetEnableChangedEventProvider()
{
    return enableChanged;
}

// Listeners hear about real changes alone: setting the current state again returns early. The flag
// is stored before the notification, so a listener that calls IsEnabled sees the new state.
void CSkinModel::SetEnabled(bool newEnabled)
{
    if (newEnabled == enabled)
    {
        return;
    }
    enabled = newEnabled;
    enableChanged.Notify();
}

const char* CSkinModel::GetName() const
{
    return name.GetString();
}

void CSkinModel::SetName(const char* newName)
{
    name.SetString(newName);
}

TParamObject& CSkinModel::GetDefaultParam()
{
    return defaultParam;
}

TCurveObject& CSkinModel::GetDefaultCurve()
{
    return defaultCurve;
}

TStringObject& CSkinModel::GetDefaultString()
{
    return defaultString;
}

TSurfaceObject& CSkinModel::GetDefaultSurface()
{
    return defaultSurface;
}

DataModel::Objects::IConstAction& CSkinModel::GetDefaultAction()
{
    return defaultAction;
}

System::ITimerProvider* CSkinModel::GetTimerProvider()
{
    return timerProvider;
}

System::IThreadInvoker* CSkinModel::GetThreadInvoker()
{
    return threadInvoker;
}

// The steps every registration shares: publish the object itself (bit 1), then its
// descriptions (bit 2), then take ownership. A refused identifier skips the descriptions.
template <class O, class Build, class Describe>
bool CSkinModel::RegisterObject(const char* id, O* object, int exposureMask, int ownership,
                                Build build, Describe describe)
{
    // Null is the one refusal that leaves nothing to own, so the ownership step is skipped too.
    if (object == nullptr)
    {
        return false;
    }
    bool result = true;
    if ((exposureMask & 1) != 0)
    {
        // The builder receives the concrete pointer and adds one facet per interface. The facets
        // refer to the registered object, which therefore has to outlive its entry in allObjects
        // unless that entry is removed first.
        Runtime::CDynamicObject* members = new Runtime::CDynamicObject();
        build(*members, object);
        result = allObjects.Add(id, members, 1);
    }
    // Bit 2 works without bit 1: a mask of 2 publishes the descriptions while the object itself
    // stays out of allObjects, because result is still true here.
    if (result && (exposureMask & 2) != 0)
    {
        result = describe(id, *object);
    }
    // Ownership is settled whatever result says. A caller that passed 1 with a non-null object
    // must not delete it after a false return, since it is already in ownedObjects or gone.
    if (ownership == 1)
    {
        // With mask 0 nothing can refer to the object, so it is deleted at once and the call still
        // returns true; the caller's pointer is then dangling. A mask of 4 publishes nothing in
        // this method, yet it is nonzero, so the object is kept for the derived entries that
        // RegisterParam adds.
        if (exposureMask != 0)
        {
            AddOwnedObject(new CoreUtilities::TDestroyAdapter<O>(object));
        }
        else
        {
            delete object;
        }
    }
    return result;
}

namespace
{
// Descriptions of parameters, curves and surfaces, published through the model.
struct CParamDescriptions
{
    // A reference, not a copy: the functor is built for a single registration call and must not
    // outlive the model.
    CSkinModel& model;
    template <class O> bool operator()(const char* id, const O& object) const
    {
        return model.AddInfoObject(id, object.GetInfo());
    }
};
struct CCurveDescriptions
{
    CSkinModel& model;
    template <class O> bool operator()(const char* id, const O& object) const
    {
        return model.AddCurveInfoObjects(id, object.GetInfo());
    }
};
struct CSurfaceDescriptions
{
    CSkinModel& model;
    template <class O> bool operator()(const char* id, const O& object) const
    {
        return model.AddSurfaceInfoObjects(id, object.GetInfo());
    }
};
} // namespace

// Adds the derived entries of a parameter to the common steps. DerivedParamBits is 4 + 8 + 16 =
// 28, so a mask of 3 stops after the descriptions, while 19 (1 + 2 + 16) goes on to
// AddParamSubObjects, which gets the whole mask to pick from.
template <class O, class Build>
bool CSkinModel::RegisterParam(const char* id, O* object, int exposureMask, int ownership,
                               Build build)
{
    const bool result =
        RegisterObject(id, object, exposureMask, ownership, build, CParamDescriptions{*this});
    // Both conditions protect the dereference. A null object gave false, and a derived bit means
    // the mask is nonzero, so RegisterObject cannot have deleted the object.
    return result && (exposureMask & DerivedParamBits) != 0
               ? AddParamSubObjects(id, *object, exposureMask)
               : result;
}

// Remembers a registered object in a list and passes the registration result through. The
// registration is an argument of this call, so it has finished, deletion included, before the body
// runs. The list does not own its entries; ownership stays with ownedObjects or the caller.
template <class T, class O>
bool CSkinModel::Keep(std::vector<T*>& list, O* object, int exposureMask, bool registered)
{
    // Converted only when kept: an object registered unexposed may already be deleted.
    if (registered && exposureMask != 0)
    {
        list.push_back(object);
    }
    return registered;
}

bool CSkinModel::AddParam(const char* id, DataModel::Objects::CCaptureParam* object,
                          int exposureMask, int ownership)
{
    // Repeats the shape of RegisterParam instead of calling it, because a capture parameter gets
    // its derived entries from AddEditableParamSubObjects.
    bool result = RegisterObject(id, object, exposureMask, ownership, CParamMembers(),
                                 CParamDescriptions{*this});
    if (result && (exposureMask & DerivedParamBits) != 0)
    {
        result = AddEditableParamSubObjects(id, *object, exposureMask);
    }
    return result;
}

// Once kept, the wrapper is called by DisconnectAll, so a caller that retains ownership has to
// keep it alive until then or until the list is cleared.
bool CSkinModel::AddDisconnectableParam(const char* id, TParamWrapper* object, int exposureMask,
                                        int ownership)
{
    return Keep(disconnectables, object, exposureMask,
                RegisterParam(id, object, exposureMask, ownership, CParamMembers()));
}

// Tracked proxies go to trackedProxies, not disconnectables: DisconnectAll forgets them without
// calling Disconnect on them.
bool CSkinModel::AddTrackedParam(const char* id, TParamProxy* object, int exposureMask,
                                 int ownership)
{
    return Keep(trackedProxies, object, exposureMask,
                RegisterParam(id, object, exposureMask, ownership, CParamMembers()));
}

// Timer proxies are put in neither list; they differ from a plain parameter by the extra
// refresh-time facet alone.
bool CSkinModel::AddTimerProxyParam(const char* id, TParamTimerProxy* object, int exposureMask,
                                    int ownership)
{
    return RegisterParam(id, object, exposureMask, ownership, CTimerProxyMembers<CParamMembers>());
}

bool CSkinModel::AddConstParam(const char* id, TConstParamObject* object, int exposureMask,
                               int ownership)
{
    return RegisterParam(id, object, exposureMask, ownership, CConstParamMembers());
}

bool CSkinModel::AddDisconnectableConstParam(const char* id, TConstParamWrapper* object,
                                             int exposureMask, int ownership)
{
    return Keep(disconnectables, object, exposureMask,
                RegisterParam(id, object, exposureMask, ownership, CConstParamMembers()));
}

bool CSkinModel::AddTrackedConstParam(const char* id, TConstParamProxy* object, int exposureMask,
                                      int ownership)
{
    return Keep(trackedProxies, object, exposureMask,
                RegisterParam(id, object, exposureMask, ownership, CConstParamMembers()));
}

bool CSkinModel::AddConstTimerProxyParam(const char* id, TConstParamTimerProxy* object,
                                         int exposureMask, int ownership)
{
    return RegisterParam(id, object, exposureMask, ownership,
                         CTimerProxyMembers<CConstParamMembers>());
}

// Curves go straight to RegisterObject, so bits 4, 8 and 16 add no entries for them. Such a bit
// still makes the mask nonzero, and an owned curve is then kept rather than deleted.
bool CSkinModel::AddCurve(const char* id, TCurveObject* object, int exposureMask, int ownership)
{
    return RegisterObject(id, object, exposureMask, ownership, CCurveMembers(),
                          CCurveDescriptions{*this});
}

bool CSkinModel::AddTrackedCurve(const char* id, TCurveProxy* object, int exposureMask,
                                 int ownership)
{
    return Keep(trackedProxies, object, exposureMask,
                RegisterObject(id, object, exposureMask, ownership, CCurveMembers(),
                               CCurveDescriptions{*this}));
}

bool CSkinModel::AddConstCurve(const char* id, TConstCurveObject* object, int exposureMask,
                               int ownership)
{
    return RegisterObject(id, object, exposureMask, ownership, CConstCurveMembers(),
                          CCurveDescriptions{*this});
}

bool CSkinModel::AddDisconnectableConstCurve(const char* id, TConstCurveWrapper* object,
                                             int exposureMask, int ownership)
{
    return Keep(disconnectables, object, exposureMask,
                RegisterObject(id, object, exposureMask, ownership, CConstCurveMembers(),
                               CCurveDescriptions{*this}));
}

bool CSkinModel::AddTrackedConstCurve(const char* id, TConstCurveProxy* object, int exposureMask,
                                      int ownership)
{
    return Keep(trackedProxies, object, exposureMask,
                RegisterObject(id, object, exposureMask, ownership, CConstCurveMembers(),
                               CCurveDescriptions{*this}));
}

bool CSkinModel::AddConstTimerProxyCurve(const char* id, TConstCurveTimerProxy* object,
                                         int exposureMask, int ownership)
{
    return RegisterObject(id, object, exposureMask, ownership,
                          CTimerProxyMembers<CConstCurveMembers>(), CCurveDescriptions{*this});
}

// For strings bit 2 has no visible effect, as CNoDescriptions publishes nothing; bit 1 decides
// whether the string appears in allObjects.
bool CSkinModel::AddString(const char* id, TStringObject* object, int exposureMask, int ownership)
{
    return RegisterObject(id, object, exposureMask, ownership, CStringMembers(), CNoDescriptions());
}

bool CSkinModel::AddDisconnectableString(const char* id, TStringWrapper* object, int exposureMask,
                                         int ownership)
{
    return Keep(
        disconnectables, object, exposureMask,
        RegisterObject(id, object, exposureMask, ownership, CStringMembers(), CNoDescriptions()));
}

bool CSkinModel::AddTrackedString(const char* id, TStringProxy* object, int exposureMask,
                                  int ownership)
{
    return Keep(
        trackedProxies, object, exposureMask,
        RegisterObject(id, object, exposureMask, ownership, CStringMembers(), CNoDescriptions()));
}

bool CSkinModel::AddConstString(const char* id, TConstStringObject* object, int exposureMask,
                                int ownership)
{
    return RegisterObject(id, object, exposureMask, ownership, CConstStringMembers(),
                          CNoDescriptions());
}

bool CSkinModel::AddDisconnectableConstString(const char* id, TConstStringWrapper* object,
                                              int exposureMask, int ownership)
{
    return Keep(disconnectables, object, exposureMask,
                RegisterObject(id, object, exposureMask, ownership, CConstStringMembers(),
                               CNoDescriptions()));
}

bool CSkinModel::AddTrackedConstString(const char* id, TConstStringProxy* object, int exposureMask,
                                       int ownership)
{
    return Keep(trackedProxies, object, exposureMask,
                RegisterObject(id, object, exposureMask, ownership, CConstStringMembers(),
                               CNoDescriptions()));
}

bool CSkinModel::AddConstTimerProxyString(const char* id, TConstStringTimerProxy* object,
                                          int exposureMask, int ownership)
{
    return RegisterObject(id, object, exposureMask, ownership,
                          CTimerProxyMembers<CConstStringMembers>(), CNoDescriptions());
}

// The writable facet is included here, unlike in the const surface variants below, so users of the
// published object can reach TSurfaceObject.
bool CSkinModel::AddTrackedSurface(const char* id, TSurfaceProxy* object, int exposureMask,
                                   int ownership)
{
    return Keep(trackedProxies, object, exposureMask,
                RegisterObject(id, object, exposureMask, ownership, CSurfaceMembers(),
                               CSurfaceDescriptions{*this}));
}

bool CSkinModel::AddConstSurface(const char* id, TConstSurfaceObject* object, int exposureMask,
                                 int ownership)
{
    return RegisterObject(id, object, exposureMask, ownership, CConstSurfaceMembers(),
                          CSurfaceDescriptions{*this});
}

bool CSkinModel::AddDisconnectableConstSurface(const char* id, TConstSurfaceWrapper* object,
                                               int exposureMask, int ownership)
{
    return Keep(disconnectables, object, exposureMask,
                RegisterObject(id, object, exposureMask, ownership, CConstSurfaceMembers(),
                               CSurfaceDescriptions{*this}));
}

bool CSkinModel::AddTrackedConstSurface(const char* id, TConstSurfaceProxy* object,
                                        int exposureMask, int ownership)
{
    return Keep(trackedProxies, object, exposureMask,
                RegisterObject(id, object, exposureMask, ownership, CConstSurfaceMembers(),
                               CSurfaceDescriptions{*this}));
}

bool CSkinModel::AddConstTimerProxySurface(const char* id, TConstSurfaceTimerProxy* object,
                                           int exposureMask, int ownership)
{
    return RegisterObject(id, object, exposureMask, ownership,
                          CTimerProxyMembers<CConstSurfaceMembers>(), CSurfaceDescriptions{*this});
}

namespace
{
struct CActionMembers
{
    void operator()(Runtime::CDynamicObject& members,
                    const DataModel::Objects::IConstAction* action) const
    {
        AddFacetMember<DataModel::Objects::IConstAction>(members, action);
    }
};
struct CConstCollectionMembers
{
    template <class O> void operator()(Runtime::CDynamicObject& members, const O* object) const
    {
        AddFacetMember<DataModel::IConstCollection>(members, object);
    }
};
// No value-changed facet is added, which makes GetPersistenceEvent fall through to the
// collection's count event. A read-only collection lacks the ICollection facet too and so yields
// no event.
struct CCollectionMembers
{
    void operator()(Runtime::CDynamicObject& members, const DataModel::ICollection* object) const
    {
        AddFacetMember<DataModel::IConstCollection>(members, object);
        AddFacetMember<DataModel::ICollection>(members, object);
    }
};

// Actions and collections are always published.
constexpr int AlwaysPublished = 7;
} // namespace

// The caller has no mask to choose. AlwaysPublished is 7, so bit 1 publishes the action, bit 2
// runs the empty description step, and bit 4 goes untested on this path. Being nonzero, it also
// means an owned action is stored and never deleted during registration.
bool CSkinModel::AddAction(const char* id, DataModel::Objects::IConstAction* object, int ownership)
{
    return RegisterObject(id, object, AlwaysPublished, ownership, CActionMembers(),
                          CNoDescriptions());
}

// Since the mask is a nonzero constant, success of the registration alone decides whether the
// collection is listed for disconnecting.
bool CSkinModel::AddConstCollection(const char* id, DataModel::IConstCollection* object,
                                    int ownership)
{
    return Keep(disconnectables, object, AlwaysPublished,
                RegisterObject(id, object, AlwaysPublished, ownership, CConstCollectionMembers(),
                               CNoDescriptions()));
}

bool CSkinModel::AddCollection(const char* id, DataModel::ICollection* object, int ownership)
{
    return Keep(disconnectables, object, AlwaysPublished,
                RegisterObject(id, object, AlwaysPublished, ownership, CCollectionMembers(),
                               CNoDescriptions()));
}

// Takes a connection without an identifier, so it appears in no dictionary. With any ownership
// value other than 1 the model just borrows it, and it must stay alive until DisconnectAll has
// run.
void CSkinModel::AddConnection(DataModel::IDisconnectAndPause* object, int ownership)
{
    if (object == nullptr)
    {
        return;
    }
    connections.push_back(object);
    if (ownership == 1)
    {
        AddOwnedObject(new CoreUtilities::TDestroyAdapter<DataModel::IDisconnectAndPause>(object));
    }
}

void CSkinModel::AddDisconnectable(Core::IDisconnect* object, int ownership)
{
    if (object == nullptr)
    {
        return;
    }
    disconnectables.push_back(object);
    if (ownership == 1)
    {
        AddOwnedObject(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(object));
    }
}

void CSkinModel::AddOwnedObject(Core::IDestroy* object)
{
    if (object != nullptr)
    {
        // Added at the front, and Clear deletes from the front, so destruction runs in reverse
        // order: objects registered as A, B, C are deleted as C, B, A. A later object may
        // therefore depend on an earlier one.
        ownedObjects.push_front(object);
    }
}

ISkinModelExposure& CSkinModel::GetExposure()
{
    return exposure;
}

// The identifier must already be in allObjects, so registration has to come first; an unknown one
// gives false. The same dynamic object is shared by both dictionaries, and 0 is passed here where
// RegisterObject passes 1.
bool CSkinModel::ExposeObject(const char* id)
{
    Runtime::IDynamicObject* object = allObjects.Find(id);
    return object != nullptr && exposedObjects.Add(id, object, 0);
}

const ISkinDynamicObjectsDictionary& CSkinModel::GetExposedObjects() const
{
    return exposedObjects;
}

ISkinDynamicObjectsDictionary& CSkinModel::GetExposedObjectsForWrite()
{
    return exposedObjects;
}

const ISkinDynamicObjectsDictionary& CSkinModel::GetPersistentObjects() const
{
    return persistentObjects;
}

ISkinDynamicObjectsDictionary& CSkinModel::GetPersistentObjectsForWrite()
{
    return persistentObjects;
}

const ISkinDynamicObjectsDictionary& CSkinModel::GetObjects() const
{
    return allObjects;
}

ISkinDynamicObjectsDictionary& CSkinModel::GetObjectsForWrite()
{
    return allObjects;
}

// Withdraws the published entry, not the registered object: that stays in ownedObjects and in the
// disconnect lists until DisconnectAll or Clear. An unknown identifier is ignored.
void CSkinModel::RemoveObject(const char* id)
{
    Runtime::IDynamicObject* object = allObjects.Find(id);
    if (object == nullptr)
    {
        return;
    }
    // Has to happen while the entry still exists, as the event is found through its facets. Both
    // commands are removed because nothing here tells which of them was attached.
    if (Core::IEventProvider* event = GetPersistenceEvent(*object))
    {
        event->RemoveListener(&persistentChangeCommand);
        event->RemoveListener(&notifyingChangeCommand);
    }
    // allObjects comes last because the other two dictionaries can hold the same dynamic object.
    exposedObjects.Remove(id);
    persistentObjects.Remove(id);
    allObjects.Remove(id);
}

Core::IEventProvider& CSkinModel::GetPersistentChangedEventProvider()
{
    return persistentChanged;
}

Core::IEventProvider& CSkinModel::GetNotifyingPersistentChangedEventProvider()
{
    return notifyingPersistentChanged;
}

void CSkinModel::DisconnectAll()
{
    // First, so that listeners of the enable event react while the connections are still in place.
    SetEnabled(false);

    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> persistent(
        persistentObjects.CreateIterator());
    for (persistent->First(); !persistent->IsDone(); persistent->Next())
    {
        if (Core::IEventProvider* event = GetPersistenceEvent(*persistent->GetCurrent()))
        {
            event->RemoveListener(&persistentChangeCommand);
            event->RemoveListener(&notifyingChangeCommand);
        }
    }
    // The iterator is released before any Disconnect runs, since those calls may change the
    // dictionaries it walks.
    persistent.reset();

    // By index: a Disconnect may register further objects while the lists are walked.
    for (std::size_t i = 0; i < disconnectables.size(); ++i)
    {
        // The size is read again on each pass, so an object appended by this call is reached later
        // in the same loop. A range-based loop would break here, as growing a vector can
        // invalidate its iterators.
        disconnectables[i]->Disconnect();
    }
    for (std::size_t i = 0; i < connections.size(); ++i)
    {
        connections[i]->Disconnect();
    }
    connections.clear();
    disconnectables.clear();
    trackedProxies.clear();
}

// Replaces any earlier cost for the identifier: 120 followed by 80 leaves 80, not 200. A null or
// empty identifier is ignored.
void CSkinModel::SetFormulaEvaluationCost(const char* id, long long tokens)
{
    if (id == nullptr || id[0] == '\0')
        return;
    std::lock_guard<std::mutex> guard(formulaCostsLock);
    formulaCosts[id] = tokens;
}

// Returns 0 for a null or unknown identifier, which cannot be told apart from a stored cost of 0.
// The lock is taken even for reading, because a concurrent insertion or Clear could change the
// table during the search.
long long CSkinModel::GetFormulaEvaluationCost(const char* id) const
{
    if (id == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(formulaCostsLock);
    const auto found = formulaCosts.find(id);
    return found != formulaCosts.end() ? found->second : 0;
}

void CSkinModel::Clear()
{
    {
        // The inner block releases the lock before DisconnectAll. The mutex is not recursive, so a
        // Disconnect that set or read a formula cost on this thread would otherwise block on it.
        std::lock_guard<std::mutex> guard(formulaCostsLock);
        formulaCosts.clear();
    }
    DisconnectAll();
    // The dictionaries are emptied before the owned objects are deleted, so no published facet is
    // left pointing at a destroyed object.
    exposedObjects.Clear();
    persistentObjects.Clear();
    allObjects.Clear();
    // One at a time from the front, so an object whose destruction hands the model another one
    // is still deleted.
    while (!ownedObjects.empty())
    {
        Core::IDestroy* object = ownedObjects.front();
        // Removed before the delete: if the destructor adds a new owned object, that one lands at
        // the front, and popping afterwards would drop it undeleted.
        ownedObjects.pop_front();
        delete object;
    }
}

CoreUtilities::CMemMessageLog* CSkinModel::SetMessageLog(CoreUtilities::CMemMessageLog* log)
{
    // The result is null when allObjects returns null or a log of another type, so null does not
    // prove that no log was set.
    return dynamic_cast<CoreUtilities::CMemMessageLog*>(allObjects.SetMessageLog(log));
}

// Finds the event that signals a change of the object: the value event if that facet exists,
// otherwise the count event of a writable collection. Actions and read-only collections have
// neither facet, so callers must handle null.
Core::IEventProvider* CSkinModel::GetPersistenceEvent(Runtime::IDynamicObject& object)
{
    if (auto* valueChanged = GetFacetMember<Core::IValueChangedEventProvider>(object))
    {
        return &valueChanged->GetValueChangedEventProvider();
    }
    if (auto* collection = GetFacetMember<DataModel::ICollection>(object))
    {
        return &collection->GetCountChangedEventProvider();
    }
    return nullptr;
}

// Run through persistentChangeCommand. Many objects can feed this one event, and the notification
// carries no argument, so a listener learns that something changed but not which object.
void CSkinModel::OnPersistentChanged()
{
    persistentChanged.Notify();
}

// The counterpart for notifyingChangeCommand. It raises a separate event, so listeners of
// persistentChanged are not called from here.
void CSkinModel::OnNotifyingPersistentChanged()
{
    notifyingPersistentChanged.Notify();
}

} // namespace Orvex::SkinEngine

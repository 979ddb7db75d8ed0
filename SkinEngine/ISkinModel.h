#pragma once

#include "SkinEngine/SkinObjectTypes.h"
#include "core/Core/IEnable.h"
#include "core/Serialization/ISerializable.h"

namespace Orvex
{
namespace Core
{
class IDestroy;
class IDisconnect;
class IEventProvider;
} // namespace Core
namespace System
{
class IThreadInvoker;
class ITimerProvider;
} // namespace System
namespace DataModel
{
class IDisconnectAndPause;
namespace Objects
{
class CCaptureParam;
}
} // namespace DataModel
} // namespace Orvex

namespace Orvex::SkinEngine
{

class ISkinDynamicObjectsDictionary;
class ISkinModelExposure;

// The run-time home of the objects a skin can name: the model section's parameters, curves,
// surfaces, strings, actions and collections, and the objects the plug-in and the skin window
// publish. Each object is published as a dynamic object under its identifier in the dictionary
// of all objects; some are also exposed or persistent (saved with the skin state). The model
// keeps the links and wrappers whose connections it cuts when the skin is unloaded and owns the
// objects handed to it. One thread uses a model: its owner's (the message-loop thread for the
// plug-in's model, the main thread for a skin window's); it takes no lock.
//
// Registrations (the Add... operations with an identifier) take:
// - id: the identifier under which the object is published;
// - exposure: the bit mask of what to publish (ISkinModelExposure): 1 the object itself; 2 its
//   descriptions (id + ".info" for parameters, ".x_info" and ".y_info" for curves and also
//   ".z_info" for surfaces; strings have none); 4, 8, 16 for parameters only, the derived
//   parameters id + ".default", ".min" and ".max". A caller with no exposure at hand passes 7;
// - ownership: 1 hands the object to the model (with exposure 0 it is deleted at once and
//   nothing is published; otherwise the model keeps it, also when publishing fails); any other
//   value leaves it with the caller, who keeps it alive as long as the model knows it.
// They answer true when every requested publication succeeded (a taken identifier fails).
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable
{
public:
    // The empty text when empty.
    virtual const char* GetName() const = 0;
    // Null empties the name.
    virtual void SetName(const char* name) = 0;

    // Placeholders for lookups that fail; they belong to the model.
    virtual TParamObject& GetDefaultParam() = 0;
    virtual TCurveObject& GetDefaultCurve() = 0;
    virtual TStringObject& GetDefaultString() = 0;
    virtual TSurfaceObject& GetDefaultSurface() = 0;
    virtual DataModel::Objects::IConstAction& GetDefaultAction() = 0;

    // Given at construction, not owned.
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;

    // A concrete parameter: its derived parameters are editable (writing ".max" moves its
    // maximum).
    virtual bool AddParam(const char* id, DataModel::Objects::CCaptureParam* object, int exposure,
                          int ownership) = 0;
    // Disconnectable objects join the list that DisconnectAll disconnects; tracked objects the
    // list of multi-thread proxies updated before a state is applied (exposure 0: neither).
    virtual bool AddDisconnectableParam(const char* id, TParamWrapper* object, int exposure,
                                        int ownership) = 0;
    virtual bool AddTrackedParam(const char* id, TParamProxy* object, int exposure,
                                 int ownership) = 0;
    virtual bool AddTimerProxyParam(const char* id, TParamTimerProxy* object, int exposure,
                                    int ownership) = 0;
    virtual bool AddConstParam(const char* id, TConstParamObject* object, int exposure,
                               int ownership) = 0;
    virtual bool AddDisconnectableConstParam(const char* id, TConstParamWrapper* object,
                                             int exposure, int ownership) = 0;
    virtual bool AddTrackedConstParam(const char* id, TConstParamProxy* object, int exposure,
                                      int ownership) = 0;
    virtual bool AddConstTimerProxyParam(const char* id, TConstParamTimerProxy* object,
                                         int exposure, int ownership) = 0;

    virtual bool AddCurve(const char* id, TCurveObject* object, int exposure, int ownership) = 0;
    virtual bool AddTrackedCurve(const char* id, TCurveProxy* object, int exposure,
                                 int ownership) = 0;
    virtual bool AddConstCurve(const char* id, TConstCurveObject* object, int exposure,
                               int ownership) = 0;
    virtual bool AddDisconnectableConstCurve(const char* id, TConstCurveWrapper* object,
                                             int exposure, int ownership) = 0;
    virtual bool AddTrackedConstCurve(const char* id, TConstCurveProxy* object, int exposure,
                                      int ownership) = 0;
    virtual bool AddConstTimerProxyCurve(const char* id, TConstCurveTimerProxy* object,
                                         int exposure, int ownership) = 0;

    virtual bool AddString(const char* id, TStringObject* object, int exposure, int ownership) = 0;
    virtual bool AddDisconnectableString(const char* id, TStringWrapper* object, int exposure,
                                         int ownership) = 0;
    virtual bool AddTrackedString(const char* id, TStringProxy* object, int exposure,
                                  int ownership) = 0;
    virtual bool AddConstString(const char* id, TConstStringObject* object, int exposure,
                                int ownership) = 0;
    virtual bool AddDisconnectableConstString(const char* id, TConstStringWrapper* object,
                                              int exposure, int ownership) = 0;
    virtual bool AddTrackedConstString(const char* id, TConstStringProxy* object, int exposure,
                                       int ownership) = 0;
    virtual bool AddConstTimerProxyString(const char* id, TConstStringTimerProxy* object,
                                          int exposure, int ownership) = 0;

    // The only registration of a writable surface.
    virtual bool AddTrackedSurface(const char* id, TSurfaceProxy* object, int exposure,
                                   int ownership) = 0;
    virtual bool AddConstSurface(const char* id, TConstSurfaceObject* object, int exposure,
                                 int ownership) = 0;
    virtual bool AddDisconnectableConstSurface(const char* id, TConstSurfaceWrapper* object,
                                               int exposure, int ownership) = 0;
    virtual bool AddTrackedConstSurface(const char* id, TConstSurfaceProxy* object, int exposure,
                                        int ownership) = 0;
    virtual bool AddConstTimerProxySurface(const char* id, TConstSurfaceTimerProxy* object,
                                           int exposure, int ownership) = 0;

    // Always published. A collection that was published joins the disconnectables, whoever owns
    // it.
    virtual bool AddAction(const char* id, DataModel::Objects::IConstAction* object,
                           int ownership) = 0;
    virtual bool AddConstCollection(const char* id, DataModel::IConstCollection* object,
                                    int ownership) = 0;
    virtual bool AddCollection(const char* id, DataModel::ICollection* object, int ownership) = 0;

    // Links and connections, disconnected (in registration order) by DisconnectAll and paused
    // while a state is applied; ownership 1 also hands them to AddOwnedObject.
    virtual void AddConnection(DataModel::IDisconnectAndPause* object, int ownership) = 0;
    virtual void AddDisconnectable(Core::IDisconnect* object, int ownership) = 0;
    // Deleted when the model is cleared, the newest first.
    virtual void AddOwnedObject(Core::IDestroy* object) = 0;

    virtual ISkinModelExposure& GetExposure() = 0;
    // Adds the object under id to the persistent objects: its changes then fire the
    // persistent-changed event (and, with notify, the notifying one right after). False when id
    // is unknown or already persistent.
    virtual bool MakePersistent(const char* id, bool notify) = 0;
    // Adds the object under id to the exposed objects; false when unknown or already exposed.
    virtual bool ExposeObject(const char* id) = 0;
    virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetExposedObjectsForWrite() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetPersistentObjectsForWrite() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetObjectsForWrite() = 0;
    // Stops listening to the object under id and forgets it in the exposed, persistent and
    // all-objects dictionaries; the published object itself is not deleted.
    virtual void RemoveObject(const char* id) = 0;
    virtual Core::IEventProvider& GetPersistentChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetNotifyingPersistentChangedEventProvider() = 0;

    // The tokens of the formula of the curve or surface under id, as it was compiled (0 when
    // unknown): what evaluating it once costs a plot of another document that shows it (a skin
    // plotting a curve of the model file). Any thread.
    virtual void SetFormulaEvaluationCost(const char* /*id*/, long long /*tokens*/) {}
    virtual long long GetFormulaEvaluationCost(const char* /*id*/) const { return 0; }
};

} // namespace Orvex::SkinEngine

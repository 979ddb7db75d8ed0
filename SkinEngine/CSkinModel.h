#pragma once

#include "SkinEngine/CDynamicObjectsDictionary.h"
#include "SkinEngine/CSkinModelExposure.h"
#include "SkinEngine/ISkinModel.h"
#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/CXmlTextBudget.h"
#include "core/Serialization/TSerializableNamedTypedPointer.h"
#include "core/Serialization/TSerializableNamedValue.h"
#include "datamodel/Objects/CAction.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "math/CReadDepthGuard.h"
#include "math/FunctionCount.h"
#include "math/IBinaryFunction.h"
#include "math/IFunction.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvex
{
namespace CoreUtilities
{
class CMemMessageLog;
}
namespace DataModel
{
class IProxyValueUpdate;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

// The skin model. Constructed disabled; filled by registrations; saved and restored (its state
// holds the values of the persistent objects); DisconnectAll when the skin is unloaded; Clear
// or destruction. After Clear the model is empty but usable (name, exposure, placeholders,
// timer provider and invoker remain). The dictionary of all objects owns the dynamic objects;
// the exposed and persistent dictionaries borrow them and have no message log.
class CSkinModel : public virtual ISkinModel
{
public:
    // The saved values of the persistent objects: parameter values, curves, surfaces, texts and
    // collection counts, each under its identifier (counts under the identifier + ".count").
    // Stored as "version" (2) and the lists "paramStates", "curveStates", "surfaceStates",
    // "stringStates" and "collectionCountStates" (a version below 2 has no counts). The state
    // owns its curves and surfaces; copies are deep.
    class CState : public virtual Serialization::ISerializable
    {
    public:
        typedef Serialization::TSerializableNamedValue<float> CParamState;
        typedef Serialization::TSerializableNamedTypedPointer<Math::IFunction> CCurveState;
        typedef Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction> CSurfaceState;
        typedef Serialization::TSerializableNamedValue<char*> CStringState;
        typedef Serialization::TSerializableNamedValue<int> CCollectionCountState;

        CState();
        CState(const CState& other);
        CState& operator=(const CState& other);
        ~CState() override;

        // Empties the five lists, deleting the curves and surfaces.
        void Clear();

        void AddParamState(const char* id, float value);
        // Takes the curve or surface over (null is stored as a null entry).
        void AddCurveState(const char* id, Math::IFunction* curve);
        void AddSurfaceState(const char* id, Math::IBinaryFunction* surface);
        void AddStringState(const char* id, const char* text);
        // Stored under id + ".count".
        void AddCollectionCountState(const char* id, int count);

        const std::vector<CParamState>& GetParamStates() const { return paramStates; }
        const std::vector<CCurveState>& GetCurveStates() const { return curveStates; }
        const std::vector<CSurfaceState>& GetSurfaceStates() const { return surfaceStates; }
        const std::vector<CStringState>& GetStringStates() const { return stringStates; }
        const std::vector<CCollectionCountState>& GetCollectionCountStates() const
        {
            return collectionCountStates;
        }

        // What a stored state holds at most, the same for the writer and the reader, so that a
        // chunk of two states (the editor's and the model's) at every bound stays within the
        // 4 MB, the nodes and the nesting a document may have. Function objects in all its
        // curves and surfaces together: the bound of what a combination may hold (some 160
        // bytes and 10 nodes each, written).
        static constexpr long long MaxFunctions = Math::FunctionCount::MaxCombined;
        // Entries (parameters, curves, surfaces, strings and collection counts), some 80 bytes
        // and 5 nodes each beside their texts: far above the dozens a skin makes persistent.
        static constexpr std::size_t MaxEntries = 4096;
        // Bytes of the entries' identifiers and the strings' texts as written, each character
        // that the document writes as a reference ("&lt;", "&#x1;") counted at its length.
        static constexpr std::size_t MaxText = 512 * 1024;
        // What the curves and surfaces write in all, as counted by writing them: some 160 bytes
        // and 10 nodes a function, and as much for a history that is one function holding a
        // ring of samples.
        static constexpr long long MaxFunctionBytes = 160 * MaxFunctions;
        static constexpr long long MaxFunctionNodes = 10 * MaxFunctions;
        static_assert(2 * (MaxText + MaxFunctionBytes + 80 * MaxEntries) + 64 * 1024 <=
                          Serialization::CXmlDataObject::MaxFileSize,
                      "a chunk of two states at the bounds is read back");
        static_assert(2 * (MaxFunctionNodes + 5 * MaxEntries) + 1024 <=
                          Serialization::CXmlTextBudget::MaxNodes,
                      "a chunk of two states at the bounds has the nodes a document may have");
        // Levels of function objects nested in one curve or surface. A level takes at most three
        // nested elements of the document (an operation's list, its item, the item's content),
        // and the deepest place a state is stored at (a bank's preset, the plug-in's model, the
        // state's lists) is under HolderNesting elements, so a curve at the bound stays within
        // the nesting a document may have and within what a function object reads.
        static constexpr int HolderNesting = 16;
        static constexpr int NestingPerLevel = 3;
        static constexpr long long MaxDepth = 64;
        static_assert(HolderNesting + NestingPerLevel * MaxDepth + NestingPerLevel <=
                          Serialization::CXmlTextBudget::MaxNesting,
                      "a curve a state stores fits the nesting a document may have");
        static_assert(MaxDepth <= Math::CReadDepthGuard::MaxDepth,
                      "a curve a state stores is read back whole");

        // Writes the lists, spending the bounds entry by entry in the order they are stored. A
        // curve past them is written flattened where that gives the same values (an operation
        // nested as the first operand of the same operation is one operation over all the
        // operands); an entry still past them, or a parameter holding no finite number, is left
        // out and named in GetLeftOut.
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // The stored lists are outside input: a list, an entry, a stored null curve or a class
        // that cannot be created fails the whole read, which then leaves the state empty. An
        // entry past the bounds is left out of what was read, as the writer would have left it
        // out, and named in GetLeftOut.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

        // Why entries were left out by the last Serialize or DeSerialize, one line each ("the
        // curve 'c' nests more than 64 levels of functions"; those past MaxEntries in one
        // line), for the owner to tell once.
        const std::vector<std::string>& GetLeftOut() const { return leftOut; }

    private:
        void CopyFrom(const CState& other);
        void LeaveOutPastBounds();

        std::vector<CParamState> paramStates;
        std::vector<CCurveState> curveStates;
        std::vector<CSurfaceState> surfaceStates;
        std::vector<CStringState> stringStates;
        std::vector<CCollectionCountState> collectionCountStates;
        mutable std::vector<std::string> leftOut;
    };

    // The timer provider and the invoker are borrowed; log (may be null) receives the errors of
    // the dictionary of all objects.
    CSkinModel(System::ITimerProvider* timer, System::IThreadInvoker* invoker,
               CoreUtilities::CMemMessageLog* log);
    // DisconnectAll, then Clear.
    ~CSkinModel() override;

    CSkinModel(const CSkinModel&) = delete;
    CSkinModel& operator=(const CSkinModel&) = delete;

    // Serialization: the skin state as the object "state". DeSerialize applies a state only when
    // it was read whole.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // What the last Serialize or DeSerialize left out of the state (CState::GetLeftOut).
    const std::vector<std::string>& GetStateLeftOut() const { return stateLeftOut; }

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    void SetEnabled(bool enabled) override;

    const char* GetName() const override;
    void SetName(const char* name) override;
    TParamObject& GetDefaultParam() override;
    TCurveObject& GetDefaultCurve() override;
    TStringObject& GetDefaultString() override;
    TSurfaceObject& GetDefaultSurface() override;
    DataModel::Objects::IConstAction& GetDefaultAction() override;
    System::ITimerProvider* GetTimerProvider() override;
    System::IThreadInvoker* GetThreadInvoker() override;

    bool AddParam(const char* id, DataModel::Objects::CCaptureParam* object, int exposure,
                  int ownership) override;
    bool AddDisconnectableParam(const char* id, TParamWrapper* object, int exposure,
                                int ownership) override;
    bool AddTrackedParam(const char* id, TParamProxy* object, int exposure, int ownership) override;
    bool AddTimerProxyParam(const char* id, TParamTimerProxy* object, int exposure,
                            int ownership) override;
    bool AddConstParam(const char* id, TConstParamObject* object, int exposure,
                       int ownership) override;
    bool AddDisconnectableConstParam(const char* id, TConstParamWrapper* object, int exposure,
                                     int ownership) override;
    bool AddTrackedConstParam(const char* id, TConstParamProxy* object, int exposure,
                              int ownership) override;
    bool AddConstTimerProxyParam(const char* id, TConstParamTimerProxy* object, int exposure,
                                 int ownership) override;
    bool AddCurve(const char* id, TCurveObject* object, int exposure, int ownership) override;
    bool AddTrackedCurve(const char* id, TCurveProxy* object, int exposure, int ownership) override;
    bool AddConstCurve(const char* id, TConstCurveObject* object, int exposure,
                       int ownership) override;
    bool AddDisconnectableConstCurve(const char* id, TConstCurveWrapper* object, int exposure,
                                     int ownership) override;
    bool AddTrackedConstCurve(const char* id, TConstCurveProxy* object, int exposure,
                              int ownership) override;
    bool AddConstTimerProxyCurve(const char* id, TConstCurveTimerProxy* object, int exposure,
                                 int ownership) override;
    bool AddString(const char* id, TStringObject* object, int exposure, int ownership) override;
    bool AddDisconnectableString(const char* id, TStringWrapper* object, int exposure,
                                 int ownership) override;
    bool AddTrackedString(const char* id, TStringProxy* object, int exposure,
                          int ownership) override;
    bool AddConstString(const char* id, TConstStringObject* object, int exposure,
                        int ownership) override;
    bool AddDisconnectableConstString(const char* id, TConstStringWrapper* object, int exposure,
                                      int ownership) override;
    bool AddTrackedConstString(const char* id, TConstStringProxy* object, int exposure,
                               int ownership) override;
    bool AddConstTimerProxyString(const char* id, TConstStringTimerProxy* object, int exposure,
                                  int ownership) override;
    bool AddTrackedSurface(const char* id, TSurfaceProxy* object, int exposure,
                           int ownership) override;
    bool AddConstSurface(const char* id, TConstSurfaceObject* object, int exposure,
                         int ownership) override;
    bool AddDisconnectableConstSurface(const char* id, TConstSurfaceWrapper* object, int exposure,
                                       int ownership) override;
    bool AddTrackedConstSurface(const char* id, TConstSurfaceProxy* object, int exposure,
                                int ownership) override;
    bool AddConstTimerProxySurface(const char* id, TConstSurfaceTimerProxy* object, int exposure,
                                   int ownership) override;
    bool AddAction(const char* id, DataModel::Objects::IConstAction* object,
                   int ownership) override;
    bool AddConstCollection(const char* id, DataModel::IConstCollection* object,
                            int ownership) override;
    bool AddCollection(const char* id, DataModel::ICollection* object, int ownership) override;
    void AddConnection(DataModel::IDisconnectAndPause* object, int ownership) override;
    void AddDisconnectable(Core::IDisconnect* object, int ownership) override;
    void AddOwnedObject(Core::IDestroy* object) override;

    ISkinModelExposure& GetExposure() override;
    bool MakePersistent(const char* id, bool notify) override;
    bool ExposeObject(const char* id) override;
    const ISkinDynamicObjectsDictionary& GetExposedObjects() const override;
    ISkinDynamicObjectsDictionary& GetExposedObjectsForWrite() override;
    const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override;
    ISkinDynamicObjectsDictionary& GetPersistentObjectsForWrite() override;
    const ISkinDynamicObjectsDictionary& GetObjects() const override;
    ISkinDynamicObjectsDictionary& GetObjectsForWrite() override;
    void RemoveObject(const char* id) override;
    Core::IEventProvider& GetPersistentChangedEventProvider() override;
    Core::IEventProvider& GetNotifyingPersistentChangedEventProvider() override;

    // Disables the model, removes the persistence listeners, disconnects the disconnectables
    // then the connections (registration order) and forgets both lists and the tracked proxies.
    // Dictionaries, owned objects and exposure stay.
    virtual void DisconnectAll();
    // DisconnectAll, empties the exposed, persistent and all-objects dictionaries, then deletes
    // the owned objects, the newest first.
    virtual void Clear();

    // Sets the log of the dictionary of all objects (null detaches it); answers the previous one.
    CoreUtilities::CMemMessageLog* SetMessageLog(CoreUtilities::CMemMessageLog* log);

    // Replaces the state's content with the values of the persistent objects, in the persistent
    // dictionary's order: collection counts, then writable parameters, curves and surfaces and
    // every string.
    void GetState(CState& state) const;
    // Applies a state with the model disabled and its connections paused; persistent parameters,
    // curves and strings it does not mention return to their defaults. Entries whose identifier
    // is not persistent, or names another kind, are skipped. Leaves the model enabled.
    void SetState(const CState& state);

    // Publication of derived objects beside a registered object (each answers whether the
    // dictionary accepted what it tried last): id + ".info" (a parameter's description);
    // id + ".x_info", ".y_info" (and ".z_info" for surfaces), each only after the previous;
    // the ".default", ".min" and ".max" parameters selected by exposure bits 4, 8 and 16,
    // editable (over a CCaptureParam's own description) or read-only.
    bool AddInfoObject(const char* id, const DataModel::Objects::IConstParamInfo& info);
    bool AddCurveInfoObjects(const char* id, const DataModel::Objects::IConstCurveInfo& info);
    bool AddSurfaceInfoObjects(const char* id, const DataModel::Objects::IConstSurfaceInfo& info);
    bool AddEditableParamSubObjects(const char* id, DataModel::Objects::CCaptureParam& param,
                                    int exposure);
    bool AddParamSubObjects(const char* id, const TConstParamObject& param, int exposure);

    void SetFormulaEvaluationCost(const char* id, long long tokens) override;
    long long GetFormulaEvaluationCost(const char* id) const override;

private:
    template <class O, class Build, class Describe>
    bool RegisterObject(const char* id, O* object, int exposure, int ownership, Build build,
                        Describe describe);
    bool AddDescriptionObject(const char* id, const char* suffix,
                              const DataModel::Objects::IConstParamInfo& info);
    // RegisterObject for a parameter, then its ".default", ".min" and ".max" where asked for.
    template <class O, class Build>
    bool RegisterParam(const char* id, O* object, int exposure, int ownership, Build build);
    // Keeps a registered object in list (the disconnectables or the tracked proxies) when the
    // registration succeeded and published it; answers the registration's result.
    template <class T, class O>
    static bool Keep(std::vector<T*>& list, O* object, int exposure, bool registered);
    // Where the persistence listeners of an object go: its value-changed event, else the
    // change event of a writable collection; null for neither.
    static Core::IEventProvider* GetPersistenceEvent(Runtime::IDynamicObject& object);
    void OnPersistentChanged();
    void OnNotifyingPersistentChanged();

    std::vector<DataModel::IDisconnectAndPause*> connections;
    std::vector<Core::IDisconnect*> disconnectables;
    std::vector<DataModel::IProxyValueUpdate*> trackedProxies;
    std::deque<Core::IDestroy*> ownedObjects;
    DataModel::Objects::CCaptureParam defaultParam;
    DataModel::Objects::CCaptureCurve defaultCurve;
    DataModel::Objects::CCaptureSurface defaultSurface;
    DataModel::Objects::CCaptureString defaultString;
    DataModel::Objects::CAction defaultAction;
    System::ITimerProvider* timerProvider;
    System::IThreadInvoker* threadInvoker;
    CDynamicObjectsDictionary persistentObjects;
    mutable std::vector<std::string> stateLeftOut;
    CDynamicObjectsDictionary exposedObjects;
    CDynamicObjectsDictionary allObjects;
    Core::CCharString name;
    Core::CEventProvider notifyingPersistentChanged;
    Core::CEventProvider persistentChanged;
    Core::CEventProvider enableChanged;
    Core::TCommand<CSkinModel> persistentChangeCommand;
    Core::TCommand<CSkinModel> notifyingChangeCommand;
    bool enabled;
    CSkinModelExposure exposure;
    // Read by the models that mirror this one's objects, on their own threads.
    mutable std::mutex formulaCostsLock;
    std::unordered_map<std::string, long long> formulaCosts;
};

} // namespace Orvex::SkinEngine

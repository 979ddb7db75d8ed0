/*
 * Fills one skin model with the exposed objects of another, either as the same objects or through
 * proxies that cross threads. Both public functions give MirrorEach a small callback; it walks the
 * source's exposed dictionary, builds the mirrored name, calls back and then copies the formula
 * cost. Across threads the callback leads to MirrorAcrossThreads, which picks one face of the
 * object and lets the exposure decide whether and with which bits it is registered. A failed add
 * does not stop the walk or undo earlier adds, so a false result can leave target partly filled.
 */
#include "audio/plugin/gui/MirrorSkinModelObjects.h"

#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "core/Containers/I2WaysIterator.h"
#include "core/Containers/IConstValueIterator.h"
#include "core/Core/CCharString.h"
#include "datamodel/Objects/CParamFloatValueHolder.h"
#include "datamodel/Objects/CStringValueHolder.h"
#include "datamodel/TCaptureValueMTProxy.h"
#include "datamodel/TConstCaptureValueMTProxy.h"
#include "datamodel/TConstObjectMTProxy.h"
#include "datamodel/TObjectMTProxy.h"
#include "math/IBinaryFunction.h"
#include "math/IFunction.h"

#include <memory>
#include <type_traits>

namespace Orvex::Audio::Plugin
{

namespace
{

using namespace SkinEngine;
using DataModel::Objects::CParamFloatValueHolder;
using DataModel::Objects::CStringValueHolder;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using DataModel::Objects::IConstSurfaceInfo;

// Each kind has two proxies: the first is built over the writable face and also names the
// read-only one, the second knows the read-only face alone. The proxy chosen must match the Add
// method it is paired with in MirrorAcrossThreads.
typedef DataModel::TObjectMTProxy<TSurfaceObject, TConstSurfaceObject, IConstSurfaceInfo,
                                  Math::IBinaryFunction>
    CSurfaceMTProxy;
typedef DataModel::TConstObjectMTProxy<TConstSurfaceObject, IConstSurfaceInfo,
                                       Math::IBinaryFunction>
    CConstSurfaceMTProxy;
typedef DataModel::TObjectMTProxy<TCurveObject, TConstCurveObject, IConstCurveInfo, Math::IFunction>
    CCurveMTProxy;
typedef DataModel::TConstObjectMTProxy<TConstCurveObject, IConstCurveInfo, Math::IFunction>
    CConstCurveMTProxy;
typedef DataModel::TCaptureValueMTProxy<TParamObject, TConstParamObject, IConstParamInfo, float,
                                        CParamFloatValueHolder>
    CParamMTProxy;
typedef DataModel::TConstCaptureValueMTProxy<TConstParamObject, IConstParamInfo, float,
                                             CParamFloatValueHolder>
    CConstParamMTProxy;
typedef DataModel::TCaptureValueMTProxy<TStringObject, TConstStringObject, IConstStringInfo,
                                        const char*, CStringValueHolder>
    CStringMTProxy;
typedef DataModel::TConstCaptureValueMTProxy<TConstStringObject, IConstStringInfo, const char*,
                                             CStringValueHolder>
    CConstStringMTProxy;

// A model named "Main" turns the identifier "Gain" into "Main.Gain". A null name and an empty one
// are treated alike and give plain "Gain", without a leading dot.
Core::CCharString MirroredName(ISkinModel& source, const char* id)
{
    const char* modelName = source.GetName();
    Core::CCharString name(modelName != nullptr ? modelName : "");
    if (name.GetLength() > 0)
        name.Append(".");
    name.Append(id);
    return name;
}

// What evaluating a mirrored curve's or surface's formula costs goes with it, for the plots of
// target that show it.
void MirrorFormulaCost(ISkinModel& target, const ISkinModel& source, const char* id,
                       const char* name)
{
    // The cost is read under the source's identifier but stored under the mirrored name, because
    // that is how target knows the object. A cost of zero or less is not passed on, and target
    // keeps what it had.
    const long long tokens = source.GetFormulaEvaluationCost(id);
    if (tokens > 0)
        target.SetFormulaEvaluationCost(name, tokens);
}

// Lets one helper ask whichever exposure question suits the kind of object.
typedef int (ISkinModelExposure::*TQuery)(const char*);

// Without an exposure the answer is 7, the three lowest bits all set, so everything is mirrored.
// With one, its answer is used as it is, and 0 means the name is not asked for.
int Query(ISkinModelExposure* exposure, TQuery query, const char* name)
{
    return exposure != nullptr ? (exposure->*query)(name) : 7;
}

// Mirrors one object through the first face the table finds; false only when the add refuses it
// (an object offering none of them, or not asked for, is passed over).
bool MirrorAcrossThreads(ISkinModel& target, Runtime::IDynamicObject& object, const char* name,
                         ISkinModelExposure* exposure, System::IThreadInvoker& targetInvoker,
                         System::IThreadInvoker& sourceInvoker)
{
    // A face is mirrored with Proxy over it and registered with Add, when Query asks for it.
    auto mirror = [&](auto* face, auto* proxyType, TQuery query, auto add, bool allBits)
    {
        // The proxyType argument is a null pointer that only carries a type into the generic
        // lambda; it is never dereferenced.
        typedef std::remove_pointer_t<decltype(proxyType)> TProxy;
        const int bits = Query(exposure, query, name);
        // With bits at 0 the test ends before the proxy is created, and the true it gives keeps a
        // name nobody asked for from counting as a failure. Otherwise allBits decides the
        // registration: an answer of 2 registers a curve with 2 but a string with 7.
        return bits == 0 || (target.*add)(name, new TProxy(*face, targetInvoker, sourceInvoker),
                                          allBits ? 7 : bits, 1);
    };
    // The order of these tests is the rule of choice, since the first face found returns at once.
    // An object with both a surface and a curve face is mirrored as a surface only, and if the
    // surface query answers 0 its curve face is not tried.
    if (auto* face = GetFacetMember<TSurfaceObject>(object))
        return mirror(face, static_cast<CSurfaceMTProxy*>(nullptr),
                      &ISkinModelExposure::GetSurfaceExposure, &ISkinModel::AddTrackedSurface,
                      false);
    if (auto* face = GetFacetMember<TConstSurfaceObject>(object))
        return mirror(face, static_cast<CConstSurfaceMTProxy*>(nullptr),
                      &ISkinModelExposure::GetSurfaceExposure, &ISkinModel::AddTrackedConstSurface,
                      false);
    if (auto* face = GetFacetMember<TCurveObject>(object))
        return mirror(face, static_cast<CCurveMTProxy*>(nullptr),
                      &ISkinModelExposure::GetCurveExposure, &ISkinModel::AddTrackedCurve, false);
    if (auto* face = GetFacetMember<TConstCurveObject>(object))
        return mirror(face, static_cast<CConstCurveMTProxy*>(nullptr),
                      &ISkinModelExposure::GetCurveExposure, &ISkinModel::AddTrackedConstCurve,
                      false);
    if (auto* face = GetFacetMember<TParamObject>(object))
        return mirror(face, static_cast<CParamMTProxy*>(nullptr),
                      &ISkinModelExposure::GetParamExposure, &ISkinModel::AddTrackedParam, false);
    if (auto* face = GetFacetMember<TConstParamObject>(object))
        return mirror(face, static_cast<CConstParamMTProxy*>(nullptr),
                      &ISkinModelExposure::GetParamExposure, &ISkinModel::AddTrackedConstParam,
                      false);
    // Strings are asked about through the general object query, unlike the kinds above; its answer
    // only decides whether they are mirrored.
    if (auto* face = GetFacetMember<TStringObject>(object))
        return mirror(face, static_cast<CStringMTProxy*>(nullptr),
                      &ISkinModelExposure::GetObjectExposure, &ISkinModel::AddTrackedString, true);
    if (auto* face = GetFacetMember<TConstStringObject>(object))
        return mirror(face, static_cast<CConstStringMTProxy*>(nullptr),
                      &ISkinModelExposure::GetObjectExposure, &ISkinModel::AddTrackedConstString,
                      true);
    return true;
}

// Walks the objects source exposes, each under its mirrored name, with their costs: mirror
// answers 1 (or true) when it mirrored the object, 0 when it failed to, -1 to pass it over.
template <class Mirror> bool MirrorEach(ISkinModel& target, ISkinModel& source, Mirror mirror)
{
    // Objects and identifiers come from two iterators over the same dictionary, so they must
    // advance together for an object to keep its own name. An empty dictionary gives true.
    ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjectsForWrite();
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> iterator(
        exposed.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.CreateIdsIterator());
    bool result = true;
    for (iterator->First(), ids->First(); !iterator->IsDone() && !ids->IsDone();
         iterator->Next(), ids->Next())
    {
        const Core::CCharString name = MirroredName(source, ids->GetCurrent());
        // A callback that returns bool arrives here as 1 or 0, so only one returning int can ask
        // for the object to be passed over.
        const int mirrored = mirror(*iterator->GetCurrent(), name.GetString());
        if (mirrored < 0)
            continue;
        // Once false, the result stays false while the remaining objects are still tried: answers
        // of 1, 0, 1 give false with two objects mirrored. The cost below is copied even after a
        // failed add.
        result = mirrored != 0 && result;
        MirrorFormulaCost(target, source, ids->GetCurrent(), name.GetString());
    }
    return result;
}

} // namespace

bool MirrorSharedObjects(ISkinModel& target, ISkinModel& shared, ISkinModelExposure* exposure)
{
    ISkinDynamicObjectsDictionary& objects = target.GetObjectsForWrite();
    return MirrorEach(target, shared,
                      [&](Runtime::IDynamicObject& object, const char* name)
                      {
                          // The question is put with the mirrored name, not the source's
                          // identifier. Answering -1 skips the cost too and leaves the overall
                          // result untouched.
                          if (exposure != nullptr && exposure->GetCurveExposure(name) == 0)
                              return -1;
                          return objects.Add(name, &object, 0) ? 1 : 0;
                      });
}

bool MirrorObjectsAcrossThreads(ISkinModel& target, ISkinModel& source,
                                ISkinModelExposure* exposure)
{
    // Every proxy is handed both invokers by reference, so both must exist before the walk; if
    // either is missing, nothing is added.
    System::IThreadInvoker* targetInvoker = target.GetThreadInvoker();
    System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
    if (targetInvoker == nullptr || sourceInvoker == nullptr)
        return false;
    // An object passed over still has its cost mirrored.
    return MirrorEach(target, source,
                      [&](Runtime::IDynamicObject& object, const char* name) {
                          return MirrorAcrossThreads(target, object, name, exposure, *targetInvoker,
                                                     *sourceInvoker);
                      });
}

} // namespace Orvex::Audio::Plugin

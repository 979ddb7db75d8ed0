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
    const long long tokens = source.GetFormulaEvaluationCost(id);
    if (tokens > 0)
        target.SetFormulaEvaluationCost(name, tokens);
}

typedef int (ISkinModelExposure::*TQuery)(const char*);

int Query(ISkinModelExposure* exposure, TQuery query, const char* name)
{
    return exposure != nullptr ? (exposure->*query)(name) : 7;
}

// Mirrors one object through the first face the table finds; -1 when it offers none of them or
// the exposure does not ask for it, else the add's answer.
int MirrorAcrossThreads(ISkinModel& target, Runtime::IDynamicObject& object, const char* name,
                        ISkinModelExposure* exposure, System::IThreadInvoker& targetInvoker,
                        System::IThreadInvoker& sourceInvoker)
{
    // A face is mirrored with Proxy over it and registered with Add, when Query asks for it.
    auto mirror = [&](auto* face, auto* proxyType, TQuery query, auto add, bool allBits) -> int
    {
        typedef std::remove_pointer_t<decltype(proxyType)> TProxy;
        const int bits = Query(exposure, query, name);
        if (bits == 0)
            return -1;
        TProxy* proxy = new TProxy(*face, targetInvoker, sourceInvoker);
        return (target.*add)(name, proxy, allBits ? 7 : bits, 1) ? 1 : 0;
    };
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
    if (auto* face = GetFacetMember<TStringObject>(object))
        return mirror(face, static_cast<CStringMTProxy*>(nullptr),
                      &ISkinModelExposure::GetObjectExposure, &ISkinModel::AddTrackedString, true);
    if (auto* face = GetFacetMember<TConstStringObject>(object))
        return mirror(face, static_cast<CConstStringMTProxy*>(nullptr),
                      &ISkinModelExposure::GetObjectExposure, &ISkinModel::AddTrackedConstString,
                      true);
    return -1;
}

} // namespace

bool MirrorSharedObjects(ISkinModel& target, ISkinModel& shared, ISkinModelExposure* exposure)
{
    ISkinDynamicObjectsDictionary& objects = target.GetObjectsForWrite();
    ISkinDynamicObjectsDictionary& exposed = shared.GetExposedObjectsForWrite();
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> iterator(
        exposed.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.CreateIdsIterator());
    bool result = true;
    for (iterator->First(), ids->First(); !iterator->IsDone() && !ids->IsDone();
         iterator->Next(), ids->Next())
    {
        const Core::CCharString name = MirroredName(shared, ids->GetCurrent());
        if (exposure != nullptr && exposure->GetCurveExposure(name.GetString()) == 0)
            continue;
        result = objects.Add(name.GetString(), iterator->GetCurrent(), 0) && result;
        MirrorFormulaCost(target, shared, ids->GetCurrent(), name.GetString());
    }
    return result;
}

bool MirrorObjectsAcrossThreads(ISkinModel& target, ISkinModel& source,
                                ISkinModelExposure* exposure)
{
    System::IThreadInvoker* targetInvoker = target.GetThreadInvoker();
    System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
    if (targetInvoker == nullptr || sourceInvoker == nullptr)
        return false;
    ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjectsForWrite();
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> iterator(
        exposed.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.CreateIdsIterator());
    bool result = true;
    for (iterator->First(), ids->First(); !iterator->IsDone() && !ids->IsDone();
         iterator->Next(), ids->Next())
    {
        const Core::CCharString name = MirroredName(source, ids->GetCurrent());
        if (MirrorAcrossThreads(target, *iterator->GetCurrent(), name.GetString(), exposure,
                                *targetInvoker, *sourceInvoker) == 0)
            result = false;
        MirrorFormulaCost(target, source, ids->GetCurrent(), name.GetString());
    }
    return result;
}

} // namespace Orvex::Audio::Plugin

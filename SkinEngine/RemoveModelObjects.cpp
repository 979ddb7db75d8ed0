#include "SkinEngine/RemoveModelObjects.h"

#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/ISkinModel.h"
#include "core/Containers/IConstValueIterator.h"
#include "core/Core/CCharString.h"

#include <memory>
#include <vector>

namespace Orvex::SkinEngine
{

void RemoveModelObjects(ISkinModel& model, ISkinModel& other)
{
    // Copy the identifiers first: removing from model may touch other when both are one model.
    std::vector<Core::CCharString> ids;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> iterator(
        other.GetObjectsForWrite().CreateIdsIterator());
    if (iterator == nullptr)
    {
        return;
    }
    for (iterator->First(); !iterator->IsDone(); iterator->Next())
    {
        ids.emplace_back(iterator->GetCurrent());
    }
    for (const Core::CCharString& id : ids)
    {
        model.RemoveObject(id.GetString());
    }
}

} // namespace Orvex::SkinEngine

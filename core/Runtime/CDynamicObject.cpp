/*
 * Keeps named members in a hash map that owns them through their IDestroy pointers. AddMember
 * takes ownership, and the two getters look a name up and ask the member's IVoid side for the
 * object it holds.
 */
#include "core/Runtime/CDynamicObject.h"

#include "core/Core/IVoid.h"

namespace Orvex
{
namespace Runtime
{

namespace
{
// A dynamic object has a handful of members (one per facet).
constexpr std::size_t InitialMemberBuckets = 8;
} // namespace

CDynamicObject::CDynamicObject() : members(InitialMemberBuckets) {}

CDynamicObject::~CDynamicObject()
{
    TMembers deleted;
    // Members are deleted from a local map, so a lookup made by a member's destructor finds an
    // empty map and no deleted pointer.
    deleted.swap(members);
    for (auto& entry : deleted)
    {
        delete entry.second;
    }
}

bool CDynamicObject::AddMember(Core::IDestroy* member, const char* name)
{
    const bool inserted = members.emplace(Core::CCharString(name), member).second;
    if (!inserted && member != nullptr)
    {
        // The first member of a name stays; the rejected one is deleted here, so the caller must
        // not use it after false.
        delete member;
    }
    return inserted;
}

const IRTTypeInfo& CDynamicObject::GetTypeInfo() const
{
    static const TTypeInfo<CDynamicObject> typeInfo;
    return typeInfo;
}

Core::IDestroy* CDynamicObject::FindMember(const char* name) const
{
    const auto found = members.find(Core::CCharString(name));
    return found != members.end() ? found->second : nullptr;
}

void* CDynamicObject::GetMember(const char* name)
{
    // Gives null for an unknown name, a null member or one that is no IVoid.
    Core::IVoid* holder = dynamic_cast<Core::IVoid*>(FindMember(name));
    return holder != nullptr ? holder->GetObject() : nullptr;
}

const void* CDynamicObject::GetConstMember(const char* name) const
{
    const Core::IVoid* holder = dynamic_cast<const Core::IVoid*>(FindMember(name));
    return holder != nullptr ? holder->GetConstObject() : nullptr;
}

} // namespace Runtime
} // namespace Orvex

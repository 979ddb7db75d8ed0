#pragma once

#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CCharStringHash.h"
#include "core/Runtime/IDynamicObject.h"
#include "core/Runtime/TTypeInfo.h"

#include <unordered_map>

namespace Orvex
{
namespace Core
{
class IDestroy;
}

namespace Runtime
{

// The dynamic object: a table from member name (exact, case-sensitive text) to a member holder
// that the object owns. Members are Core::IVoid holders (TOwnership created as not owning), so
// destroying the dynamic object deletes the holders and never the published objects. A member
// that is not an IVoid is kept and deleted but reads as null. One thread at a time.
class CDynamicObject : public virtual IDynamicObject
{
public:
    CDynamicObject();
    ~CDynamicObject() override;

    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;

    // Takes the member under a copy of name (null is the empty name). A name already present
    // keeps its member: the new one is deleted at once and the answer is false.
    bool AddMember(Core::IDestroy* member, const char* name);

    // The process-wide TTypeInfo<CDynamicObject>.
    const IRTTypeInfo& GetTypeInfo() const override;
    void* GetMember(const char* name) override;
    const void* GetConstMember(const char* name) const override;

private:
    typedef std::unordered_map<Core::CCharString, Core::IDestroy*, CoreUtilities::CCharStringHash,
                               CoreUtilities::CCharStringEquals>
        TMembers;

    Core::IDestroy* FindMember(const char* name) const;

    TMembers members;
};

} // namespace Runtime
} // namespace Orvex

ORVEX_TYPE_INFO(Orvex::Runtime::CDynamicObject, "CDynamicObject",
                "{333790A5-1B99-4191-9302-B44A3503D4E4}")

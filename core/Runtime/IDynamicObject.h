#pragma once

namespace Orvex
{
namespace Runtime
{

class IRTTypeInfo;

// An object published under an identifier with named members, one per interface ("facet") that
// the published object offers, keyed by that interface's id. The member under the id of an
// interface F points at the object's F part, so a consumer turns it straight back into an F
// pointer; an absent member (null) means the object does not offer F. The dynamic object never
// owns the published object. Used on the thread that owns the dictionary holding it.
class IDynamicObject
{
public:
    virtual const IRTTypeInfo& GetTypeInfo() const = 0;
    // The member under name, or null.
    virtual void* GetMember(const char* name) = 0;
    virtual const void* GetConstMember(const char* name) const = 0;
    virtual ~IDynamicObject() {}
};

} // namespace Runtime
} // namespace Orvex

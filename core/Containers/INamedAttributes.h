#pragma once

#include "core/Containers/IConstNamedAttributes.h"

namespace Orvex
{
namespace Containers
{

// A writable attribute set. Null names are ignored by every operation.
class INamedAttributes : public virtual IConstNamedAttributes
{
public:
    // Replaces the value of an existing name, else adds a copy of name and value; a null value
    // gives the empty text.
    virtual void SetAttribute(const char* name, const char* value) = 0;
    // Removes the attribute; nothing when it is absent.
    virtual void RemoveAttribute(const char* name) = 0;
    virtual void RemoveAllAttributes() = 0;
};

} // namespace Containers
} // namespace Orvex

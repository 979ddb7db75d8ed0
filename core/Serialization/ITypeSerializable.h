#pragma once

#include "core/Serialization/ISerializable.h"

namespace Orvex
{
namespace Serialization
{

// A serializable object whose concrete class is chosen at run time: it is written with its class
// id and created again from it through the class registry when read (CTypeSerializer and
// TRuntimeDeSerializer).
class ITypeSerializable : public virtual ISerializable
{
public:
    // The GUID text under which the object's class is registered; null for a class that has none.
    virtual const char* GetClassId() const = 0;
};

} // namespace Serialization
} // namespace Orvex

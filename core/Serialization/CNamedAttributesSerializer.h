#pragma once

#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/ISerialize.h"

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Containers

namespace Serialization
{

// Writes an attribute set (borrowed) as "count" (int) followed by one object per attribute,
// under the decimal text of its index from 0, holding "name" and "value" (strings). Pairs come in
// the set's iteration order. True only when every item was written.
class CNamedAttributesSerializer : public virtual ISerialize
{
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes* attributes);

    bool Serialize(IWriteDataStream& stream) const override;

private:
    const Containers::IConstNamedAttributes* attributes;
};

// Reads that form back into an attribute set (borrowed), which is emptied first. A stream without
// "count" gives an empty set and true. Reading stops at the first item that cannot be read (the
// count comes from outside and is only trusted as far as items are there); the answer is then
// false and the set keeps the attributes read before it.
class CNamedAttributesDeSerializer : public virtual IDeSerialize
{
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes* attributes);

    bool DeSerialize(const IReadDataStream& stream) override;

private:
    Containers::INamedAttributes* attributes;
};

} // namespace Serialization
} // namespace Orvex

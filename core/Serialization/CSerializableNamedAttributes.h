#pragma once

#include "core/Containers/CNamedAttributes.h"
#include "core/Serialization/CNamedAttributesSerializer.h"
#include "core/Serialization/ISerializable.h"

namespace Orvex
{
namespace Serialization
{

// Makes an attribute set (borrowed) serializable in the form of CNamedAttributesSerializer:
// "count" then one object per attribute holding "name" and "value". Reading empties the set
// first.
class CSerializableNamedAttributes : public virtual ISerializable
{
public:
    explicit CSerializableNamedAttributes(Containers::CNamedAttributes* attributes)
        : serializer(attributes), deSerializer(attributes)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override { return serializer.Serialize(stream); }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        return deSerializer.DeSerialize(stream);
    }

private:
    CNamedAttributesSerializer serializer;
    CNamedAttributesDeSerializer deSerializer;
};

} // namespace Serialization
} // namespace Orvex

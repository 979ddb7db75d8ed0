#pragma once

#include "core/Serialization/ISerialize.h"

namespace Orvex
{
namespace Serialization
{

class ITypeSerializable;

// Writes an object whose class is chosen at run time in the typed form: "isNull" (bool), "type"
// (string, the class id) and "content" (object, the object's own items). The object is borrowed
// and may be null.
class CTypeSerializer : public virtual ISerialize
{
public:
    explicit CTypeSerializer(const ITypeSerializable* object);

    bool Serialize(IWriteDataStream& stream) const override;

private:
    const ITypeSerializable* object;
};

} // namespace Serialization
} // namespace Orvex

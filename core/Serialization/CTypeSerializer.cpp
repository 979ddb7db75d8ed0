#include "core/Serialization/CTypeSerializer.h"

#include "core/Serialization/ITypeSerializable.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex
{
namespace Serialization
{

CTypeSerializer::CTypeSerializer(const ITypeSerializable* object) : object(object) {}

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const
{
    const bool isNull = object == nullptr;
    if (!stream.WriteBool("isNull", isNull))
        return false;
    if (isNull)
        return true;
    const char* classId = object->GetClassId();
    // A class without a class id cannot be created again; "isNull" alone stands for it.
    if (classId == nullptr)
        return true;
    if (!stream.WriteString("type", classId))
        return false;
    return stream.WriteObject("content", static_cast<const ISerialize&>(*object));
}

} // namespace Serialization
} // namespace Orvex

#pragma once

namespace Orvex
{
namespace Serialization
{

class IWriteDataStream;

// An object that writes its state as named, typed items into a write stream.
class ISerialize
{
public:
    // Writes the object's items; true when the object considers its state written.
    virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() {}
};

} // namespace Serialization
} // namespace Orvex

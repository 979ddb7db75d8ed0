#pragma once

namespace Orvex
{
namespace Serialization
{

class IReadDataStream;

// An object that restores its state by looking its items up by name in a read stream. What it
// reads is outside input (host chunks, preset and settings files): it checks what it uses.
class IDeSerialize
{
public:
    // Reads the object's items back; true when the object considers its state restored.
    virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() {}
};

} // namespace Serialization
} // namespace Orvex

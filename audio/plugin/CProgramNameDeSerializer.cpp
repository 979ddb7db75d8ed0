/*
 * Pulls one text item out of a stream and hands its array to name, or null when the read fails.
 */
#include "audio/plugin/CProgramNameDeSerializer.h"

#include "core/Serialization/IReadDataStream.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    const bool found = stream.ReadString("progName", text);
    name.Attach(found ? text : nullptr);
    return found;
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

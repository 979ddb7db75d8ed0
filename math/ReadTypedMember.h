#pragma once

#include "core/Core/TOwnership.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/TRuntimeDeSerializer.h"

namespace Orvex::Math
{

// Reads the typed member name ("isNull", "type", "content") and creates its object through the
// class registry as a T. Answers the read's result; member is then the new object, owned by the
// caller, or null after a failed read or a stored null (which reads successfully).
template <class T>
bool ReadTypedMember(const Serialization::IReadDataStream& stream, const char* name, T*& member)
{
    Serialization::TRuntimeDeSerializer<T> reader;
    const bool read = stream.ReadObject(name, reader);
    member = reader.GetObject();
    if (!read && member != nullptr)
    {
        delete member;
        member = nullptr;
    }
    return read;
}

// Reads the typed member name as ReadTypedMember does into holder, which then owns the object
// read; after a failed read or a stored null it borrows fallback instead. Answers the read's
// result.
template <class T>
bool ReadOwnedMember(const Serialization::IReadDataStream& stream, const char* name,
                     Core::TOwnership<const T>& holder, const T* fallback)
{
    T* member = nullptr;
    const bool read = ReadTypedMember(stream, name, member);
    if (member != nullptr)
        holder.Set(member, 1);
    else
        holder.Set(fallback, 0);
    return read;
}

} // namespace Orvex::Math

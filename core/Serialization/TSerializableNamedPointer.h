#pragma once

#include "core/Core/CCharString.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/ISerializable.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex
{
namespace Serialization
{

// A name and a serializable object that it points to without owning it, stored as "name"
// (string) and "value" (the object). The name read is taken only when it could be read; the
// object reads itself in place.
template <class T> class TSerializableNamedPointer : public virtual ISerializable
{
public:
    TSerializableNamedPointer() : pointer(nullptr) {}
    TSerializableNamedPointer(const char* name, T* pointer) : name(name), pointer(pointer) {}

    const char* GetName() const { return name.GetString(); }
    void SetName(const char* text) { name.SetString(text); }
    T* GetPointer() const { return pointer; }
    void SetPointer(T* object) { pointer = object; }

    // True only when both items were written; without an object the value is not written.
    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", name.GetString());
        const bool valueWritten = pointer != nullptr && stream.WriteObject("value", *pointer);
        return nameWritten && valueWritten;
    }

    // True only when both items were read.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        char* text = nullptr;
        const bool nameRead = stream.ReadString("name", text);
        if (nameRead)
            name.Attach(text);
        else
            delete[] text;
        const bool valueRead = pointer != nullptr && stream.ReadObject("value", *pointer);
        return nameRead && valueRead;
    }

private:
    Core::CCharString name;
    T* pointer;
};

} // namespace Serialization
} // namespace Orvex

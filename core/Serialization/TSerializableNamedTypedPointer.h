#pragma once

#include "core/Core/CCharString.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/ISerializable.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TRuntimeDeSerializer.h"

namespace Orvex
{
namespace Serialization
{

// A name and a pointer to an object of the run-time chosen interface T (a kind of
// ITypeSerializable), stored as "name" (string) and "value" (object, in the typed form). The pair
// never owns its object and never deletes it: whoever set it or took it after a read keeps it.
// Copies share the pointer. Reading is all or nothing: on success the pair holds the new object
// (owned by the caller); on failure it keeps its name and object, and an object made during the
// failed read is deleted.
template <class T> class TSerializableNamedTypedPointer : public virtual ISerializable
{
public:
    TSerializableNamedTypedPointer() : value(nullptr) {}
    TSerializableNamedTypedPointer(const char* name, T* value) : name(name), value(value) {}

    const char* GetName() const { return name.GetString(); }
    void SetName(const char* text) { name.SetString(text); }
    T* GetValue() const { return value; }
    void SetValue(T* object) { value = object; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", name.GetString());
        const CTypeSerializer serializer(value);
        const bool valueWritten = stream.WriteObject("value", serializer);
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        char* text = nullptr;
        const bool nameRead = stream.ReadString("name", text);
        TRuntimeDeSerializer<T> reader;
        const bool valueRead = stream.ReadObject("value", reader);
        T* object = reader.GetObject();
        // A stored null object does not restore a pair.
        if (!nameRead || !valueRead || object == nullptr)
        {
            delete object;
            delete[] text;
            return false;
        }
        name.Attach(text);
        value = object;
        return true;
    }

private:
    Core::CCharString name;
    T* value;
};

} // namespace Serialization
} // namespace Orvex

/*
 * Pairs a name with an int, float or text and moves the pair to and from a data stream under two
 * fixed item keys. The general template leaves the choice of stream call to the overloads in
 * Detail, picked by the value's type at compile time, while the char* specialisation makes the
 * string calls itself. Both forms read into local variables first and change their members only
 * after both items have arrived.
 */
#pragma once

#include "core/Core/CCharString.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/ISerializable.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex
{
namespace Serialization
{

namespace Detail
{
inline bool WriteNamedValue(IWriteDataStream& stream, const char* name, const int& value)
{
    return stream.WriteInt(name, value);
}
inline bool WriteNamedValue(IWriteDataStream& stream, const char* name, const float& value)
{
    return stream.WriteFloat(name, value);
}
// A non-const reference binds only to an int itself, so a value type without its own overload does
// not compile here instead of being read through a conversion.
inline bool ReadNamedValue(const IReadDataStream& stream, const char* name, int& value)
{
    return stream.ReadInt(name, value);
}
inline bool ReadNamedValue(const IReadDataStream& stream, const char* name, float& value)
{
    return stream.ReadFloat(name, value);
}
} // namespace Detail

// A name and a value (int or float; see the char* specialisation for texts), stored as "name"
// (string) and "value" (of the value's type). Reading is all or nothing: unless both items are
// read, the pair keeps its name and value.
template <class T> class TSerializableNamedValue : public virtual ISerializable
{
public:
    // value() zero-initialises a number, so a default pair holds 0 and not an indeterminate value.
    TSerializableNamedValue() : value() {}
    TSerializableNamedValue(const char* name, const T& value) : name(name), value(value) {}

    const char* GetName() const { return name.GetString(); }
    void SetName(const char* text) { name.SetString(text); }
    const T& GetValue() const { return value; }
    void SetValue(const T& newValue) { value = newValue; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        // Each result is stored before the two are combined, so the value is still written after
        // the name has failed.
        const bool nameWritten = stream.WriteString("name", name.GetString());
        const bool valueWritten = Detail::WriteNamedValue(stream, "value", value);
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        // Starting from null keeps the delete[] on the failure path valid when the read sets no
        // buffer.
        char* text = nullptr;
        const bool nameRead = stream.ReadString("name", text);
        // The stream fills a copy, so a read that fails after changing its argument cannot disturb
        // the member.
        T newValue = value;
        const bool valueRead = Detail::ReadNamedValue(stream, "value", newValue);
        // If the name "gain" is read but the value is missing, the buffer with "gain" is freed
        // here and the pair stays as it was.
        if (!nameRead || !valueRead)
        {
            delete[] text;
            return false;
        }
        // The buffer is handed to name instead of being deleted, at a point where no read can fail
        // any more.
        name.Attach(text);
        value = newValue;
        return true;
    }

private:
    Core::CCharString name;
    T value;
};

// A name and a text, stored as "name" (string) and "value" (string); all or nothing like the
// numeric pairs.
template <> class TSerializableNamedValue<char*> : public virtual ISerializable
{
public:
    TSerializableNamedValue() {}
    TSerializableNamedValue(const char* name, const char* value) : name(name), value(value) {}

    const char* GetName() const { return name.GetString(); }
    void SetName(const char* text) { name.SetString(text); }
    const char* GetValue() const { return value.GetString(); }
    void SetValue(const char* text) { value.SetString(text); }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", name.GetString());
        const bool valueWritten = stream.WriteString("value", value.GetString());
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        // Both start as null because the failure branch deletes both, whichever of the two reads
        // failed.
        char* nameText = nullptr;
        char* valueText = nullptr;
        const bool nameRead = stream.ReadString("name", nameText);
        const bool valueRead = stream.ReadString("value", valueText);
        if (!nameRead || !valueRead)
        {
            delete[] nameText;
            delete[] valueText;
            return false;
        }
        // Neither text is attached until both reads have succeeded, so a new name never ends up
        // beside an old value.
        name.Attach(nameText);
        value.Attach(valueText);
        return true;
    }

private:
    Core::CCharString name;
    Core::CCharString value;
};

} // namespace Serialization
} // namespace Orvex

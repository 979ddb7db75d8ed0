#pragma once

namespace Orvex
{
namespace Serialization
{

class IDeSerialize;

// The read side of a named-field stream, passed as a read-only reference. Every read answers
// false when the item is missing (or cannot be read) and then leaves its destination untouched,
// so a caller that needs defaults sets them before reading.
class IReadDataStream
{
public:
    virtual bool ReadBool(const char* name, bool& value) const = 0;
    virtual bool ReadInt(const char* name, int& value) const = 0;
    virtual bool ReadFloat(const char* name, float& value) const = 0;
    virtual bool ReadDouble(const char* name, double& value) const = 0;
    // On success text is a new NUL-terminated array the caller frees with delete[] (the memory
    // forms give null for a stored null text).
    virtual bool ReadString(const char* name, char*& text) const = 0;
    // On success data is a new array of size bytes the caller frees with delete[]; the memory
    // forms give null and 0 for an empty block.
    virtual bool ReadData(const char* name, void*& data, int& size) const = 0;
    // Lets object.DeSerialize read from the nested level name and answers its result.
    virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    virtual ~IReadDataStream() {}
};

} // namespace Serialization
} // namespace Orvex

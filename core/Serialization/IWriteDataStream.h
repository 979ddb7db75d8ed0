#pragma once

namespace Orvex
{
namespace Serialization
{

class ISerialize;

// The write side of a named-field stream. Item names are NUL-terminated texts compared byte for
// byte; within one level a name identifies at most one item, and writing a name again replaces
// the earlier item. A stream is used by one thread at a time.
class IWriteDataStream
{
public:
    virtual bool WriteBool(const char* name, const bool& value) = 0;
    virtual bool WriteInt(const char* name, const int& value) = 0;
    virtual bool WriteFloat(const char* name, const float& value) = 0;
    virtual bool WriteDouble(const char* name, const double& value) = 0;
    // A null text is stored as such by the memory forms and as the empty text by the XML form.
    virtual bool WriteString(const char* name, const char* text) = 0;
    // Stores a copy of size bytes.
    virtual bool WriteData(const char* name, const void* data, int size) = 0;
    // Opens the nested level name and lets object.Serialize write into it.
    virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual ~IWriteDataStream() {}
};

} // namespace Serialization
} // namespace Orvex

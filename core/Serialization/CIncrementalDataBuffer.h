#pragma once

#include "core/Serialization/CTypedBytes.h"

namespace Orvex
{
namespace Serialization
{

class CIncrementalMemDataObject;
class IDeSerialize;
class ISerialize;

// One typed value of an undo snapshot: the type codes of EDataType, with a nested snapshot
// stream for type 0. Getters answer false and leave their output alone for another type; texts
// and blocks are handed out as new arrays the caller frees with delete[].
class CIncrementalDataBuffer final
{
public:
    explicit CIncrementalDataBuffer(int size);
    ~CIncrementalDataBuffer();
    CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
    CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;

    int GetType() const { return bytes.GetType(); }
    // The nested snapshot stream of type 0, else null.
    const CIncrementalMemDataObject* GetNestedObject() const;

    bool GetBool(bool& value) const;
    bool GetInt(int& value) const;
    bool GetFloat(float& value) const;
    bool GetDouble(double& value) const;
    bool GetString(char*& text) const;
    bool GetData(void*& data, int& size) const;
    bool GetObject(IDeSerialize& object) const;

    bool SetBool(const bool& value);
    bool SetInt(const int& value);
    bool SetFloat(const float& value);
    bool SetDouble(const double& value);
    bool SetString(const char* text);
    bool SetData(const void* data, int size);
    // Serializes object into a new nested snapshot compared with the nested snapshot of previous
    // (when it holds one); unchanged tells whether every item written matched. The nested
    // snapshot is kept whatever Serialize answered; the answer is Serialize's.
    bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous,
                   bool& unchanged);

    bool IsEqualBool(const bool& value) const;
    bool IsEqualInt(const int& value) const;
    bool IsEqualFloat(const float& value) const;
    bool IsEqualDouble(const double& value) const;
    bool IsEqualString(const char* text) const;
    bool IsEqualData(const void* data, int size) const;

private:
    void ReleaseObject();

    CTypedBytes bytes;
    CIncrementalMemDataObject* object; // held for type 0 only
};

} // namespace Serialization
} // namespace Orvex

#pragma once

#include "core/Serialization/TTypedValue.h"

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
class CIncrementalDataBuffer final : private TTypedValue<CIncrementalMemDataObject>
{
public:
    explicit CIncrementalDataBuffer(int size);
    ~CIncrementalDataBuffer();
    CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
    CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;

    using TTypedValue::GetType;
    // The nested snapshot stream of type 0, else null.
    using TTypedValue::GetNestedObject;

    using TTypedValue::GetBool;
    using TTypedValue::GetData;
    using TTypedValue::GetDouble;
    using TTypedValue::GetFloat;
    using TTypedValue::GetInt;
    using TTypedValue::GetString;
    bool GetObject(IDeSerialize& object) const;

    using TTypedValue::SetBool;
    using TTypedValue::SetData;
    using TTypedValue::SetDouble;
    using TTypedValue::SetFloat;
    using TTypedValue::SetInt;
    using TTypedValue::SetString;
    // Serializes object into a new nested snapshot compared with the nested snapshot of previous
    // (when it holds one); unchanged tells whether every item written matched. The nested
    // snapshot is kept whatever Serialize answered; the answer is Serialize's.
    bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous,
                   bool& unchanged);

    using TTypedValue::IsEqualBool;
    using TTypedValue::IsEqualData;
    using TTypedValue::IsEqualDouble;
    using TTypedValue::IsEqualFloat;
    using TTypedValue::IsEqualInt;
    using TTypedValue::IsEqualString;
};

} // namespace Serialization
} // namespace Orvex

/*
 * Adds nested objects to the typed value of an undo snapshot. SetObject serializes a source into a
 * new nested stream that compares each item with the previous snapshot's nested stream, and
 * GetObject lets a target read that stream back.
 */
#include "core/Serialization/CIncrementalDataBuffer.h"

#include "core/Serialization/CIncrementalMemDataObject.h"
#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/ISerialize.h"

namespace Orvex
{
namespace Serialization
{

CIncrementalDataBuffer::CIncrementalDataBuffer(int size) : TTypedValue(size) {}

CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

bool CIncrementalDataBuffer::GetObject(IDeSerialize& target) const
{
    const CIncrementalMemDataObject* nested = GetNestedObject();
    return nested != nullptr && target.DeSerialize(*nested);
}

bool CIncrementalDataBuffer::SetObject(const ISerialize& source,
                                       const CIncrementalDataBuffer* previous, bool& unchanged)
{
    // Stays null when there is no previous buffer or it holds another type; the new stream then
    // has nothing to compare with.
    const CIncrementalMemDataObject* previousNested =
        previous != nullptr ? previous->GetNestedObject() : nullptr;
    CIncrementalMemDataObject* nested = new CIncrementalMemDataObject(previousNested);
    const bool serialized = source.Serialize(*nested);
    unchanged = nested->IsUnchanged();
    // Only writing compares with the previous snapshot, and the previous nested stream may go
    // before this one does.
    nested->ForgetPrevious();
    // Replacing the old nested stream comes last, after the comparison has finished.
    SetNestedObject(nested);
    return serialized;
}

} // namespace Serialization
} // namespace Orvex

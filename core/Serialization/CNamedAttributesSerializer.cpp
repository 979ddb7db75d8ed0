/*
 * Saves an attribute set to a stream and loads it back, as a count and objects under the keys "0",
 * "1" and so on. Writing walks a name iterator and a value iterator side by side, which relies on
 * both giving the attributes in the same order. Reading empties the target set and then adds one
 * attribute per numbered object until the count is reached or an item fails.
 */
#include "core/Serialization/CNamedAttributesSerializer.h"

#include "core/Containers/INamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/Core/IntToString.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TSerializableNamedValue.h"

#include <memory>

namespace Orvex
{
namespace Serialization
{

namespace
{

using CIterator = Containers::IConstValueIterator<const char*>;

const char kCountKey[] = "count";

} // namespace

CNamedAttributesSerializer::CNamedAttributesSerializer(
    const Containers::IConstNamedAttributes* attributes)
    : attributes(attributes)
{
}

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const
{
    if (attributes == nullptr)
        return false;
    const std::unique_ptr<CIterator> names(attributes->CreateNamesIterator());
    const std::unique_ptr<CIterator> values(attributes->CreateValuesIterator());
    if (!names || !values)
        return false;

    // The count is written ahead of the items, so the names are walked once for it; First then
    // restarts them for the second pass.
    int count = 0;
    for (names->First(); !names->IsDone(); names->Next())
        ++count;
    bool written = stream.WriteInt(kCountKey, count);

    Core::CCharString key;
    int index = 0;
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone();
         names->Next(), values->Next(), ++index)
    {
        const TSerializableNamedValue<char*> pair(names->GetCurrent(), values->GetCurrent());
        Core::IntToString(index, key, false);
        written = stream.WriteObject(key.GetString(), pair) && written;
    }
    return written;
}

CNamedAttributesDeSerializer::CNamedAttributesDeSerializer(Containers::INamedAttributes* attributes)
    : attributes(attributes)
{
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream)
{
    if (attributes == nullptr)
        return false;
    // Emptied before the count is read, so a missing, zero or negative count leaves an empty set
    // and answers true.
    attributes->RemoveAllAttributes();
    int count = 0;
    if (!stream.ReadInt(kCountKey, count))
        return true;

    Core::CCharString key;
    for (int index = 0; index < count; ++index)
    {
        // A new pair each round, so a failed read cannot show the name of the item before.
        TSerializableNamedValue<char*> pair;
        Core::IntToString(index, key, false);
        const bool read = stream.ReadObject(key.GetString(), pair);
        // Whatever part of the item was read is kept; a failed item with no name adds nothing.
        if (read || pair.GetName()[0] != '\0')
            attributes->SetAttribute(pair.GetName(), pair.GetValue());
        if (!read)
            return false;
    }
    return true;
}

} // namespace Serialization
} // namespace Orvex

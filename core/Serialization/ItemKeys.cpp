/*
 * Composes the names that a list's count and elements are stored under.
 */
#include "core/Serialization/ItemKeys.h"

#include "core/Core/CCharString.h"
#include "core/Core/IntToString.h"

namespace Orvex
{
namespace Serialization
{

void MakeIndexedItemKey(const char* prefix, int index, Core::CCharString& key)
{
    Core::CCharString number;
    Core::IntToString(index, number, false);
    // Replaces the old text, so a loop can reuse one key.
    key.SetString(prefix != nullptr ? prefix : "");
    key.AppendString(number);
}

void MakeCountItemKey(const char* prefix, Core::CCharString& key)
{
    key.SetString(prefix != nullptr ? prefix : "");
    // Index keys end in a digit, so none with this prefix can equal it.
    key.Append("Count");
}

} // namespace Serialization
} // namespace Orvex

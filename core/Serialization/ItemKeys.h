#pragma once

namespace Orvex
{
namespace Core
{
class CCharString;
}

namespace Serialization
{

// The key of a list element or memory item: prefix followed by the decimal index without leading
// zeros ("param" and 12 give "param12"). A null prefix counts as "".
void MakeIndexedItemKey(const char* prefix, int index, Core::CCharString& key);

// The key of a list's count: prefix followed by "Count" ("param" gives "paramCount").
void MakeCountItemKey(const char* prefix, Core::CCharString& key);

} // namespace Serialization
} // namespace Orvex

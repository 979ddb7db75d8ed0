#pragma once

#include <string>

namespace Orvex
{
namespace Serialization
{

// The XML name under which an item key is stored in the element and attribute forms. A plain key
// (an ASCII letter or "_" followed by ASCII letters, digits, "_", "-", "." or ":", and not
// starting with "_-") is its own name. Any other key (empty, starting with a digit, holding
// spaces or bytes >= 128, ...) is not a name that the XML reader accepts, so it becomes "_-"
// followed by two lowercase hexadecimal digits per byte ("0" gives "_-30"); the mapping is
// one-to-one. A null key counts as "".
std::string XmlNameFromKey(const char* key);

// Whether key is stored under its own name.
bool IsPlainXmlKey(const char* key);

} // namespace Serialization
} // namespace Orvex

#pragma once

#include <cstddef>
#include <string>

namespace Orvex::SkinEngine
{

// Decodes a skin file's bytes once, into UTF-8, as the XML reader decides: the family of
// encodings its first bytes show, then the encoding its declaration names, the declaration read
// by the reader itself to its end. The checks of the text and the reader (told the text is
// UTF-8) then all read the same characters, whatever the file's encoding. False, with why in
// words for the skin's author, when the reader cannot read the declaration or the bytes are not
// text in the encoding decided. The XML library's initialisation must be in force.
bool DecodeSkinText(const char* data, std::size_t size, std::string& text, std::string& why);

} // namespace Orvex::SkinEngine

/*
 * Converts the XML reader's UTF-16 names and values to UTF-8 before they are stored as attributes.
 */
#include "SkinEngine/CXMLNamedAttributes.h"

#include "core/Core/Utf8.h"

#include <string>

namespace Orvex
{
namespace SkinEngine
{

Core::CCharString TranscodeXMLText(const XMLCh* text)
{
    std::string out;
    if (text == nullptr)
        return Core::CCharString();
    for (const XMLCh* p = text; *p != 0; ++p)
    {
        char32_t c = static_cast<char32_t>(*p);
        // Looking at p[1] is within the string, since the terminating 0 at the latest stands there
        // and fails the test.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
        {
            // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in
            // hexadecimal.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            ++p;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            // A lone surrogate has no character of its own.
            c = 0xFFFD;
        }
        Core::AppendUtf8(out, c);
    }
    return Core::CCharString(out.c_str());
}

void CXMLNamedAttributes::SetXMLAttribute(const XMLCh* name, const XMLCh* value)
{
    const Core::CCharString nameText = TranscodeXMLText(name);
    const Core::CCharString valueText = TranscodeXMLText(value);
    SetAttribute(nameText.GetString(), valueText.GetString());
}

} // namespace SkinEngine
} // namespace Orvex

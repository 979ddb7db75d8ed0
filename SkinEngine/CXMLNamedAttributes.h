#pragma once

#include "core/Containers/CNamedAttributes.h"

#include <xercesc/util/XercesDefs.hpp>

namespace Orvex
{
namespace SkinEngine
{

// The attributes of one element read from a skin file: the XML reader's UTF-16 names and values
// stored as 8-bit (UTF-8) texts. Built on the stack for each element start and gone when the
// element's handlers return.
class CXMLNamedAttributes : public Containers::CNamedAttributes
{
public:
    CXMLNamedAttributes() = default;

    // Adds the pair, or replaces the value of a name already present; null texts count as empty.
    virtual void SetXMLAttribute(const XMLCh* name, const XMLCh* value);
};

// UTF-8 text of a UTF-16 string of the XML reader ('' for null).
Core::CCharString TranscodeXMLText(const XMLCh* text);

} // namespace SkinEngine
} // namespace Orvex

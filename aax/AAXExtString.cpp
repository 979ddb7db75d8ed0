/*
 * Puts a std::string behind the host's string interface. Null text counts as the empty string, and
 * appending null changes nothing.
 */
#include "aax/AAXExtString.h"

AAXExtString::AAXExtString(const char* text) : text(text != nullptr ? text : "") {}

AAXExtString::AAXExtString(const AAX_IString& other) : AAXExtString(other.Get()) {}

uint32_t AAXExtString::Length() const
{
    return uint32_t(text.size());
}

uint32_t AAXExtString::MaxLength() const
{
    return 0xFFFFFFFEu;
}

const char* AAXExtString::Get() const
{
    return text.c_str();
}

void AAXExtString::Set(const char* newText)
{
    text = newText != nullptr ? newText : "";
}

AAX_IString& AAXExtString::operator=(const AAX_IString& other)
{
    // Get answers this string's own buffer, so assigning a string to itself is skipped.
    if (&other != this)
    {
        Set(other.Get());
    }
    return *this;
}

AAX_IString& AAXExtString::operator=(const char* newText)
{
    Set(newText);
    return *this;
}

AAXExtString& AAXExtString::operator=(const AAXExtString& other)
{
    // Copies the member directly, without going through a character pointer as the interface
    // overload does.
    text = other.text;
    return *this;
}

void AAXExtString::Append(const char* more)
{
    if (more != nullptr)
    {
        text += more;
    }
}

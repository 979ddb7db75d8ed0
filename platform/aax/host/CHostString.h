/*
 * Keeps text in a std::string behind the plug-in string interface, turning null into an empty text
 * on every way in.
 */
#pragma once

// The host's string for texts that plug-ins fill (names, value texts, identifiers).

#include "AAX_IString.h"

#include <string>

namespace AAXHost
{

class CHostString : public AAX_IString
{
public:
    CHostString() = default;
    explicit CHostString(const char* text) : text(text != nullptr ? text : "") {}

    uint32_t Length() const override { return uint32_t(text.size()); }
    uint32_t MaxLength() const override { return 0xFFFFFFFEu; }
    const char* Get() const override { return text.c_str(); }
    void Set(const char* newText) override { text = newText != nullptr ? newText : ""; }
    AAX_IString& operator=(const AAX_IString& other) override
    {
        // Copies through Get, so it works with other implementations of the interface, and the
        // text ends at its first zero character.
        Set(other.Get());
        return *this;
    }
    AAX_IString& operator=(const char* newText) override
    {
        Set(newText);
        return *this;
    }

    // The reference follows later Set calls, so copy it to keep a value.
    const std::string& Str() const { return text; }

private:
    std::string text;
};

} // namespace AAXHost

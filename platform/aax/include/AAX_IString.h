#pragma once

// A text crossing the interface: hosts hand plug-ins strings to fill, plug-ins return names and
// value texts through them. Used on the calling thread only.

#include "AAX.h"

class AAX_IString
{
public:
    virtual ~AAX_IString() = default;

    // Number of characters.
    virtual uint32_t Length() const = 0;
    // The most characters the string can hold.
    virtual uint32_t MaxLength() const = 0;
    // The zero-terminated text; valid until the string changes.
    virtual const char* Get() const = 0;
    virtual void Set(const char* text) = 0;
    virtual AAX_IString& operator=(const AAX_IString& other) = 0;
    virtual AAX_IString& operator=(const char* text) = 0;
};

#pragma once

// Converts a parameter's real values to texts and texts to values. Owned by its parameter; used
// on the main thread.

#include "AAX.h"

class AAX_IString;

class AAX_IDisplayDelegateBase
{
public:
    virtual ~AAX_IDisplayDelegateBase() = default;
};

template <typename T> class AAX_IDisplayDelegate : public AAX_IDisplayDelegateBase
{
public:
    // A new copy owned by the caller.
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    virtual bool ValueToString(T value, AAX_IString* text) const = 0;
    // The text of at most maxChars characters.
    virtual bool ValueToString(T value, int32_t maxChars, AAX_IString* text) const = 0;
    virtual bool StringToValue(const AAX_IString& text, T* value) const = 0;
};

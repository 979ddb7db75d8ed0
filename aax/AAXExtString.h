#pragma once

// The adapter's platform string: names, identifiers and value texts handed to and taken from
// the host. A plain value used on one thread at a time.

#include "AAX_IString.h"

#include <string>

class AAXExtString : public AAX_IString
{
public:
    AAXExtString() = default;
    // Null gives the empty string.
    explicit AAXExtString(const char* text);
    AAXExtString(const AAXExtString& other) = default;
    explicit AAXExtString(const AAX_IString& other);
    ~AAXExtString() override = default;

    uint32_t Length() const override;
    // No limit.
    uint32_t MaxLength() const override;
    const char* Get() const override;
    void Set(const char* text) override;
    AAX_IString& operator=(const AAX_IString& other) override;
    AAX_IString& operator=(const char* text) override;
    AAXExtString& operator=(const AAXExtString& other);

    void Append(const char* text);

private:
    std::string text;
};

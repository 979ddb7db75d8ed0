#pragma once
// What the Core Foundation stand-in's source files share: the object layouts and the text
// conversions.

#include <CoreFoundation/CoreFoundation.h>
#include <CoreFoundation/OrvexCFObject.h>

#include <string>
#include <vector>

struct OrvexCFString : OrvexCFObject
{
    OrvexCFString();
    bool Equals(const OrvexCFObject& other) const override;
    CFHashCode Hash() const override;
    std::string Describe() const override;
    // Keeps the UTF-8 form in step with the UTF-16 text; called after every change.
    void TextChanged();

    std::u16string text;
    std::string utf8;
    bool isMutable = false;
};

namespace OrvexCF
{
OrvexCFString* AsString(CFTypeRef ref);
// The UTF-8 text of a string reference, "" for null or another type.
std::string ToUTF8(CFStringRef string);
// Strict UTF-8 decoding (no overlong forms, no surrogates); false for invalid input.
bool DecodeUTF8(const char* bytes, size_t length, std::u16string& out);
std::string EncodeUTF8(const std::u16string& text);
CFStringRef MakeString(const std::string& utf8);
CFStringRef MakeString(const std::u16string& text);
} // namespace OrvexCF

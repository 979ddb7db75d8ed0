#include "../CocoaInternal.h"

#include <Foundation/NSString.h>

#include <string>

namespace
{

struct StringState
{
    std::string utf8;
    std::u16string utf16;
};

Ivar stateIvar = nullptr;

StringState& State(id self)
{
    return OrvexCocoa::StateOf<StringState>(self, stateIvar);
}

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string ToUTF16(const std::string& text)
{
    std::u16string result;
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        unsigned int code = 0xFFFD;
        size_t length = 1;
        if (lead < 0x80)
        {
            code = lead;
        }
        else if (lead >= 0xC2 && lead < 0xF5)
        {
            length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            unsigned int value = lead & (0xFF >> (length + 1));
            bool valid = i + length <= text.size();
            for (size_t k = 1; valid && k < length; ++k)
            {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                valid = (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            const unsigned int minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            if (valid && value >= minimum && value <= 0x10FFFF &&
                !(value >= 0xD800 && value < 0xE000))
            {
                code = value;
            }
            else
            {
                length = 1;
            }
        }
        if (code >= 0x10000)
        {
            code -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (code >> 10));
            result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        else
        {
            result += static_cast<char16_t>(code);
        }
        i += length;
    }
    return result;
}

id InitWithUTF8String(id self, SEL, const char* text)
{
    StringState& state = State(self);
    state.utf8 = text != nullptr ? text : "";
    state.utf16 = ToUTF16(state.utf8);
    return self;
}

id Init(id self, SEL)
{
    return InitWithUTF8String(self, nullptr, "");
}

void Dealloc(id self, SEL _cmd)
{
    OrvexCocoa::FreeState<StringState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSString::classObject(), self, _cmd);
}

const char* UTF8String(id self, SEL)
{
    return State(self).utf8.c_str();
}

NSUInteger Length(id self, SEL)
{
    return State(self).utf16.size();
}

unichar CharacterAtIndex(id self, SEL, NSUInteger index)
{
    const std::u16string& text = State(self).utf16;
    return index < text.size() ? text[index] : 0;
}

BOOL IsEqualToString(id self, SEL, id other)
{
    NSString* string = objc_as<NSString>(other);
    return string != nullptr && State(self).utf8 == string->UTF8String() ? YES : NO;
}

BOOL IsEqual(id self, SEL, id other)
{
    return IsEqualToString(self, nullptr, other);
}

unsigned long Hash(id self, SEL)
{
    return std::hash<std::string>()(State(self).utf8);
}

} // namespace

NSString* NSString::stringWithUTF8String(const char* text)
{
    NSString* string = alloc()->initWithUTF8String(text);
    string->autorelease();
    return string;
}

namespace OrvexCocoa
{

void BuildNSStringClass()
{
    CClassBuilder builder("NSString", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexStringState");
    builder.Method("init", &Init)
        .Method("initWithUTF8String:", &InitWithUTF8String)
        .Method("dealloc", &Dealloc)
        .Method("UTF8String", &UTF8String)
        .Method("length", &Length)
        .Method("characterAtIndex:", &CharacterAtIndex)
        .Method("isEqualToString:", &IsEqualToString)
        .Method("isEqual:", &IsEqual)
        .Method("hash", &Hash)
        .Register();
}

} // namespace OrvexCocoa

/*
 * Keeps each string in two encodings, filled together by the initializer and not changed by the
 * other methods. UTF-8 serves C callers, comparison and hashing; UTF-16 serves length and
 * indexing. BuildNSStringClass sets the instance variable behind State and so has to run before
 * any string is made.
 */
#include "../CocoaInternal.h"

#include <Foundation/NSString.h>

#include "core/Core/Utf8.h"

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

id InitWithUTF8String(id self, SEL, const char* text)
{
    StringState& state = State(self);
    // Null text gives an empty string, not a failure.
    state.utf8 = text != nullptr ? text : "";
    state.utf16 = Orvex::Core::Utf8ToUtf16(state.utf8);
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
    // Points into the object's own storage, so it is valid only as long as the string lives.
    return State(self).utf8.c_str();
}

NSUInteger Length(id self, SEL)
{
    // Counts UTF-16 units, not characters: U+1F600 takes a surrogate pair and counts as 2.
    return State(self).utf16.size();
}

unichar CharacterAtIndex(id self, SEL, NSUInteger index)
{
    const std::u16string& text = State(self).utf16;
    // An index at or past the end gives 0.
    return index < text.size() ? text[index] : 0;
}

BOOL IsEqualToString(id self, SEL, id other)
{
    NSString* string = objc_as<NSString>(other);
    // Compares bytes without Unicode normalization, so a precomposed accented letter differs from
    // the same letter with a combining accent.
    return string != nullptr && State(self).utf8 == string->UTF8String() ? YES : NO;
}

BOOL IsEqual(id self, SEL, id other)
{
    return IsEqualToString(self, nullptr, other);
}

unsigned long Hash(id self, SEL)
{
    // Hashes the same bytes that equality compares, so equal strings get equal hashes.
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

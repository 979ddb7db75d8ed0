/*
 * Pairs a string with one attribute dictionary that applies to the whole text. Creation copies
 * both inputs into a new object, which owns the copies until its last release. The getters check
 * the reference's type first and hand back what the object holds without retaining it.
 */
#include "CFInternal.h"

namespace
{
CFTypeID AttributedStringType()
{
    // A local static registers the type once, on first use, even when several threads arrive
    // together.
    static const CFTypeID type = OrvexCFObject::RegisterType("CFAttributedString");
    return type;
}
} // namespace

struct OrvexCFAttributedString : OrvexCFObject
{
    OrvexCFAttributedString() : OrvexCFObject(AttributedStringType()) {}
    ~OrvexCFAttributedString() override
    {
        // Gives up the two references that CFAttributedStringCreate stored.
        CFRelease(string);
        CFRelease(attributes);
    }
    bool Equals(const OrvexCFObject& other) const override
    {
        // The cast checks nothing, so the other object must already be known to have this type.
        const OrvexCFAttributedString& o = static_cast<const OrvexCFAttributedString&>(other);
        return CFEqual(string, o.string) && CFEqual(attributes, o.attributes);
    }
    std::string Describe() const override { return OrvexCF::ToUTF8(string); }

    CFStringRef string = nullptr;
    CFDictionaryRef attributes = nullptr;
};

namespace
{
OrvexCFAttributedString* AttributedString(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFAttributedString>(ref, AttributedStringType());
}
} // namespace

extern "C"
{
    CFTypeID CFAttributedStringGetTypeID(void)
    {
        return AttributedStringType();
    }

    CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef, CFStringRef str,
                                                   CFDictionaryRef attributes)
    {
        // Tested before anything is allocated, so this early return leaves nothing to free.
        if (!OrvexCF::AsString(str))
            return nullptr;
        OrvexCFAttributedString* a = new OrvexCFAttributedString;
        a->string = CFStringCreateCopy(nullptr, str);
        // The attributes are copied into a dictionary that retains, whatever callbacks the
        // caller's dictionary had.
        CFMutableDictionaryRef copy = CFDictionaryCreateMutable(
            nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        CFIndex count = CFDictionaryGetCount(attributes);
        // Both vectors get one slot per entry; keys is declared first, so its size is ready for
        // values.
        std::vector<const void*> keys(static_cast<size_t>(count)), values(keys.size());
        CFDictionaryGetKeysAndValues(attributes, keys.data(), values.data());
        for (size_t i = 0; i < keys.size(); ++i)
            CFDictionarySetValue(copy, keys[i], values[i]);
        // The creation reference of the copy moves into the object, hence no CFRelease here.
        a->attributes = copy;
        return a;
    }

    CFStringRef CFAttributedStringGetString(CFAttributedStringRef aStr)
    {
        OrvexCFAttributedString* a = AttributedString(aStr);
        return a ? a->string : nullptr;
    }

    CFIndex CFAttributedStringGetLength(CFAttributedStringRef aStr)
    {
        OrvexCFAttributedString* a = AttributedString(aStr);
        return a ? CFStringGetLength(a->string) : 0;
    }

    CFDictionaryRef CFAttributedStringGetAttributes(CFAttributedStringRef aStr, CFIndex loc,
                                                    CFRange* effectiveRange)
    {
        OrvexCFAttributedString* a = AttributedString(aStr);
        // For a 5-unit string, locations 0 to 4 are valid and 5 is not; an empty string has no
        // valid location. effectiveRange stays untouched on this path.
        if (!a || loc < 0 || loc >= CFStringGetLength(a->string))
            return nullptr;
        // One dictionary covers all the text, so 5 units give {0, 5} for every valid location.
        if (effectiveRange)
            *effectiveRange = CFRangeMake(0, CFStringGetLength(a->string));
        return a->attributes;
    }

    CFTypeRef CFAttributedStringGetAttribute(CFAttributedStringRef aStr, CFIndex loc,
                                             CFStringRef attrName, CFRange* effectiveRange)
    {
        // A valid location fills effectiveRange even if the named attribute turns out to be
        // absent, so a null answer alone does not tell the two cases apart.
        CFDictionaryRef attributes = CFAttributedStringGetAttributes(aStr, loc, effectiveRange);
        return attributes ? CFDictionaryGetValue(attributes, attrName) : nullptr;
    }
}

/*
 * Describes a font by a name and a point size, without loading it or checking that it exists. Both
 * factories end in fontWithName_size, which copies the name into the FontState that the getters
 * read.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSFont.h>

namespace
{

struct FontState
{
    id name = nil; // retained
    CGFloat size = 0;
};

Ivar stateIvar = nullptr;

FontState& State(id self)
{
    return OrvexCocoa::StateOf<FontState>(self, stateIvar);
}

void Dealloc(id self, SEL _cmd)
{
    objc_release(State(self).name);
    OrvexCocoa::FreeState<FontState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSFont::classObject(), self, _cmd);
}

id FontName(id self, SEL)
{
    return State(self).name;
}

CGFloat PointSize(id self, SEL)
{
    return State(self).size;
}

} // namespace

NSFont* NSFont::fontWithName_size(NSString* name, CGFloat size)
{
    if (objc_as<NSString>(name) == nullptr)
    {
        // Nil or an object that is not a string gives no font at all.
        return nullptr;
    }
    NSFont* font = alloc()->init();
    State(font).name = NSString::alloc()->initWithUTF8String(name->UTF8String());
    // Sizes of 0 and below fall back to 13: 0 and -4 both give 13, while 9.5 is kept.
    State(font).size = size > 0 ? size : 13;
    font->autorelease();
    return font;
}

NSFont* NSFont::systemFontOfSize(CGFloat size)
{
    return fontWithName_size(NSString::stringWithUTF8String("DejaVu Sans"), size);
}

namespace OrvexCocoa
{

void BuildNSFontClass()
{
    CClassBuilder builder("NSFont", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexFontState");
    builder.Method("dealloc", &Dealloc)
        .Method("fontName", &FontName)
        .Method("pointSize", &PointSize)
        .Register();
}

} // namespace OrvexCocoa

/*
 * Implements NSColor as a colour space name with red, green, blue and alpha values, plus an image
 * for pattern colours. The class methods all build their colours through MakeColor, and
 * ColorUsingColorSpaceName converts by making a second colour with the same numbers under another
 * name. No method here changes a colour after its factory has returned it, so handing out the same
 * object again is harmless to its holders.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSColor.h>

#include <cstring>
#include <string>

namespace
{

struct ColorState
{
    std::string space; // one of the colour space names
    CGFloat red = 0;
    CGFloat green = 0;
    CGFloat blue = 0;
    CGFloat alpha = 1;
    id pattern = nil; // retained
};

Ivar stateIvar = nullptr;

ColorState& State(id self)
{
    return OrvexCocoa::StateOf<ColorState>(self, stateIvar);
}

NSColor* MakeColor(const char* space, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    NSColor* color = NSColor::alloc()->init();
    ColorState& state = State(color);
    state.space = space;
    state.red = r;
    state.green = g;
    state.blue = b;
    state.alpha = a;
    // Balances the alloc, so callers get a colour they do not own and must retain to keep.
    color->autorelease();
    return color;
}

void Dealloc(id self, SEL _cmd)
{
    // Released while the state still holds the pointer; for colours without a pattern this is nil
    // and does nothing.
    objc_release(State(self).pattern);
    OrvexCocoa::FreeState<ColorState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSColor::classObject(), self, _cmd);
}

id ColorSpaceName(id self, SEL)
{
    return NSString::stringWithUTF8String(State(self).space.c_str());
}

bool IsRGBSpace(const std::string& space)
{
    return space == "NSCalibratedRGBColorSpace" || space == "NSDeviceRGBColorSpace";
}

// Named colours carry the RGB value they stand for; pattern colours have none.
id ColorUsingColorSpaceName(id self, SEL, id spaceName)
{
    NSString* name = objc_as<NSString>(spaceName);
    if (name == nullptr)
    {
        return nil;
    }
    ColorState& state = State(self);
    const std::string wanted = name->UTF8String();
    // A match returns the colour itself, and this is the one way a pattern or named colour can be
    // asked for in its own space.
    if (wanted == state.space)
    {
        return self;
    }
    // Conversion goes to the two RGB spaces alone. Asking textBackgroundColor for
    // NSDeviceRGBColorSpace gives a new colour of 1, 1, 1, 1, while asking blackColor for
    // NSNamedColorSpace gives nil.
    if (!IsRGBSpace(wanted) || state.space == "NSPatternColorSpace")
    {
        return nil;
    }
    return MakeColor(wanted.c_str(), state.red, state.green, state.blue, state.alpha);
}

CGFloat Red(id self, SEL)
{
    return State(self).red;
}

CGFloat Green(id self, SEL)
{
    return State(self).green;
}

CGFloat Blue(id self, SEL)
{
    return State(self).blue;
}

CGFloat Alpha(id self, SEL)
{
    return State(self).alpha;
}

} // namespace

NSColor* NSColor::colorWithCalibratedRed_green_blue_alpha(CGFloat r, CGFloat g, CGFloat b,
                                                          CGFloat a)
{
    return MakeColor("NSCalibratedRGBColorSpace", r, g, b, a);
}

NSColor* NSColor::colorWithDeviceRed_green_blue_alpha(CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    return MakeColor("NSDeviceRGBColorSpace", r, g, b, a);
}

NSColor* NSColor::colorWithPatternImage(id image)
{
    NSColor* color = MakeColor("NSPatternColorSpace", 0, 0, 0, 1);
    // This reference is given up in Dealloc. The component getters still answer for a pattern
    // colour, with the 0, 0, 0, 1 passed above.
    State(color).pattern = objc_retain(image);
    return color;
}

NSColor* NSColor::textColor()
{
    return MakeColor("NSNamedColorSpace", 0, 0, 0, 1);
}

NSColor* NSColor::textBackgroundColor()
{
    return MakeColor("NSNamedColorSpace", 1, 1, 1, 1);
}

NSColor* NSColor::blackColor()
{
    return MakeColor("NSCalibratedRGBColorSpace", 0, 0, 0, 1);
}

NSColor* NSColor::whiteColor()
{
    return MakeColor("NSCalibratedRGBColorSpace", 1, 1, 1, 1);
}

namespace OrvexCocoa
{

void BuildNSColorClass()
{
    CClassBuilder builder("NSColor", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexColorState");
    builder.Method("dealloc", &Dealloc)
        .Method("colorSpaceName", &ColorSpaceName)
        .Method("colorUsingColorSpaceName:", &ColorUsingColorSpaceName)
        .Method("redComponent", &Red)
        .Method("greenComponent", &Green)
        .Method("blueComponent", &Blue)
        .Method("alphaComponent", &Alpha)
        .Register();
}

} // namespace OrvexCocoa

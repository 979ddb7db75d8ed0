#pragma once

// Colours in a colour space named by an NSString: calibrated or device RGB, named (catalogue)
// colours such as textColor, and pattern colours. colorUsingColorSpaceName: answers the colour in
// another space, or nil when it cannot be converted (pattern colours convert to no RGB space).
// Components are read from RGB colours only.

#include <Foundation/Foundation.h>

extern "C"
{
    extern NSString* const NSCalibratedRGBColorSpace;
    extern NSString* const NSDeviceRGBColorSpace;
    extern NSString* const NSNamedColorSpace;
    extern NSString* const NSPatternColorSpace;
}

struct NSColor : NSObject
{
    OBJC_CLASS_VIEW(NSColor)

    // Autoreleased colours.
    static NSColor* colorWithCalibratedRed_green_blue_alpha(CGFloat r, CGFloat g, CGFloat b,
                                                            CGFloat a);
    static NSColor* colorWithDeviceRed_green_blue_alpha(CGFloat r, CGFloat g, CGFloat b, CGFloat a);
    // The image is retained and not otherwise used by the stand-in.
    static NSColor* colorWithPatternImage(id image);
    static NSColor* textColor();           // named, black
    static NSColor* textBackgroundColor(); // named, white
    static NSColor* blackColor();
    static NSColor* whiteColor();

    NSString* colorSpaceName()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("colorSpaceName")));
    }
    NSColor* colorUsingColorSpaceName(NSString* space)
    {
        return static_cast<NSColor*>(
            objc_msgSend<id(id)>(this, OBJC_SEL("colorUsingColorSpaceName:"), space));
    }
    CGFloat redComponent() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("redComponent")); }
    CGFloat greenComponent() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("greenComponent")); }
    CGFloat blueComponent() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("blueComponent")); }
    CGFloat alphaComponent() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("alphaComponent")); }
};

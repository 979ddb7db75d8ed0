#pragma once

// Fonts by name and size (the system font is "DejaVu Sans"). The stand-in keeps only the name
// and the size; text is measured and drawn through Core Text.

#include <Foundation/Foundation.h>

struct NSFont : NSObject
{
    OBJC_CLASS_VIEW(NSFont)

    // Autoreleased fonts; nil for a null name.
    static NSFont* fontWithName_size(NSString* name, CGFloat size);
    static NSFont* systemFontOfSize(CGFloat size);

    NSString* fontName()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("fontName")));
    }
    CGFloat pointSize() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("pointSize")); }
};

#pragma once

// Screens: the offscreen back end has one, 1440 x 900 unless OrvexDisplaySetScreenSize says
// otherwise; its visible frame leaves out a 22-point menu bar at the top.

#include <Foundation/Foundation.h>

struct NSScreen : NSObject
{
    OBJC_CLASS_VIEW(NSScreen)

    // Autoreleased array of the screens; the first holds the menu bar.
    static NSArray* screens();
    static NSScreen* mainScreen();

    NSRect frame() { return objc_msgSend<NSRect()>(this, OBJC_SEL("frame")); }
    NSRect visibleFrame() { return objc_msgSend<NSRect()>(this, OBJC_SEL("visibleFrame")); }
};

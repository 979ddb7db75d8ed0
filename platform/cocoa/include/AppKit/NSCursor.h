#pragma once

// The standard cursors, each one shared object that lives as long as the process, and the
// current cursor (the arrow until another is set).

#include <Foundation/Foundation.h>

struct NSCursor : NSObject
{
    OBJC_CLASS_VIEW(NSCursor)

    static NSCursor* arrowCursor();
    static NSCursor* IBeamCursor();
    static NSCursor* pointingHandCursor();
    static NSCursor* crosshairCursor();
    static NSCursor* openHandCursor();
    static NSCursor* closedHandCursor();
    static NSCursor* resizeUpCursor();
    static NSCursor* resizeLeftRightCursor();
    static NSCursor* resizeUpDownCursor();
    static NSCursor* operationNotAllowedCursor();
    static NSCursor* currentCursor();

    void set() { objc_msgSend<void()>(this, OBJC_SEL("set")); }
    // Ours: the name of the standard cursor ("arrow", "IBeam", ...).
    const char* orvexCursorName()
    {
        return objc_msgSend<const char*()>(this, OBJC_SEL("orvexCursorName"));
    }
};

#pragma once

// A scope of autoreleased objects on the current thread: alloc/init opens it, drain or release
// closes it (releasing its objects, and those of pools opened inside it).

#include <Foundation/NSObject.h>

struct NSAutoreleasePool : NSObject
{
    OBJC_CLASS_VIEW(NSAutoreleasePool)

    void drain() { objc_msgSend<void()>(this, OBJC_SEL("drain")); }
};

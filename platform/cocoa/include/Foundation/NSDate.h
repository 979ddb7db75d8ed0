/*
 * Wraps the messages of an immutable moment as inline calls: the class methods make dates, and the
 * two getters read one back in seconds, as an interval.
 */
#pragma once

// Points in time on the Core Foundation clock (CFAbsoluteTimeGetCurrent).

#include <Foundation/NSObject.h>

struct NSDate : NSObject
{
    OBJC_CLASS_VIEW(NSDate)

    // Autoreleased dates.
    static NSDate* date();
    static NSDate* dateWithTimeIntervalSinceNow(NSTimeInterval seconds);
    static NSDate* distantPast();
    static NSDate* distantFuture();

    // Negative once the date has passed.
    NSTimeInterval timeIntervalSinceNow()
    {
        return objc_msgSend<NSTimeInterval()>(this, OBJC_SEL("timeIntervalSinceNow"));
    }
    NSTimeInterval timeIntervalSinceReferenceDate()
    {
        return objc_msgSend<NSTimeInterval()>(this, OBJC_SEL("timeIntervalSinceReferenceDate"));
    }
};

#pragma once

// Numbers boxed as objects. The stand-in holds one integer or one double; what our code reads of
// them (intValue, integerValue, doubleValue) converts between the two.

#include <Foundation/NSObject.h>

struct NSNumber : NSObject
{
    OBJC_CLASS_VIEW(NSNumber)

    // Autoreleased numbers.
    static NSNumber* numberWithInt(int value);
    static NSNumber* numberWithInteger(NSInteger value);
    static NSNumber* numberWithDouble(double value);

    int intValue() { return objc_msgSend<int()>(this, OBJC_SEL("intValue")); }
    NSInteger integerValue() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("integerValue")); }
    double doubleValue() { return objc_msgSend<double()>(this, OBJC_SEL("doubleValue")); }
};

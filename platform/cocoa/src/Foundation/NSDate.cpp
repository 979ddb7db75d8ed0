/*
 * Keeps a date as one count of seconds from the CFAbsoluteTime reference date. The class factories
 * all go through MakeDate, and the instance methods read the count back through State.
 * BuildNSDateClass has to run first, since it sets the instance variable that State looks the
 * count up with.
 */
#include "../CocoaInternal.h"
#include "FoundationInternal.h"

#include <CoreFoundation/CFDate.h>
#include <Foundation/NSDate.h>

namespace
{

struct DateState
{
    CFAbsoluteTime time = 0;
};

Ivar stateIvar = nullptr;

DateState& State(id self)
{
    return OrvexCocoa::StateOf<DateState>(self, stateIvar);
}

void Dealloc(id self, SEL _cmd)
{
    OrvexCocoa::FreeState<DateState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSDate::classObject(), self, _cmd);
}

NSTimeInterval TimeIntervalSinceNow(id self, SEL)
{
    // Positive for a date still ahead, negative for one gone by: a date made with 5 seconds reads
    // about 3 two seconds later.
    return State(self).time - CFAbsoluteTimeGetCurrent();
}

NSTimeInterval TimeIntervalSinceReferenceDate(id self, SEL)
{
    return State(self).time;
}

// The result is autoreleased, so a caller that keeps it has to retain it.
NSDate* MakeDate(CFAbsoluteTime time)
{
    NSDate* date = NSDate::alloc()->init();
    State(date).time = time;
    date->autorelease();
    return date;
}

} // namespace

NSDate* NSDate::date()
{
    return MakeDate(CFAbsoluteTimeGetCurrent());
}

NSDate* NSDate::dateWithTimeIntervalSinceNow(NSTimeInterval seconds)
{
    return MakeDate(CFAbsoluteTimeGetCurrent() + seconds);
}

NSDate* NSDate::distantPast()
{
    return MakeDate(-63113904000.0);
}

NSDate* NSDate::distantFuture()
{
    return MakeDate(63113904000.0);
}

namespace OrvexCocoa
{

void BuildNSDateClass()
{
    CClassBuilder builder("NSDate", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexDateState");
    builder.Method("dealloc", &Dealloc)
        .Method("timeIntervalSinceNow", &TimeIntervalSinceNow)
        .Method("timeIntervalSinceReferenceDate", &TimeIntervalSinceReferenceDate)
        .Register();
}

} // namespace OrvexCocoa

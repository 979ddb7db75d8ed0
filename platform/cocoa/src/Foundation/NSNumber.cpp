/*
 * Stores a number either as an integer or as a double and converts on reading. The factories fill
 * in a NumberState and pass it to MakeNumber, which copies it into a new autoreleased object; no
 * method changes it afterwards. BuildNSNumberClass has to run before the first number is made.
 */
#include "../AppKit/ControlsInternal.h"
#include "../CocoaInternal.h"

#include <Foundation/NSNumber.h>

namespace
{

struct NumberState
{
    // Selects which of the two fields below holds the value; the factories leave the other at 0.
    bool isDouble = false;
    long long integer = 0;
    double real = 0;
};

Ivar stateIvar = nullptr;

NumberState& State(id self)
{
    return OrvexCocoa::StateOf<NumberState>(self, stateIvar);
}

void Dealloc(id self, SEL _cmd)
{
    OrvexCocoa::FreeState<NumberState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSNumber::classObject(), self, _cmd);
}

long long Integer(id self)
{
    const NumberState& state = State(self);
    // The cast cuts off toward zero: 2.9 gives 2 and -2.9 gives -2.
    return state.isDouble ? static_cast<long long>(state.real) : state.integer;
}

int IntValue(id self, SEL)
{
    return static_cast<int>(Integer(self));
}

NSInteger IntegerValue(id self, SEL)
{
    return static_cast<NSInteger>(Integer(self));
}

double DoubleValue(id self, SEL)
{
    const NumberState& state = State(self);
    return state.isDouble ? state.real : static_cast<double>(state.integer);
}

BOOL IsEqual(id self, SEL, id other)
{
    if (objc_as<NSNumber>(other) == nullptr)
    {
        return NO;
    }
    // Both forms have to agree. 2 equals 2.0, while 2 and 2.5 differ as doubles. 9007199254740992
    // and 9007199254740993 become the same double, and only the integer comparison tells them
    // apart.
    return DoubleValue(self, nullptr) == DoubleValue(other, nullptr) &&
                   Integer(self) == Integer(other)
               ? YES
               : NO;
}

NSNumber* MakeNumber(const NumberState& value)
{
    NSNumber* number = NSNumber::alloc()->init();
    State(number) = value;
    number->autorelease();
    return number;
}

} // namespace

NSNumber* NSNumber::numberWithInt(int value)
{
    return MakeNumber({false, value, 0});
}

NSNumber* NSNumber::numberWithInteger(NSInteger value)
{
    return MakeNumber({false, value, 0});
}

NSNumber* NSNumber::numberWithDouble(double value)
{
    return MakeNumber({true, 0, value});
}

namespace OrvexCocoa
{

void BuildNSNumberClass()
{
    CClassBuilder builder("NSNumber", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexNumberState");
    builder.Method("dealloc", &Dealloc)
        .Method("intValue", &IntValue)
        .Method("integerValue", &IntegerValue)
        .Method("doubleValue", &DoubleValue)
        .Method("isEqual:", &IsEqual)
        .Register();
}

} // namespace OrvexCocoa

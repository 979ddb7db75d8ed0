#pragma once

#include <Foundation/NSArray.h>

#include <vector>

namespace OrvexCocoa
{

// An autoreleased array holding the objects (retained).
NSArray* MakeArray(const std::vector<id>& objects);

void BuildNSStringClass();
void BuildNSArrayClasses();
void BuildNSAutoreleasePoolClass();
void BuildNSDateClass();
void BuildNSThreadClass();
void BuildNSRunLoopClass();
void BuildNSNotificationClasses();

} // namespace OrvexCocoa

#pragma once

#include <objc/objc.h>

namespace OrvexObjC
{

// Puts the object into the current thread's innermost pool (the thread's last-chance pool when
// none is open).
void AddToAutoreleasePool(id object);

} // namespace OrvexObjC

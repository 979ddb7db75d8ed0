/*
 * Wraps the runtime's autorelease pool stack in an object: init pushes a pool and keeps its token
 * in an instance variable, and drain or release pops that token and disposes of the object at
 * once, with no reference counting in between.
 */
#include "../CocoaInternal.h"
#include "FoundationInternal.h"

#include <Foundation/NSAutoreleasePool.h>

#include <cstdio>

namespace
{

Ivar tokenIvar = nullptr;

id Init(id self, SEL)
{
    object_setIvar(self, tokenIvar, static_cast<id>(objc_autoreleasePoolPush()));
    return self;
}

void Drain(id self, SEL)
{
    void* token = object_getIvar(self, tokenIvar);
    if (token != nullptr)
    {
        // Releases what was autoreleased since the matching push, so nested pools have to be
        // drained innermost first.
        objc_autoreleasePoolPop(token);
    }
    object_dispose(self);
}

id Retain(id self, SEL)
{
    std::fprintf(stderr, "Foundation: an autorelease pool cannot be retained\n");
    return self;
}

id Autorelease(id self, SEL)
{
    std::fprintf(stderr, "Foundation: an autorelease pool cannot be autoreleased\n");
    return self;
}

} // namespace

namespace OrvexCocoa
{

void BuildNSAutoreleasePoolClass()
{
    CClassBuilder builder("NSAutoreleasePool", NSObject::classObject());
    tokenIvar = builder.StateVariable("_orvexPoolToken");
    builder.Method("init", &Init)
        .Method("drain", &Drain)
        .Method("release", &Drain)
        .Method("retain", &Retain)
        .Method("autorelease", &Autorelease)
        .Register();
}

} // namespace OrvexCocoa

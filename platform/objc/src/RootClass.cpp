// The root class NSObject: reference counting, identity, class tests and dynamic sends.

#include "AutoreleasePools.h"
#include "RuntimeState.h"

#include <objc/message.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// Returns self unchanged; the end of the chain for subclasses that call their superclass's init.
id Init(id self, SEL)
{
    return self;
}

// Frees the memory, so an overriding dealloc must reach this one last and not touch self
// afterwards.
void Dealloc(id self, SEL)
{
    object_dispose(self);
}

// From its last release on, an object's count sits far below zero: code that runs while it is
// being deallocated (a view giving up the keyboard as its window goes, say) may retain and
// release it again, which must not start a second deallocation, as on the platform.
const intptr_t kDeallocating = INTPTR_MIN / 2;

id Retain(id self, SEL)
{
    // Relaxed order is enough: the caller already holds a reference, so the object cannot go away
    // meanwhile.
    self->retainCount.fetch_add(1, std::memory_order_relaxed);
    return self;
}

void Release(id self, SEL)
{
    // The count before the subtraction decides: 2 or more leaves the object alive, 1 means this
    // was the last reference. Acquire-release order lets the deallocating thread see what other
    // threads wrote before their own releases.
    const intptr_t before = self->retainCount.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 1)
    {
        // The mark must be in place before dealloc is sent. A retain and release inside dealloc
        // then sees kDeallocating + 1, which matches neither branch, whereas a value such as 0 or
        // -1 is reported as an over-release.
        self->retainCount.store(kDeallocating, std::memory_order_release);
        objc_msgSend<void()>(self, OBJC_SEL("dealloc"));
    }
    else if (before < 1 && before > kDeallocating / 2)
    {
        std::fprintf(stderr, "objc: -[%s release]: over-released instance %p\n",
                     object_getClassName(self), static_cast<void*>(self));
        std::abort();
    }
}

id Autorelease(id self, SEL)
{
    // The count is left alone: the pool takes over one of the caller's references and sends the
    // matching release later.
    OrvexObjC::AddToAutoreleasePool(self);
    return self;
}

unsigned long RetainCount(id self, SEL)
{
    const intptr_t count = self->retainCount.load(std::memory_order_relaxed);
    // An object being deallocated has a negative count and is shown as 0.
    return static_cast<unsigned long>(count < 0 ? 0 : count);
}

Class GetClass(id self, SEL)
{
    return object_getClass(self);
}

Class GetSuperclass(id self, SEL)
{
    // Starts from the object's actual class, and gives null for a direct instance of NSObject.
    return class_getSuperclass(object_getClass(self));
}

id Self(id self, SEL)
{
    return self;
}

BOOL IsKindOfClass(id self, SEL, Class cls)
{
    // The object's own class counts as a match. A null cls gives NO, because the loop stops before
    // comparing null.
    for (Class level = object_getClass(self); level != nullptr; level = class_getSuperclass(level))
    {
        if (level == cls)
        {
            return YES;
        }
    }
    return NO;
}

BOOL IsMemberOfClass(id self, SEL, Class cls)
{
    return object_getClass(self) == cls ? YES : NO;
}

BOOL RespondsToSelector(id self, SEL, SEL selector)
{
    // Inherited methods count too, since the lookup climbs the superclasses.
    return class_respondsToSelector(object_getClass(self), selector);
}

BOOL IsEqual(id self, SEL, id other)
{
    return self == other ? YES : NO;
}

// Goes with IsEqual: both use the object's address. A class that overrides one should override the
// other, so that equal objects keep equal hashes.
unsigned long Hash(id self, SEL)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(self));
}

id PerformSelector(id self, SEL, SEL selector)
{
    return objc_performSelector(self, selector, nil, NO);
}

id PerformSelectorWithObject(id self, SEL, SEL selector, id argument)
{
    return objc_performSelector(self, selector, argument, YES);
}

// The type string is derived from the function pointer itself, so the registered signature follows
// the C++ one. Nothing here may call GetRuntimeState, which is still being initialised; selectors
// live in a table of their own.
template <class R, class... A> void Add(Class cls, const char* name, R (*function)(id, SEL, A...))
{
    OrvexObjC::AddMethodUnlocked(cls, sel_registerName(name), objc_imp(function),
                                 objc_imp_types(function));
}

} // namespace

namespace OrvexObjC
{

void BuildRootClass(RuntimeState& state)
{
    Class root = CreateClassUnlocked(state, nullptr, "NSObject");
    Add(root, "init", &Init);
    Add(root, "dealloc", &Dealloc);
    Add(root, "retain", &Retain);
    Add(root, "release", &Release);
    Add(root, "autorelease", &Autorelease);
    Add(root, "retainCount", &RetainCount);
    Add(root, "class", &GetClass);
    Add(root, "superclass", &GetSuperclass);
    Add(root, "self", &Self);
    Add(root, "isKindOfClass:", &IsKindOfClass);
    Add(root, "isMemberOfClass:", &IsMemberOfClass);
    Add(root, "respondsToSelector:", &RespondsToSelector);
    Add(root, "isEqual:", &IsEqual);
    Add(root, "hash", &Hash);
    Add(root, "performSelector:", &PerformSelector);
    Add(root, "performSelector:withObject:", &PerformSelectorWithObject);
    // Set directly, because objc_registerClassPair would call GetRuntimeState in the middle of its
    // own initialisation.
    root->registered = true;
}

} // namespace OrvexObjC

// Calls a method known only at run time, through a function pointer of the matching shape. The
// method's type string decides how: for "v@:@", performSelector: passes nil as the argument.
// Without a type string, withArgument decides and the result is taken to be an object. A nil
// receiver gives nil.
id objc_performSelector(id receiver, SEL op, id argument, BOOL withArgument)
{
    if (receiver == nil)
    {
        return nil;
    }
    Method method = objc_msgLookupMethod(receiver, op);
    IMP implementation = method_getImplementation(method);
    const char* types = method_getTypeEncoding(method);
    bool takesArgument = withArgument != NO;
    char result = 'p';
    if (types != nullptr)
    {
        // Only the shapes a dynamic send can make: no argument or one object, returning nothing,
        // an object or an integer.
        if (objc_typesAreCompatible(types, "v@:") == 1 ||
            objc_typesAreCompatible(types, "v@:@") == 1)
        {
            result = 'v';
        }
        else if (objc_typesAreCompatible(types, "@@:") == 1 ||
                 objc_typesAreCompatible(types, "@@:@") == 1)
        {
            // Pointers of every kind share one shape, so a method returning a Class, such as
            // "class", is accepted here too.
            result = 'p';
        }
        else if (objc_typesAreCompatible(types, "c@:") == 1 ||
                 objc_typesAreCompatible(types, "c@:@") == 1)
        {
            result = '1';
        }
        else if (objc_typesAreCompatible(types, "q@:") == 1 ||
                 objc_typesAreCompatible(types, "q@:@") == 1)
        {
            result = '8';
        }
        else
        {
            // Other results, such as a 4-byte integer or a double, end here, and so do types that
            // cannot be read, since they compare as -1.
            std::fprintf(stderr, "objc: -[%s %s]: cannot be performed dynamically (type \"%s\")\n",
                         object_getClassName(receiver), sel_getName(op), types);
            std::abort();
        }
        std::string withObject = std::string(1, types[0]) + "@:@";
        takesArgument = objc_typesAreCompatible(types, withObject.c_str()) == 1;
    }
    if (takesArgument)
    {
        // Each case casts to the signature the implementation really has, as calling through
        // another type is undefined. Integer results are dropped and answered with nil, so that a
        // caller cannot mistake a number for an object.
        switch (result)
        {
        case 'v':
            reinterpret_cast<void (*)(id, SEL, id)>(implementation)(receiver, op, argument);
            return nil;
        case '1':
            reinterpret_cast<BOOL (*)(id, SEL, id)>(implementation)(receiver, op, argument);
            return nil;
        case '8':
            reinterpret_cast<long long (*)(id, SEL, id)>(implementation)(receiver, op, argument);
            return nil;
        default:
            return reinterpret_cast<id (*)(id, SEL, id)>(implementation)(receiver, op, argument);
        }
    }
    switch (result)
    {
    case 'v':
        reinterpret_cast<void (*)(id, SEL)>(implementation)(receiver, op);
        return nil;
    case '1':
        reinterpret_cast<BOOL (*)(id, SEL)>(implementation)(receiver, op);
        return nil;
    case '8':
        reinterpret_cast<long long (*)(id, SEL)>(implementation)(receiver, op);
        return nil;
    default:
        return reinterpret_cast<id (*)(id, SEL)>(implementation)(receiver, op);
    }
}

/*
 * Creates and frees instances, switches their class and reads or writes their variables. An object
 * is one calloc block holding the objc_object, the variables at their class offsets and any extra
 * bytes; allocatedSize records its length, and IvarAddress checks each access against it.
 * objc_retain, objc_release and objc_autorelease send messages, so a class's own overrides of
 * those methods take effect.
 */
#include "RuntimeState.h"

#include <objc/message.h>

#include <cstdlib>
#include <cstring>
#include <new>

using OrvexObjC::GetRuntimeState;

id class_createInstance(Class cls, size_t extraBytes)
{
    if (cls == nullptr)
    {
        return nil;
    }
    const size_t size = class_getInstanceSize(cls) + extraBytes;
    // calloc makes the variables start as zero; the constructor below covers only the objc_object
    // at the front.
    void* memory = std::calloc(1, size);
    if (memory == nullptr)
    {
        return nil;
    }
    objc_object* object = new (memory) objc_object();
    object->isa.store(cls);
    object->retainCount.store(1);
    object->allocatedSize = size;
    return object;
}

id object_dispose(id object)
{
    if (object != nil)
    {
        // The object was built in place on calloc memory, so it is destroyed by hand and given to
        // free; delete would not match.
        object->~objc_object();
        std::free(object);
    }
    return nil;
}

void* object_getIndexedIvars(id object)
{
    if (object == nil)
    {
        return nullptr;
    }
    // The extra bytes follow the class's variables: with an instance size of 40 and 16 extra
    // bytes, the block is 56 long and this points at byte 40.
    return reinterpret_cast<char*>(object) + class_getInstanceSize(object_getClass(object));
}

Class object_getClass(id object)
{
    return object == nil ? nullptr : object->isa.load(std::memory_order_acquire);
}

Class object_setClass(id object, Class cls)
{
    if (object == nil)
    {
        return nullptr;
    }
    // Only the class pointer changes. The block keeps its size, which is why IvarAddress has to
    // check bounds.
    return object->isa.exchange(cls, std::memory_order_acq_rel);
}

const char* object_getClassName(id object)
{
    return class_getName(object_getClass(object));
}

namespace
{

// The address of the variable's bytes inside the object, or null when the variable does not lie
// inside the object's memory (an object whose class was switched to one with more variables).
unsigned char* IvarAddress(id object, Ivar ivar)
{
    // A negative offset is refused before the cast below would turn it into a huge size.
    if (object == nil || ivar == nullptr || ivar->offset < 0)
    {
        return nullptr;
    }
    const size_t end = static_cast<size_t>(ivar->offset) + ivar->size;
    // Example: a variable at offset 32 of size 8 ends at 40, so an object of 32 bytes gives null.
    if (end > object->allocatedSize)
    {
        return nullptr;
    }
    return reinterpret_cast<unsigned char*>(object) + ivar->offset;
}

bool IsAlignedPointerSlot(Ivar ivar, const unsigned char* address)
{
    return ivar->size >= sizeof(void*) &&
           reinterpret_cast<uintptr_t>(address) % alignof(void*) == 0;
}

// Pointer-sized, aligned variables are read and written atomically: an owner pointer may be
// cleared on one thread while a message reads it on another.
void StoreValue(Ivar ivar, unsigned char* address, void* value)
{
    if (IsAlignedPointerSlot(ivar, address))
    {
        __atomic_store_n(reinterpret_cast<void**>(address), value, __ATOMIC_RELEASE);
        return;
    }
    // At most one pointer's worth is copied, so a variable of 4 bytes takes the first 4 bytes of
    // value in memory and its neighbours stay untouched.
    const size_t count = ivar->size < sizeof(void*) ? ivar->size : sizeof(void*);
    std::memcpy(address, &value, count);
}

void* LoadValue(Ivar ivar, const unsigned char* address)
{
    if (IsAlignedPointerSlot(ivar, address))
    {
        return __atomic_load_n(reinterpret_cast<void* const*>(address), __ATOMIC_ACQUIRE);
    }
    // Starting from null keeps the bytes that a smaller variable does not fill at zero.
    void* value = nullptr;
    const size_t count = ivar->size < sizeof(void*) ? ivar->size : sizeof(void*);
    std::memcpy(&value, address, count);
    return value;
}

} // namespace

Ivar object_setInstanceVariable(id object, const char* name, void* value)
{
    // A nil object needs no test of its own: its class is null, so the lookup and then the address
    // are null as well. The value is stored as it is, without a retain.
    Ivar ivar = class_getInstanceVariable(object_getClass(object), name);
    unsigned char* address = IvarAddress(object, ivar);
    if (address == nullptr)
    {
        return nullptr;
    }
    StoreValue(ivar, address, value);
    return ivar;
}

Ivar object_getInstanceVariable(id object, const char* name, void** outValue)
{
    Ivar ivar = class_getInstanceVariable(object_getClass(object), name);
    unsigned char* address = IvarAddress(object, ivar);
    if (address == nullptr)
    {
        if (outValue != nullptr)
        {
            *outValue = nullptr;
        }
        return nullptr;
    }
    if (outValue != nullptr)
    {
        *outValue = LoadValue(ivar, address);
    }
    return ivar;
}

// Skips the search by name and its lock. The ivar must belong to the object's class, as only the
// bounds are checked.
id object_getIvar(id object, Ivar ivar)
{
    unsigned char* address = IvarAddress(object, ivar);
    return address == nullptr ? nil : static_cast<id>(LoadValue(ivar, address));
}

void object_setIvar(id object, Ivar ivar, id value)
{
    unsigned char* address = IvarAddress(object, ivar);
    if (address != nullptr)
    {
        StoreValue(ivar, address, value);
    }
}

id objc_retain(id object)
{
    return objc_msgSend<id()>(object, OBJC_SEL("retain"));
}

void objc_release(id object)
{
    objc_msgSend<void()>(object, OBJC_SEL("release"));
}

id objc_autorelease(id object)
{
    return objc_msgSend<id()>(object, OBJC_SEL("autorelease"));
}

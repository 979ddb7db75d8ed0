#pragma once

// The object run-time: classes, selectors, instance variables, methods and objects.
//
// Life of a class: objc_allocateClassPair reserves the name and gives a class that can still be
// given instance variables (class_addIvar) and methods (class_addMethod); objc_registerClassPair
// makes it findable by name (objc_getClass) and closes its instance layout; methods may still be
// added afterwards. objc_disposeClassPair frees it; no object of it may be left. A class whose
// subclasses still exist is unnamed at once and freed with its last subclass.
//
// Instance variables are laid out after the superclass's, each at the next offset that meets its
// alignment (given as a power of two, as the platform does). Instances are created zero-filled
// with a retain count of 1.

#include <objc/objc.h>

#ifdef __cplusplus
extern "C"
{
#endif

    // Selectors: interned by name for the life of the process; equal names give equal selectors.
    SEL sel_registerName(const char* name);
    SEL sel_getUid(const char* name);
    const char* sel_getName(SEL selector);
    BOOL sel_isEqual(SEL first, SEL second);

    // Classes. objc_getClass finds only registered classes; a null name gives Nil.
    Class objc_getClass(const char* name);
    Class objc_lookUpClass(const char* name);
    // Nil when the name is null or already taken (by a registered class or one being built).
    Class objc_allocateClassPair(Class superclass, const char* name, size_t extraBytes);
    void objc_registerClassPair(Class cls);
    void objc_disposeClassPair(Class cls);

    const char* class_getName(Class cls); // "nil" for Nil, as the platform answers
    Class class_getSuperclass(Class cls);
    size_t class_getInstanceSize(Class cls);
    BOOL class_isRegistered(Class cls); // ours: whether objc_registerClassPair has run

    // Adds a method to the class itself; NO when the class already has one for the selector
    // (a superclass's method is overridden, not replaced). Allowed before and after registration.
    BOOL class_addMethod(Class cls, SEL name, IMP implementation, const char* types);
    // Adds or replaces the class's own method; answers the previous implementation or null.
    IMP class_replaceMethod(Class cls, SEL name, IMP implementation, const char* types);
    // The method that an instance would run for the selector, searched along the superclass chain.
    Method class_getInstanceMethod(Class cls, SEL name);
    IMP class_getMethodImplementation(Class cls, SEL name);
    BOOL class_respondsToSelector(Class cls, SEL name);

    SEL method_getName(Method method);
    IMP method_getImplementation(Method method);
    const char* method_getTypeEncoding(Method method);
    IMP method_setImplementation(Method method, IMP implementation);

    // Only before registration; NO for a duplicate name (in the class or a superclass), a zero
    // size, or an alignment exponent above 6. alignment is log2 of the byte alignment.
    BOOL class_addIvar(Class cls, const char* name, size_t size, uint8_t alignment,
                       const char* types);
    // Searched along the superclass chain.
    Ivar class_getInstanceVariable(Class cls, const char* name);
    const char* ivar_getName(Ivar ivar);
    const char* ivar_getTypeEncoding(Ivar ivar);
    ptrdiff_t ivar_getOffset(Ivar ivar);
    size_t ivar_getSize(Ivar ivar); // ours: the size given to class_addIvar

    // Objects. class_createInstance gives a zero-filled instance (retain count 1) with extraBytes
    // after the instance variables (object_getIndexedIvars); Nil gives nil. object_dispose frees
    // the memory without sending any message.
    id class_createInstance(Class cls, size_t extraBytes);
    id object_dispose(id object);
    void* object_getIndexedIvars(id object);

    Class object_getClass(id object);
    // Answers the previous class; nil object gives Nil. The object's memory is not changed.
    Class object_setClass(id object, Class cls);
    const char* object_getClassName(id object);

    // Pointer-sized instance variables by name: the value is copied in or out (at most the
    // variable's size). A variable that does not fit in the object's memory is left alone and
    // gives null. object_getInstanceVariable stores null in *outValue when nothing is found.
    Ivar object_setInstanceVariable(id object, const char* name, void* value);
    Ivar object_getInstanceVariable(id object, const char* name, void** outValue);
    id object_getIvar(id object, Ivar ivar);
    void object_setIvar(id object, Ivar ivar, id value);

    // Reference counting and autorelease pools, as the root class's retain, release and
    // autorelease messages use them. The pools are per thread; a thread's objects still pooled
    // when it ends are released then.
    id objc_retain(id object);
    void objc_release(id object);
    id objc_autorelease(id object);
    void* objc_autoreleasePoolPush(void);
    void objc_autoreleasePoolPop(void* pool);

#ifdef __cplusplus
}
#endif

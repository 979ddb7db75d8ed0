#pragma once

// NSObject, the root class, and the shape of every C++ view of a run-time class.
//
// A C++ view is a struct that derives from its superclass's view and adds no data: a pointer to
// it is the object itself. Its members are inline wrappers that send the class's messages
// (objc_msgSend, see message.h), named after the selector with each inner ':' turned into '_'
// and the last one dropped: [view setNeedsDisplay:YES] is view->setNeedsDisplay(YES), and
// [obj performSelector:s onThread:t withObject:nil waitUntilDone:YES] is
// obj->performSelector_onThread_withObject_waitUntilDone(s, t, nil, YES). A selector that is a
// C++ keyword gets a trailing '_' (class_). Wrappers never call implementations directly, so
// overrides made at run time are honoured. Class methods ([NSView alloc], [NSThread
// currentThread]) are static members, plain C++ functions (the run-time has no metaclasses); one
// named like an instance method of its class takes a trailing '_' ([NSThread isMainThread] is
// NSThread::isMainThread_()). classObject() is the class itself ([NSView class]).

#include <objc/message.h>
#include <objc/runtime.h>

struct NSThread;

// The members every view declares for its class: the class by name, alloc and a typed init.
#define OBJC_CLASS_VIEW(Type)                                                                      \
    static Class classObject()                                                                     \
    {                                                                                              \
        static const Class cls = objc_getClass(#Type);                                             \
        return cls;                                                                                \
    }                                                                                              \
    static Type* alloc()                                                                           \
    {                                                                                              \
        return static_cast<Type*>(class_createInstance(classObject(), 0));                         \
    }                                                                                              \
    Type* init()                                                                                   \
    {                                                                                              \
        return static_cast<Type*>(objc_msgSend<id()>(this, OBJC_SEL("init")));                     \
    }

struct NSObject : objc_object
{
    OBJC_CLASS_VIEW(NSObject)

    id retain() { return objc_msgSend<id()>(this, OBJC_SEL("retain")); }
    void release() { objc_msgSend<void()>(this, OBJC_SEL("release")); }
    id autorelease() { return objc_msgSend<id()>(this, OBJC_SEL("autorelease")); }
    unsigned long retainCount()
    {
        return objc_msgSend<unsigned long()>(this, OBJC_SEL("retainCount"));
    }
    void dealloc() { objc_msgSend<void()>(this, OBJC_SEL("dealloc")); }

    Class class_() { return objc_msgSend<Class()>(this, OBJC_SEL("class")); }
    Class superclass() { return objc_msgSend<Class()>(this, OBJC_SEL("superclass")); }
    BOOL isKindOfClass(Class cls)
    {
        return objc_msgSend<BOOL(Class)>(this, OBJC_SEL("isKindOfClass:"), cls);
    }
    BOOL isMemberOfClass(Class cls)
    {
        return objc_msgSend<BOOL(Class)>(this, OBJC_SEL("isMemberOfClass:"), cls);
    }
    BOOL respondsToSelector(SEL selector)
    {
        return objc_msgSend<BOOL(SEL)>(this, OBJC_SEL("respondsToSelector:"), selector);
    }
    BOOL isEqual(id other) { return objc_msgSend<BOOL(id)>(this, OBJC_SEL("isEqual:"), other); }
    unsigned long hash() { return objc_msgSend<unsigned long()>(this, OBJC_SEL("hash")); }

    id performSelector(SEL selector)
    {
        return objc_msgSend<id(SEL)>(this, OBJC_SEL("performSelector:"), selector);
    }
    id performSelector_withObject(SEL selector, id argument)
    {
        return objc_msgSend<id(SEL, id)>(this, OBJC_SEL("performSelector:withObject:"), selector,
                                         argument);
    }
    // Added by Foundation: runs the selector on the thread's run loop; see NSThread.h.
    void performSelector_onThread_withObject_waitUntilDone(SEL selector, NSThread* thread,
                                                           id argument, BOOL wait)
    {
        objc_msgSend<void(SEL, id, id, BOOL)>(
            this, OBJC_SEL("performSelector:onThread:withObject:waitUntilDone:"), selector,
            reinterpret_cast<id>(thread), argument, wait);
    }
};

// The object as a T when it is a kind of T's class, else null ("as a view", "as a window").
template <class T> inline T* objc_as(id object)
{
    if (object == nil ||
        !objc_msgSend<BOOL(Class)>(object, OBJC_SEL("isKindOfClass:"), T::classObject()))
    {
        return nullptr;
    }
    return static_cast<T*>(object);
}

#pragma once

// How the Cocoa stand-in builds its classes: each class is a class of the object run-time whose
// methods are the functions of its source file, added with class_addMethod under their type
// strings. A class keeps its C++ state in one pointer-sized instance variable, made on first use
// and freed by its dealloc. Methods that another class may override are always reached through
// messages (objc_msgSend), also from inside the stand-in.

#include <objc/message.h>
#include <objc/runtime.h>

#include <utility>

namespace OrvexCocoa
{

class CClassBuilder
{
public:
    CClassBuilder(const char* name, Class superclass)
        : cls(objc_allocateClassPair(superclass, name, 0))
    {
    }

    template <class R, class... A>
    CClassBuilder& Method(const char* selector, R (*function)(id, SEL, A...))
    {
        class_addMethod(cls, sel_registerName(selector), objc_imp(function),
                        objc_imp_types(function));
        return *this;
    }

    // The instance variable that holds the class's state; answers it for StateOf.
    Ivar StateVariable(const char* name)
    {
        class_addIvar(cls, name, sizeof(void*), 3, "^v");
        return class_getInstanceVariable(cls, name);
    }

    Class Register()
    {
        objc_registerClassPair(cls);
        return cls;
    }

    Class Get() const { return cls; }

private:
    Class cls;
};

// The state of one class level of an object, made on first use.
template <class State> State& StateOf(id self, Ivar ivar)
{
    void* value = object_getIvar(self, ivar);
    if (value == nullptr)
    {
        value = new State();
        object_setIvar(self, ivar, static_cast<id>(value));
    }
    return *static_cast<State*>(value);
}

template <class State> void FreeState(id self, Ivar ivar)
{
    void* value = object_getIvar(self, ivar);
    object_setIvar(self, ivar, nil);
    delete static_cast<State*>(value);
}

// [super selector] from a method of cls.
template <class Signature, class... Given>
typename objc_message<Signature>::Result SendSuper(Class cls, id self, SEL op, Given&&... given)
{
    objc_super super{self, class_getSuperclass(cls)};
    return objc_msgSendSuper<Signature>(&super, op, std::forward<Given>(given)...);
}

// Holds a reference to an object for a scope: what a method works on stays alive though a
// notification or a delegate it calls closes a window or removes a view.
class CRetained
{
public:
    explicit CRetained(id object) : object(objc_retain(object)) {}
    ~CRetained() { objc_release(object); }
    CRetained(const CRetained&) = delete;
    CRetained& operator=(const CRetained&) = delete;

private:
    id object;
};

// Builds every class of the stand-in, once, in superclass order (at library load and from
// NSApplicationLoad).
void BuildClasses();

// One builder per class, called by BuildClasses in this order.
void BuildFoundationClasses();
void BuildAppKitClasses();

} // namespace OrvexCocoa

#pragma once

#include <objc/NSObject.h>

#include <string>

// A class made for one test and disposed of when the test ends.
class ScopedClass
{
public:
    ScopedClass(const char* name, Class superclass = NSObject::classObject())
        : cls(objc_allocateClassPair(superclass, name, 0))
    {
    }
    ~ScopedClass()
    {
        if (cls != Nil)
        {
            objc_disposeClassPair(cls);
        }
    }
    ScopedClass(const ScopedClass&) = delete;
    ScopedClass& operator=(const ScopedClass&) = delete;

    Class Get() const { return cls; }
    Class Register()
    {
        objc_registerClassPair(cls);
        return cls;
    }

private:
    Class cls;
};

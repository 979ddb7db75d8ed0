/*
 * Builds, looks up and frees classes, and edits and searches their method and instance-variable
 * tables. A class goes from objc_allocateClassPair, through class_addIvar and class_addMethod, to
 * objc_registerClassPair; from then on objc_getClass finds it and its layout is fixed, though
 * methods may still be added or replaced. Public functions that touch the tables or the flags take
 * classLock, shared to read and exclusive to change, while helpers named Locked or Unlocked take
 * no lock themselves.
 */
#include "RuntimeState.h"

#include <cstdio>
#include <mutex>

namespace OrvexObjC
{

RuntimeState& GetRuntimeState()
{
    // BuildRootClass gets the state as an argument because calling GetRuntimeState from there
    // would re-enter the initialisation of this static. The language runs that initialisation once
    // even when several threads arrive together, so the root class can be filled without the lock.
    static RuntimeState* state = []()
    {
        RuntimeState* made = new RuntimeState();
        BuildRootClass(*made);
        return made;
    }();
    return *state;
}

Class CreateClassUnlocked(RuntimeState& state, Class superclass, const char* name)
{
    Class cls = new objc_class();
    cls->name = name;
    cls->superclass = superclass;
    // A subclass's own variables start where those of its superclass end; a root class starts with
    // the bare objc_object.
    cls->instanceSize = superclass != nullptr ? superclass->instanceSize : sizeof(objc_object);
    cls->registered = false;
    cls->disposed = false;
    cls->liveSubclasses = 0;
    if (superclass != nullptr)
    {
        // This count keeps the superclass allocated: FreeClassLocked deletes a class only when it
        // is zero.
        ++superclass->liveSubclasses;
    }
    // The name is taken from here on, although objc_getClass answers null until registered is set.
    state.classesByName[name] = cls;
    return cls;
}

void AddMethodUnlocked(Class cls, SEL name, IMP implementation, const char* types)
{
    // Resetting the entry destroys an earlier objc_method together with the Method pointers to it,
    // so PutMethod comes here only when the class has no method of that name.
    std::unique_ptr<objc_method>& entry = cls->methods[name];
    entry.reset(new objc_method());
    entry->name = name;
    entry->implementation.store(implementation);
    // Kept apart from the text so that a method added without types is reported as having none and
    // is not checked against its callers.
    entry->hasTypes = types != nullptr;
    entry->types = types != nullptr ? types : "";
    entry->verifiedCallerTypes.store(nullptr);
}

// Walks from cls towards the root, so the nearest definition wins and a subclass overrides its
// superclass. A null cls gives null.
Method FindMethodLocked(Class cls, SEL name)
{
    for (Class level = cls; level != nullptr; level = level->superclass)
    {
        auto found = level->methods.find(name);
        if (found != level->methods.end())
        {
            return found->second.get();
        }
    }
    return nullptr;
}

} // namespace OrvexObjC

using OrvexObjC::GetRuntimeState;
using OrvexObjC::RuntimeState;

namespace
{

// With the class lock held exclusively: frees a disposed class once nothing derives from it,
// and then its superclass when that was waiting for this last subclass.
void FreeClassLocked(Class cls)
{
    // Example: a parent disposed before its only child stays, as its count is 1. Disposing the
    // child deletes it, lowers the parent's count to 0, and the second turn deletes the parent. A
    // superclass that was not disposed ends the loop.
    while (cls != nullptr && cls->disposed && cls->liveSubclasses == 0)
    {
        Class superclass = cls->superclass;
        delete cls;
        if (superclass == nullptr)
        {
            return;
        }
        --superclass->liveSubclasses;
        cls = superclass;
    }
}

// Superclasses are searched too, so class_addIvar refuses a name that would hide an inherited
// variable.
bool HasIvarNamedLocked(Class cls, const char* name)
{
    for (Class level = cls; level != nullptr; level = level->superclass)
    {
        for (const auto& ivar : level->ivars)
        {
            if (ivar->name == name)
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace

Class objc_getClass(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    RuntimeState& state = GetRuntimeState();
    std::shared_lock<std::shared_mutex> guard(state.classLock);
    auto found = state.classesByName.find(name);
    if (found == state.classesByName.end() || !found->second->registered)
    {
        return nullptr;
    }
    return found->second;
}

Class objc_lookUpClass(const char* name)
{
    return objc_getClass(name);
}

Class objc_allocateClassPair(Class superclass, const char* name, size_t extraBytes)
{
    (void)extraBytes; // the platform's extra bytes belong to the class object, which has none
    if (name == nullptr)
    {
        return nullptr;
    }
    RuntimeState& state = GetRuntimeState();
    std::unique_lock<std::shared_mutex> guard(state.classLock);
    // This also refuses the name of a class that is allocated but not yet registered.
    if (state.classesByName.count(name) != 0)
    {
        return nullptr;
    }
    // A superclass still being built has no final layout to build on.
    if (superclass != nullptr && (!superclass->registered || superclass->disposed))
    {
        return nullptr;
    }
    return OrvexObjC::CreateClassUnlocked(state, superclass, name);
}

void objc_registerClassPair(Class cls)
{
    if (cls == nullptr)
    {
        return;
    }
    RuntimeState& state = GetRuntimeState();
    std::unique_lock<std::shared_mutex> guard(state.classLock);
    if (cls->registered || cls->disposed)
    {
        std::fprintf(stderr, "objc: objc_registerClassPair: class '%s' was already registered\n",
                     cls->name.c_str());
        return;
    }
    cls->registered = true;
}

void objc_disposeClassPair(Class cls)
{
    if (cls == nullptr)
    {
        return;
    }
    RuntimeState& state = GetRuntimeState();
    std::unique_lock<std::shared_mutex> guard(state.classLock);
    if (cls->disposed)
    {
        return;
    }
    auto named = state.classesByName.find(cls->name);
    // The entry is erased only if it still stands for this class. Once erased, the name can be
    // allocated again, even while the disposed class waits for its subclasses to go.
    if (named != state.classesByName.end() && named->second == cls)
    {
        state.classesByName.erase(named);
    }
    cls->disposed = true;
    FreeClassLocked(cls);
}

const char* class_getName(Class cls)
{
    // The name never changes after allocation: no lock needed to read it.
    return cls == nullptr ? "nil" : cls->name.c_str();
}

Class class_getSuperclass(Class cls)
{
    // The superclass is set once, when the class is created, so it is read without the lock.
    return cls == nullptr ? nullptr : cls->superclass;
}

size_t class_getInstanceSize(Class cls)
{
    if (cls == nullptr)
    {
        return 0;
    }
    // The size grows with class_addIvar while the class is being built, hence the lock.
    std::shared_lock<std::shared_mutex> guard(GetRuntimeState().classLock);
    return cls->instanceSize;
}

BOOL class_isRegistered(Class cls)
{
    if (cls == nullptr)
    {
        return NO;
    }
    std::shared_lock<std::shared_mutex> guard(GetRuntimeState().classLock);
    return cls->registered ? YES : NO;
}

namespace
{

// Returns the implementation found in cls itself, or null when the method was added or an argument
// was null; added tells those two apart.
IMP PutMethod(Class cls, SEL name, IMP implementation, const char* types, bool replace, bool& added)
{
    added = false;
    if (cls == nullptr || name == nullptr || implementation == nullptr)
    {
        return nullptr;
    }
    std::unique_lock<std::shared_mutex> guard(GetRuntimeState().classLock);
    // Inherited methods are not looked at, so adding a method that a superclass has creates an
    // override in cls.
    std::unique_ptr<objc_method>& entry = cls->methods[name];
    if (entry)
    {
        if (!replace)
        {
            return entry->implementation.load();
        }
        // The objc_method stays in place, so Method pointers already handed out remain valid and
        // see the new implementation. Its type string stays too: the types argument counts only
        // for a new method.
        return entry->implementation.exchange(implementation);
    }
    OrvexObjC::AddMethodUnlocked(cls, name, implementation, types);
    added = true;
    return nullptr;
}

} // namespace

BOOL class_addMethod(Class cls, SEL name, IMP implementation, const char* types)
{
    bool added = false;
    PutMethod(cls, name, implementation, types, false, added);
    return added ? YES : NO;
}

IMP class_replaceMethod(Class cls, SEL name, IMP implementation, const char* types)
{
    bool added = false;
    return PutMethod(cls, name, implementation, types, true, added);
}

Method class_getInstanceMethod(Class cls, SEL name)
{
    if (cls == nullptr || name == nullptr)
    {
        return nullptr;
    }
    std::shared_lock<std::shared_mutex> guard(GetRuntimeState().classLock);
    return OrvexObjC::FindMethodLocked(cls, name);
}

IMP class_getMethodImplementation(Class cls, SEL name)
{
    Method method = class_getInstanceMethod(cls, name);
    // The lock is already released here; the atomic load copes with another thread replacing the
    // implementation.
    return method == nullptr ? nullptr : method->implementation.load();
}

BOOL class_respondsToSelector(Class cls, SEL name)
{
    return class_getInstanceMethod(cls, name) != nullptr ? YES : NO;
}

SEL method_getName(Method method)
{
    return method == nullptr ? nullptr : method->name;
}

IMP method_getImplementation(Method method)
{
    return method == nullptr ? nullptr : method->implementation.load();
}

const char* method_getTypeEncoding(Method method)
{
    return method == nullptr || !method->hasTypes ? nullptr : method->types.c_str();
}

// The change reaches each class that inherits this Method, not just the one it was looked up
// through.
IMP method_setImplementation(Method method, IMP implementation)
{
    if (method == nullptr || implementation == nullptr)
    {
        return nullptr;
    }
    return method->implementation.exchange(implementation);
}

BOOL class_addIvar(Class cls, const char* name, size_t size, uint8_t alignment, const char* types)
{
    // The alignment is an exponent of two: 3 means 8 bytes, and the limit of 6 means 64.
    if (cls == nullptr || name == nullptr || size == 0 || alignment > 6)
    {
        return NO;
    }
    std::unique_lock<std::shared_mutex> guard(GetRuntimeState().classLock);
    // Instances and subclasses take their size from instanceSize, so variables can be added only
    // before registration.
    if (cls->registered || HasIvarNamedLocked(cls, name))
    {
        return NO;
    }
    const size_t align = size_t(1) << alignment;
    // Rounds up to the next multiple of align. With instanceSize 25 and alignment 3, (25 + 7) / 8
    // * 8 gives offset 32; a variable of 8 bytes then makes instanceSize 40.
    const size_t offset = (cls->instanceSize + align - 1) / align * align;
    std::unique_ptr<objc_ivar> ivar(new objc_ivar());
    ivar->name = name;
    ivar->types = types != nullptr ? types : "";
    ivar->size = size;
    ivar->offset = static_cast<ptrdiff_t>(offset);
    cls->ivars.push_back(std::move(ivar));
    cls->instanceSize = offset + size;
    return YES;
}

Ivar class_getInstanceVariable(Class cls, const char* name)
{
    if (cls == nullptr || name == nullptr)
    {
        return nullptr;
    }
    std::shared_lock<std::shared_mutex> guard(GetRuntimeState().classLock);
    for (Class level = cls; level != nullptr; level = level->superclass)
    {
        for (const auto& ivar : level->ivars)
        {
            if (ivar->name == name)
            {
                // Each objc_ivar has its own allocation, so this pointer survives growth of the
                // vector and lasts as long as the class.
                return ivar.get();
            }
        }
    }
    return nullptr;
}

const char* ivar_getName(Ivar ivar)
{
    return ivar == nullptr ? nullptr : ivar->name.c_str();
}

const char* ivar_getTypeEncoding(Ivar ivar)
{
    return ivar == nullptr ? nullptr : ivar->types.c_str();
}

ptrdiff_t ivar_getOffset(Ivar ivar)
{
    return ivar == nullptr ? 0 : ivar->offset;
}

size_t ivar_getSize(Ivar ivar)
{
    return ivar == nullptr ? 0 : ivar->size;
}

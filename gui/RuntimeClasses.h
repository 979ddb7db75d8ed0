#pragma once

// Run-time classes of this image: every Cocoa class the toolkit makes while it runs is named
// with the image class prefix (the image's load address formatted "%p_"), so that two loaded
// copies of the system never use each other's classes. Classes are looked up and built on the
// thread that makes widgets and windows (the main thread); the registry that disposes of them at
// unload may be used from any thread.

#include "core/Core/CCharString.h"

#include <objc/runtime.h>

namespace Orvex
{
namespace GUI
{

// A new[] text: the image class prefix followed by the name; the caller deletes it. Null for a
// null name.
char* MakeImageUniqueClassName(const char* name);

// The prefix itself, made on first use.
const char* GetImageClassPrefix();

// objc_allocateClassPair over the class named superclassName (NSObject for null), no extra bytes.
// Null for a null name, or when the superclass or the name cannot be used.
Class AllocateRuntimeClass(const char* name, const char* superclassName);

// RegisterClass of the registry: registers the class and records it for disposal at unload.
bool RegisterRuntimeClass(Class cls);

// The object when it is not null and a kind of cls, else null.
id CastObjectToClass(id object, Class cls);

// object_setClass: answers the previous class; null for a null object.
Class SetObjectClass(id object, Class cls);

// The superclass of the class that installed the implementation for the selector, along the
// receiver's class chain: where a message goes on (the platform's own handling) when no toolkit
// object takes it, however many run-time subclasses lie between. Null past the root.
Class FindInstallerSuperclass(id self, SEL selector, IMP implementation);

// Sends a message without arguments or answer on to that superclass; nothing past the root.
void SendToInstallerSuperclass(id self, SEL selector, IMP implementation);

// objc_getClass; null for a null name.
Class FindClass(const char* name);

const char* GetClassName(Class cls);

// The name of a widget or window class: the prefix, the base name, "_", the superclass's name.
Core::CCharString MakeRuntimeClassName(const char* baseName, Class superclass);

// The pointer-sized instance variable through which a native object finds its owner (a pointer
// of 8 bytes, 8-byte aligned, in this 64-bit build).
bool AddOwnerInstanceVariable(Class cls, const char* name, const char* types);

// Method type strings: the return code, "@:" (receiver and selector), then the argument code.
Core::CCharString MakeMethodTypes(const char* returnCode, const char* argumentCode);

// The class for the base name over the superclass, found by name when it exists (nothing is
// added to it then) and otherwise built with build(superclass, name) and registered. The build
// function allocates the class and adds every level's methods and instance variables; the built
// class is the answer even when its registration is refused. Null for a null superclass or base
// name, or when the build gives no class.
template <class Build>
Class FindOrBuildRuntimeClass(Class superclass, const char* baseName, Build build)
{
    if (superclass == nullptr || baseName == nullptr)
    {
        return nullptr;
    }
    const Core::CCharString name = MakeRuntimeClassName(baseName, superclass);
    Class cls = FindClass(name.GetString());
    if (cls != nullptr)
    {
        return cls;
    }
    cls = build(superclass, name.GetString());
    if (cls != nullptr)
    {
        RegisterRuntimeClass(cls);
    }
    return cls;
}

} // namespace GUI
} // namespace Orvex

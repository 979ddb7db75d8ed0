/*
 * Names, builds and looks up Objective-C classes at run time, and passes messages on past the
 * methods installed in them. A class name is composed first and looked up; when it is not found,
 * the class is allocated, given its methods and instance variables, and then registered, in that
 * order.
 */
#include "gui/RuntimeClasses.h"

#include "core/System/CCodeModule.h"
#include "gui/CRuntimeClassRegistry.h"

#include <objc/NSObject.h>
#include <objc/message.h>

#include <cstring>

namespace Orvex
{
namespace GUI
{

namespace
{

// The load address of the image that holds this framework's code, as "%p_".
const Core::CCharString& GetPrefix()
{
    // Made once and kept for the life of the image, so the pointer GetImageClassPrefix hands out
    // stays valid.
    static const Core::CCharString prefix = []()
    {
        Core::CCharString text;
        text.Reserve(50);
        text.Format("%p_", System::CCodeModule::FromAddress().GetBaseAddress());
        return text;
    }();
    return prefix;
}

} // namespace

const char* GetImageClassPrefix()
{
    return GetPrefix().GetString();
}

char* MakeImageUniqueClassName(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    Core::CCharString text(GetPrefix());
    text.Append(name);
    return text.Duplicate();
}

Class AllocateRuntimeClass(const char* name, const char* superclassName)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    Class superclass =
        superclassName != nullptr ? objc_getClass(superclassName) : NSObject::classObject();
    if (superclass == nullptr)
    {
        return nullptr;
    }
    return objc_allocateClassPair(superclass, name, 0);
}

bool RegisterRuntimeClass(Class cls)
{
    return CRuntimeClassRegistry::GetInstance().RegisterClass(cls);
}

id CastObjectToClass(id object, Class cls)
{
    if (object == nil || cls == nullptr)
    {
        return nil;
    }
    return objc_msgSend<BOOL(Class)>(object, OBJC_SEL("isKindOfClass:"), cls) ? object : nil;
}

Class SetObjectClass(id object, Class cls)
{
    return object == nil ? nullptr : object_setClass(object, cls);
}

Class FindClass(const char* name)
{
    return name == nullptr ? nullptr : objc_getClass(name);
}

const char* GetClassName(Class cls)
{
    return class_getName(cls);
}

// With the prefix "0x1000_", base name "CButton" and superclass NSButton the result is
// "0x1000_CButton_NSButton".
Core::CCharString MakeRuntimeClassName(const char* baseName, Class superclass)
{
    char* unique = MakeImageUniqueClassName(baseName);
    Core::CCharString name(unique, true);
    name.Append("_");
    name.Append(class_getName(superclass));
    return name;
}

// Must run between allocation and registration of the class, since the runtime refuses new
// instance variables afterwards; the answer is then false, as it is for a name already taken.
bool AddOwnerInstanceVariable(Class cls, const char* name, const char* types)
{
    // log2 of the pointer's alignment: 3 for the 8-byte pointers of this build.
    uint8_t alignment = 0;
    while ((size_t(1) << alignment) < alignof(void*))
    {
        ++alignment;
    }
    return class_addIvar(cls, name, sizeof(void*), alignment, types) != NO;
}

// "v" with "@" gives "v@:@"; a null argument code gives "v@:".
Core::CCharString MakeMethodTypes(const char* returnCode, const char* argumentCode)
{
    Core::CCharString types(returnCode);
    types.Append("@:");
    if (argumentCode != nullptr)
    {
        types.Append(argumentCode);
    }
    return types;
}

// Climbs while the superclass still answers with the same implementation. For a chain Sub, Button,
// NSButton with the method installed in Button, Sub is passed over and NSButton is the answer.
Class FindInstallerSuperclass(id self, SEL selector, IMP implementation)
{
    Class cls = object_getClass(self);
    while (cls != nullptr)
    {
        Class super = class_getSuperclass(cls);
        // The respondsToSelector test is needed because class_getMethodImplementation gives a
        // forwarding function, not null, for an unknown selector.
        if (super == nullptr || !class_respondsToSelector(super, selector) ||
            class_getMethodImplementation(super, selector) != implementation)
        {
            return super;
        }
        cls = super;
    }
    return nullptr;
}

void SendToInstallerSuperclass(id self, SEL selector, IMP implementation)
{
    Class super = FindInstallerSuperclass(self, selector, implementation);
    if (super != nullptr)
    {
        objc_super target{self, super};
        // The lookup starts at the found class while self stays the receiver. Starting at the
        // object's direct superclass could find the same implementation again and recurse without
        // end.
        objc_msgSendSuper<void()>(&target, selector);
    }
}

} // namespace GUI
} // namespace Orvex

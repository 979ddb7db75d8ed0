/*
 * Turns a native control's action into a call of a command's Execute: a class built at run time
 * keeps the command pointer in an instance variable, which CreateActionTarget fills and OnAction
 * reads back.
 */
#include "gui/Private/COSXActionTarget.h"

#include "core/Core/ICommand.h"
#include "gui/RuntimeClasses.h"

#include <objc/message.h>

#include <memory>

namespace Orvex
{
namespace GUI
{
namespace Private
{

namespace
{

const char* const kCallbackVariable = "m_callbackMember";

void OnAction(id self, SEL, id)
{
    void* command = nullptr;
    object_getInstanceVariable(self, kCallbackVariable, &command);
    // Null until CreateActionTarget stores the command, since a new instance starts zero-filled.
    if (command != nullptr)
    {
        static_cast<Core::ICommand*>(command)->Execute();
    }
}

} // namespace

Class GetActionTargetClass()
{
    const std::unique_ptr<char[]> name(MakeImageUniqueClassName("COSXActionTarget"));
    Class cls = FindClass(name.get());
    if (cls != nullptr)
    {
        return cls;
    }
    cls = AllocateRuntimeClass(name.get(), "NSObject");
    if (cls == nullptr)
    {
        return nullptr;
    }
    // The method and the variable go in before registration: the runtime accepts no new instance
    // variable for a registered class.
    class_addMethod(cls, OBJC_SEL("onAction:"), objc_imp(&OnAction), objc_imp_types(&OnAction));
    AddOwnerInstanceVariable(cls, kCallbackVariable, "^{ICommand=^^?}");
    RegisterRuntimeClass(cls);
    return cls;
}

id CreateActionTarget(Core::ICommand* command)
{
    id target = class_createInstance(GetActionTargetClass(), 0);
    if (target != nullptr)
    {
        object_setInstanceVariable(target, kCallbackVariable, command);
    }
    return target;
}

} // namespace Private
} // namespace GUI
} // namespace Orvex

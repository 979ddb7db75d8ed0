/*
 * Builds an Objective-C class at run time whose instances carry two raw pointers, a menu and a
 * command, in instance variables. When an item is chosen, the action reads both back, finds the
 * item's index in the menu and executes the command with it. Neither pointer is retained here, so
 * both must outlive the target or be replaced.
 */
#include "gui/Private/MenuItemTarget.h"

#include "gui/RuntimeClasses.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

namespace
{

const char* const kCommandVariable = "m_callbackMember";
const char* const kMenuVariable = "m_hMenuMember";

void MenuItemSelected(id self, SEL, id item)
{
    void* menu = nullptr;
    void* command = nullptr;
    object_getInstanceVariable(self, kMenuVariable, &menu);
    object_getInstanceVariable(self, kCommandVariable, &command);
    if (menu == nullptr)
    {
        return;
    }
    // indexOfItem: answers -1 for an item that is not in this menu, and the command then receives
    // -1.
    const NSInteger index = static_cast<NSMenu*>(menu)->indexOfItem(static_cast<NSMenuItem*>(item));
    if (command != nullptr)
    {
        static_cast<Core::TIArgCommand<int>*>(command)->Execute(static_cast<int>(index));
    }
}

} // namespace

Class GetMenuItemTargetClass()
{
    char* name = MakeImageUniqueClassName("CPopupMenu_CMenuItemTarget");
    Class cls = FindClass(name);
    // A class name can be registered only once in a process, so later calls must find the existing
    // class.
    if (cls == nullptr)
    {
        cls = AllocateRuntimeClass(name, "NSObject");
        if (cls != nullptr)
        {
            class_addMethod(cls, OBJC_SEL("menuItemSelected:"), objc_imp(&MenuItemSelected),
                            MakeMethodTypes("v", "@").GetString());
            // Instance variables can be added only between allocating a class and registering it.
            AddOwnerInstanceVariable(cls, kCommandVariable, "^{TIArgCommand<int>=^^?}");
            AddOwnerInstanceVariable(cls, kMenuVariable, "@");
            RegisterRuntimeClass(cls);
        }
    }
    delete[] name;
    return cls;
}

id CreateMenuItemTarget(Core::TIArgCommand<int>* command, NSMenu* menu)
{
    id target = class_createInstance(GetMenuItemTargetClass(), 0);
    object_setInstanceVariable(target, kCommandVariable, command);
    object_setInstanceVariable(target, kMenuVariable, menu);
    return target;
}

void SetMenuItemTargetMenu(id target, NSMenu* menu)
{
    object_setInstanceVariable(target, kMenuVariable, menu);
}

} // namespace Private
} // namespace GUI
} // namespace Orvex

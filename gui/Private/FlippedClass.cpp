/*
 * Derives a subclass from a given view class at run time and overrides isFlipped in it, leaving
 * the other behaviour inherited. FindOrBuildRuntimeClass calls the lambda to build the class; a
 * failed allocation is passed back as null.
 */
#include "gui/Private/FlippedClass.h"

#include "gui/RuntimeClasses.h"

#include <objc/message.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

namespace
{

BOOL IsFlipped(id, SEL)
{
    return YES;
}

} // namespace

Class GetFlippedClass(Class cls)
{
    return FindOrBuildRuntimeClass(
        cls, "OSXGUIUtils_Flipped",
        [](Class superclass, const char* name)
        {
            Class flipped = AllocateRuntimeClass(name, class_getName(superclass));
            if (flipped != nullptr)
            {
                class_addMethod(flipped, OBJC_SEL("isFlipped"), objc_imp(&IsFlipped),
                                MakeMethodTypes("c", nullptr).GetString());
            }
            return flipped;
        });
}

} // namespace Private
} // namespace GUI
} // namespace Orvex

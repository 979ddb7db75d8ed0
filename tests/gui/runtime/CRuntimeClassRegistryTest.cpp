#include "gui/CRuntimeClassRegistry.h"

#include <gtest/gtest.h>
#include <objc/NSObject.h>

using Orvex::GUI::CRuntimeClassRegistry;

namespace
{

Class Allocate(const char* name, Class superclass = NSObject::classObject())
{
    return objc_allocateClassPair(superclass, name, 0);
}

} // namespace

TEST(GUIRuntimeClassRegistry, RegisteringRecordsByNameKeepingTheFirstRecord)
{
    CRuntimeClassRegistry registry;
    EXPECT_FALSE(registry.RegisterClass(nullptr));
    Class cls = Allocate("RegistryTest_Recorded");
    EXPECT_TRUE(registry.RegisterClass(cls));
    EXPECT_TRUE(class_isRegistered(cls));
    EXPECT_EQ(objc_getClass("RegistryTest_Recorded"), cls);
    EXPECT_TRUE(registry.RegisterClass(cls)) << "a second registration changes nothing";
    EXPECT_EQ(registry.GetRecordedCount(), 1);
    EXPECT_EQ(registry.FindRecordedClass("RegistryTest_Recorded"), cls);
}

// A flipped variant (a subclass) recorded after its base is disposed of first; each class is
// disposed of once (ASan reports a double free or a leak otherwise) and the names are free again.
TEST(GUIRuntimeClassRegistry, DisposingFreesEveryRecordedClassOnceSubclassesFirst)
{
    {
        CRuntimeClassRegistry registry;
        Class base = Allocate("RegistryTest_Base");
        registry.RegisterClass(base);
        Class flipped = Allocate("RegistryTest_Flipped", base);
        registry.RegisterClass(flipped);
        registry.RegisterClass(Allocate("RegistryTest_Other"));
        registry.DisposeAllClasses();
        EXPECT_EQ(registry.GetRecordedCount(), 0);
        EXPECT_EQ(objc_getClass("RegistryTest_Base"), nullptr);
        EXPECT_EQ(objc_getClass("RegistryTest_Flipped"), nullptr);
        registry.DisposeAllClasses();

        registry.RegisterClass(Allocate("RegistryTest_Base"));
    } // the destructor disposes of what is left
    EXPECT_EQ(objc_getClass("RegistryTest_Base"), nullptr);
    Class again = Allocate("RegistryTest_Base");
    EXPECT_NE(again, nullptr) << "the name can be used again";
    objc_disposeClassPair(again);
}

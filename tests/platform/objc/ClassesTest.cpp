/*
 * Checks how Objective-C classes come and go at run time: a class is allocated below a superclass,
 * registered so that its name can be looked up, and disposed of. ScopedClass disposes of its class
 * when a test ends, which frees the name for later use in the same process. Where the moment of
 * disposal is itself under test, the runtime functions are called directly.
 */
#include "TestClasses.h"

#include <gtest/gtest.h>

TEST(ObjCClasses, RegisteredClassIsFoundByNameAndKeepsItsSuperclass)
{
    ScopedClass made("ClassesTest_Registered");
    ASSERT_NE(made.Get(), Nil);
    // A class under construction must not be handed out by name, since others could then use it
    // before its layout is final.
    EXPECT_EQ(objc_getClass("ClassesTest_Registered"), Nil) << "found before registration";
    made.Register();
    EXPECT_EQ(objc_getClass("ClassesTest_Registered"), made.Get());
    EXPECT_STREQ(class_getName(made.Get()), "ClassesTest_Registered");
    EXPECT_EQ(class_getSuperclass(made.Get()), NSObject::classObject());
    // No variable was added, so an instance needs exactly the room of an NSObject.
    EXPECT_EQ(class_getInstanceSize(made.Get()), class_getInstanceSize(NSObject::classObject()));
}

TEST(ObjCClasses, NameInUseOrNullRefusesAllocation)
{
    ScopedClass building("ClassesTest_Taken");
    ASSERT_NE(building.Get(), Nil);
    EXPECT_EQ(objc_allocateClassPair(NSObject::classObject(), "ClassesTest_Taken", 0), Nil)
        << "a name still being built is taken";
    building.Register();
    EXPECT_EQ(objc_allocateClassPair(NSObject::classObject(), "ClassesTest_Taken", 0), Nil);
    EXPECT_EQ(objc_allocateClassPair(NSObject::classObject(), "NSObject", 0), Nil);
    EXPECT_EQ(objc_allocateClassPair(NSObject::classObject(), nullptr, 0), Nil);
    EXPECT_EQ(objc_getClass(nullptr), Nil);
    EXPECT_STREQ(class_getName(Nil), "nil");
}

TEST(ObjCClasses, SuperclassStillBeingBuiltIsRefused)
{
    ScopedClass parent("ClassesTest_UnfinishedParent");
    // Variables may still be added to an unregistered parent, so the size at which a child's own
    // layout would start is not settled yet.
    EXPECT_EQ(objc_allocateClassPair(parent.Get(), "ClassesTest_ChildOfUnfinished", 0), Nil);
}

TEST(ObjCClasses, DisposedClassFreesItsNameForReuse)
{
    Class first = objc_allocateClassPair(NSObject::classObject(), "ClassesTest_Reused", 0);
    objc_registerClassPair(first);
    objc_disposeClassPair(first);
    EXPECT_EQ(objc_getClass("ClassesTest_Reused"), Nil);
    // This allocation succeeds only if the disposal above also gave up the name.
    ScopedClass second("ClassesTest_Reused");
    EXPECT_NE(second.Get(), Nil);
}

// A class disposed of before its subclass stays usable by the subclass until that goes too.
TEST(ObjCClasses, ParentDisposedBeforeItsSubclassStaysUsableByTheSubclass)
{
    Class parent = objc_allocateClassPair(NSObject::classObject(), "ClassesTest_Parent", 0);
    ASSERT_TRUE(class_addIvar(parent, "parentValue", sizeof(void*), 3, "^v"));
    objc_registerClassPair(parent);
    Class child = objc_allocateClassPair(parent, "ClassesTest_Child", 0);
    objc_registerClassPair(child);

    // The name goes at once, but child still refers to parent as its superclass and its instances
    // inherit parentValue. The memory of parent therefore has to last until child is disposed of.
    objc_disposeClassPair(parent);
    EXPECT_EQ(objc_getClass("ClassesTest_Parent"), Nil);
    EXPECT_EQ(class_getSuperclass(child), parent);
    id object = class_createInstance(child, 0);
    int value = 0;
    EXPECT_NE(object_setInstanceVariable(object, "parentValue", &value), nullptr);
    EXPECT_TRUE(static_cast<NSObject*>(object)->isKindOfClass(NSObject::classObject()));
    object_dispose(object);
    objc_disposeClassPair(child); // frees both: ASan reports a leak or a double free otherwise
}

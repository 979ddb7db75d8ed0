/*
 * Checks instance variables added to classes at run time: where they are placed, when adding them
 * is refused, and how pointer values are stored and read by name. Registration fixes the layout,
 * so the tests add the variables they want to use before calling Register. Objects are made with
 * class_createInstance and given back with object_dispose while their ScopedClass is still alive.
 */
#include "TestClasses.h"

#include <gtest/gtest.h>

TEST(ObjCIvars, VariablesAreLaidOutAfterTheSuperclassAtTheirAlignment)
{
    ScopedClass parent("IvarsTest_Parent");
    // The number after the size is the alignment as a power of two: 0 stands for 1 byte, 2 for 4
    // bytes and 3 for 8 bytes.
    ASSERT_TRUE(class_addIvar(parent.Get(), "flag", 1, 0, "c"));
    parent.Register();
    // The parent has to be registered by now, because a superclass still being built is refused.
    ScopedClass child("IvarsTest_Child", parent.Get());
    ASSERT_TRUE(class_addIvar(child.Get(), "owner", sizeof(void*), 3, "^v"));
    ASSERT_TRUE(class_addIvar(child.Get(), "count", 4, 2, "i"));
    child.Register();

    const ptrdiff_t header = static_cast<ptrdiff_t>(class_getInstanceSize(NSObject::classObject()));
    Ivar flag = class_getInstanceVariable(child.Get(), "flag");
    Ivar owner = class_getInstanceVariable(child.Get(), "owner");
    Ivar count = class_getInstanceVariable(child.Get(), "count");
    ASSERT_NE(flag, nullptr) << "found through the superclass";
    EXPECT_EQ(ivar_getOffset(flag), header);
    // Rounds up to the next multiple of 8. With a header of 8 bytes, flag takes byte 8, owner
    // starts at (8 + 1 + 7) / 8 * 8 = 16 and count at 24.
    EXPECT_EQ(ivar_getOffset(owner), (header + 1 + 7) / 8 * 8);
    EXPECT_EQ(ivar_getOffset(count), ivar_getOffset(owner) + 8);
    // The size ends directly behind count, at 28 for a header of 8, and is not rounded up to 32.
    EXPECT_EQ(class_getInstanceSize(child.Get()), size_t(ivar_getOffset(count) + 4));
    EXPECT_STREQ(ivar_getName(owner), "owner");
    EXPECT_STREQ(ivar_getTypeEncoding(owner), "^v");
}

TEST(ObjCIvars, AddingIsRefusedAfterRegistrationForDuplicatesAndBadSizes)
{
    ScopedClass made("IvarsTest_Refusals");
    ASSERT_TRUE(class_addIvar(made.Get(), "value", sizeof(void*), 3, "^v"));
    EXPECT_FALSE(class_addIvar(made.Get(), "value", sizeof(void*), 3, "^v"));
    EXPECT_FALSE(class_addIvar(made.Get(), "empty", 0, 0, "v"));
    // An alignment of 7 would ask for 1 << 7 = 128 bytes.
    EXPECT_FALSE(class_addIvar(made.Get(), "huge", 8, 7, "q"));
    EXPECT_FALSE(class_addIvar(nullptr, "value", 8, 3, "q"));
    made.Register();
    EXPECT_FALSE(class_addIvar(made.Get(), "late", sizeof(void*), 3, "^v"));
}

TEST(ObjCIvars, PointerValuesGoInAndOutByName)
{
    ScopedClass made("IvarsTest_Values");
    class_addIvar(made.Get(), "owner", sizeof(void*), 3, "^v");
    made.Register();
    id object = class_createInstance(made.Get(), 0);
    // Starts as a non-null value, so the null expected below must have been written by the call.
    void* value = reinterpret_cast<void*>(1);
    EXPECT_NE(object_getInstanceVariable(object, "owner", &value), nullptr);
    EXPECT_EQ(value, nullptr) << "instances start zero-filled";

    int target = 0;
    EXPECT_NE(object_setInstanceVariable(object, "owner", &target), nullptr);
    object_getInstanceVariable(object, "owner", &value);
    EXPECT_EQ(value, &target);
    // The result serves only as an address to compare. It points to an int, so no message may be
    // sent to it.
    EXPECT_EQ(object_getIvar(object, class_getInstanceVariable(made.Get(), "owner")),
              reinterpret_cast<id>(&target));

    // Filled again to show that a failed lookup clears the output instead of leaving the old
    // value.
    value = &target;
    EXPECT_EQ(object_getInstanceVariable(object, "missing", &value), nullptr);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(object_setInstanceVariable(object, "missing", &target), nullptr);
    EXPECT_EQ(object_setInstanceVariable(nil, "owner", &target), nullptr);
    object_dispose(object);
}

// Switching an object to a class with more variables must not let a write leave its memory.
TEST(ObjCIvars, SwitchedClassWithMoreVariablesCannotWriteOutsideTheObject)
{
    ScopedClass small("IvarsTest_Small");
    small.Register();
    ScopedClass large("IvarsTest_Large");
    class_addIvar(large.Get(), "extra", sizeof(void*), 3, "^v");
    large.Register();
    id object = class_createInstance(small.Get(), 0);
    EXPECT_EQ(object_setClass(object, large.Get()), small.Get());
    EXPECT_EQ(object_getClass(object), large.Get());
    int target = 0;
    // The name is known to the new class, but its offset lies behind the bytes allocated for an
    // instance of small. The call has to return null and store nothing.
    EXPECT_EQ(object_setInstanceVariable(object, "extra", &target), nullptr);
    EXPECT_EQ(object_setClass(object, small.Get()), large.Get());
    EXPECT_EQ(object_setClass(nil, small.Get()), Nil);
    object_dispose(object);
}

TEST(ObjCIvars, ExtraBytesFollowTheVariables)
{
    ScopedClass made("IvarsTest_Extra");
    class_addIvar(made.Get(), "value", 4, 2, "i");
    made.Register();
    id object = class_createInstance(made.Get(), 16);
    char* extra = static_cast<char*>(object_getIndexedIvars(object));
    // With a header of 8 bytes and a 4-byte value, the extra bytes start at 12, so they are not
    // necessarily aligned for pointers.
    EXPECT_EQ(extra, reinterpret_cast<char*>(object) + class_getInstanceSize(made.Get()));
    extra[15] = 1; // inside the allocation: ASan reports otherwise
    object_dispose(object);
}

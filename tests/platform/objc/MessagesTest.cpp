/*
 * Checks selectors and message sending: equal names share one selector, a message finds its
 * implementation through the receiver's class and superclasses, and arguments and results keep
 * their values. Implementations are plain functions that take the receiver and the selector first,
 * and they are added to a class with a type string for the result and arguments. The sender spells
 * its own signature as the template argument of objc_msgSend. A selector nobody implements, or a
 * signature that does not fit the method, stops the process, which the death tests observe in a
 * child process.
 */
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Pair
{
    float x;
    float y;
};

} // namespace

// The text describes the two floats of Pair. A change to the fields needs the same change here and
// in the type strings given to class_addMethod below.
OBJC_DECLARE_TYPE_ENCODING(Pair, "{Pair=ff}");

namespace
{

// Holds the answer DescribeDerived got from its superclass, so that the test can see that the call
// to super arrived.
std::string trace;

const char* Describe(id, SEL)
{
    return "base";
}

const char* DescribeDerived(id self, SEL _cmd)
{
    // The search starts above the object's own class. This holds only for direct instances of the
    // class that has this method; for an instance of a further subclass it would find this
    // function again and never end.
    objc_super super{self, class_getSuperclass(object_getClass(self))};
    trace = objc_msgSendSuper<const char*()>(&super, _cmd);
    return "derived";
}

// Exchanges the fields and scales both, so {1, 2} with a scale of 3 gives {2 * 3, 1 * 3} = {6, 3}.
// Exchanged arguments or a lost scale would show in the result.
Pair Swap(id, SEL, Pair pair, int scale)
{
    return Pair{pair.y * static_cast<float>(scale), pair.x * static_cast<float>(scale)};
}

BOOL TakesBool(id, SEL, bool value)
{
    return value ? YES : NO;
}

} // namespace

TEST(ObjCSelectors, EqualNamesGiveOneSelector)
{
    SEL first = sel_registerName("selectorsTest:with:");
    EXPECT_EQ(first, sel_getUid("selectorsTest:with:"));
    EXPECT_EQ(first, OBJC_SEL("selectorsTest:with:"));
    EXPECT_NE(first, sel_registerName("selectorsTest:"));
    EXPECT_STREQ(sel_getName(first), "selectorsTest:with:");
    EXPECT_TRUE(sel_isEqual(first, sel_registerName("selectorsTest:with:")));
    EXPECT_EQ(sel_registerName(nullptr), nullptr);
}

TEST(ObjCMessages, OverrideAddedToSubclassReachesEverySenderAndCanCallSuper)
{
    Class base = objc_allocateClassPair(NSObject::classObject(), "MessagesTest_OverrideBase", 0);
    // Here the type string is derived from the function itself. The later calls write the same
    // shape by hand: "*@:" is a C string result, then receiver and selector.
    class_addMethod(base, OBJC_SEL("describe"), objc_imp(&Describe), objc_imp_types(&Describe));
    objc_registerClassPair(base);
    Class derived = objc_allocateClassPair(base, "MessagesTest_OverrideDerived", 0);
    objc_registerClassPair(derived);
    id object = class_createInstance(derived, 0);

    // Sent before the override exists: an implementation remembered from this call would wrongly
    // go on answering "base" further down.
    EXPECT_STREQ(objc_msgSend<const char*()>(object, OBJC_SEL("describe")), "base");
    EXPECT_TRUE(class_addMethod(derived, OBJC_SEL("describe"), objc_imp(&DescribeDerived), "*@:"))
        << "methods may be added after registration";
    EXPECT_FALSE(class_addMethod(derived, OBJC_SEL("describe"), objc_imp(&Describe), "*@:"))
        << "a second add does not replace";
    trace.clear();
    EXPECT_STREQ(objc_msgSend<const char*()>(object, OBJC_SEL("describe")), "derived");
    EXPECT_EQ(trace, "base");

    // Unlike class_addMethod, this exchanges an existing implementation and returns the old one.
    // The next send must already use the new one.
    IMP previous = class_replaceMethod(derived, OBJC_SEL("describe"), objc_imp(&Describe), "*@:");
    EXPECT_EQ(previous, objc_imp(&DescribeDerived));
    EXPECT_STREQ(objc_msgSend<const char*()>(object, OBJC_SEL("describe")), "base");

    EXPECT_TRUE(class_respondsToSelector(derived, OBJC_SEL("describe")));
    EXPECT_FALSE(class_respondsToSelector(base, OBJC_SEL("notImplemented")));
    EXPECT_EQ(class_getMethodImplementation(base, OBJC_SEL("describe")), objc_imp(&Describe));
    object_dispose(object);
    // The subclass goes before its superclass, after the last instance is gone.
    objc_disposeClassPair(derived);
    objc_disposeClassPair(base);
}

TEST(ObjCMessages, StructsAndBoolsPassByValue)
{
    ScopedClass made("MessagesTest_Structs");
    class_addMethod(made.Get(), OBJC_SEL("swap:scale:"), objc_imp(&Swap), "{Pair=ff}@:{Pair=ff}i");
    class_addMethod(made.Get(), OBJC_SEL("takesBool:"), objc_imp(&TakesBool), "c@:B");
    made.Register();
    id object = class_createInstance(made.Get(), 0);
    Pair swapped = objc_msgSend<Pair(Pair, int)>(object, OBJC_SEL("swap:scale:"), Pair{1, 2}, 3);
    EXPECT_FLOAT_EQ(swapped.x, 6.0f);
    EXPECT_FLOAT_EQ(swapped.y, 3.0f);
    // A BOOL and a one-byte bool are passed alike: either spelling fits a "B" method.
    EXPECT_EQ(objc_msgSend<BOOL(BOOL)>(object, OBJC_SEL("takesBool:"), YES), YES);
    EXPECT_EQ(objc_msgSend<BOOL(bool)>(object, OBJC_SEL("takesBool:"), false), NO);
    object_dispose(object);
}

TEST(ObjCMessages, MessageToNilAnswersZero)
{
    // With nil there is no class to search, so it does not matter that no method is known here.
    // The struct result has to come back filled with zeros, not with leftover memory.
    Pair pair = objc_msgSend<Pair(Pair, int)>(nil, OBJC_SEL("swap:scale:"), Pair{1, 2}, 3);
    EXPECT_EQ(pair.x, 0.0f);
    EXPECT_EQ(pair.y, 0.0f);
    EXPECT_EQ(objc_msgSend<id()>(nil, OBJC_SEL("anything")), nil);
    EXPECT_EQ(objc_msgSend<BOOL()>(nil, OBJC_SEL("anything")), NO);
    objc_msgSend<void()>(nil, OBJC_SEL("anything"));
}

TEST(ObjCMessages, TypeStringsCompareByHowValuesArePassed)
{
    struct Row
    {
        const char* first;
        const char* second;
        int expected;
    };
    // 1 means passed alike, 0 passed differently, and -1 that there is no verdict, here for a
    // union and for a missing string. Offsets, struct names, class names and the types behind
    // pointers do not count. The grouping of fields does: two inner structs of two floats differ
    // from one struct of four.
    const Row rows[] = {
        {"v@:c", "v@:B", 1},
        {"v16@0:8c16", "v@:B", 1},
        {"@@:{_NSPoint=ff}", "@@:{CGPoint=ff}", 1},
        {"v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}", "v@:{R=ffff}", 0},
        {"v@:^{TIArgCommand<int>=^^?}", "v@:^v", 1},
        {"v@:@\"NSString\"", "v@:@", 1},
        {"v@:i", "v@:q", 0},
        {"v@:f", "v@:d", 0},
        {"v@:", "v@:@", 0},
        {"v@:(U=if)", "v@:i", -1},
        {nullptr, "v@:", -1},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(objc_typesAreCompatible(row.first, row.second), row.expected)
            << (row.first ? row.first : "null") << " vs " << row.second;
    }
}

TEST(ObjCMessagesDeathTest, UnrecognizedSelectorStopsTheProcess)
{
    id object = NSObject::alloc()->init();
    // The statement runs in a child process, and the pattern is matched against what that writes
    // to stderr. The object in this process is untouched and still has to be released.
    EXPECT_DEATH(objc_msgSend<void()>(object, OBJC_SEL("noSuchMethod")),
                 "-\\[NSObject noSuchMethod\\]: unrecognized selector");
    static_cast<NSObject*>(object)->release();
}

TEST(ObjCMessagesDeathTest, WrongSignatureStopsTheProcess)
{
    ScopedClass made("MessagesTest_WrongSignature");
    class_addMethod(made.Get(), OBJC_SEL("swap:scale:"), objc_imp(&Swap), "{Pair=ff}@:{Pair=ff}i");
    made.Register();
    id object = class_createInstance(made.Get(), 0);
    // The method takes an int where the sender passes a double. On common platforms these travel
    // in different registers, so a call let through would give Swap an arbitrary scale.
    EXPECT_DEATH(objc_msgSend<Pair(Pair, double)>(object, OBJC_SEL("swap:scale:"), Pair{}, 1.0),
                 "sent as");
    object_dispose(object);
}

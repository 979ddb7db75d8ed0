/*
 * Checks what NSObject gives to classes made at run time: reference counting, autorelease pools,
 * questions about the class, and performSelector. The fixture builds a class below NSObject, and
 * several of its methods leave traces in the globals of this file, which SetUp clears because they
 * outlive a single test. A new object starts with one reference. When the last one goes,
 * RecordingDealloc notes the address and passes dealloc on to NSObject.
 */
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Addresses in the order in which the objects went. They are only good for comparing, since the
// objects behind them no longer exist.
std::vector<id> deallocated;

void RecordingDealloc(id self, SEL _cmd)
{
    deallocated.push_back(self);
    // What a window's last views do as it goes: keep it for a call, and let go again.
    objc_release(objc_retain(self));
    // Naming NSObject outright, instead of asking the object for its class, keeps the search above
    // this function even for an instance of a subclass.
    objc_super super{self, NSObject::classObject()};
    // Has to be the last step, because self must not be used once NSObject's dealloc has run.
    objc_msgSendSuper<void()>(&super, _cmd);
}

id lastArgument = nil;
int calls = 0;

void NoArgument(id, SEL)
{
    ++calls;
}

void OneObject(id, SEL, id argument)
{
    ++calls;
    lastArgument = argument;
}

id AnswerSelf(id self, SEL)
{
    return self;
}

void TakesFloat(id, SEL, float) {}

class RootClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        deallocated.clear();
        calls = 0;
        lastArgument = nil;
        Class cls = made.Get();
        class_addMethod(cls, OBJC_SEL("dealloc"), objc_imp(&RecordingDealloc), "v@:");
        class_addMethod(cls, OBJC_SEL("noArgument"), objc_imp(&NoArgument), "v@:");
        class_addMethod(cls, OBJC_SEL("oneObject:"), objc_imp(&OneObject), "v@:@");
        class_addMethod(cls, OBJC_SEL("answerSelf"), objc_imp(&AnswerSelf), "@@:");
        class_addMethod(cls, OBJC_SEL("takesFloat:"), objc_imp(&TakesFloat), "v@:f");
        made.Register();
    }

    // The caller gets the only reference and has to release or autorelease it.
    NSObject* Make() { return static_cast<NSObject*>(class_createInstance(made.Get(), 0)); }

    // The test framework builds a new fixture for each test, so the class is allocated and
    // disposed of each time and the same name can serve again.
    ScopedClass made{"RootClassTest_Tracked"};
};

} // namespace

TEST_F(RootClassTest, LastReleaseSendsDeallocThroughTheOverride)
{
    NSObject* object = Make();
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(object->retain(), object);
    EXPECT_EQ(object->retainCount(), 2u);
    object->release();
    EXPECT_TRUE(deallocated.empty());
    object->release();
    // Once only, though its dealloc retained and released it.
    ASSERT_EQ(deallocated.size(), 1u);
    EXPECT_EQ(deallocated[0], object);
}

TEST_F(RootClassTest, PoolReleasesItsObjectsWhenPoppedInnerPoolsFirst)
{
    void* outer = objc_autoreleasePoolPush();
    NSObject* first = Make();
    first->autorelease();
    void* inner = objc_autoreleasePoolPush();
    NSObject* second = Make();
    // Lands in the innermost open pool. Popping inner therefore releases second and leaves first
    // waiting in outer.
    second->autorelease();
    objc_autoreleasePoolPop(inner);
    ASSERT_EQ(deallocated.size(), 1u);
    EXPECT_EQ(deallocated[0], second);

    NSObject* third = Make();
    objc_autoreleasePoolPush(); // left open: popping the outer pool pops it too
    third->autorelease();
    objc_autoreleasePoolPop(outer);
    ASSERT_EQ(deallocated.size(), 3u);
    // Pools are emptied from the inside out: third sits in the pool left open and goes before
    // first, which gives the order second, third, first.
    EXPECT_EQ(deallocated[1], third);
    EXPECT_EQ(deallocated[2], first);
}

TEST_F(RootClassTest, ClassTestsFollowTheSuperclassChain)
{
    NSObject* object = Make();
    EXPECT_EQ(object->class_(), made.Get());
    EXPECT_EQ(object->superclass(), NSObject::classObject());
    EXPECT_TRUE(object->isKindOfClass(NSObject::classObject()));
    EXPECT_TRUE(object->isKindOfClass(made.Get()));
    EXPECT_FALSE(object->isMemberOfClass(NSObject::classObject()));
    EXPECT_TRUE(object->respondsToSelector(OBJC_SEL("oneObject:")));
    EXPECT_TRUE(object->respondsToSelector(OBJC_SEL("retain")));
    EXPECT_FALSE(object->respondsToSelector(OBJC_SEL("missing")));
    EXPECT_EQ(objc_as<NSObject>(object), object);
    EXPECT_EQ(objc_as<NSObject>(nil), nullptr);
    object->release();
}

TEST_F(RootClassTest, PerformSelectorCallsTheMethodInItsOwnShape)
{
    NSObject* object = Make();
    // The method returns nothing, so the answer has to be nil and not whatever a register happened
    // to hold.
    EXPECT_EQ(object->performSelector(OBJC_SEL("noArgument")), nil);
    EXPECT_EQ(object->performSelector_withObject(OBJC_SEL("noArgument"), object), nil)
        << "a method without argument is called without it";
    EXPECT_EQ(calls, 2);
    object->performSelector_withObject(OBJC_SEL("oneObject:"), object);
    EXPECT_EQ(lastArgument, object);
    EXPECT_EQ(object->performSelector(OBJC_SEL("answerSelf")), object);
    object->release();
}

TEST_F(RootClassTest, PerformSelectorOfAnotherShapeStopsTheProcess)
{
    NSObject* object = Make();
    // performSelector can pass only objects. Calling this method anyway would let it read a float
    // that nobody supplied.
    EXPECT_DEATH(object->performSelector(OBJC_SEL("takesFloat:")), "cannot be performed");
    object->release();
}

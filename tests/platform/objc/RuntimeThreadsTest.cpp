/*
 * Checks the Objective-C runtime with several threads: what happens to objects in pools that an
 * ending thread leaves open, and whether messages arrive while another thread builds, disposes of
 * and extends classes. The threads share atomics with the test, which joins them before it reads
 * the final count or disposes of the shared object.
 */
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Atomic because the counting dealloc runs on the worker thread while the test's own thread resets
// and reads the number.
std::atomic<int> deallocations{0};

void CountingDealloc(id self, SEL _cmd)
{
    ++deallocations;
    objc_super super{self, NSObject::classObject()};
    objc_msgSendSuper<void()>(&super, _cmd);
}

int Answer(id, SEL)
{
    return 1;
}

int AnswerOverride(id, SEL)
{
    return 2;
}

} // namespace

TEST(ObjCRuntimeThreads, ObjectsLeftInAThreadsPoolsAreReleasedWhenTheThreadEnds)
{
    ScopedClass made("RuntimeThreadsTest_Pooled");
    class_addMethod(made.Get(), OBJC_SEL("dealloc"), objc_imp(&CountingDealloc), "v@:");
    made.Register();
    deallocations = 0;
    std::thread worker(
        [&]()
        {
            // One object is autoreleased without a pool pushed by this function, the other into a
            // pool that is never popped. Both have to go when the thread ends, which makes 2.
            static_cast<NSObject*>(class_createInstance(made.Get(), 0))->autorelease();
            objc_autoreleasePoolPush();
            static_cast<NSObject*>(class_createInstance(made.Get(), 0))->autorelease();
        });
    worker.join();
    EXPECT_EQ(deallocations.load(), 2);
}

// Classes are built on one thread while others send messages and make classes of their own.
TEST(ObjCRuntimeThreads, SendingWhileClassesAndMethodsAreAddedIsSafe)
{
    ScopedClass made("RuntimeThreadsTest_Shared");
    class_addMethod(made.Get(), OBJC_SEL("answer"), objc_imp(&Answer), "i@:");
    made.Register();
    ScopedClass derived("RuntimeThreadsTest_SharedDerived", made.Get());
    derived.Register();
    id object = class_createInstance(derived.Get(), 0);

    std::atomic<bool> overridden{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t)
    {
        senders.emplace_back(
            [&]()
            {
                for (int i = 0; i < 2000; ++i)
                {
                    // Read before the send. If it is already true, only 2 is right; if it is
                    // false, the override may still arrive before the send, so both 1 and 2 are
                    // accepted.
                    const bool wasOverridden = overridden.load();
                    const int answer = objc_msgSend<int()>(object, OBJC_SEL("answer"));
                    EXPECT_TRUE(answer == 2 || (!wasOverridden && answer == 1));
                }
            });
    }
    for (int i = 0; i < 200; ++i)
    {
        const std::string name = "RuntimeThreadsTest_Temp" + std::to_string(i);
        // Each round adds and removes a subclass of made while the senders look up a method that
        // made holds.
        Class temp = objc_allocateClassPair(made.Get(), name.c_str(), 0);
        class_addIvar(temp, "value", sizeof(void*), 3, "^v");
        objc_registerClassPair(temp);
        objc_disposeClassPair(temp);
        if (i == 100)
        {
            class_addMethod(derived.Get(), OBJC_SEL("answer"), objc_imp(&AnswerOverride), "i@:");
            // Set only after the method has been added. Set earlier, a sender could see true and
            // still rightly get 1.
            overridden = true;
        }
    }
    for (std::thread& sender : senders)
    {
        sender.join();
    }
    EXPECT_EQ(objc_msgSend<int()>(object, OBJC_SEL("answer")), 2);
    // The senders are joined by now, so nobody uses the object any more. Its class goes later, and
    // derived before made, as locals are destroyed in reverse order.
    object_dispose(object);
}

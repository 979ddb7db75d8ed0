/*
 * Tests strings, autorelease pools and arrays. The string test compares each text with its
 * expected UTF-16 length, first unit and UTF-8 round trip. The pool and array tests watch
 * ownership from outside: recorder objects count their deallocations, so the count shows when a
 * last reference goes.
 */
#include "CallRecorder.h"

#include <gtest/gtest.h>

TEST(CocoaStrings, TextIsCountedInUTF16Units)
{
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    struct Row
    {
        const char* text;
        NSUInteger length;
        unichar first;
    };
    // A character beyond 0xFFFF takes two units, so the four-byte row has length 2 and starts with
    // the high surrogate 0xD83C. The invalid byte reads as 0xFFFD, yet UTF8String must give back
    // the original byte.
    const Row rows[] = {
        {"", 0, 0},
        {"a", 1, 'a'},
        {"\xc3\xa9t\xc3\xa9", 3, 0xE9},
        {"\xef\x9c\x80", 1, 0xF700},
        {"\xf0\x9f\x8e\xb9", 2, 0xD83C},
        {"\xff", 1, 0xFFFD},
    };
    for (const Row& row : rows)
    {
        NSString* string = NSString::stringWithUTF8String(row.text);
        EXPECT_EQ(string->length(), row.length) << row.text;
        EXPECT_EQ(string->characterAtIndex(0), row.first) << row.text;
        EXPECT_STREQ(string->UTF8String(), row.text);
    }
    NSString* empty = NSString::alloc()->initWithUTF8String(nullptr);
    EXPECT_STREQ(empty->UTF8String(), "");
    EXPECT_TRUE(empty->isEqualToString(NSString::string()));
    EXPECT_FALSE(empty->isEqualToString(NSString::stringWithUTF8String("x")));
    empty->release();
    pool->drain();
}

TEST(CocoaPools, PoolReleasesItsObjectsWhenDrained)
{
    CallRecorder::Get().Clear();
    NSAutoreleasePool* outer = NSAutoreleasePool::alloc()->init();
    // The pool takes over the only reference, and the innermost pool at the time of the call gets
    // it: this object goes to outer, the next one to inner.
    CallRecorder::Get().MakeObject()->autorelease();
    NSAutoreleasePool* inner = NSAutoreleasePool::alloc()->init();
    CallRecorder::Get().MakeObject()->autorelease();
    inner->release();
    EXPECT_EQ(CallRecorder::Get().Deallocations(), 1);
    outer->drain();
    EXPECT_EQ(CallRecorder::Get().Deallocations(), 2);
}

TEST(CocoaArrays, ArraysHoldTheirObjects)
{
    CallRecorder::Get().Clear();
    NSMutableArray* array = NSMutableArray::alloc()->init();
    NSObject* first = CallRecorder::Get().MakeObject();
    NSObject* second = CallRecorder::Get().MakeObject();
    array->addObject(first);
    array->insertObject_atIndex(second, 0);
    array->addObject(nil);
    // From here the array holds the only references, so removing an object, or releasing the
    // array, frees it.
    first->release();
    second->release();
    EXPECT_EQ(CallRecorder::Get().Deallocations(), 0);
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(0), second);
    EXPECT_EQ(array->objectAtIndex(2), nil);
    EXPECT_EQ(array->indexOfObject(first), 1u);
    array->removeObject(second);
    EXPECT_EQ(CallRecorder::Get().Deallocations(), 1);
    EXPECT_EQ(array->indexOfObject(second), static_cast<NSUInteger>(NSNotFound));
    array->release();
    EXPECT_EQ(CallRecorder::Get().Deallocations(), 2);
}

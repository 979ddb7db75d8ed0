#pragma once

// Ordered collections of objects; an array retains its objects.

#include <Foundation/NSObject.h>

struct NSArray : NSObject
{
    OBJC_CLASS_VIEW(NSArray)

    // An empty autoreleased array.
    static NSArray* array();

    NSUInteger count() { return objc_msgSend<NSUInteger()>(this, OBJC_SEL("count")); }
    // nil out of range (the platform raises; nothing here relies on that).
    id objectAtIndex(NSUInteger index)
    {
        return objc_msgSend<id(NSUInteger)>(this, OBJC_SEL("objectAtIndex:"), index);
    }
    id firstObject() { return objc_msgSend<id()>(this, OBJC_SEL("firstObject")); }
    id lastObject() { return objc_msgSend<id()>(this, OBJC_SEL("lastObject")); }
    // NSNotFound when absent; compared by identity.
    NSUInteger indexOfObject(id object)
    {
        return objc_msgSend<NSUInteger(id)>(this, OBJC_SEL("indexOfObject:"), object);
    }
    BOOL containsObject(id object)
    {
        return objc_msgSend<BOOL(id)>(this, OBJC_SEL("containsObject:"), object);
    }
};

struct NSMutableArray : NSArray
{
    OBJC_CLASS_VIEW(NSMutableArray)

    static NSMutableArray* array();

    void addObject(id object) { objc_msgSend<void(id)>(this, OBJC_SEL("addObject:"), object); }
    // An index past the end appends.
    void insertObject_atIndex(id object, NSUInteger index)
    {
        objc_msgSend<void(id, NSUInteger)>(this, OBJC_SEL("insertObject:atIndex:"), object, index);
    }
    void removeObject(id object)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("removeObject:"), object);
    }
    void removeObjectAtIndex(NSUInteger index)
    {
        objc_msgSend<void(NSUInteger)>(this, OBJC_SEL("removeObjectAtIndex:"), index);
    }
    void removeAllObjects() { objc_msgSend<void()>(this, OBJC_SEL("removeAllObjects")); }
};

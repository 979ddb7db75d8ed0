/*
 * Implements immutable and mutable arrays as Objective-C run-time classes over a std::vector. The
 * functions become methods when BuildNSArrayClasses registers them, which must happen before an
 * array is made. Both classes share one instance variable and one state type, so the mutable class
 * adds only the changing methods. Stored objects are retained on the way in and released on
 * removal or dealloc.
 */
#include "../CocoaInternal.h"
#include "FoundationInternal.h"

#include <Foundation/NSArray.h>

#include <vector>

namespace
{

struct ArrayState
{
    std::vector<id> objects; // each retained
};

Ivar stateIvar = nullptr;

ArrayState& State(id self)
{
    return OrvexCocoa::StateOf<ArrayState>(self, stateIvar);
}

void Dealloc(id self, SEL _cmd)
{
    // Releasing an object can run its dealloc, so the list is emptied first and the loop walks a
    // private copy.
    std::vector<id> objects;
    objects.swap(State(self).objects);
    for (id object : objects)
    {
        objc_release(object);
    }
    OrvexCocoa::FreeState<ArrayState>(self, stateIvar);
    // Names NSArray rather than the object's own class: for an NSMutableArray, the superclass of
    // its own class is NSArray, and this function would call itself without end.
    OrvexCocoa::SendSuper<void()>(NSArray::classObject(), self, _cmd);
}

NSUInteger Count(id self, SEL)
{
    return State(self).objects.size();
}

id ObjectAtIndex(id self, SEL, NSUInteger index)
{
    const std::vector<id>& objects = State(self).objects;
    // An index past the end answers nil instead of raising an exception.
    return index < objects.size() ? objects[index] : nil;
}

id FirstObject(id self, SEL)
{
    const std::vector<id>& objects = State(self).objects;
    return objects.empty() ? nil : objects.front();
}

id LastObject(id self, SEL)
{
    const std::vector<id>& objects = State(self).objects;
    return objects.empty() ? nil : objects.back();
}

NSUInteger IndexOfObject(id self, SEL, id object)
{
    const std::vector<id>& objects = State(self).objects;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // Compares pointers, not isEqual:, so an equal but distinct object is not found.
        if (objects[i] == object)
        {
            return i;
        }
    }
    return static_cast<NSUInteger>(NSNotFound);
}

BOOL ContainsObject(id self, SEL, id object)
{
    return IndexOfObject(self, nullptr, object) != static_cast<NSUInteger>(NSNotFound) ? YES : NO;
}

void AddObject(id self, SEL, id object)
{
    if (object != nil)
    {
        State(self).objects.push_back(objc_retain(object));
    }
}

void InsertObjectAtIndex(id self, SEL, id object, NSUInteger index)
{
    if (object == nil)
    {
        return;
    }
    std::vector<id>& objects = State(self).objects;
    // An index past the end appends: with 3 objects, index 7 inserts at 3.
    const size_t at = index < objects.size() ? index : objects.size();
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), objc_retain(object));
}

void RemoveObjectAtIndex(id self, SEL, NSUInteger index)
{
    std::vector<id>& objects = State(self).objects;
    if (index < objects.size())
    {
        id object = objects[index];
        // Erased before the release, so code run by the object's dealloc no longer finds it here.
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
        objc_release(object);
    }
}

void RemoveObject(id self, SEL, id object)
{
    NSUInteger index = IndexOfObject(self, nullptr, object);
    // Removes every occurrence: taking a from [a, b, a] erases index 0, then index 1, and leaves
    // [b].
    while (index != static_cast<NSUInteger>(NSNotFound))
    {
        RemoveObjectAtIndex(self, nullptr, index);
        index = IndexOfObject(self, nullptr, object);
    }
}

void RemoveAllObjects(id self, SEL)
{
    std::vector<id> objects;
    objects.swap(State(self).objects);
    for (id object : objects)
    {
        objc_release(object);
    }
}

} // namespace

NSArray* NSArray::array()
{
    return OrvexCocoa::MakeArray(std::vector<id>());
}

NSMutableArray* NSMutableArray::array()
{
    NSMutableArray* made = alloc()->init();
    made->autorelease();
    return made;
}

namespace OrvexCocoa
{

NSArray* MakeArray(const std::vector<id>& objects)
{
    NSArray* made = NSArray::alloc()->init();
    for (id object : objects)
    {
        // Called directly because NSArray registers no addObject:. Nil entries are skipped, so the
        // result can be shorter than the input.
        AddObject(made, nullptr, object);
    }
    made->autorelease();
    return made;
}

void BuildNSArrayClasses()
{
    CClassBuilder array("NSArray", NSObject::classObject());
    // An instance variable can be added only before Register; NSMutableArray inherits it.
    stateIvar = array.StateVariable("_orvexArrayState");
    array.Method("dealloc", &Dealloc)
        .Method("count", &Count)
        .Method("objectAtIndex:", &ObjectAtIndex)
        .Method("firstObject", &FirstObject)
        .Method("lastObject", &LastObject)
        .Method("indexOfObject:", &IndexOfObject)
        .Method("containsObject:", &ContainsObject)
        .Register();
    CClassBuilder mutableArray("NSMutableArray", array.Get());
    mutableArray.Method("addObject:", &AddObject)
        .Method("insertObject:atIndex:", &InsertObjectAtIndex)
        .Method("removeObjectAtIndex:", &RemoveObjectAtIndex)
        .Method("removeObject:", &RemoveObject)
        .Method("removeAllObjects", &RemoveAllObjects)
        .Register();
}

} // namespace OrvexCocoa

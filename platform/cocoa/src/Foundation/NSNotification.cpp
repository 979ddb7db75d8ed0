/*
 * Delivers notifications synchronously, on the posting thread, to the observers registered with a
 * center. Posting by name and object builds a notification and takes the same path as posting a
 * ready one: collect the matching observations under the lock, sort them, then send each message
 * with the lock released. The center keeps every observation in one map plus two indexes, and the
 * three have to change together. BuildNSNotificationClasses sets the instance variables that all
 * the state lookups depend on, so it comes before any use.
 */
#include "../CocoaInternal.h"
#include "FoundationInternal.h"

#include <Foundation/NSNotification.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{

struct NotificationState
{
    id name = nil;   // retained
    id object = nil; // retained
};

Ivar notificationIvar = nullptr;

NotificationState& Notification(id self)
{
    return OrvexCocoa::StateOf<NotificationState>(self, notificationIvar);
}

void NotificationDealloc(id self, SEL _cmd)
{
    NotificationState& state = Notification(self);
    // Balances the retains PostNotificationNameObject takes when it fills the state in.
    objc_release(state.name);
    objc_release(state.object);
    OrvexCocoa::FreeState<NotificationState>(self, notificationIvar);
    OrvexCocoa::SendSuper<void()>(NSNotification::classObject(), self, _cmd);
}

id NotificationName(id self, SEL)
{
    return Notification(self).name;
}

id NotificationObject(id self, SEL)
{
    return Notification(self).object;
}

// Copies made while posting do not own the name; the reference belongs to the entry in the
// center's map. As the observer is not retained, it has to be removed before it is destroyed.
struct Observation
{
    unsigned long serial;
    id observer; // not retained
    SEL selector;
    id name;   // retained, nil for any
    id object; // not retained, nil for any
};

// The observations by serial (the order they were added in), with indexes by observer and by
// object, so that adding, removing and posting cost no walk over every observation: a window
// holds one per view, and a skin may have thousands of views.
struct CenterState
{
    // Guards all the members below. It is not held while observers are called.
    std::recursive_mutex lock;
    std::map<unsigned long, Observation> observations;
    std::unordered_multimap<id, unsigned long> byObserver;
    std::unordered_multimap<id, unsigned long> byObject; // nil: observations of any object
    // Never reused, so a serial names one registration even when the same observer is added twice
    // with equal arguments.
    unsigned long nextSerial = 1;
};

Ivar centerIvar = nullptr;

CenterState& Center(id self)
{
    return OrvexCocoa::StateOf<CenterState>(self, centerIvar);
}

// A nil wanted name accepts anything, even a nil name; a wanted name that is set never accepts
// nil.
bool NamesMatch(id wanted, id name)
{
    return wanted == nil || (name != nil && static_cast<NSString*>(wanted)->isEqualToString(
                                                static_cast<NSString*>(name)));
}

// One key can hold many serials, so erasing by key alone would also drop the entries of other
// observations.
void EraseIndex(std::unordered_multimap<id, unsigned long>& index, id key, unsigned long serial)
{
    const auto range = index.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second == serial)
        {
            index.erase(it);
            return;
        }
    }
}

void AddObserver(id self, SEL, id observer, SEL selector, id name, id object)
{
    if (observer == nil || selector == nullptr)
    {
        return;
    }
    CenterState& state = Center(self);
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    const unsigned long serial = state.nextSerial++;
    state.observations.emplace(serial,
                               Observation{serial, observer, selector, objc_retain(name), object});
    state.byObserver.emplace(observer, serial);
    // A nil object is stored as a key like any other, which is how PostNotification finds the
    // observers of any object.
    state.byObject.emplace(object, serial);
}

void RemoveObserverNameObject(id self, SEL, id observer, id name, id object)
{
    // Collected here and released once the lock is gone, so that a dealloc set off by a release
    // does not run under it.
    std::vector<id> names;
    {
        CenterState& state = Center(self);
        std::lock_guard<std::recursive_mutex> guard(state.lock);
        const auto range = state.byObserver.equal_range(observer);
        for (auto it = range.first; it != range.second;)
        {
            // The lookup cannot miss: both containers gain and lose a serial under the same lock.
            const auto found = state.observations.find(it->second);
            const Observation& entry = found->second;
            // A nil argument places no limit on what is removed. A given name or object has to
            // match the one registered, so removing by name "A" leaves an observation that was
            // added for any name.
            const bool matches = (name == nil || NamesMatch(name, entry.name)) &&
                                 (object == nil || entry.object == object);
            if (!matches)
            {
                ++it;
                continue;
            }
            names.push_back(entry.name);
            // entry refers into the map node that the next erase destroys, so its fields are used
            // first.
            EraseIndex(state.byObject, entry.object, entry.serial);
            state.observations.erase(found);
            it = state.byObserver.erase(it);
        }
    }
    for (id entryName : names)
    {
        objc_release(entryName);
    }
}

void RemoveObserver(id self, SEL, id observer)
{
    RemoveObserverNameObject(self, nullptr, observer, nil, nil);
}

// Delivered in the order the observers were added. Observers removed while the notification is
// delivered (by an earlier observer) are skipped.
void PostNotification(id self, id notification)
{
    NotificationState& posted = Notification(notification);
    CenterState& state = Center(self);
    std::vector<Observation> matching;
    {
        std::lock_guard<std::recursive_mutex> guard(state.lock);
        const id objects[] = {posted.object, nil};
        // With a nil object both keys would be nil and each match would be collected twice, so
        // only one pass is made.
        for (int i = 0; i < (posted.object != nil ? 2 : 1); ++i)
        {
            const auto range = state.byObject.equal_range(objects[i]);
            for (auto it = range.first; it != range.second; ++it)
            {
                const Observation& entry = state.observations.find(it->second)->second;
                if (NamesMatch(entry.name, posted.name))
                {
                    matching.push_back(entry);
                }
            }
        }
    }
    // The two passes, and the hash index itself, give no useful order. Serials 2 and 5 for the
    // object and 1 and 3 for any object are delivered as 1, 2, 3, 5.
    std::sort(matching.begin(), matching.end(),
              [](const Observation& a, const Observation& b) { return a.serial < b.serial; });
    for (const Observation& entry : matching)
    {
        bool registered = false;
        {
            // Locked for the check alone, so the observer called below may add, remove or post
            // without this thread holding the lock.
            std::lock_guard<std::recursive_mutex> guard(state.lock);
            registered = state.observations.count(entry.serial) != 0;
        }
        if (registered)
        {
            objc_msgSend<void(id)>(entry.observer, entry.selector, notification);
        }
    }
}

void PostNotificationNameObject(id self, SEL, id name, id object)
{
    id notification = NSNotification::alloc()->init();
    Notification(notification).name = objc_retain(name);
    Notification(notification).object = objc_retain(object);
    PostNotification(self, notification);
    // Drops the reference from alloc; the notification lives on only if an observer retained it.
    objc_release(notification);
}

void PostNotificationMessage(id self, SEL, id notification)
{
    // Anything of another class is ignored, as it has no notification state to read.
    if (objc_as<NSNotification>(notification) != nullptr)
    {
        PostNotification(self, notification);
    }
}

} // namespace

NSNotificationCenter* NSNotificationCenter::defaultCenter()
{
    // Made on first use and kept for the life of the process, so the class has to be built by
    // then.
    static NSNotificationCenter* center = alloc()->init();
    return center;
}

namespace OrvexCocoa
{

void BuildNSNotificationClasses()
{
    CClassBuilder notification("NSNotification", NSObject::classObject());
    notificationIvar = notification.StateVariable("_orvexNotificationState");
    notification.Method("dealloc", &NotificationDealloc)
        .Method("name", &NotificationName)
        .Method("object", &NotificationObject)
        .Register();
    CClassBuilder center("NSNotificationCenter", NSObject::classObject());
    centerIvar = center.StateVariable("_orvexCenterState");
    center.Method("addObserver:selector:name:object:", &AddObserver)
        .Method("removeObserver:", &RemoveObserver)
        .Method("removeObserver:name:object:", &RemoveObserverNameObject)
        .Method("postNotificationName:object:", &PostNotificationNameObject)
        .Method("postNotification:", &PostNotificationMessage)
        .Register();
}

} // namespace OrvexCocoa

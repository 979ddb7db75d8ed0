#include "../CocoaInternal.h"
#include "FoundationInternal.h"

#include <Foundation/NSNotification.h>

#include <mutex>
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

struct Observation
{
    unsigned long serial;
    id observer; // not retained
    SEL selector;
    id name;   // retained, nil for any
    id object; // not retained, nil for any
};

struct CenterState
{
    std::recursive_mutex lock;
    std::vector<Observation> observations;
    unsigned long nextSerial = 1;
};

Ivar centerIvar = nullptr;

CenterState& Center(id self)
{
    return OrvexCocoa::StateOf<CenterState>(self, centerIvar);
}

bool NamesMatch(id wanted, id name)
{
    return wanted == nil || (name != nil && static_cast<NSString*>(wanted)->isEqualToString(
                                                static_cast<NSString*>(name)));
}

void AddObserver(id self, SEL, id observer, SEL selector, id name, id object)
{
    if (observer == nil || selector == nullptr)
    {
        return;
    }
    CenterState& state = Center(self);
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.observations.push_back(
        Observation{state.nextSerial++, observer, selector, objc_retain(name), object});
}

void RemoveObserverNameObject(id self, SEL, id observer, id name, id object)
{
    std::vector<id> names;
    {
        CenterState& state = Center(self);
        std::lock_guard<std::recursive_mutex> guard(state.lock);
        std::vector<Observation> kept;
        for (const Observation& entry : state.observations)
        {
            const bool matches = entry.observer == observer &&
                                 (name == nil || NamesMatch(name, entry.name)) &&
                                 (object == nil || entry.object == object);
            if (matches)
            {
                names.push_back(entry.name);
            }
            else
            {
                kept.push_back(entry);
            }
        }
        state.observations.swap(kept);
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

// Observers removed while the notification is delivered (by an earlier observer) are skipped.
void PostNotification(id self, id notification)
{
    NotificationState& posted = Notification(notification);
    CenterState& state = Center(self);
    std::vector<Observation> matching;
    {
        std::lock_guard<std::recursive_mutex> guard(state.lock);
        for (const Observation& entry : state.observations)
        {
            if (NamesMatch(entry.name, posted.name) &&
                (entry.object == nil || entry.object == posted.object))
            {
                matching.push_back(entry);
            }
        }
    }
    for (const Observation& entry : matching)
    {
        bool registered = false;
        {
            std::lock_guard<std::recursive_mutex> guard(state.lock);
            for (const Observation& current : state.observations)
            {
                registered = registered || current.serial == entry.serial;
            }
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
    objc_release(notification);
}

void PostNotificationMessage(id self, SEL, id notification)
{
    if (objc_as<NSNotification>(notification) != nullptr)
    {
        PostNotification(self, notification);
    }
}

} // namespace

NSNotificationCenter* NSNotificationCenter::defaultCenter()
{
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

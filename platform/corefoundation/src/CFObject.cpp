/*
 * Implements the CoreFoundation calls that work on an object of whatever type. They turn the
 * opaque reference into an OrvexCFObject through From and then use its count, its type number or
 * its virtual methods, with a fixed answer for null. Types get their number by registering a name
 * in a list guarded by one mutex, and a number is an index into that list. The constants for the
 * allocators and the null object are defined here too.
 */
#include "CFInternal.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace
{
std::mutex& TypeLock()
{
    static std::mutex lock;
    return lock;
}

// A deque keeps every name in place as types are added, so GetTypeName can answer pointers.
std::deque<std::string>& TypeNames()
{
    static std::deque<std::string> names{"(none)"};
    return names;
}

struct OrvexCFNullObject : OrvexCFObject
{
    OrvexCFNullObject() : OrvexCFObject(CFNullGetTypeID()) { MakeImmortal(); }
    std::string Describe() const override { return "<CFNull>"; }
};
} // namespace

// fetch_sub returns the count before the subtraction, so the one thread that reads 1 gave up the
// last reference and deletes. Immortal objects such as kCFNull return before the count is touched.
void OrvexCFObject::Release()
{
    if (m_immortal)
        return;
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

std::string OrvexCFObject::Describe() const
{
    char text[96];
    snprintf(text, sizeof text, "<%s %p>", GetTypeName(m_typeID), static_cast<const void*>(this));
    return text;
}

// The list starts with "(none)" at index 0, so the first registered type gets 1 and 0 can mean "no
// object" in CFGetTypeID. Names are not compared: registering one twice makes two types, which is
// why callers keep the number in a static.
CFTypeID OrvexCFObject::RegisterType(const char* name)
{
    std::lock_guard<std::mutex> guard(TypeLock());
    TypeNames().push_back(name ? name : "");
    return TypeNames().size() - 1;
}

const char* OrvexCFObject::GetTypeName(CFTypeID typeID)
{
    std::lock_guard<std::mutex> guard(TypeLock());
    if (typeID >= TypeNames().size())
        return "CFType";
    return TypeNames()[typeID].c_str();
}

extern "C"
{
    const CFAllocatorRef kCFAllocatorDefault = nullptr;
    const CFAllocatorRef kCFAllocatorSystemDefault = nullptr;
    const CFAllocatorRef kCFAllocatorMalloc = nullptr;
    // Any distinct non-null value: it is only compared, never followed.
    const CFAllocatorRef kCFAllocatorNull = reinterpret_cast<CFAllocatorRef>(&kCFAllocatorDefault);

    CFTypeID CFNullGetTypeID(void)
    {
        static const CFTypeID type = OrvexCFObject::RegisterType("CFNull");
        return type;
    }

    const CFNullRef kCFNull = reinterpret_cast<CFNullRef>(new OrvexCFNullObject);

    CFTypeRef CFRetain(CFTypeRef object)
    {
        if (OrvexCFObject* o = OrvexCFObject::From(object))
            o->Retain();
        return object;
    }

    void CFRelease(CFTypeRef object)
    {
        if (OrvexCFObject* o = OrvexCFObject::From(object))
            o->Release();
    }

    CFIndex CFGetRetainCount(CFTypeRef object)
    {
        const OrvexCFObject* o = OrvexCFObject::From(object);
        return o ? o->GetRetainCount() : 0;
    }

    CFTypeID CFGetTypeID(CFTypeRef object)
    {
        const OrvexCFObject* o = OrvexCFObject::From(object);
        return o ? o->GetTypeID() : 0;
    }

    // The types must match before Equals is called, because an override may cast its argument to
    // its own type without looking. Null equals only null.
    Boolean CFEqual(CFTypeRef first, CFTypeRef second)
    {
        if (first == second)
            return true;
        const OrvexCFObject* a = OrvexCFObject::From(first);
        const OrvexCFObject* b = OrvexCFObject::From(second);
        if (!a || !b || a->GetTypeID() != b->GetTypeID())
            return false;
        return a->Equals(*b);
    }

    CFHashCode CFHash(CFTypeRef object)
    {
        const OrvexCFObject* o = OrvexCFObject::From(object);
        return o ? o->Hash() : 0;
    }

    CFStringRef CFCopyDescription(CFTypeRef object)
    {
        const OrvexCFObject* o = OrvexCFObject::From(object);
        return OrvexCF::MakeString(o ? o->Describe() : std::string("(null)"));
    }

    CFStringRef CFCopyTypeIDDescription(CFTypeID typeID)
    {
        return OrvexCF::MakeString(std::string(OrvexCFObject::GetTypeName(typeID)));
    }

    void CFShow(CFTypeRef object)
    {
        const OrvexCFObject* o = OrvexCFObject::From(object);
        fprintf(stderr, "%s\n", o ? o->Describe().c_str() : "(null)");
    }
}

#pragma once
// Stand-in extension for the other stand-ins (Quartz, Cocoa): the base class of every object that
// CFRetain, CFRelease, CFEqual, CFHash and CFGetTypeID work on. An opaque platform reference
// (CFStringRef, CGImageRef, ...) points to an object of a class derived from OrvexCFObject, with
// OrvexCFObject as its first and only non-virtual base, so that the reference converts to and from
// `const void*` without adjustment. Objects are created with one reference and destroyed by the
// last CFRelease; the count is atomic.

#include <CoreFoundation/CFBase.h>

#include <atomic>
#include <string>

class OrvexCFObject
{
public:
    OrvexCFObject(const OrvexCFObject&) = delete;
    OrvexCFObject& operator=(const OrvexCFObject&) = delete;

    CFTypeID GetTypeID() const { return m_typeID; }
    CFIndex GetRetainCount() const { return m_count.load(std::memory_order_relaxed); }
    void Retain() { m_count.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the object when the last reference goes.
    void Release();
    // Immortal objects (constants) ignore Retain counts and are never destroyed.
    void MakeImmortal() { m_immortal = true; }

    virtual bool Equals(const OrvexCFObject& other) const { return this == &other; }
    virtual CFHashCode Hash() const { return reinterpret_cast<CFHashCode>(this); }
    virtual std::string Describe() const;

    // The object behind a reference, or null for a null reference.
    static OrvexCFObject* From(CFTypeRef ref)
    {
        return static_cast<OrvexCFObject*>(const_cast<void*>(ref));
    }
    // The object behind a reference when it has the given type, else null.
    template <class T> static T* As(CFTypeRef ref, CFTypeID typeID)
    {
        OrvexCFObject* object = From(ref);
        return object && object->m_typeID == typeID ? static_cast<T*>(object) : nullptr;
    }

    // A new type number with its name (for CFCopyTypeIDDescription); thread-safe.
    static CFTypeID RegisterType(const char* name);
    static const char* GetTypeName(CFTypeID typeID);

protected:
    explicit OrvexCFObject(CFTypeID typeID) : m_typeID(typeID) {}
    virtual ~OrvexCFObject() = default;

private:
    std::atomic<CFIndex> m_count{1};
    CFTypeID m_typeID;
    bool m_immortal = false;
};

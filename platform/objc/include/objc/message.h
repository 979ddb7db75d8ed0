#pragma once

// Sending messages from C++.
//
// C++ cannot call a variadic implementation portably, so a message is sent with its signature
// spelled out as a function type, the way the platform's typed casts of objc_msgSend do:
//
//     objc_msgSend<void(BOOL)>(view, OBJC_SEL("setNeedsDisplay:"), YES);
//     NSRect frame = objc_msgSend<NSRect()>(view, OBJC_SEL("frame"));
//     id hit = objc_msgSendSuper<id(NSPoint)>(&super, OBJC_SEL("hitTest:"), point);
//
// The function type lists the result and the arguments after the receiver and the selector;
// arguments are converted to those types and passed by value (structs such as NSRect included;
// there are no _stret or _fpret variants). The implementation is found along the receiver's
// class chain at the time of the call, so an override added with class_addMethod, or a class
// switched with object_setClass, is what every sender reaches, Cocoa's own code included.
// A message to nil does nothing and answers zero (a zero-filled struct, nil, NO).
//
// A message nobody implements stops the process with the platform's "unrecognized selector"
// report. The signature given by the sender is checked once against the method's type string
// (by argument class: integers by size, float, double, pointers, structs member by member) and
// a mismatch stops the process too, so that a wrong cast is found at its first use instead of
// reading garbage.
//
// Implementations are plain functions of the form R f(id self, SEL _cmd, A...):
//
//     static void DrawRect(id self, SEL _cmd, NSRect rect) { ... }
//     class_addMethod(cls, OBJC_SEL("drawRect:"), objc_imp(&DrawRect), "v@:{_NSRect=...}");
//
// objc_imp turns such a function into an IMP and objc_imp_types gives its type string from its
// C++ signature (for the types listed below and the structs that declare their encoding).

#include <objc/runtime.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

// The receiver and the class whose implementation is to run (the search starts at super_class).
struct objc_super
{
    id receiver;
    Class super_class;
};

#ifdef __cplusplus
extern "C"
{
#endif

    // The method that a message to receiver runs; stops the process when there is none.
    Method objc_msgLookupMethod(id receiver, SEL op);
    Method objc_msgLookupSuperMethod(const struct objc_super* super, SEL op);
    // Stops the process when callerTypes (a type string; null: unknown, not checked) does not
    // fit the method's own type string.
    void objc_msgCheckSignature(Method method, const char* callerTypes, id receiver, SEL op);
    // 1 when the two type strings describe calls of the same shape, 0 when they differ, -1 when
    // either cannot be read.
    int objc_typesAreCompatible(const char* first, const char* second);
    // A send whose selector is only known at run time (performSelector: and its kin): the method
    // is called with the argument when its type string takes one object, without it when it takes
    // none; without a type string, as withArgument says. It may return nothing, an object or an
    // integer; only an object result is answered (nil otherwise). Other shapes stop the process.
    id objc_performSelector(id receiver, SEL op, id argument, BOOL withArgument);

#ifdef __cplusplus
}
#endif

// OBJC_SEL("name:") is the selector of that name, looked up once per place of use.
#define OBJC_SEL(name)                                                                             \
    (                                                                                              \
        []() -> SEL                                                                                \
        {                                                                                          \
            static const SEL cachedSelector = sel_registerName(name);                              \
            return cachedSelector;                                                                 \
        }())

// The type encoding of a C++ type, as type strings write it; null for a type without one.
// Structs passed in messages declare theirs with a specialisation (see NSGeometry.h).
template <class T, class Enable = void> struct objc_type_encoding
{
    static const char* Get() { return nullptr; }
};

#define OBJC_DECLARE_TYPE_ENCODING(type, text)                                                     \
    template <> struct objc_type_encoding<type>                                                    \
    {                                                                                              \
        static const char* Get() { return text; }                                                  \
    }

OBJC_DECLARE_TYPE_ENCODING(void, "v");
OBJC_DECLARE_TYPE_ENCODING(bool, "B");
OBJC_DECLARE_TYPE_ENCODING(char, "c");
OBJC_DECLARE_TYPE_ENCODING(signed char, "c");
OBJC_DECLARE_TYPE_ENCODING(unsigned char, "C");
OBJC_DECLARE_TYPE_ENCODING(short, "s");
OBJC_DECLARE_TYPE_ENCODING(unsigned short, "S");
OBJC_DECLARE_TYPE_ENCODING(int, "i");
OBJC_DECLARE_TYPE_ENCODING(unsigned int, "I");
OBJC_DECLARE_TYPE_ENCODING(long, sizeof(long) == 8 ? "q" : "i");
OBJC_DECLARE_TYPE_ENCODING(unsigned long, sizeof(long) == 8 ? "Q" : "I");
OBJC_DECLARE_TYPE_ENCODING(long long, "q");
OBJC_DECLARE_TYPE_ENCODING(unsigned long long, "Q");
OBJC_DECLARE_TYPE_ENCODING(float, "f");
OBJC_DECLARE_TYPE_ENCODING(double, "d");
OBJC_DECLARE_TYPE_ENCODING(SEL, ":");
OBJC_DECLARE_TYPE_ENCODING(Class, "#");
OBJC_DECLARE_TYPE_ENCODING(char*, "*");
OBJC_DECLARE_TYPE_ENCODING(const char*, "*");

// Objects (id and every C++ view of a run-time class) and other pointers.
template <class T>
struct objc_type_encoding<T*, typename std::enable_if<std::is_convertible<T*, id>::value>::type>
{
    static const char* Get() { return "@"; }
};

template <class T>
struct objc_type_encoding<
    T*, typename std::enable_if<!std::is_convertible<T*, id>::value &&
                                !std::is_same<typename std::remove_cv<T>::type, char>::value &&
                                !std::is_same<T, objc_class>::value &&
                                !std::is_same<T, const objc_selector>::value>::type>
{
    static const char* Get() { return "^v"; }
};

template <class T>
struct objc_type_encoding<T, typename std::enable_if<std::is_enum<T>::value>::type>
    : objc_type_encoding<typename std::underlying_type<T>::type>
{
};

// The type string of a method R (id, SEL, A...); null when a type has no encoding.
template <class R, class... A> inline const char* objc_signature_types()
{
    static const std::string types = []()
    {
        const char* parts[] = {objc_type_encoding<R>::Get(), "@:", objc_type_encoding<A>::Get()...};
        std::string text;
        for (const char* part : parts)
        {
            if (part == nullptr)
            {
                return std::string();
            }
            text += part;
        }
        return text;
    }();
    return types.empty() ? nullptr : types.c_str();
}

template <class R> inline R objc_zero_result()
{
    if constexpr (std::is_void<R>::value)
    {
        return;
    }
    else
    {
        return R{};
    }
}

template <class Signature> struct objc_message;

template <class R, class... A> struct objc_message<R(A...)>
{
    typedef R Result;
    typedef R (*Function)(id, SEL, A...);

    static R Send(id receiver, SEL op, A... args)
    {
        if (receiver == nil)
        {
            return objc_zero_result<R>();
        }
        Method method = objc_msgLookupMethod(receiver, op);
        objc_msgCheckSignature(method, objc_signature_types<R, A...>(), receiver, op);
        return reinterpret_cast<Function>(method_getImplementation(method))(receiver, op, args...);
    }

    static R SendSuper(const objc_super* super, SEL op, A... args)
    {
        if (super == nullptr || super->receiver == nil)
        {
            return objc_zero_result<R>();
        }
        Method method = objc_msgLookupSuperMethod(super, op);
        objc_msgCheckSignature(method, objc_signature_types<R, A...>(), super->receiver, op);
        return reinterpret_cast<Function>(method_getImplementation(method))(super->receiver, op,
                                                                            args...);
    }
};

// objc_msgSend<R(A...)>(receiver, selector, arguments...): see the top of this file.
template <class Signature, class... Given>
inline typename objc_message<Signature>::Result objc_msgSend(id receiver, SEL op,
                                                             Given&&... arguments)
{
    return objc_message<Signature>::Send(receiver, op, std::forward<Given>(arguments)...);
}

// The same, running the implementation found from super->super_class upwards.
template <class Signature, class... Given>
inline typename objc_message<Signature>::Result objc_msgSendSuper(const objc_super* super, SEL op,
                                                                  Given&&... arguments)
{
    return objc_message<Signature>::SendSuper(super, op, std::forward<Given>(arguments)...);
}

// An implementation function R f(id self, SEL _cmd, A...) as an IMP, and its type string.
template <class R, class... A> inline IMP objc_imp(R (*function)(id, SEL, A...))
{
    return reinterpret_cast<IMP>(function);
}

template <class R, class... A> inline const char* objc_imp_types(R (*)(id, SEL, A...))
{
    return objc_signature_types<R, A...>();
}

/*
 * Finds the method for a message and checks that the caller's signature fits the method's own.
 * objc_msgLookupMethod starts at the receiver's class and objc_msgLookupSuperMethod at the class
 * named in its objc_super; both end the process when nothing is found, so they never return null.
 * objc_msgCheckSignature compares the two type strings by shape and ends the process on a
 * mismatch.
 */
#include "RuntimeState.h"

#include <objc/message.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

using OrvexObjC::GetRuntimeState;

namespace
{

[[noreturn]] void StopWithUnrecognizedSelector(id receiver, Class cls, SEL op)
{
    std::fprintf(stderr, "objc: -[%s %s]: unrecognized selector sent to instance %p\n",
                 class_getName(cls), sel_getName(op), static_cast<void*>(receiver));
    std::abort();
}

Method LookUp(id receiver, Class start, SEL op)
{
    Method method = nullptr;
    {
        // The lock covers the search alone. It is released before the failure report and before
        // the caller runs the implementation, which may itself need the lock to add methods.
        std::shared_lock<std::shared_mutex> guard(GetRuntimeState().classLock);
        method = OrvexObjC::FindMethodLocked(start, op);
    }
    if (method == nullptr)
    {
        StopWithUnrecognizedSelector(receiver, start, op);
    }
    return method;
}

// Type strings reduced to the shape of a call: one token per value, by how it is passed.
// Integers become their size, pointers of every kind 'p', structs '{' members '}'. Offsets and
// qualifiers are skipped. False when the text cannot be read (unions, arrays, bit fields, opaque
// structs): such a method is not checked.
bool ReduceType(const char*& text, std::string& shape)
{
    // strchr also finds the terminator of its string, so the end of the text has to be ruled out
    // first.
    while (*text != '\0' && std::strchr("rnNoORVA", *text) != nullptr)
    {
        ++text;
    }
    const char code = *text;
    if (code == '\0')
    {
        return false;
    }
    ++text;
    switch (code)
    {
    case 'c':
    case 'C':
    case 'B':
        shape += '1';
        break;
    case 's':
    case 'S':
        shape += '2';
        break;
    case 'i':
    case 'I':
        shape += '4';
        break;
    case 'l':
    case 'L':
        // The size of long depends on the platform, so it becomes the same token as an int or a
        // long long there.
        shape += sizeof(long) == 8 ? '8' : '4';
        break;
    case 'q':
    case 'Q':
        shape += '8';
        break;
    case 'f':
    case 'd':
    case 'v':
        shape += code;
        break;
    case '#':
    case ':':
    case '*':
        shape += 'p';
        break;
    case '@':
        if (*text == '"')
        {
            const char* end = std::strchr(text + 1, '"');
            if (end == nullptr)
            {
                return false;
            }
            text = end + 1;
        }
        else if (*text == '?')
        {
            ++text;
        }
        shape += 'p';
        break;
    case '^':
    {
        // The pointee is skipped; function pointers are written "^?".
        if (*text == '?')
        {
            ++text;
        }
        else
        {
            std::string ignored;
            // The pointee is parsed only to find where it ends. One that cannot be read makes the
            // whole signature unreadable.
            if (!ReduceType(text, ignored))
            {
                return false;
            }
        }
        shape += 'p';
        break;
    }
    case '{':
    {
        const char* equals = text;
        while (*equals != '\0' && *equals != '=' && *equals != '}')
        {
            ++equals;
        }
        if (*equals != '=')
        {
            return false;
        }
        text = equals + 1;
        shape += '{';
        // A missing closing brace cannot run past the end: ReduceType returns false at the
        // terminator.
        while (*text != '}')
        {
            if (!ReduceType(text, shape))
            {
                return false;
            }
        }
        ++text;
        shape += '}';
        break;
    }
    default:
        return false;
    }
    while (*text >= '0' && *text <= '9')
    {
        ++text;
    }
    return true;
}

// Example: "v24@0:8@16" becomes "vppp", and a struct "{CGSize=dd}" becomes "{dd}".
bool ReduceTypes(const char* types, std::string& shape)
{
    if (types == nullptr)
    {
        return false;
    }
    const char* text = types;
    while (*text != '\0')
    {
        if (!ReduceType(text, shape))
        {
            return false;
        }
    }
    return true;
}

} // namespace

Method objc_msgLookupMethod(id receiver, SEL op)
{
    // A nil receiver must be handled before this call: its class is null, the search finds
    // nothing, and the process ends.
    return LookUp(receiver, object_getClass(receiver), op);
}

Method objc_msgLookupSuperMethod(const objc_super* super, SEL op)
{
    return LookUp(super->receiver, super->super_class, op);
}

// Returns 1 for equal shapes, 0 for different ones and -1 when either text cannot be read.
// Example: "i16@0:8" and "I@:" both become "4pp", so the answer is 1.
int objc_typesAreCompatible(const char* first, const char* second)
{
    std::string firstShape;
    std::string secondShape;
    if (!ReduceTypes(first, firstShape) || !ReduceTypes(second, secondShape))
    {
        return -1;
    }
    return firstShape == secondShape ? 1 : 0;
}

void objc_msgCheckSignature(Method method, const char* callerTypes, id receiver, SEL op)
{
    // The remembered string is compared by address, which spares the parsing on repeated sends
    // from the same caller. Relaxed order is enough, since a stale value only costs another
    // comparison.
    if (callerTypes == nullptr || !method->hasTypes ||
        method->verifiedCallerTypes.load(std::memory_order_relaxed) == callerTypes)
    {
        return;
    }
    // Only a proven mismatch stops the process. An answer of -1 passes and is remembered like a
    // match.
    if (objc_typesAreCompatible(callerTypes, method->types.c_str()) == 0)
    {
        std::fprintf(stderr,
                     "objc: -[%s %s]: sent as \"%s\" to a method of type \"%s\" (instance %p)\n",
                     object_getClassName(receiver), sel_getName(op), callerTypes,
                     method->types.c_str(), static_cast<void*>(receiver));
        std::abort();
    }
    method->verifiedCallerTypes.store(callerTypes, std::memory_order_relaxed);
}

#pragma once

// The object run-time: basic types.
//
// This is a small run-time of our own that offers the operations of the platform's object
// run-time under their usual names. An object is a block of memory whose header (below) names
// its class; the class has a name, a superclass, a method table (selector -> implementation with
// its type string) and instance variables at fixed offsets after the superclass's. Classes are
// created, registered by name, found and disposed of while the process runs. Messages are sent by
// looking the selector up along the receiver's class chain, so a method added to a subclass
// overrides its superclass's method for every sender. How C++ code sends a message is described
// in <objc/message.h>.
//
// The run-time is one per process (a shared library of its own): every module of the process
// sees the same classes, selectors and objects. All functions may be called from any thread.

#include <atomic>
#include <stddef.h>
#include <stdint.h>

struct objc_class;
struct objc_selector;
struct objc_method;
struct objc_ivar;

typedef struct objc_class* Class;
typedef const struct objc_selector* SEL;
typedef struct objc_method* Method;
typedef struct objc_ivar* Ivar;

// The type-neutral form of a method implementation. An implementation is a C++ function whose
// first two parameters are the receiver (id) and the selector (SEL), followed by the method's
// arguments; it is stored as an IMP and called back through its own typed form (see message.h).
typedef void (*IMP)(void);

typedef signed char BOOL;
#define YES ((BOOL)1)
#define NO ((BOOL)0)

// The header of every object. Only the run-time reads or writes these fields: use
// object_getClass and object_setClass, and the retain and release messages. C++ views of
// run-time classes (NSObject, NSView, ...) derive from this struct without adding data, so that
// a pointer to any of them is an id; such structs are never constructed by C++ code.
struct objc_object
{
    std::atomic<Class> isa;
    std::atomic<intptr_t> retainCount;
    size_t allocatedSize; // header, instance variables and extra bytes
};

typedef struct objc_object* id;

#define nil nullptr
#define Nil nullptr

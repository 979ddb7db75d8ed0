#pragma once

// The run-time's own records: what a class, a method, an instance variable and a selector are.
// Class and method tables are guarded by one reader-writer lock; the sending of a message takes
// it for reading only while it looks the implementation up, never while the implementation runs.

#include <objc/runtime.h>

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct objc_selector
{
    std::string name;
};

struct objc_method
{
    SEL name;
    std::atomic<IMP> implementation;
    std::string types;
    bool hasTypes;
    // The last caller signature found to fit the method (see objc_msgCheckSignature).
    std::atomic<const char*> verifiedCallerTypes;
};

struct objc_ivar
{
    std::string name;
    std::string types;
    size_t size;
    ptrdiff_t offset;
};

struct objc_class
{
    std::string name;
    Class superclass;
    size_t instanceSize;
    bool registered;
    bool disposed;      // unnamed by objc_disposeClassPair, freed with its last subclass
    int liveSubclasses; // classes allocated over this one and not yet freed
    std::unordered_map<SEL, std::unique_ptr<objc_method>> methods;
    std::vector<std::unique_ptr<objc_ivar>> ivars;
};

namespace OrvexObjC
{

struct RuntimeState
{
    std::shared_mutex classLock;
    // Every class that holds its name: registered ones and ones still being built.
    std::unordered_map<std::string, Class> classesByName;
};

// The process-wide state; it is never destroyed, so objects released late (at thread or
// process exit) still find their classes.
RuntimeState& GetRuntimeState();

// Must be called with the class lock held (shared or exclusive).
Method FindMethodLocked(Class cls, SEL name);

// Building blocks for classes made while the state itself is made (the root class): no lock
// is taken.
Class CreateClassUnlocked(RuntimeState& state, Class superclass, const char* name);
void AddMethodUnlocked(Class cls, SEL name, IMP implementation, const char* types);

// Creates the root class NSObject with its methods, once, when the state is made.
void BuildRootClass(RuntimeState& state);

} // namespace OrvexObjC

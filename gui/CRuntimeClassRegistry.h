#pragma once

// The process-wide record of the run-time classes this image created, disposed of when the
// image is unloaded (the registry is a function-local static). Classes are disposed of in the
// reverse order of their recording, so a subclass always goes before its superclass. Any thread
// may register; the record is guarded by its own lock.

#include "core/Core/CCharString.h"
#include "core/System/CCriticalSection.h"

#include <objc/runtime.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Orvex
{
namespace GUI
{

class CRuntimeClassRegistry
{
public:
    static CRuntimeClassRegistry& GetInstance();

    CRuntimeClassRegistry();
    ~CRuntimeClassRegistry();

    CRuntimeClassRegistry(const CRuntimeClassRegistry&) = delete;
    CRuntimeClassRegistry& operator=(const CRuntimeClassRegistry&) = delete;

    // Registers the class with the run-time and records it under its name (a name recorded
    // already keeps its first class). False for a null class.
    bool RegisterClass(Class cls);
    // Disposes of every recorded class once and empties the record.
    void DisposeAllClasses();

    // Ours, for tests: the recorded class of a name, or null; the number of recorded classes.
    Class FindRecordedClass(const char* name);
    int GetRecordedCount();

private:
    struct CCharStringHash
    {
        size_t operator()(const Core::CCharString& text) const
        {
            return std::hash<std::string>()(text.GetString());
        }
    };

    std::unordered_map<Core::CCharString, Class, CCharStringHash> classes;
    std::vector<Class> order; // recording order
    System::CCriticalSection lock;
};

} // namespace GUI
} // namespace Orvex

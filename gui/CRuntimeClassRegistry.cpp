/*
 * Registers Objective-C classes with the run-time and records them twice under one lock: in a map
 * for lookup by name, and in a vector that gives disposal its order.
 */
#include "gui/CRuntimeClassRegistry.h"

#include "core/Core/CAutoLock.h"

namespace Orvex
{
namespace GUI
{

CRuntimeClassRegistry& CRuntimeClassRegistry::GetInstance()
{
    static CRuntimeClassRegistry registry;
    return registry;
}

CRuntimeClassRegistry::CRuntimeClassRegistry()
{
    classes.reserve(100);
}

CRuntimeClassRegistry::~CRuntimeClassRegistry()
{
    DisposeAllClasses();
}

bool CRuntimeClassRegistry::RegisterClass(Class cls)
{
    if (cls == nullptr)
    {
        return false;
    }
    // The run-time has its own lock; ours guards only the record.
    objc_registerClassPair(cls);
    Core::CAutoLock guard(lock);
    const Core::CCharString name(class_getName(cls));
    // Map and vector grow together, so a class whose name is already taken is not recorded, though
    // the answer is still true.
    if (classes.find(name) == classes.end())
    {
        classes.emplace(name, cls);
        order.push_back(cls);
    }
    return true;
}

void CRuntimeClassRegistry::DisposeAllClasses()
{
    Core::CAutoLock guard(lock);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        objc_disposeClassPair(*it);
    }
    // Emptying both under the lock lets a second call, such as the destructor's after an explicit
    // one, find nothing to dispose of.
    order.clear();
    classes.clear();
}

Class CRuntimeClassRegistry::FindRecordedClass(const char* name)
{
    Core::CAutoLock guard(lock);
    auto found = classes.find(Core::CCharString(name));
    return found == classes.end() ? nullptr : found->second;
}

int CRuntimeClassRegistry::GetRecordedCount()
{
    Core::CAutoLock guard(lock);
    return static_cast<int>(order.size());
}

} // namespace GUI
} // namespace Orvex

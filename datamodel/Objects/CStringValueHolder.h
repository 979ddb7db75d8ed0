#pragma once

#include "core/Core/CCharString.h"
#include "core/System/CCriticalSection.h"

namespace Orvex::DataModel::Objects
{

// One text as a multi-thread proxy holds it (its current or its pending text), guarded by its
// own lock: every write, and every read from the thread that does not write it, takes the lock.
// A null text is held as "". Get is for the writing thread and stays valid until its next write.
class CStringValueHolder
{
public:
    CStringValueHolder();
    ~CStringValueHolder();

    CStringValueHolder(const CStringValueHolder&) = delete;
    CStringValueHolder& operator=(const CStringValueHolder&) = delete;

    const char* Get() const;
    void Assign(const char* text);
    bool IsEqualTo(const char* text) const;

    // Consumer side: stores text unless it equals the held one; answers whether it stored it.
    bool Replace(const char* text);

    // Source side: pending takes text; answers whether it now differs from current.
    static bool StorePending(CStringValueHolder& pending, const char* text,
                             CStringValueHolder& current);

    // Consumer side: current takes pending's text when they differ; answers whether it did. Both
    // locks are held for the comparison and the copy, pending's first as on the source side, so
    // that a text stored meanwhile is never lost.
    static bool Publish(CStringValueHolder& pending, CStringValueHolder& current);

private:
    Core::CCharString text;
    mutable System::CCriticalSection lock;
};

} // namespace Orvex::DataModel::Objects

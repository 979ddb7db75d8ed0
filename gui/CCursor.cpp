/*
 * Shares one native cursor among clones through a counted heap record. Construction from a handle
 * starts a record at one, cloning adds a share, and Release, reached from destruction and from
 * handle replacement, drops one.
 */
#include "gui/CCursor.h"

#include "core/Core/CEventProvider.h"

#include <Foundation/NSObject.h>

namespace Orvex
{
namespace GUI
{

struct CCursor::CRecord
{
    explicit CRecord(id handle) : handle(handle), count(1) {}

    // Notified every time the count changes.
    Core::CEventProvider changed;
    id handle;
    int count;
};

CCursor::CCursor(id handle) : record(new CRecord(handle)) {}

CCursor::CCursor(CRecord& shared) : record(&shared)
{
    ++record->count;
    record->changed.Notify();
}

CCursor::~CCursor()
{
    Release();
}

void CCursor::Release()
{
    if (record == nullptr)
    {
        return;
    }
    CRecord* released = record;
    // Cleared before the listeners run, so one that comes back to this object finds no record and
    // cannot drop the share twice.
    record = nullptr;
    --released->count;
    released->changed.Notify();
    if (released->count == 0)
    {
        if (released->handle != nil)
        {
            static_cast<NSObject*>(released->handle)->release();
        }
        delete released;
    }
}

id CCursor::GetSystemHandle()
{
    return record ? record->handle : nil;
}

id CCursor::GetSystemHandle() const
{
    return record ? record->handle : nil;
}

ICursor* CCursor::Clone()
{
    // The cast selects the const overload; without it this would call itself forever.
    return static_cast<const CCursor*>(this)->Clone();
}

ICursor* CCursor::Clone() const
{
    if (record == nullptr)
    {
        return new CCursor(static_cast<id>(nil));
    }
    return new CCursor(*record);
}

id CCursor::SetSystemHandle(id handle)
{
    // Only this object moves to the new handle; its former clones keep the old record.
    Release();
    record = new CRecord(handle);
    return handle;
}

int CCursor::GetShareCount() const
{
    return record ? record->count : 0;
}
} // namespace GUI
} // namespace Orvex

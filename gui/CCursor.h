#pragma once

// A cursor object over a native cursor shared by count: clones share one record {change event,
// native handle, count}, and the last object to go releases the handle's one retain. The record
// is used on the main (GUI) thread only.

#include "gui/ICursor.h"

namespace Orvex
{
namespace GUI
{

class CCursor : public virtual ICursor
{
public:
    // Takes over the caller's retain of the handle (null allowed).
    explicit CCursor(id handle);
    ~CCursor() override;

    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    id GetSystemHandle() override;
    id GetSystemHandle() const override;
    ICursor* Clone() override;
    ICursor* Clone() const override;

    // Lets go of the current record and starts a new one over the handle (taking over the
    // caller's retain); answers the handle.
    id SetSystemHandle(id handle);

    // The number of cursor objects sharing this one's native cursor.
    int GetShareCount() const;

private:
    struct CRecord;

    // One more cursor on the shared record.
    explicit CCursor(CRecord& shared);
    void Release();

    CRecord* record;
};

} // namespace GUI
} // namespace Orvex

#pragma once

namespace Orvex::Layout
{

// A row of a table layout cell, owned by its table. Main thread.
class ITableLayoutRow
{
public:
    // Removes the row from its table, which deletes it (and the cells it owns).
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() {}
};

} // namespace Orvex::Layout

/*
 * Turns selector names into unique objc_selector pointers. Each name gets one entry in a locked
 * table, so selectors can be compared and hashed by address alone.
 */
#include "RuntimeState.h"

#include <mutex>

namespace
{

struct SelectorTable
{
    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<objc_selector>> selectors;
};

SelectorTable& GetSelectorTable()
{
    // Selectors live as long as the process: cached SEL values stay valid to the end.
    static SelectorTable* table = new SelectorTable();
    return *table;
}

} // namespace

SEL sel_registerName(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    SelectorTable& table = GetSelectorTable();
    std::lock_guard<std::mutex> guard(table.lock);
    std::unique_ptr<objc_selector>& entry = table.selectors[name];
    if (!entry)
    {
        // The entry owns a separate allocation, so the pointer returned stays valid when the map
        // grows.
        entry.reset(new objc_selector{name});
    }
    return entry.get();
}

SEL sel_getUid(const char* name)
{
    return sel_registerName(name);
}

const char* sel_getName(SEL selector)
{
    return selector == nullptr ? "<null selector>" : selector->name.c_str();
}

BOOL sel_isEqual(SEL first, SEL second)
{
    // Comparing addresses suffices because sel_registerName returns the same pointer for the same
    // name.
    return first == second ? YES : NO;
}

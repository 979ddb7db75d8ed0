#include "graphics/CFontManager.h"

#include <CoreFoundation/CoreFoundation.h>
#include <functional>
#include <string>

#include "graphics/CFont.h"
#include "graphics/CFontDescription.h"

namespace Orvex::Graphics
{

std::size_t CFontManager::CFaceHash::operator()(const CFontDescription* description) const
{
    return std::hash<std::string>()(description->GetFaceName());
}

bool CFontManager::CSameFont::operator()(const CFontDescription* a, const CFontDescription* b) const
{
    return CFontDescription::IsSameFont(*a, *b);
}

CFontManager::CFontManager() {}

CFontManager::~CFontManager()
{
    for (auto& item : table)
    {
        if (item.second->font != nullptr)
            CFRelease(item.second->font);
        delete item.second;
        delete item.first;
    }
    table.clear();
}

CFontManager::CTable::iterator CFontManager::Find(const IFontDescription& description)
{
    const CFontDescription key(description);
    return table.find(&key);
}

CTFontRef CFontManager::GetSystemFont(const IFontDescription& description)
{
    auto found = Find(description);
    if (found != table.end())
    {
        CEntry* entry = found->second;
        ++entry->count;
        entry->changed.Notify();
        return entry->font;
    }
    CFont font(description);
    CEntry* entry = new CEntry;
    entry->font = font.DetachSystemFont();
    entry->count = 1;
    table.emplace(new CFontDescription(description), entry);
    return entry->font;
}

void CFontManager::ReleaseSystemFont(const IFontDescription& description)
{
    auto found = Find(description);
    if (found == table.end())
        return;
    CEntry* entry = found->second;
    if (entry->count == 1)
    {
        const CFontDescription* key = found->first;
        table.erase(found);
        delete key;
    }
    --entry->count;
    entry->changed.Notify();
    if (entry->count == 0)
    {
        if (entry->font != nullptr)
            CFRelease(entry->font);
        delete entry;
    }
}

int CFontManager::GetShareCount(const IFontDescription& description) const
{
    const CFontDescription key(description);
    auto found = table.find(&key);
    return found != table.end() ? found->second->count : 0;
}

int CFontManager::GetEntryCount() const
{
    return int(table.size());
}

CFontManager& CFontManager::GetInstance()
{
    static CFontManager instance;
    return instance;
}

} // namespace Orvex::Graphics

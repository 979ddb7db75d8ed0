/*
 * Hands out one native font per distinct font description and counts its users. A request copies
 * the description into a temporary key, which the table hashes and compares by its attributes, not
 * by its address. The first request builds the font and an entry with count 1, later ones raise
 * the count, and a release lowers it until entry, key and font go. Each GetSystemFont therefore
 * needs one ReleaseSystemFont with an equal description.
 */
#include "graphics/CFontManager.h"

#include <CoreFoundation/CoreFoundation.h>
#include <functional>
#include <string>

#include "graphics/CFont.h"
#include "graphics/CFontDescription.h"

namespace Orvex::Graphics
{

std::size_t CFontManager::CFontHash::operator()(const CFontDescription* description) const
{
    // Every attribute the same-font test compares, and nothing else: descriptions that differ
    // only in size must not share a bucket, and equal ones must share it.
    std::size_t hash = std::hash<std::string>()(description->GetFaceName());
    // Each step folds in the hash so far, so the order of the calls counts: height 12 with weight
    // 400 normally ends up apart from height 400 with weight 12.
    const auto mix = [&hash](std::size_t value)
    { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
    mix(std::hash<int>()(description->GetHeight()));
    mix(std::hash<int>()(description->GetWeight()));
    mix(description->IsItalic() ? 1 : 0);
    // -0 equals 0 and must hash alike; a NaN equals nothing, so any value serves for it.
    const float escapement = description->GetEscapement();
    mix(escapement == 0.0f || escapement != escapement ? 0 : std::hash<float>()(escapement));
    return hash;
}

bool CFontManager::CSameFont::operator()(const CFontDescription* a, const CFontDescription* b) const
{
    return CFontDescription::IsSameFont(*a, *b);
}

std::size_t CFontManager::HashOf(const IFontDescription& description)
{
    const CFontDescription key(description);
    return CFontHash()(&key);
}

bool CFontManager::IsSameKey(const IFontDescription& a, const IFontDescription& b)
{
    const CFontDescription first(a), second(b);
    return CSameFont()(&first, &second);
}

CFontManager::CFontManager() {}

CFontManager::~CFontManager()
{
    for (auto& item : table)
    {
        // Entries go whatever their count. CFRelease must not be given null, and an entry may hold
        // a null font.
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
    // The entry takes over the native font, which so outlives the local CFont. A null is stored
    // too, and later requests get it without another attempt.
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
        // The table may still read the key during the erase, so the key is deleted only
        // afterwards.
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
    // Find is not const, so the lookup is repeated here.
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

#pragma once

#include <CoreText/CoreText.h>
#include <cstddef>
#include <unordered_map>

#include "core/Core/CEventProvider.h"

namespace Orvex::Graphics
{

class CFontDescription;
class IFontDescription;

// Shares one native font among all descriptions that denote the same font (same face, height,
// weight, italic and escapement), counting references. One per process (GetInstance), created on
// first use and destroyed when the module unloads, after the default font. Main thread only; no
// lock.
class CFontManager
{
public:
    CFontManager();
    virtual ~CFontManager();

    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // The shared native font for the description (may be null); every call adds one reference
    // that must be given back with ReleaseSystemFont. The manager keeps ownership of the font.
    CTFontRef GetSystemFont(const IFontDescription& description);
    // Gives back one reference; the last one releases the native font. Nothing for a description
    // the manager does not hold.
    void ReleaseSystemFont(const IFontDescription& description);
    // The reference count of the description's entry, 0 when there is none.
    int GetShareCount(const IFontDescription& description) const;
    // The number of entries.
    int GetEntryCount() const;

    static CFontManager& GetInstance();

    // The table's hash of a description and its same-font test: descriptions the test finds
    // the same hash alike.
    static std::size_t HashOf(const IFontDescription& description);
    static bool IsSameKey(const IFontDescription& a, const IFontDescription& b);

private:
    struct CEntry
    {
        Core::CEventProvider changed; // notified on every change of the count; nobody listens
        CTFontRef font;               // owned, may be null
        int count;
    };
    struct CFontHash
    {
        std::size_t operator()(const CFontDescription* description) const;
    };
    struct CSameFont
    {
        bool operator()(const CFontDescription* a, const CFontDescription* b) const;
    };
    using CTable = std::unordered_map<const CFontDescription*, CEntry*, CFontHash, CSameFont>;

    CTable::iterator Find(const IFontDescription& description);

    // Keys are the manager's own copies.
    CTable table;
};

} // namespace Orvex::Graphics

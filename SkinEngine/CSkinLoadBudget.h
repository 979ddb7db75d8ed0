#pragma once

#include <memory>
#include <pthread.h>
#include <set>
#include <string>
#include <time.h>

namespace Orvex::SkinEngine
{

struct CSkinOpeningBudget;

// What loading one skin may cost. Skins are outside input: whatever they say, a load ends within
// these bounds, and a skin that asks for more is refused whole, with one message, as a broken
// skin is. The parse counts its nesting, text, included bytes and entity text itself
// (CSkinParser); elements, formulas, pictures and 3D views are counted here, and so is what
// the items of the parse's collections spend, so that every parser that builds items (then or
// later, however deeply nested) draws from the same budget and collections inside collections
// cannot multiply the work. Items have their own share of elements, formulas, text, skin files
// and entity text, held while an item lives, so that a skin's collections cannot starve the rest
// of it. An item whose parse is refused partway is left empty, as one past the share is.
// The thread that owns the skin; no lock.
struct CSkinLoadBudget
{
    // Open elements, read or replayed, one inside another: a skin needs a few dozen; the layout
    // and the builders recurse once a level, and a plug-in's thread may have a stack of 512 KB.
    static constexpr int MaxDepth = 256;
    // Elements (read or replayed) and repeat passes of one parse.
    static constexpr long long MaxElements = 20000;
    // Elements of all the items of the parse's collections at a time.
    static constexpr long long MaxItemElements = 20000;
    // Bytes of attribute text after variable and argument substitution, in all and in one value.
    static constexpr long long MaxTextBytes = 4 * 1024 * 1024;
    static constexpr int MaxTextValue = 64 * 1024;
    // Bytes of skin files read by one parse, the root file and every include.
    static constexpr long long MaxIncludedBytes = 16 * 1024 * 1024;
    // Characters of entity text the files of one parse may produce (what their entity
    // expansions may deliver, reserved as each file is read).
    static constexpr long long MaxEntityCharacters = 8 * 1024 * 1024;
    // Pictures one skin loads and the pixels they decode to, its items' included.
    static constexpr int MaxPictures = 1024;
    static constexpr long long MaxPicturePixels = 48LL * 1024 * 1024;
    // What compiling formulas may cost one parse, and the collection items at a time, counted
    // in characters: compiling takes thousands of times longer per character than reading (a
    // skin's formulas are a few hundred characters in all), each token other than white space
    // costs as much as FormulaTokenCost characters more (measured: an operator chain compiles
    // four times slower per character than white space), and each compilation costs as much
    // as FormulaCompileCost characters, whatever its length.
    static constexpr long long MaxFormulaCharacters = 128 * 1024;
    static constexpr long long FormulaCompileCost = 128;
    static constexpr long long FormulaTokenCost = 3;
    // 3D views at a time, its items' included, each a drawing surface of the GL driver of its
    // own (hundreds of megabytes at full size).
    static constexpr int MaxSurfaces = 4;
    // The side of any surface or cell, in pixels: beyond any editor window (a window of this
    // size is already 16 MB of pixels).
    static constexpr int MaxSurfaceSide = 2048;

    explicit CSkinLoadBudget(long long limit) : limit(limit) {}
    // Elements of the parse.
    long long used = 0;
    long long limit;
    // Elements of the collection items.
    long long itemsUsed = 0;
    long long itemsLimit = MaxItemElements;
    // Formula characters of the parse, and of the collection items.
    long long formulaCharacters = 0;
    long long itemFormulaCharacters = 0;
    // Attribute text, skin files and the entity text their files may deliver, of all the
    // collection items at a time (as much of each as one parse may).
    long long itemTextBytes = 0;
    long long itemIncludedBytes = 0;
    long long itemEntityCharacters = 0;
    // Pictures the parse and its items decoded, a file once: one that an item decoded stays
    // cached when the item goes (until a skin loads again).
    long long pictures = 0;
    long long picturePixels = 0;
    std::set<std::string> picturePaths;
    // 3D views the skin and its items have.
    long long surfaces = 0;
    // The opening the parse belongs to, while it runs: items built meanwhile spend from it
    // too.
    std::shared_ptr<CSkinOpeningBudget> opening;
    // The items' share ran out (an item was left empty), and the user was told so.
    bool itemsExhausted = false;
    bool itemsReported = false;

    // Whether the budget has room for one more item of cost elements: the items' share, the
    // pictures, and the opening's while the parse runs. Once any of them has run out (an item
    // was refused for it), further items are left empty, without a report of their own each.
    bool HasItemShareFor(long long cost) const { return UsedUpItemShare(cost, nullptr) == nullptr; }
    // The part of it that has no room ("elements", ...) and its bound, or null.
    const char* UsedUpItemShare(long long cost, long long* bound) const;
    // What building one more item costs besides its elements, counted as elements.
    void SpendItemCost(long long cost);
};
using TSkinLoadBudget = std::shared_ptr<CSkinLoadBudget>;

// What the parses of one opening of a skin spend together (CSkinParser::BeginOpening): the
// pre-parse, the parse and the skins fallen back to, each also within the bounds of one parse.
// So a failing skin costs at most this, however many fallbacks follow it; the factory skin, the
// last of them, has one of its own, so that the skins before it cannot leave it refused.
// A skin that loads is read twice in its opening (the pre-parse reads the whole skin as the
// parse does, expanding every element): what both readings spend (elements, attribute text,
// skin files, entity text, formulas) may be twice what one parse may. Only the parse decodes
// pictures and makes 3D views: of those an opening may spend what one parse may. The items of
// collections built while the opening's parses run spend from it too: pictures and 3D views
// with the parse's, elements and formulas from a share of their own, twice what the items'
// share of a parse holds (that share is held at a time, this one is not: room for items
// destroyed and built again while a parse runs).
struct CSkinOpeningBudget
{
    static constexpr long long MaxElements = 2 * CSkinLoadBudget::MaxElements;
    static constexpr long long MaxItemElements = 2 * CSkinLoadBudget::MaxItemElements;
    static constexpr long long MaxTextBytes = 2 * CSkinLoadBudget::MaxTextBytes;
    static constexpr long long MaxIncludedBytes = 2 * CSkinLoadBudget::MaxIncludedBytes;
    static constexpr long long MaxEntityCharacters = 2 * CSkinLoadBudget::MaxEntityCharacters;
    static constexpr long long MaxFormulaCost = 2 * CSkinLoadBudget::MaxFormulaCharacters;
    static constexpr long long MaxItemFormulaCost = 2 * CSkinLoadBudget::MaxFormulaCharacters;
    static constexpr long long MaxPictures = CSkinLoadBudget::MaxPictures;
    static constexpr long long MaxPicturePixels = CSkinLoadBudget::MaxPicturePixels;
    static constexpr long long MaxSurfaces = CSkinLoadBudget::MaxSurfaces;

    // The processor time the thread that builds the opening may take, whatever the other
    // bounds let through: the backstop no skin can dodge. Checked at every element, picture and
    // formula; an unoptimised build takes about three times as long for the same work.
#ifdef __OPTIMIZE__
    static constexpr double MaxProcessorSeconds = 10.0;
#else
    static constexpr double MaxProcessorSeconds = 30.0;
#endif

    CSkinOpeningBudget()
    {
        if (pthread_getcpuclockid(pthread_self(), &clock) != 0)
            clock = CLOCK_THREAD_CPUTIME_ID;
        startSeconds = ProcessorSeconds();
    }
    // The opening thread's processor time, in seconds.
    double ProcessorSeconds() const
    {
        timespec now{};
        if (clock_gettime(clock, &now) != 0)
            return startSeconds;
        return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    }
    // Whether the opening has taken more processor time than its bound.
    bool IsPastProcessorBound() const
    {
        return ProcessorSeconds() - startSeconds > processorSecondsBound;
    }

    clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
    double startSeconds = 0;
    // Tests lower it.
    double processorSecondsBound = MaxProcessorSeconds;

    long long elements = 0;
    long long itemElements = 0;
    long long textBytes = 0;
    long long includedBytes = 0;
    long long entityCharacters = 0;
    long long formulaCost = 0;
    long long itemFormulaCost = 0;
    // A picture counts once an opening, by the file it leads to: the pictures the opening's
    // parses decode stay cached until a skin has loaded.
    long long pictures = 0;
    long long picturePixels = 0;
    std::set<std::string> picturePaths;
    long long surfaces = 0;
};

inline const char* CSkinLoadBudget::UsedUpItemShare(long long cost, long long* bound) const
{
    const struct
    {
        bool usedUp;
        const char* what;
        long long bound;
    } parts[] = {
        {itemsUsed + cost > itemsLimit, "elements", itemsLimit},
        {itemFormulaCharacters >= MaxFormulaCharacters, "units of formula cost",
         MaxFormulaCharacters},
        {itemTextBytes >= MaxTextBytes, "bytes of attribute text", MaxTextBytes},
        {itemIncludedBytes >= MaxIncludedBytes, "bytes of skin files", MaxIncludedBytes},
        {itemEntityCharacters >= MaxEntityCharacters, "characters of entity text",
         MaxEntityCharacters},
        // An item decodes a picture before it is counted: past the bound, no item may.
        {pictures >= MaxPictures, "pictures", MaxPictures},
        {picturePixels >= MaxPicturePixels, "pixels of pictures", MaxPicturePixels},
        {opening != nullptr && opening->itemElements + cost > CSkinOpeningBudget::MaxItemElements,
         "elements in one opening", CSkinOpeningBudget::MaxItemElements},
        {opening != nullptr && opening->itemFormulaCost >= CSkinOpeningBudget::MaxItemFormulaCost,
         "units of formula cost in one opening", CSkinOpeningBudget::MaxItemFormulaCost},
        {opening != nullptr && opening->pictures >= CSkinOpeningBudget::MaxPictures,
         "pictures in one opening", CSkinOpeningBudget::MaxPictures},
        {opening != nullptr && opening->picturePixels >= CSkinOpeningBudget::MaxPicturePixels,
         "pixels of pictures in one opening", CSkinOpeningBudget::MaxPicturePixels},
    };
    for (const auto& part : parts)
    {
        if (part.usedUp)
        {
            if (bound != nullptr)
                *bound = part.bound;
            return part.what;
        }
    }
    return nullptr;
}

inline void CSkinLoadBudget::SpendItemCost(long long cost)
{
    itemsUsed += cost;
    if (opening != nullptr)
        opening->itemElements += cost;
}

// What one collection item took from a budget's item share.
struct CItemSpending
{
    long long elements = 0;
    long long formulaCharacters = 0;
    long long textBytes = 0;
    long long includedBytes = 0;
    long long entityCharacters = 0;
    long long surfaces = 0;
};

// What one collection item took from a budget's item share, given back when the item goes.
class CExpansionShare
{
public:
    CExpansionShare() = default;
    ~CExpansionShare() { Release(); }
    CExpansionShare(const CExpansionShare&) = delete;
    CExpansionShare& operator=(const CExpansionShare&) = delete;

    void Hold(const TSkinLoadBudget& from, const CItemSpending& spending)
    {
        Release();
        budget = from;
        held = spending;
    }
    void Release()
    {
        if (budget != nullptr)
        {
            budget->itemsUsed -= held.elements;
            budget->itemFormulaCharacters -= held.formulaCharacters;
            budget->itemTextBytes -= held.textBytes;
            budget->itemIncludedBytes -= held.includedBytes;
            budget->itemEntityCharacters -= held.entityCharacters;
            budget->surfaces -= held.surfaces;
        }
        budget.reset();
        held = CItemSpending();
    }

private:
    TSkinLoadBudget budget;
    CItemSpending held;
};

} // namespace Orvex::SkinEngine

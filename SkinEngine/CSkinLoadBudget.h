#pragma once

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvex::SkinEngine
{

class CPlotCharges;
struct CSkinOpeningBudget;

// What the load budget counts. Each quantity has one line in SkinCostBounds.
enum class ESkinCost
{
    Elements,
    TextBytes,
    IncludedBytes,
    EntityCharacters,
    FormulaCost,
    Pictures,
    PicturePixels,
    Surfaces,
    Fonts,
    DrawnPixels,
    HistorySamples,
    Count
};
constexpr int SkinCostCount = static_cast<int>(ESkinCost::Count);

// How the collection items of a parse are charged for a quantity. What an item spent of a
// quantity it holds is given back whole when the item goes.
enum class EItemCharge
{
    // From a share of their own, held while an item lives.
    OwnShareHeld = 1,
    // From the parse's own, held while an item lives (a 3D view, what drawing costs, a
    // history's ring).
    ParseShareHeld,
    // From the parse's own, and kept when the item goes: what the item made stays for the skin
    // (pictures stay cached, fonts are made once).
    ParseShareKept
};

// The bounds of one quantity: of a parse, of the collection items at a time, of the parses of
// one opening and of the items built while they run (0: no bound there).
struct CSkinCostBound
{
    // What is counted, as the messages name it: a plural after "more than <bound>" ("bytes of
    // attribute text"), or a phrase that holds its bound ("formulas costing more than %lld").
    const char* counted;
    long long parse;
    long long items;
    long long opening;
    long long openingItems;
    EItemCharge itemCharge;

    // Spent by the parse and its items together: the items have no share of their own.
    constexpr bool IsShared() const { return itemCharge != EItemCharge::OwnShareHeld; }
    // Given back when an item that spent it goes.
    constexpr bool IsHeldByItems() const { return itemCharge != EItemCharge::ParseShareKept; }
};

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
    // What compiling formulas may cost one parse, and the collection items at a time:
    // compiling takes thousands of times longer per character than reading (a skin's formulas
    // are a few hundred characters in all), each token of the lexer other than white space
    // costs as much as FormulaTokenCost characters more (measured: an operator chain compiles
    // four times slower per character than white space), and each compilation costs as much
    // as FormulaCompileCost characters, whatever its length.
    static constexpr long long MaxFormulaCharacters = 128 * 1024;
    static constexpr long long FormulaCompileCost = 128;
    static constexpr long long FormulaTokenCost = 3;
    // 3D views at a time, its items' included, each a drawing surface of the GL driver of its
    // own (hundreds of megabytes at full size).
    static constexpr int MaxSurfaces = 4;
    // Distinct fonts (face, size, weight, slant, escapement) a skin's texts ask for: each is
    // looked up and made by the system; a skin uses a few dozen.
    static constexpr long long MaxFonts = 1024;
    // The side of any surface or cell, in pixels: beyond any editor window (a window of this
    // size is already 16 MB of pixels).
    static constexpr int MaxSurfaceSide = 2048;
    // What drawing the skin's widgets once costs, counted where they are built so that no skin
    // loads whose every paint stalls the editor: each pixel of a widget's own size (a picture,
    // a layer, a knob's frame) is 1, each sample a plot or graph computes for a frame (a colour
    // map's cell, a curve's point) is DrawSampleCost and, for evaluating it, FormulaTokenCost a
    // token of the object's formula or 1 a function object it evaluates (the curves a formula
    // calls and a history's copies included, counted once the model is linked), whichever is
    // more. A side that follows the layout is counted at MaxSurfaceSide, as large as it may be
    // laid out. Measured: a colour map's cell takes about eight times as long as a stretched
    // picture's pixel (some 80 and 10 ns), a function object evaluated some 3 ns; each cell
    // holds four bytes while the skin is shown; at the bound a frame takes under a second and
    // what its widgets hold for it stays within 256 MB.
    static constexpr long long MaxDrawnPixels = 64LL * 1024 * 1024;
    static constexpr long long DrawSampleCost = 8;
    // ... and each character of a text's value this many: laying out, hinting and measuring a
    // glyph at a large size takes some microseconds whether it is shown or clipped away.
    static constexpr long long DrawGlyphCost = 512;
    // A text that shows what the skin is bound to (a model string, a parameter's text, a
    // preset's name) is charged for at least this many characters, a scale's label for at
    // least MinLabelCharacters, and each draws at most the characters it was charged: the text
    // a model or a preset sets later may be far longer than the one the skin opened with.
    static constexpr long long MinBoundTextCharacters = 128;
    static constexpr long long MinLabelCharacters = 16;
    // What the skin's histories may hold, their rings made as they are built: a parameter's
    // history a value for each sample its duration and period ask for (up to 65,536), a curve's
    // history its bound of function copies (HistorySizing::MaxHeldFunctions, 65,536, some MB).
    // A skin shows a few; at the bound they hold some 200 MB.
    static constexpr long long MaxHistorySamples = 4LL * 1024 * 1024;

    // Collection items built one inside another (an item whose content holds a collection
    // builds that collection's items while it is built): each level holds a parser and a
    // builder on the thread's stack, a few kilobytes (some 5 KB in the sanitizer build), and a
    // plug-in's thread may have a stack of 512 KB. A skin nests collections two or three deep.
    static constexpr int MaxItemNesting = 32;

    explicit CSkinLoadBudget(long long limit) : limit(limit) {}
    // The bound of the parse's elements (a parser's own may be lower), and of the items'.
    long long limit;
    long long itemsLimit = MaxItemElements;
    // What the parse spent (with its items, of a shared quantity), and what the collection
    // items hold at a time.
    long long spent[SkinCostCount] = {};
    long long itemsSpent[SkinCostCount] = {};
    // Pictures the parse and its items decoded, a file once: one that an item decoded stays
    // cached when the item goes (until a skin loads again). Fonts the skin asked for, once each.
    std::set<std::string> picturePaths;
    std::set<std::string> fonts;
    // The opening the parse belongs to, while it runs: items built meanwhile spend from it
    // too.
    std::shared_ptr<CSkinOpeningBudget> opening;
    // The items' share ran out (an item was left empty), and the user was told so.
    bool itemsExhausted = false;
    bool itemsReported = false;
    // Items being built at the moment, one inside another.
    int itemNesting = 0;
    // The plots of the living collection items (CItemPlotCharges), counted again with the
    // skin's own when a state changes what they show. Borrowed.
    std::vector<CPlotCharges*> itemPlotCharges;

    long long& Spent(ESkinCost what) { return spent[static_cast<int>(what)]; }
    long long& ItemsSpent(ESkinCost what) { return itemsSpent[static_cast<int>(what)]; }

    // Whether the budget has room for one more item of cost elements: the items' share, the
    // pictures, and the opening's while the parse runs. Once any of them has run out (an item
    // was refused for it), further items are left empty, without a report of their own each.
    bool HasItemShareFor(long long cost) const { return UsedUpItemShare(cost, nullptr).empty(); }
    // The part of it that has no room ("elements", ...) and its bound, or ''.
    std::string UsedUpItemShare(long long cost, long long* bound) const;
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
// pictures, makes 3D views and fonts: of those an opening may spend what one parse may. The
// items of collections built while the opening's parses run spend from it too: pictures and 3D
// views with the parse's, elements and formulas from a share of their own, twice what the
// items' share of a parse holds (that share is held at a time, this one is not: room for items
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
    static constexpr long long MaxFonts = CSkinLoadBudget::MaxFonts;
    static constexpr long long MaxDrawnPixels = CSkinLoadBudget::MaxDrawnPixels;
    static constexpr long long MaxHistorySamples = CSkinLoadBudget::MaxHistorySamples;
    // The processor time the thread that builds the opening may take, whatever the other
    // bounds let through: the backstop no skin can dodge. Checked at every element, picture,
    // font, formula and layout step; an unoptimised build takes about three times as long for
    // the same work.
#ifdef __OPTIMIZE__
    static constexpr double MaxProcessorSeconds = 10.0;
#else
    static constexpr double MaxProcessorSeconds = 30.0;
#endif

    // The processor time drawing one frame of a loaded skin may take (the skin window watches
    // its paints, CPaintWatch): what the charges of the opening missed stops there. The default
    // skin's frame takes some milliseconds; the heaviest the charges let through take under a
    // second (measured: a 2,048 x 2,048 colour map under 0.25 s, 1,000 texts of 94 letters at
    // 1,000 pixels and more 0.5 to 1 s). 3 s leaves those room on a machine slower than that
    // and still ends a stall before a user takes the editor for hung. Unoptimised builds with
    // the sanitizers draw about ten times as slowly (the colour map: over 3 s), as the opening's
    // backstop allows for.
#ifdef __OPTIMIZE__
    static constexpr double MaxFrameProcessorSeconds = 3.0;
#else
    static constexpr double MaxFrameProcessorSeconds = 30.0;
#endif

    // The memory the process may grow by while the opening decodes its pictures: checked
    // where the engine allocates them, whatever their headers declared.
    static constexpr long long MaxMemoryGrowth = 1024LL * 1024 * 1024;

    CSkinOpeningBudget()
    {
        if (pthread_getcpuclockid(pthread_self(), &clock) != 0)
            clock = CLOCK_THREAD_CPUTIME_ID;
        startSeconds = ProcessorSeconds();
        startResidentBytes = ResidentBytes();
    }
    // The process's resident memory, in bytes (0 when it cannot be read).
    static long long ResidentBytes()
    {
        std::FILE* file = std::fopen("/proc/self/statm", "r");
        if (file == nullptr)
            return 0;
        long long pages = 0;
        long long resident = 0;
        const bool read = std::fscanf(file, "%lld %lld", &pages, &resident) == 2;
        std::fclose(file);
        return read ? resident * static_cast<long long>(sysconf(_SC_PAGESIZE)) : 0;
    }
    // Whether the process has grown by more than the opening's bound since it began.
    bool IsPastMemoryBound() const
    {
        const long long now = ResidentBytes();
        return now > 0 && now - startResidentBytes > memoryGrowthBound;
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
    long long startResidentBytes = 0;
    // Tests lower them.
    double processorSecondsBound = MaxProcessorSeconds;
    long long memoryGrowthBound = MaxMemoryGrowth;

    // What the opening's parses spent, and the items built while they ran.
    long long spent[SkinCostCount] = {};
    long long itemsSpent[SkinCostCount] = {};
    // A picture counts once an opening, by the file it leads to: the pictures the opening's
    // parses decode stay cached until a skin has loaded. A font likewise.
    std::set<std::string> picturePaths;
    std::set<std::string> fonts;

    long long& Spent(ESkinCost what)
    {
        return spent[static_cast<int>(what)];
    }
    long long& ItemsSpent(ESkinCost what)
    {
        return itemsSpent[static_cast<int>(what)];
    }
};

// Every quantity's bounds, in the order of ESkinCost.
inline constexpr CSkinCostBound SkinCostBounds[SkinCostCount] = {
    {"elements", CSkinLoadBudget::MaxElements, CSkinLoadBudget::MaxItemElements,
     CSkinOpeningBudget::MaxElements, CSkinOpeningBudget::MaxItemElements,
     EItemCharge::OwnShareHeld},
    {"bytes of attribute text", CSkinLoadBudget::MaxTextBytes, CSkinLoadBudget::MaxTextBytes,
     CSkinOpeningBudget::MaxTextBytes, 0, EItemCharge::OwnShareHeld},
    {"bytes of skin files", CSkinLoadBudget::MaxIncludedBytes, CSkinLoadBudget::MaxIncludedBytes,
     CSkinOpeningBudget::MaxIncludedBytes, 0, EItemCharge::OwnShareHeld},
    {"characters of entity text", CSkinLoadBudget::MaxEntityCharacters,
     CSkinLoadBudget::MaxEntityCharacters, CSkinOpeningBudget::MaxEntityCharacters, 0,
     EItemCharge::OwnShareHeld},
    {"formulas costing more than %lld (each formula 128, each character 1 and each token 3 more)",
     CSkinLoadBudget::MaxFormulaCharacters, CSkinLoadBudget::MaxFormulaCharacters,
     CSkinOpeningBudget::MaxFormulaCost, CSkinOpeningBudget::MaxItemFormulaCost,
     EItemCharge::OwnShareHeld},
    {"pictures", CSkinLoadBudget::MaxPictures, 0, CSkinOpeningBudget::MaxPictures, 0,
     EItemCharge::ParseShareKept},
    {"pixels of pictures", CSkinLoadBudget::MaxPicturePixels, 0,
     CSkinOpeningBudget::MaxPicturePixels, 0, EItemCharge::ParseShareKept},
    {"3D views", CSkinLoadBudget::MaxSurfaces, 0, CSkinOpeningBudget::MaxSurfaces, 0,
     EItemCharge::ParseShareHeld},
    {"distinct fonts", CSkinLoadBudget::MaxFonts, 0, CSkinOpeningBudget::MaxFonts, 0,
     EItemCharge::ParseShareKept},
    {"more than %lld pixels drawn a frame (each pixel of a widget's size 1, each sample of a "
     "plot or graph 8 and 3 more a token of its formula or 1 a function it evaluates, whichever "
     "is more, each character of a text 512)",
     CSkinLoadBudget::MaxDrawnPixels, 0, CSkinOpeningBudget::MaxDrawnPixels, 0,
     EItemCharge::ParseShareHeld},
    {"more than %lld samples of histories (each sample of a parameter's history 1, each "
     "history of a curve 65536)",
     CSkinLoadBudget::MaxHistorySamples, 0, CSkinOpeningBudget::MaxHistorySamples, 0,
     EItemCharge::ParseShareHeld},
};

// Every quantity has its line, and says how the collection items are charged for it.
constexpr bool EveryQuantityHasItsBounds()
{
    for (const CSkinCostBound& bound : SkinCostBounds)
        if (bound.counted == nullptr || bound.itemCharge == EItemCharge{})
            return false;
    return true;
}
static_assert(EveryQuantityHasItsBounds(), "a quantity of ESkinCost without its line");

inline std::string CSkinLoadBudget::UsedUpItemShare(long long cost, long long* bound) const
{
    const auto report = [bound](long long value, const std::string& what)
    {
        if (bound != nullptr)
            *bound = value;
        return what;
    };
    // Elements with the item's cost; every other quantity once it has reached its bound (an
    // item spends before it is counted: past the bound, no item may).
    if (itemNesting >= MaxItemNesting)
        return report(MaxItemNesting, "collections nested in one another");
    const int elements = static_cast<int>(ESkinCost::Elements);
    if (itemsSpent[elements] + cost > itemsLimit)
        return report(itemsLimit, "elements");
    if (opening != nullptr &&
        opening->itemsSpent[elements] + cost > CSkinOpeningBudget::MaxItemElements)
        return report(CSkinOpeningBudget::MaxItemElements, "elements in one opening");
    for (int i = elements + 1; i < SkinCostCount; ++i)
    {
        const CSkinCostBound& limits = SkinCostBounds[i];
        const std::string counted =
            i == static_cast<int>(ESkinCost::FormulaCost)   ? "units of formula cost"
            : i == static_cast<int>(ESkinCost::DrawnPixels) ? "pixels drawn a frame"
                                                            : limits.counted;
        const long long items = limits.IsShared() ? limits.parse : limits.items;
        if (items > 0 && (limits.IsShared() ? spent[i] : itemsSpent[i]) >= items)
            return report(items, counted);
        if (opening == nullptr)
            continue;
        const long long inOpening = limits.IsShared() ? limits.opening : limits.openingItems;
        if (inOpening > 0 &&
            (limits.IsShared() ? opening->spent[i] : opening->itemsSpent[i]) >= inOpening)
            return report(inOpening, counted + " in one opening");
    }
    return std::string();
}

inline void CSkinLoadBudget::SpendItemCost(long long cost)
{
    itemsSpent[static_cast<int>(ESkinCost::Elements)] += cost;
    if (opening != nullptr)
        opening->itemsSpent[static_cast<int>(ESkinCost::Elements)] += cost;
}

// Counts a collection item as being built while it lives (CSkinLoadBudget::itemNesting).
class CItemNestingScope
{
public:
    explicit CItemNestingScope(CSkinLoadBudget* budget) : budget(budget)
    {
        if (budget != nullptr)
            ++budget->itemNesting;
    }
    ~CItemNestingScope()
    {
        if (budget != nullptr)
            --budget->itemNesting;
    }
    CItemNestingScope(const CItemNestingScope&) = delete;
    CItemNestingScope& operator=(const CItemNestingScope&) = delete;

private:
    CSkinLoadBudget* budget;
};

// What one collection item spent of each quantity, given back whole when the item goes.
struct CItemSpending
{
    long long spent[SkinCostCount] = {};

    long long& operator[](ESkinCost what) { return spent[static_cast<int>(what)]; }
    long long operator[](ESkinCost what) const { return spent[static_cast<int>(what)]; }
};

// What one collection item took from a budget, given back when the item goes: of the items'
// share or of the parse's, as SkinCostBounds says of each quantity.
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
            for (int i = 0; i < SkinCostCount; ++i)
            {
                const CSkinCostBound& bound = SkinCostBounds[i];
                if (bound.IsHeldByItems())
                    (bound.IsShared() ? budget->spent : budget->itemsSpent)[i] -= held.spent[i];
            }
        }
        budget.reset();
        held = CItemSpending();
    }

private:
    TSkinLoadBudget budget;
    CItemSpending held;
};

} // namespace Orvex::SkinEngine

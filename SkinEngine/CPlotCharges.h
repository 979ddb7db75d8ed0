#pragma once

#include "SkinEngine/CSkinLoadBudget.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvex::SkinEngine
{

class CSkinParser;

// What the plots of a skin are charged, beyond the tokens of their formulas, for the function
// objects one of their samples evaluates (the curves a formula calls, a history's copies of its
// curve). That is known once the model is linked, and changes when a state applied later sets the
// curves and surfaces they show: each plot is charged as the skin opens (Charge) and counted again
// after a state (Recharge), so that a plot that has grown heavier than a frame may draw is
// refused as it would have been at its opening. Main (GUI) thread.
class CPlotCharges
{
public:
    // The function objects one sample evaluates, counted up to limit (a count past it may stop
    // anywhere beyond).
    using TCount = std::function<long long(long long limit)>;

    // A plot of element (read in file) whose samples were charged charged units each for their
    // formula as it opened; count reads the objects it shows, which must outlive this object or
    // its Clear.
    void Add(const char* element, const char* file, long long samples, long long charged,
             TCount count);
    // Charges the plots added since the last call from the parse's budget, once the model is
    // linked: false, the parse refused, past the bound.
    bool Charge(CSkinParser& parser);
    // Counts every charged plot again and charges the difference: '' within the bound, or the
    // refusal message naming the first plot that takes the skin past it (nothing is charged
    // then).
    std::string Recharge();
    void Clear();

private:
    friend class CItemPlotCharges;

    struct CEntry
    {
        std::string element;
        std::string file;
        long long samples;
        long long formula;
        // What one sample is charged now, the formula's units at least.
        long long functions;
        TCount count;
    };
    // What one sample of entry evaluates now, the formula's units at least, up to what passes
    // the bound whatever the rest.
    static long long Count(const CEntry& entry);
    // The charges Recharge counts: these, and those of the skin's living collection items.
    std::vector<CPlotCharges*> Counted();

    std::vector<CEntry> entries;
    std::size_t chargedEntries = 0;
    TSkinLoadBudget budget;
    // What Recharge added to the budget beyond Charge (less, when what the plots show shrank).
    long long recharged = 0;
};

// The plots a collection item's build charged, kept while the item lives: the skin's Recharge
// counts them with its own, and what that added is given back with the item (what the build
// charged is held by the item's expansion share). Main (GUI) thread.
class CItemPlotCharges
{
public:
    CItemPlotCharges() = default;
    ~CItemPlotCharges() { Release(); }
    CItemPlotCharges(const CItemPlotCharges&) = delete;
    CItemPlotCharges& operator=(const CItemPlotCharges&) = delete;

    // Keeps built's charged plots, counted from now on with the skin's.
    void Hold(CPlotCharges built);
    // The plots are counted no more (their widgets are going).
    void Release();

private:
    CPlotCharges charges;
};

} // namespace Orvex::SkinEngine

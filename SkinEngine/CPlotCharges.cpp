/*
 * Records what one sample of each plot costs and charges the drawn-pixel budget for whatever
 * exceeds the formula's units. Add only records; Charge pays for entries not yet charged and keeps
 * hold of the parse's budget, without which Recharge does nothing. Collection items register their
 * lists in that shared budget through CItemPlotCharges, so one Recharge recounts them too.
 */
#include "SkinEngine/CPlotCharges.h"

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/CSkinParserBudget.h"

#include <algorithm>
#include <utility>

namespace Orvex::SkinEngine
{

void CPlotCharges::Add(const char* element, const char* file, long long samples, long long charged,
                       TCount count)
{
    // Dropping plots without samples here is what lets Count divide by samples.
    if (samples > 0 && count)
    {
        entries.push_back({element != nullptr ? element : "", file != nullptr ? file : "", samples,
                           charged, charged, std::move(count)});
    }
}

long long CPlotCharges::Count(const CEntry& entry)
{
    // No count need go past what the whole frame may draw: beyond it the plot is refused
    // whatever the exact figure.
    const long long limit = entry.formula + CSkinLoadBudget::MaxDrawnPixels / entry.samples + 1;
    // With 1,048,576 samples and a formula of 6 units, limit is 6 + 64 + 1 = 71. A count of 500
    // becomes 71, and the 65 extra units a sample make 68,157,440, just past the bound of
    // 67,108,864.
    return std::max(entry.formula, std::min(entry.count(limit), limit));
}

bool CPlotCharges::Charge(CSkinParser& parser)
{
    budget = parser.GetPublicState().GetLoadBudget();
    for (; chargedEntries < entries.size(); ++chargedEntries)
    {
        if (parser.GetBudget().IsRefused())
        {
            return false;
        }
        CEntry& entry = entries[chargedEntries];
        entry.functions = Count(entry);
        // Only the excess over the formula is spent. On failure chargedEntries stays at this
        // entry, so Recharge leaves it out.
        if (entry.functions > entry.formula &&
            !parser.GetBudget().SpendDrawing(entry.samples * (entry.functions - entry.formula),
                                             entry.element.c_str()))
        {
            return false;
        }
    }
    return true;
}

std::vector<CPlotCharges*> CPlotCharges::Counted()
{
    std::vector<CPlotCharges*> counted(1, this);
    for (CPlotCharges* item : budget->itemPlotCharges)
    {
        if (item != this)
        {
            counted.push_back(item);
        }
    }
    return counted;
}

std::string CPlotCharges::Recharge()
{
    if (budget == nullptr)
    {
        return std::string();
    }
    const ESkinCost drawn = ESkinCost::DrawnPixels;
    const std::vector<CPlotCharges*> counted = Counted();
    std::vector<std::vector<long long>> counts(counted.size());
    // The new total and counts stay in locals until every plot has passed, so a refusal leaves all
    // entries unchanged.
    long long spent = budget->Spent(drawn);
    for (std::size_t c = 0; c < counted.size(); ++c)
    {
        const CPlotCharges& charges = *counted[c];
        counts[c].resize(charges.chargedEntries);
        for (std::size_t i = 0; i < charges.chargedEntries; ++i)
        {
            const CEntry& entry = charges.entries[i];
            counts[c][i] = Count(entry);
            spent += entry.samples * (counts[c][i] - entry.functions);
            if (counts[c][i] > entry.functions && spent > CSkinLoadBudget::MaxDrawnPixels)
            {
                const CSkinCostBound& bound = SkinCostBounds[static_cast<int>(drawn)];
                return CSkinParserBudget::RefusalText(entry.element.c_str(), bound.counted,
                                                      bound.parse, entry.file.c_str());
            }
        }
    }
    budget->Spent(drawn) = spent;
    for (std::size_t c = 0; c < counted.size(); ++c)
    {
        CPlotCharges& charges = *counted[c];
        for (std::size_t i = 0; i < charges.chargedEntries; ++i)
        {
            CEntry& entry = charges.entries[i];
            // With 1,000 samples, going from 5 to 8 functions adds 3,000; going back subtracts it
            // again.
            charges.recharged += entry.samples * (counts[c][i] - entry.functions);
            entry.functions = counts[c][i];
        }
    }
    return std::string();
}

void CPlotCharges::Clear()
{
    entries.clear();
    chargedEntries = 0;
    budget.reset();
    recharged = 0;
}

void CItemPlotCharges::Hold(CPlotCharges built)
{
    Release();
    charges = std::move(built);
    if (charges.budget != nullptr)
    {
        // The member's address is registered, not that of built, which ends with this call.
        charges.budget->itemPlotCharges.push_back(&charges);
    }
}

void CItemPlotCharges::Release()
{
    if (charges.budget != nullptr)
    {
        std::vector<CPlotCharges*>& held = charges.budget->itemPlotCharges;
        held.erase(std::remove(held.begin(), held.end(), &charges), held.end());
        // This must come before Clear, which zeroes recharged and drops the budget.
        charges.budget->Spent(ESkinCost::DrawnPixels) -= charges.recharged;
    }
    charges.Clear();
}

} // namespace Orvex::SkinEngine

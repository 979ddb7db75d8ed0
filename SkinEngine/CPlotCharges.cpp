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
        if (entry.functions > entry.formula &&
            !parser.GetBudget().SpendDrawing(entry.samples * (entry.functions - entry.formula),
                                             entry.element.c_str()))
        {
            return false;
        }
    }
    return true;
}

std::string CPlotCharges::Recharge()
{
    if (budget == nullptr)
    {
        return std::string();
    }
    const ESkinCost drawn = ESkinCost::DrawnPixels;
    std::vector<long long> counts(chargedEntries);
    long long spent = budget->Spent(drawn);
    for (std::size_t i = 0; i < chargedEntries; ++i)
    {
        const CEntry& entry = entries[i];
        counts[i] = Count(entry);
        spent += entry.samples * (counts[i] - entry.functions);
        if (counts[i] > entry.functions && spent > CSkinLoadBudget::MaxDrawnPixels)
        {
            const CSkinCostBound& bound = SkinCostBounds[static_cast<int>(drawn)];
            return CSkinParserBudget::RefusalText(entry.element.c_str(), bound.counted, bound.parse,
                                                  entry.file.c_str());
        }
    }
    budget->Spent(drawn) = spent;
    for (std::size_t i = 0; i < chargedEntries; ++i)
    {
        entries[i].functions = counts[i];
    }
    return std::string();
}

void CPlotCharges::Clear()
{
    entries.clear();
    chargedEntries = 0;
    budget.reset();
}

} // namespace Orvex::SkinEngine

#pragma once

#include <memory>

namespace Orvex::SkinEngine
{

// The elements that one skin may have built at a time: its parse, and every parser that builds
// items of its collections (then or later, however deeply nested), draw from the budget of that
// parse, so that collections inside collections cannot multiply the work. The thread that owns
// the skin; no lock.
struct CExpansionBudget
{
    explicit CExpansionBudget(long long limit) : limit(limit) {}
    long long used = 0;
    long long limit;
};
using TExpansionBudget = std::shared_ptr<CExpansionBudget>;

// What one collection item took from a budget, given back when the item goes.
class CExpansionShare
{
public:
    CExpansionShare() = default;
    ~CExpansionShare() { Release(); }
    CExpansionShare(const CExpansionShare&) = delete;
    CExpansionShare& operator=(const CExpansionShare&) = delete;

    void Hold(const TExpansionBudget& from, long long amount)
    {
        Release();
        budget = from;
        held = amount;
    }
    void Release()
    {
        if (budget != nullptr)
            budget->used -= held;
        budget.reset();
        held = 0;
    }

private:
    TExpansionBudget budget;
    long long held = 0;
};

} // namespace Orvex::SkinEngine

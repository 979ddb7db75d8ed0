#pragma once

namespace Orvex::Math::FunctionCount
{

// The most function objects a curve or surface built from others (by a link combining curves, by
// a formula taking another object's curve) may hold: each copy of it is whole, so curves that
// each take the one before twice would otherwise double what they hold at every step. Far above
// what any skin combines; a plot of such a curve still draws in milliseconds.
constexpr long long MaxCombined = 4096;

// The most levels of function objects nested in one another (IFunction::CountDepth) that a curve
// or surface built from others may have: copying, evaluating and deleting one recurses once a
// level, some 220 bytes of stack a level in the sanitizer build (a chain of 2,047 levels needed
// some 450 KB there), so that the editor draws and saves one at the bound with 160 KB of stack
// on every thread in that build (measured), well within the 512 KB a plug-in thread may have.
// Far above what any skin nests: a formula's own tree is at most 192 levels deep.
constexpr long long MaxDepth = 512;

// Whether function is within both bounds: its functions counted first, so that the depth is
// measured only on a tree of at most MaxCombined objects (a tree of shared halves is measured
// in a number of steps of its count, not of its size unfolded).
template <class F> bool IsWithinBounds(const F& function, long long maxDepth = MaxDepth)
{
    return function.CountFunctions(MaxCombined) <= MaxCombined &&
           function.CountDepth(maxDepth) <= maxDepth;
}

// count (of a holder, its own 1 included) with what member holds added, for the holders'
// CountFunctions: a null member adds nothing, and once count is past limit nothing further is
// looked at, so that a count never takes much more than limit steps.
template <class F> long long Add(long long count, const F* member, long long limit)
{
    if (member == nullptr || count > limit)
        return count;
    return count + member->CountFunctions(limit - count);
}

// depth (of a holder, its own level 1 included) with the levels member nests below it, for the
// holders' CountDepth: a null member adds nothing, and no member is looked at deeper than limit
// levels below the holder, so that a measure recurses at most limit levels however deep the
// tree.
template <class F> long long Deeper(long long depth, const F* member, long long limit)
{
    if (member == nullptr || limit <= 0 || depth > limit)
        return depth;
    const long long below = 1 + member->CountDepth(limit - 1);
    return below > depth ? below : depth;
}

} // namespace Orvex::Math::FunctionCount

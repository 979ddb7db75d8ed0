/*
 * Combines the curves of several sources into one operation and sets it on the targets.
 * UpdateTargets first measures the result, then fills the operation with clones, hands it out and
 * empties it again. Between updates the operation holds no curves, and the counting methods rely
 * on that.
 */
#include "datamodel/Objects/CMultipleCaptureCurveLink.h"

#include "math/CConstantFunction.h"
#include "math/FunctionCount.h"
#include "math/FunctionsLibrary.h"
#include "math/TFunctionsOperation.h"

namespace Orvex::DataModel::Objects
{

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : operation(new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>(0, 1)), pastBound(false)
{
}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink()
{
    delete operation;
}

void CMultipleCaptureCurveLink::SetCombineOperation(
    const Math::TNFunctionsAggregate<Math::IFunction>& prototype)
{
    Math::TNFunctionsAggregate<Math::IFunction>* copy = prototype.Clone();
    // Without a copy the link keeps combining with the operation it has.
    if (copy == nullptr)
    {
        return;
    }
    // The copy owns the clones of the prototype's entries, so emptying it deletes them.
    copy->SetCount(0);
    // UpdateTargets puts in clones that nobody else deletes, so the operation must own its
    // entries.
    copy->SetOwned(1);
    delete operation;
    operation = copy;
    Refresh();
}

long long CMultipleCaptureCurveLink::CountCombinedFunctions() const
{
    // The operation is empty at this point and adds just its own objects; the sources' are added
    // below.
    long long count = items.size() == 1 ? 0 : operation->CountFunctions(MaxFunctions);
    for (const CItem& item : items)
    {
        count = Math::FunctionCount::Add(count, &item.source->GetValue(), MaxFunctions);
    }
    return count;
}

long long CMultipleCaptureCurveLink::CountCombinedDepth() const
{
    // A single source is copied as it is; several are operands one level below the operation.
    const long long own = items.size() == 1 ? 0 : 1;
    long long depth = own;
    for (const CItem& item : items)
    {
        // Two sources of depth 1 and 3 give 1 + 3 = 4: the deepest operand decides, not the sum.
        const long long below = own + item.source->GetValue().CountDepth(MaxDepth);
        depth = below > depth ? below : depth;
    }
    return depth;
}

void CMultipleCaptureCurveLink::UpdateTargets(const TSource* changed)
{
    if (targets.empty())
    {
        return;
    }
    const bool withinBound =
        CountCombinedFunctions() <= MaxFunctions && CountCombinedDepth() <= MaxDepth;
    if (!withinBound || items.size() == 1)
    {
        // Stays set once true, even when later combinations fit again.
        pastBound = pastBound || !withinBound;
        const Math::CConstantFunction flat(0.0f);
        const Math::IFunction& value = withinBound ? items.front().source->GetValue() : flat;
        for (TTarget* target : targets)
        {
            // The object that caused the update already has its value; writing to it would send
            // its own change back to it.
            if (!IsSameObject(target, changed))
            {
                target->SetValue(value);
            }
        }
        return;
    }
    // With no sources this is 0, and the targets are given the empty operation.
    operation->SetCount(static_cast<int>(items.size()));
    int index = 0;
    for (const CItem& item : items)
    {
        operation->SetFunctionAt(index, item.source->GetValue().Clone());
        ++index;
    }
    for (TTarget* target : targets)
    {
        if (!IsSameObject(target, changed))
        {
            target->SetValue(*operation);
        }
    }
    // Deletes the clones, so a target must have made its own copy within SetValue.
    operation->SetCount(0);
}

} // namespace Orvex::DataModel::Objects

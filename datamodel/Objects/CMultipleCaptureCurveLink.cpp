#include "datamodel/Objects/CMultipleCaptureCurveLink.h"

#include "math/FunctionsLibrary.h"
#include "math/TFunctionsOperation.h"

namespace Orvex::DataModel::Objects
{

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : operation(new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>(0, 1))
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
    if (copy == nullptr)
    {
        return;
    }
    // The copy owns the clones of the prototype's entries, so emptying it deletes them.
    copy->SetCount(0);
    copy->SetOwned(1);
    delete operation;
    operation = copy;
    Refresh();
}

void CMultipleCaptureCurveLink::UpdateTargets(const TSource* changed)
{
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
    operation->SetCount(0);
}

} // namespace Orvex::DataModel::Objects

/*
 * Takes the values of two constants and passes them, in order, to a combining surface, afresh on
 * each call.
 */
#include "math/CConstantsCombination.h"

#include "core/Runtime/TClassRegistration.h"
#include "math/CConstant.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CConstantsCombination, IConstant> registration;
}

// Two separate constants are needed: with owned 1 each is deleted on its own, so a single one in
// both places would be deleted twice.
CConstantsCombination::CConstantsCombination()
    : TNFunctionsCombination<IConstant>(new CConstant(0.0f), new CConstant(0.0f),
                                        CreateDefaultCombineFunction(), 1)
{
}

CConstantsCombination::CConstantsCombination(const IConstant* func1, const IConstant* func2,
                                             const IBinaryFunction* combineFunction, int owned)
    : TNFunctionsCombination<IConstant>(func1, func2, combineFunction, owned)
{
}

const char* CConstantsCombination::GetClassId() const
{
    return ClassId;
}

float CConstantsCombination::GetValue() const
{
    const float a = func1->GetValue();
    const float b = func2->GetValue();
    // With values 2 and 6 and the average surface, this gives 4.
    return combineFunction->Evaluate(a, b);
}

IConstant* CConstantsCombination::Clone() const
{
    return new CConstantsCombination(*this);
}

IConstant* CConstantsCombination::CreateDefaultOperand() const
{
    // Newly allocated on each call, so the caller has to take ownership.
    return new CConstant(0.0f);
}

} // namespace Orvex::Math

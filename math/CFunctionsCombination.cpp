/*
 * Evaluates two curves at the same x and hands both results to a two-argument function. The base
 * class holds the three members; this class adds the evaluation, the class id and the default
 * operand.
 */
#include "math/CFunctionsCombination.h"

#include "core/Runtime/TClassRegistration.h"
#include "math/TFunction.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CFunctionsCombination, IFunction> registration;

const IFunction* SharedIdentity()
{
    return TFunction<&FunctionsLibrary::Identity>::GetInstance();
}
} // namespace

// With both operands the identity, x = 3 gives (3 + 3) * 0.5 = 3. The members are shared
// instances, hence owned 0.
CFunctionsCombination::CFunctionsCombination()
    : TNFunctionsCombination<IFunction>(SharedIdentity(), SharedIdentity(),
                                        TBinaryFunction<&FunctionsLibrary::Average>::GetInstance(),
                                        0)
{
}

CFunctionsCombination::CFunctionsCombination(const IFunction* func1, const IFunction* func2,
                                             const IBinaryFunction* combineFunction, int owned)
    : TNFunctionsCombination<IFunction>(func1, func2, combineFunction, owned)
{
}

const char* CFunctionsCombination::GetClassId() const
{
    return ClassId;
}

float CFunctionsCombination::Evaluate(float x) const
{
    const float a = func1->Evaluate(x);
    const float b = func2->Evaluate(x);
    // The argument order matters: with Difference, a = 5 and b = 2 give 3, not -3.
    return combineFunction->Evaluate(a, b);
}

IFunction* CFunctionsCombination::Clone() const
{
    return new CFunctionsCombination(*this);
}

IFunction* CFunctionsCombination::CreateDefaultOperand() const
{
    // The shared instance is const and used elsewhere, so the caller gets a copy it may change.
    return SharedIdentity()->Clone();
}

} // namespace Orvex::Math

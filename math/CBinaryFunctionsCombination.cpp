/*
 * Evaluates two surfaces at the same point and feeds their values, in order, to a third surface;
 * the base class holds the three members.
 */
#include "math/CBinaryFunctionsCombination.h"

#include "core/Runtime/TClassRegistration.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CBinaryFunctionsCombination, IBinaryFunction> registration;

const IBinaryFunction* SharedAverage()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance();
}
} // namespace

// One shared instance fills all three places, so the flag must be 0: with 1 it would be deleted
// more than once.
CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination<IBinaryFunction>(SharedAverage(), SharedAverage(), SharedAverage(), 0)
{
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination(const IBinaryFunction* func1,
                                                         const IBinaryFunction* func2,
                                                         const IBinaryFunction* combineFunction,
                                                         int owned)
    : TNFunctionsCombination<IBinaryFunction>(func1, func2, combineFunction, owned)
{
}

const char* CBinaryFunctionsCombination::GetClassId() const
{
    return ClassId;
}

float CBinaryFunctionsCombination::Evaluate(float x, float y) const
{
    const float a = func1->Evaluate(x, y);
    const float b = func2->Evaluate(x, y);
    // The order of a and b matters for a combining surface such as a difference: 5 and 3 give 2,
    // swapped they give -2.
    return combineFunction->Evaluate(a, b);
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const
{
    return new CBinaryFunctionsCombination(*this);
}

IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultOperand() const
{
    // A clone, because the caller receives a pointer it may modify, and the shared average must
    // stay untouched.
    return SharedAverage()->Clone();
}

} // namespace Orvex::Math

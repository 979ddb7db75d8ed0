/*
 * Passes a value through a list of curves, each taking the result of the one before.
 */
#include "math/CFunctionsComposition.h"

#include "core/Runtime/TClassRegistration.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CFunctionsComposition, IFunction> registration;
}

CFunctionsComposition::CFunctionsComposition(int count, int owned)
    : TNFunctionsAggregate<IFunction>(count, owned)
{
}

const char* CFunctionsComposition::GetClassId() const
{
    return ClassId;
}

float CFunctionsComposition::Evaluate(float x) const
{
    // With the entries Square, null and Negate, x = 3 becomes 9, stays 9, then ends as -9; the
    // reverse order would give 9.
    float v = x;
    for (int i = 0; i < functions.count; ++i)
    {
        const IFunction* entry = functions.data[i];
        if (entry != nullptr)
            v = entry->Evaluate(v);
    }
    return v;
}

CFunctionsComposition* CFunctionsComposition::Clone() const
{
    return new CFunctionsComposition(*this);
}

} // namespace Orvex::Math

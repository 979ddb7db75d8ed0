#pragma once

#include "math/IFunction.h"
#include "math/TNFunctionsCombination.h"

namespace Orvex::Math
{

// The curve c(f1(x), f2(x)): a surface applied to the values of two curves. The formula
// compiler makes one per two-operand operator on curves, owning its members (owned 1). A
// factory-made object borrows the shared identity curve twice and the shared average surface,
// so it evaluates to x.
class CFunctionsCombination : public TNFunctionsCombination<IFunction>
{
public:
    static constexpr const char* ClassId = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";
    static const char* GetStaticClassId() { return ClassId; }

    CFunctionsCombination();
    // Members are taken as given and must not be null; owned 1: the combination deletes them.
    CFunctionsCombination(const IFunction* func1, const IFunction* func2,
                          const IBinaryFunction* combineFunction, int owned);
    CFunctionsCombination(const CFunctionsCombination& other) = default;

    const char* GetClassId() const override;
    float Evaluate(float x) const override;
    IFunction* Clone() const override;
    // A new clone of the identity curve.
    IFunction* CreateDefaultOperand() const override;
};

} // namespace Orvex::Math

#pragma once

#include "math/IBinaryFunction.h"
#include "math/TNFunctionsCombination.h"

namespace Orvex::Math
{

// The surface c(f1(x, y), f2(x, y)): a surface applied to the values of two surfaces. The
// formula compiler makes one per two-operand operator on surfaces, owning its members (owned
// 1). A factory-made object borrows the shared average surface for all three members, so it
// evaluates to (x + y) / 2.
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction>
{
public:
    static constexpr const char* ClassId = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";
    static const char* GetStaticClassId() { return ClassId; }

    CBinaryFunctionsCombination();
    // Members are taken as given and must not be null; owned 1: the combination deletes them.
    CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                const IBinaryFunction* combineFunction, int owned);
    CBinaryFunctionsCombination(const CBinaryFunctionsCombination& other) = default;

    const char* GetClassId() const override;
    float Evaluate(float x, float y) const override;
    IBinaryFunction* Clone() const override;
    // A new clone of the average surface.
    IBinaryFunction* CreateDefaultOperand() const override;
};

} // namespace Orvex::Math

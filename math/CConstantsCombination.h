#pragma once

#include "math/IConstant.h"
#include "math/TNFunctionsCombination.h"

namespace Orvex::Math
{

// The constant c(k1, k2): a surface applied to the values of two constants, recomputed on every
// GetValue. The formula compiler makes one per two-operand operator between constants, owning
// its members (owned 1). A factory-made object owns two constants 0 and a clone of the average
// surface, so its value is 0.
class CConstantsCombination : public TNFunctionsCombination<IConstant>
{
public:
    static constexpr const char* ClassId = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";
    static const char* GetStaticClassId() { return ClassId; }

    CConstantsCombination();
    // Members are taken as given and must not be null; owned 1: the combination deletes them.
    CConstantsCombination(const IConstant* func1, const IConstant* func2,
                          const IBinaryFunction* combineFunction, int owned);
    CConstantsCombination(const CConstantsCombination& other) = default;

    const char* GetClassId() const override;
    float GetValue() const override;
    IConstant* Clone() const override;
    // A new constant 0.
    IConstant* CreateDefaultOperand() const override;
};

} // namespace Orvex::Math

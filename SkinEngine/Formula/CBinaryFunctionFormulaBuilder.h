#pragma once

#include "SkinEngine/Formula/TLocalFormulaBuilder.h"
#include "core/Core/CCharString.h"
#include "math/IBinaryFunction.h"

namespace Orvex::SkinEngine::Formula
{

// Builds a formula into a surface f(x, y) of two named variables. It knows the names "pi", the
// first variable's and the second variable's, tested in this order (case-sensitive).
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Math::IBinaryFunction>
{
public:
    // The names are copied; null or empty matches no identifier.
    CBinaryFunctionFormulaBuilder(const char* xName, const char* yName);

    Math::IBinaryFunction* BuildParameter(FormulaNode* paramNode) override;
    Math::IBinaryFunction* BuildComposition(FormulaNode* node, Math::IFunction* function) override;
    Math::IBinaryFunction* BuildFunctionCall(FormulaNode* identNode) override;
    Math::IBinaryFunction* BuildBinaryFunctionCall(FormulaNode* identNode) override;

private:
    Core::CCharString xName;
    Core::CCharString yName;
};

} // namespace Orvex::SkinEngine::Formula

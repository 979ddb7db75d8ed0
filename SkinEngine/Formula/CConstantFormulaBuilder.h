#pragma once

#include "SkinEngine/Formula/TLocalFormulaBuilder.h"
#include "math/IConstant.h"

namespace Orvex::SkinEngine::Formula
{

// Builds a formula into a constant (a number). It knows no names but "pi".
class CConstantFormulaBuilder : public TLocalFormulaBuilder<Math::IConstant>
{
public:
    CConstantFormulaBuilder() = default;

    Math::IConstant* BuildParameter(FormulaNode* paramNode) override;
    Math::IConstant* BuildComposition(FormulaNode* node, Math::IFunction* function) override;
    Math::IConstant* BuildFunctionCall(FormulaNode* identNode) override;
    Math::IConstant* BuildBinaryFunctionCall(FormulaNode* identNode) override;
};

} // namespace Orvex::SkinEngine::Formula

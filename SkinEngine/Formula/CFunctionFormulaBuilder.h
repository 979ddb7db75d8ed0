#pragma once

#include "SkinEngine/Formula/TLocalFormulaBuilder.h"
#include "core/Core/CCharString.h"
#include "math/IFunction.h"

namespace Orvex::SkinEngine::Formula
{

// Builds a formula into a curve f(v) of one named variable. It knows the names "pi" and the
// variable's (case-sensitive; "pi" wins).
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Math::IFunction>
{
public:
    // The name is copied; null or empty matches no identifier.
    explicit CFunctionFormulaBuilder(const char* variableName);

    Math::IFunction* BuildParameter(FormulaNode* paramNode) override;
    Math::IFunction* BuildComposition(FormulaNode* node, Math::IFunction* function) override;
    Math::IFunction* BuildFunctionCall(FormulaNode* identNode) override;
    Math::IFunction* BuildBinaryFunctionCall(FormulaNode* identNode) override;

private:
    Core::CCharString variableName;
};

} // namespace Orvex::SkinEngine::Formula

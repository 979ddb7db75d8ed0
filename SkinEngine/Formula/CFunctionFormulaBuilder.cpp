/*
 * Resolves the names in a formula of one variable, giving a number for pi and the identity curve
 * for the variable, and passes compositions and calls on to inherited helpers.
 */
#include "SkinEngine/Formula/CFunctionFormulaBuilder.h"

#include "math/FunctionsLibrary.h"
#include "math/TFunction.h"

#include <cstring>

namespace Orvex::SkinEngine::Formula
{

CFunctionFormulaBuilder::CFunctionFormulaBuilder(const char* variableName)
    : variableName(variableName)
{
}

Math::IFunction* CFunctionFormulaBuilder::BuildParameter(FormulaNode* paramNode)
{
    const char* name = GetParameterName(paramNode);
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, "pi") == 0)
        return MakeNumber(Pi);
    // The length test keeps an empty variable name from matching an empty identifier. The variable
    // itself is the curve f(v) = v; it is cloned because whoever receives the compiled formula
    // deletes it, which must not hit the instance GetInstance answers.
    if (variableName.GetLength() > 0 && variableName.IsEqualTo(name))
        return Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance()->Clone();
    return nullptr;
}

Math::IFunction* CFunctionFormulaBuilder::BuildComposition(FormulaNode* node,
                                                           Math::IFunction* function)
{
    return BuildPlainComposition(node, function);
}

Math::IFunction* CFunctionFormulaBuilder::BuildFunctionCall(FormulaNode* identNode)
{
    return BuildBuiltInFunctionCall(identNode);
}

Math::IFunction* CFunctionFormulaBuilder::BuildBinaryFunctionCall(FormulaNode* identNode)
{
    return BuildBuiltInBinaryFunctionCall(identNode);
}

} // namespace Orvex::SkinEngine::Formula

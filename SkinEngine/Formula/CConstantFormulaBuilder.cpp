/*
 * Builds formulas that contain no variables into a single constant, leaving compositions and
 * function calls to the shared helpers of the base class.
 */
#include "SkinEngine/Formula/CConstantFormulaBuilder.h"

#include <cstring>

namespace Orvex::SkinEngine::Formula
{

Math::IConstant* CConstantFormulaBuilder::BuildParameter(FormulaNode* paramNode)
{
    const char* name = GetParameterName(paramNode);
    // The comparison is case-sensitive, so PI is unknown; like a missing name, it gives null.
    if (name != nullptr && std::strcmp(name, "pi") == 0)
        return MakeNumber(Pi);
    return nullptr;
}

Math::IConstant* CConstantFormulaBuilder::BuildComposition(FormulaNode* node,
                                                           Math::IFunction* function)
{
    return BuildPlainComposition(node, function);
}

Math::IConstant* CConstantFormulaBuilder::BuildFunctionCall(FormulaNode* identNode)
{
    return BuildBuiltInFunctionCall(identNode);
}

Math::IConstant* CConstantFormulaBuilder::BuildBinaryFunctionCall(FormulaNode* identNode)
{
    return BuildBuiltInBinaryFunctionCall(identNode);
}

} // namespace Orvex::SkinEngine::Formula

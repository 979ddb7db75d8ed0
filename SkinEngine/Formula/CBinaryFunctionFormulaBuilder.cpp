/*
 * Decides what an identifier means in a formula of two variables and leaves compositions and
 * function calls to the shared helpers of the base class.
 */
#include "SkinEngine/Formula/CBinaryFunctionFormulaBuilder.h"

#include "math/FunctionsLibrary.h"
#include "math/TBinaryFunction.h"

#include <cstring>

namespace Orvex::SkinEngine::Formula
{

namespace
{
bool IsNamed(const Core::CCharString& variableName, const char* name)
{
    // The length test keeps an unset variable name from matching an empty identifier.
    return variableName.GetLength() > 0 && variableName.IsEqualTo(name);
}
} // namespace

CBinaryFunctionFormulaBuilder::CBinaryFunctionFormulaBuilder(const char* xName, const char* yName)
    : xName(xName), yName(yName)
{
}

Math::IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildParameter(FormulaNode* paramNode)
{
    const char* name = GetParameterName(paramNode);
    if (name == nullptr)
        return nullptr;
    // The order decides clashes: a variable named pi is hidden by the constant, and if both
    // variables share a name, the first one wins.
    if (std::strcmp(name, "pi") == 0)
        return MakeNumber(Pi);
    if (IsNamed(xName, name))
        return Math::TBinaryFunction<&Math::FunctionsLibrary::X>::GetInstance()->Clone();
    if (IsNamed(yName, name))
        return Math::TBinaryFunction<&Math::FunctionsLibrary::Y>::GetInstance()->Clone();
    // Null tells the caller that the name is unknown here.
    return nullptr;
}

Math::IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildComposition(FormulaNode* node,
                                                                       Math::IFunction* function)
{
    return BuildPlainComposition(node, function);
}

Math::IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildFunctionCall(FormulaNode* identNode)
{
    return BuildBuiltInFunctionCall(identNode);
}

Math::IBinaryFunction*
CBinaryFunctionFormulaBuilder::BuildBinaryFunctionCall(FormulaNode* identNode)
{
    return BuildBuiltInBinaryFunctionCall(identNode);
}

} // namespace Orvex::SkinEngine::Formula

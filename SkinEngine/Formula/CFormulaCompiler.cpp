#include "SkinEngine/Formula/CFormulaCompiler.h"

#include "SkinEngine/Formula/CBinaryFunctionFormulaBuilder.h"
#include "SkinEngine/Formula/CConstantFormulaBuilder.h"
#include "SkinEngine/Formula/CFormulaParse.h"
#include "SkinEngine/Formula/CFunctionFormulaBuilder.h"
#include "SkinEngine/Formula/CParametrizedBinaryFunctionFormulaBuilder.h"
#include "SkinEngine/Formula/CParametrizedFunctionFormulaBuilder.h"
#include "SkinEngine/Formula/TParametrizedFunction.h"
#include "SkinEngine/Formula/TParametrizedFunctionFormulaBuilder.h"

#include <memory>

namespace Orvex::SkinEngine::Formula
{

namespace
{
// Parses formula and walks its tree with builder. The parse, and with it every tree node, is
// released before the result is handed back.
template <class I, class Builder> I* Walk(const char* formula, Builder& builder)
{
    if (formula == nullptr)
        return nullptr;
    CFormulaParse parse(formula);
    FormulaNode* tree = parse.Parse();
    if (tree == nullptr)
        return nullptr;
    return builder.Build(tree);
}

// An exception (an allocation failure while the builder makes objects) gives null like any other
// failure, and never reaches the caller.
template <class I, class Builder, class... Names> I* Compile(const char* formula, Names... names)
{
    try
    {
        Builder builder(names...);
        return Walk<I>(formula, builder);
    }
    catch (...)
    {
        return nullptr;
    }
}

// The same with a parametrized builder over a new target, which becomes the result when the walk
// succeeds and is deleted otherwise, with the lists of the failed walk.
template <class I, class Builder, class... Names>
Math::TIParametrizedFunction<I>* CompileParametrized(const char* formula, Names... names)
{
    try
    {
        std::unique_ptr<TParametrizedFunction<I>> target(new TParametrizedFunction<I>());
        Builder builder(names..., target.get());
        I* function = Walk<I>(formula, builder);
        if (function == nullptr)
            return nullptr;
        target->SetFunction(function);
        return target.release();
    }
    catch (...)
    {
        return nullptr;
    }
}

// The parametrized constant builder has no names: its target is its only argument.
struct CParametrizedConstantFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Math::IConstant>
{
    explicit CParametrizedConstantFormulaBuilder(TParametrizedFunction<Math::IConstant>* target)
        : TParametrizedFunctionFormulaBuilder<Math::IConstant>(target)
    {
    }
};
} // namespace

Math::IConstant* CFormulaCompiler::CompileConstantFormula(const char* formula) const
{
    return Compile<Math::IConstant, CConstantFormulaBuilder>(formula);
}

Math::TIParametrizedFunction<Math::IConstant>*
CFormulaCompiler::CompileParametrizedConstantFormula(const char* formula) const
{
    return CompileParametrized<Math::IConstant, CParametrizedConstantFormulaBuilder>(formula);
}

Math::IFunction* CFormulaCompiler::CompileFunctionFormula(const char* formula,
                                                          const char* variableName) const
{
    return Compile<Math::IFunction, CFunctionFormulaBuilder>(formula, variableName);
}

Math::TIParametrizedFunction<Math::IFunction>*
CFormulaCompiler::CompileParametrizedFunctionFormula(const char* formula,
                                                     const char* variableName) const
{
    return CompileParametrized<Math::IFunction, CParametrizedFunctionFormulaBuilder>(formula,
                                                                                     variableName);
}

Math::TIParametrizedFunction<Math::IBinaryFunction>*
CFormulaCompiler::CompileParametrizedBinaryFunctionFormula(const char* formula, const char* xName,
                                                           const char* yName) const
{
    return CompileParametrized<Math::IBinaryFunction, CParametrizedBinaryFunctionFormulaBuilder>(
        formula, xName, yName);
}

} // namespace Orvex::SkinEngine::Formula

#pragma once

#include "SkinEngine/Formula/CBinaryFunctionFormulaBuilder.h"
#include "SkinEngine/Formula/CConstantFormulaBuilder.h"
#include "SkinEngine/Formula/CFunctionFormulaBuilder.h"
#include "SkinEngine/Formula/TParametrizedFunction.h"

namespace Orvex::SkinEngine::Formula
{

// The plain builder of each kind.
template <class I> struct TPlainFormulaBuilder;
template <> struct TPlainFormulaBuilder<Math::IConstant>
{
    using Type = CConstantFormulaBuilder;
};
template <> struct TPlainFormulaBuilder<Math::IFunction>
{
    using Type = CFunctionFormulaBuilder;
};
template <> struct TPlainFormulaBuilder<Math::IBinaryFunction>
{
    using Type = CBinaryFunctionFormulaBuilder;
};

// A builder of kind I that turns every name the plain builder cannot resolve into a placeholder
// registered in its target: a bare name into a value parameter (a number, 0), a call of one
// argument into a function parameter (a curve proxy over the argument), a call of two arguments
// into a binary-function parameter (a surface proxy combining them). Built-in names are reserved
// only for their own number of arguments: sin(a, b) is a binary-function parameter. The walk is
// the plain builder's. The target is not owned; without one, names fail as in the plain builder.
template <class I>
class TParametrizedFunctionFormulaBuilder : protected TPlainFormulaBuilder<I>::Type
{
public:
    using Base = typename TPlainFormulaBuilder<I>::Type;

    // names: those of the plain builder (none for a constant, the variable's for a curve, x's and
    // y's for a surface).
    template <class... Names>
    explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<I>* target, Names... names)
        : Base(names...), target(target)
    {
    }

    using Base::Build;

    I* BuildParameter(FormulaNode* paramNode) override;
    I* BuildFunctionCall(FormulaNode* identNode) override;
    I* BuildBinaryFunctionCall(FormulaNode* identNode) override;

private:
    TParametrizedFunction<I>* target;
};

extern template class TParametrizedFunctionFormulaBuilder<Math::IConstant>;
extern template class TParametrizedFunctionFormulaBuilder<Math::IFunction>;
extern template class TParametrizedFunctionFormulaBuilder<Math::IBinaryFunction>;

} // namespace Orvex::SkinEngine::Formula

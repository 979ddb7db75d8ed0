#include "SkinEngine/Formula/TParametrizedFunctionFormulaBuilder.h"

#include "SkinEngine/Formula/TFormulaObjects.h"

#include <memory>

namespace Orvex::SkinEngine::Formula
{

template <class I> I* TParametrizedFunctionFormulaBuilder<I>::BuildParameter(FormulaNode* paramNode)
{
    if (I* resolved = Base::BuildParameter(paramNode))
        return resolved;
    const char* name = Base::GetParameterName(paramNode);
    if (target == nullptr || name == nullptr)
        return nullptr;
    using CNumber = typename TParametrizedFunction<I>::CNumber;
    std::unique_ptr<CNumber> placeholder(new CNumber(0.0f));
    if (!target->AddParameter(name, placeholder.get()))
        return nullptr;
    return placeholder.release();
}

// A built-in name goes to the plain builder alone: trying it as a parameter after the plain
// builder failed on its argument would build that argument again, and nested calls would then
// cost twice as much per level.
template <class I>
I* TParametrizedFunctionFormulaBuilder<I>::BuildFunctionCall(FormulaNode* identNode)
{
    const char* name = Base::GetCallName(identNode, 1);
    if (name == nullptr)
        return nullptr;
    if (Base::IsBuiltInFunction(name))
        return Base::BuildFunctionCall(identNode);
    if (target == nullptr)
        return nullptr;
    // Registered before the argument is built, so that the lists follow the walk.
    std::unique_ptr<Math::CFunctionProxy> proxy(new Math::CFunctionProxy());
    if (!target->AddFunctionParameter(name, proxy.get()))
        return nullptr;
    std::unique_ptr<I> a(this->Build(CFormulaTree::GetChild(identNode, 0)));
    if (!a)
        return nullptr;
    I* composition = TFormulaObjects<I>::MakeComposition(proxy.get(), a.get());
    proxy.release();
    a.release();
    return composition;
}

template <class I>
I* TParametrizedFunctionFormulaBuilder<I>::BuildBinaryFunctionCall(FormulaNode* identNode)
{
    const char* name = Base::GetCallName(identNode, 2);
    if (name == nullptr)
        return nullptr;
    if (Base::IsBuiltInBinaryFunction(name))
        return Base::BuildBinaryFunctionCall(identNode);
    if (target == nullptr)
        return nullptr;
    std::unique_ptr<Math::CBinaryFunctionProxy> proxy(new Math::CBinaryFunctionProxy());
    if (!target->AddBinaryFunctionParameter(name, proxy.get()))
        return nullptr;
    std::unique_ptr<I> a(this->Build(CFormulaTree::GetChild(identNode, 0)));
    std::unique_ptr<I> b(this->Build(CFormulaTree::GetChild(identNode, 1)));
    if (!a || !b)
        return nullptr;
    I* combination = TFormulaObjects<I>::MakeCombination(a.get(), b.get(), proxy.get());
    proxy.release();
    a.release();
    b.release();
    return combination;
}

template class TParametrizedFunctionFormulaBuilder<Math::IConstant>;
template class TParametrizedFunctionFormulaBuilder<Math::IFunction>;
template class TParametrizedFunctionFormulaBuilder<Math::IBinaryFunction>;

} // namespace Orvex::SkinEngine::Formula

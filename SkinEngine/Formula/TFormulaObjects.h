#pragma once

#include "math/CBinaryFunctionComposition.h"
#include "math/CBinaryFunctionsCombination.h"
#include "math/CConstant.h"
#include "math/CConstantBinaryFunction.h"
#include "math/CConstantComposition.h"
#include "math/CConstantFunction.h"
#include "math/CConstantsCombination.h"
#include "math/CFunctionsCombination.h"
#include "math/CFunctionsComposition.h"
#include "math/IBinaryFunction.h"
#include "math/IConstant.h"
#include "math/IFunction.h"

namespace Orvex::SkinEngine::Formula
{

// The math objects that a formula of kind I (IConstant, IFunction or IBinaryFunction) is built
// from: its numbers (CNumber, also the placeholder of a value parameter), its operator nodes (a
// combination of two operands by a surface) and its one-argument calls (a curve composed over an
// operand). Each Make takes its arguments over (they are deleted with the new object) and answers
// a new object that the caller owns.
template <class I> struct TFormulaObjects;

template <> struct TFormulaObjects<Math::IConstant>
{
    using CNumber = Math::CConstant;

    static Math::IConstant* MakeCombination(Math::IConstant* a, Math::IConstant* b,
                                            Math::IBinaryFunction* combineFunction)
    {
        return new Math::CConstantsCombination(a, b, combineFunction, 1);
    }

    static Math::IConstant* MakeComposition(Math::IFunction* function, Math::IConstant* a)
    {
        return new Math::CConstantComposition(function, a, 1);
    }
};

template <> struct TFormulaObjects<Math::IFunction>
{
    using CNumber = Math::CConstantFunction;

    static Math::IFunction* MakeCombination(Math::IFunction* a, Math::IFunction* b,
                                            Math::IBinaryFunction* combineFunction)
    {
        return new Math::CFunctionsCombination(a, b, combineFunction, 1);
    }

    // The composition applies its entries in order: the operand first, then the function.
    static Math::IFunction* MakeComposition(Math::IFunction* function, Math::IFunction* a)
    {
        Math::CFunctionsComposition* composition = new Math::CFunctionsComposition(2, 1);
        composition->SetFunctionAt(0, a);
        composition->SetFunctionAt(1, function);
        return composition;
    }
};

template <> struct TFormulaObjects<Math::IBinaryFunction>
{
    using CNumber = Math::CConstantBinaryFunction;

    static Math::IBinaryFunction* MakeCombination(Math::IBinaryFunction* a,
                                                  Math::IBinaryFunction* b,
                                                  Math::IBinaryFunction* combineFunction)
    {
        return new Math::CBinaryFunctionsCombination(a, b, combineFunction, 1);
    }

    static Math::IBinaryFunction* MakeComposition(Math::IFunction* function,
                                                  Math::IBinaryFunction* a)
    {
        return new Math::CBinaryFunctionComposition(function, a, 1);
    }
};

} // namespace Orvex::SkinEngine::Formula

/*
 * Turns a parsed formula tree into nested math objects by recursive descent. Build reads a node's
 * type and either makes a number, hands the node to a virtual operation of the derived builder, or
 * combines two operands with an operator surface; the Build... helpers call Build again for the
 * children. A null result travels up the same path, and each level frees what it already holds.
 * Names of built-in functions are resolved here against fixed lists, with no state kept between
 * calls.
 */
#include "SkinEngine/Formula/TLocalFormulaBuilder.h"

#include "SkinEngine/Formula/FormulaToken.h"
#include "SkinEngine/Formula/TFormulaObjects.h"
#include "core/Core/CCharString.h"
#include "math/FunctionsLibrary.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Orvex::SkinEngine::Formula
{

namespace
{
using Math::FunctionsLibrary;

// F is a template argument, so each library function gets its own parameterless creator, whose
// address fits a plain function pointer in the table below.
template <float (*F)(float)> Math::IFunction* CloneCurve()
{
    // A clone is needed because the object built around it deletes it; the instance itself must
    // never be handed to a tree.
    return Math::TFunction<F>::GetInstance()->Clone();
}

template <float (*F)(float, float)> Math::IBinaryFunction* CloneSurface()
{
    return Math::TBinaryFunction<F>::GetInstance()->Clone();
}

// Pairs a formula name with its creator; no curve is created until create is called.
struct CBuiltInCurve
{
    const char* name;
    Math::IFunction* (*create)();
};

// CreateBuiltInFunction and IsBuiltInFunction both search this table, so a new row makes a name
// buildable and reserved at once. Matching is exact and case-sensitive.
const CBuiltInCurve builtInCurves[] = {
    {"exp", &CloneCurve<&FunctionsLibrary::Exp>},
    {"log", &CloneCurve<&FunctionsLibrary::Log>},
    {"cosh", &CloneCurve<&FunctionsLibrary::Cosh>},
    {"sinh", &CloneCurve<&FunctionsLibrary::Sinh>},
    {"tanh", &CloneCurve<&FunctionsLibrary::Tanh>},
    {"sqrt", &CloneCurve<&FunctionsLibrary::SquareRoot>},
    {"cos", &CloneCurve<&FunctionsLibrary::Cos>},
    {"sin", &CloneCurve<&FunctionsLibrary::Sin>},
    {"tan", &CloneCurve<&FunctionsLibrary::Tan>},
    {"floor", &CloneCurve<&FunctionsLibrary::Floor>},
    {"ceil", &CloneCurve<&FunctionsLibrary::Ceil>},
    {"round", &CloneCurve<&FunctionsLibrary::Round>},
    {"abs", &CloneCurve<&FunctionsLibrary::Abs>},
};

// The surface combining the two operands of an operator node; null for any other node type.
Math::IBinaryFunction* CreateOperator(int type)
{
    switch (type)
    {
    case FormulaToken::kOr:
        return CloneSurface<&FunctionsLibrary::Or>();
    case FormulaToken::kAnd:
        return CloneSurface<&FunctionsLibrary::And>();
    case FormulaToken::kEquals:
        return CloneSurface<&FunctionsLibrary::Equality>();
    case FormulaToken::kNotEquals:
        return CloneSurface<&FunctionsLibrary::NotEqual>();
    case FormulaToken::kLowerThan:
        return CloneSurface<&FunctionsLibrary::LowerThan>();
    case FormulaToken::kLowerThanEqual:
        return CloneSurface<&FunctionsLibrary::LowerThanEqual>();
    case FormulaToken::kGreaterThan:
        return CloneSurface<&FunctionsLibrary::GreaterThan>();
    case FormulaToken::kGreaterThanEqual:
        return CloneSurface<&FunctionsLibrary::GreaterThanEqual>();
    case FormulaToken::kPlus:
        return CloneSurface<&FunctionsLibrary::Sum>();
    case FormulaToken::kMinus:
        return CloneSurface<&FunctionsLibrary::Difference>();
    case FormulaToken::kMult:
        return CloneSurface<&FunctionsLibrary::Product>();
    case FormulaToken::kDiv:
        return CloneSurface<&FunctionsLibrary::Division>();
    case FormulaToken::kPow:
        return CloneSurface<&FunctionsLibrary::Power>();
    default:
        return nullptr;
    }
}

// The float nearest to a literal's value. Literals are never negative; a value beyond the float
// range becomes infinity as IEEE rounding would make it (a plain conversion would be undefined).
float NearestFloat(double value)
{
    // The midpoint between FLT_MAX, (2 - 2^-23) * 2^127, and the next step, 2^128. It has an exact
    // double form, so the comparison itself adds no rounding.
    const double roundsToInfinity = (2.0 - std::ldexp(1.0, -24)) * std::ldexp(1.0, 127);
    // The midpoint itself counts as infinity, because a tie goes to the even neighbour, which here
    // is 2^128.
    if (value >= roundsToInfinity)
        return std::numeric_limits<float>::infinity();
    // Values above FLT_MAX but below the midpoint round down; they must not reach the cast.
    if (value > FLT_MAX)
        return FLT_MAX;
    return static_cast<float>(value);
}
} // namespace

// Each case either returns a finished object or null. For example, a kPlus node over the literals
// 1 and 2 passes the switch, gets the Sum surface and becomes a combination of two number objects.
template <class I> I* TLocalFormulaBuilder<I>::Build(FormulaNode* node)
{
    const int type = CFormulaTree::GetType(node);
    switch (type)
    {
    case FormulaToken::kParam:
        return BuildParameter(node);
    case FormulaToken::kNegate:
        // The curve is created before the operand is known to build, so BuildComposition has to
        // delete it on failure.
        return BuildComposition(node, CloneCurve<&FunctionsLibrary::Negate>());
    case FormulaToken::kNot:
        return BuildComposition(node, CloneCurve<&FunctionsLibrary::Not>());
    case FormulaToken::kInteger:
    case FormulaToken::kFloat:
        return BuildNumber(node);
    case FormulaToken::kBoolean:
        return BuildBoolean(node);
    case FormulaToken::kIdent:
        // The argument count alone picks the operation, before the name is looked at: min with one
        // argument goes to BuildFunctionCall. No arguments, or three and more, give null.
        switch (CFormulaTree::GetChildCount(node))
        {
        case 1:
            return BuildFunctionCall(node);
        case 2:
            return BuildBinaryFunctionCall(node);
        default:
            return nullptr;
        }
    default:
        break;
    }
    // Operator nodes; MOD, STRING and DATETIME are accepted by the language but have no value.
    Math::IBinaryFunction* combineFunction = CreateOperator(type);
    // Checked before any child is built, so a node without a surface costs no walk of its subtree.
    if (combineFunction == nullptr)
        return nullptr;
    return BuildCombination(node, combineFunction);
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildCombination(FormulaNode* node,
                                             Math::IBinaryFunction* combineFunction)
{
    // Held from the first line so that every early return deletes the surface.
    std::unique_ptr<Math::IBinaryFunction> combine(combineFunction);
    if (CFormulaTree::GetChildCount(node) != 2)
        return nullptr;
    std::unique_ptr<I> a(Build(CFormulaTree::GetChild(node, 0)));
    // Child 1 is built even when child 0 gave null. Separate statements fix the order, left before
    // right, which a derived builder that registers names during the walk relies on.
    std::unique_ptr<I> b(Build(CFormulaTree::GetChild(node, 1)));
    if (!a || !b)
        return nullptr;
    // The pointers are released only after the new object exists: if its creation throws, the
    // three parts are still freed here, and afterwards the combination is their only owner.
    I* combination = TFormulaObjects<I>::MakeCombination(a.get(), b.get(), combine.get());
    a.release();
    b.release();
    combine.release();
    return combination;
}

template <class I> Math::IFunction* TLocalFormulaBuilder<I>::CreateBuiltInFunction(const char* name)
{
    // GetCallName answers null for a wrong argument count, and that null may arrive here directly.
    if (name == nullptr)
        return nullptr;
    for (const CBuiltInCurve& curve : builtInCurves)
    {
        if (std::strcmp(curve.name, name) == 0)
            return curve.create();
    }
    return nullptr;
}

template <class I>
Math::IBinaryFunction* TLocalFormulaBuilder<I>::CreateBuiltInBinaryFunction(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // These two names are also spelled out in IsBuiltInBinaryFunction; change both together, or a
    // reserved name could fail to build.
    if (std::strcmp(name, "min") == 0)
        return CloneSurface<&FunctionsLibrary::Min>();
    if (std::strcmp(name, "max") == 0)
        return CloneSurface<&FunctionsLibrary::Max>();
    return nullptr;
}

// Answers without creating a curve, so a derived builder can decide how to treat a name before it
// builds any argument.
template <class I> bool TLocalFormulaBuilder<I>::IsBuiltInFunction(const char* name)
{
    if (name == nullptr)
        return false;
    for (const CBuiltInCurve& curve : builtInCurves)
    {
        if (std::strcmp(curve.name, name) == 0)
            return true;
    }
    return false;
}

template <class I> bool TLocalFormulaBuilder<I>::IsBuiltInBinaryFunction(const char* name)
{
    return name != nullptr && (std::strcmp(name, "min") == 0 || std::strcmp(name, "max") == 0);
}

template <class I> I* TLocalFormulaBuilder<I>::MakeNumber(float value)
{
    return new typename TFormulaObjects<I>::CNumber(value);
}

template <class I> const char* TLocalFormulaBuilder<I>::GetParameterName(FormulaNode* paramNode)
{
    if (CFormulaTree::GetChildCount(paramNode) != 1)
        return nullptr;
    return CFormulaTree::GetText(CFormulaTree::GetChild(paramNode, 0));
}

template <class I>
const char* TLocalFormulaBuilder<I>::GetCallName(FormulaNode* identNode, int argumentCount)
{
    // Keeps a built-in tied to its own argument count: sin with two arguments yields no name when
    // one argument is asked for.
    if (CFormulaTree::GetChildCount(identNode) != argumentCount)
        return nullptr;
    return CFormulaTree::GetText(identNode);
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildPlainComposition(FormulaNode* node, Math::IFunction* function)
{
    std::unique_ptr<Math::IFunction> applied(function);
    if (CFormulaTree::GetChildCount(node) != 1)
        return nullptr;
    // Goes through Build, so the operand may be any subtree, including another call.
    std::unique_ptr<I> a(Build(CFormulaTree::GetChild(node, 0)));
    if (!a)
        return nullptr;
    I* composition = TFormulaObjects<I>::MakeComposition(applied.get(), a.get());
    applied.release();
    a.release();
    return composition;
}

template <class I> I* TLocalFormulaBuilder<I>::BuildBuiltInFunctionCall(FormulaNode* identNode)
{
    Math::IFunction* function = CreateBuiltInFunction(GetCallName(identNode, 1));
    if (function == nullptr)
        return nullptr;
    // Calls the virtual operation, so a derived builder's own way of composing also applies to
    // built-in curves.
    return BuildComposition(identNode, function);
}

template <class I>
I* TLocalFormulaBuilder<I>::BuildBuiltInBinaryFunctionCall(FormulaNode* identNode)
{
    Math::IBinaryFunction* combineFunction = CreateBuiltInBinaryFunction(GetCallName(identNode, 2));
    if (combineFunction == nullptr)
        return nullptr;
    // From here min and max are handled exactly like an operator node, with the surface taken
    // over.
    return BuildCombination(identNode, combineFunction);
}

template <class I> I* TLocalFormulaBuilder<I>::BuildNumber(FormulaNode* node)
{
    const char* text = CFormulaTree::GetText(node);
    if (text == nullptr)
        return nullptr;
    double value = 0.0;
    // Integer and float literals both pass through double, then round once to float: 16777217
    // becomes 16777216. Text that does not convert makes the formula null.
    if (!Core::CCharString(text).ToDouble(value))
        return nullptr;
    return MakeNumber(NearestFloat(value));
}

template <class I> I* TLocalFormulaBuilder<I>::BuildBoolean(FormulaNode* node)
{
    const char* text = CFormulaTree::GetText(node);
    if (text == nullptr)
        return nullptr;
    // Booleans are the numbers 1 and 0, so they can be operands of arithmetic too; any other
    // spelling, such as True, gives null.
    if (std::strcmp(text, "true") == 0)
        return MakeNumber(1.0f);
    if (std::strcmp(text, "false") == 0)
        return MakeNumber(0.0f);
    return nullptr;
}

// The member definitions live in this source file and the header declares these instantiations
// extern, so users link against these three. Another kind would need a line here, one in the
// header and its own TFormulaObjects specialization.
template class TLocalFormulaBuilder<Math::IConstant>;
template class TLocalFormulaBuilder<Math::IFunction>;
template class TLocalFormulaBuilder<Math::IBinaryFunction>;

} // namespace Orvex::SkinEngine::Formula

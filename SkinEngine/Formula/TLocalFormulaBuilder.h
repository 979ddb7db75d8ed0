#pragma once

#include "SkinEngine/Formula/CFormulaTree.h"
#include "math/IBinaryFunction.h"
#include "math/IConstant.h"
#include "math/IFunction.h"

namespace Orvex::SkinEngine::Formula
{

// Root of the builders that turn a parsed formula's tree into a math object of kind I
// (IConstant, IFunction or IBinaryFunction). Every node becomes one object (a number, a clone of a
// catalogue function, a combination or a composition), nested as the nodes are; the object of a
// node owns those of its children. Every operation answers a new object owned by the caller, or
// null: a node that cannot be built makes the whole formula null, and nothing built for it is left
// behind. The walk (Build) dispatches to the four virtual operations, so a derived builder changes
// how names resolve without changing the walk. The walk recurses once per tree level: callers walk
// only trees whose depth they have bounded (CFormulaParse does). Builders live on the stack of one
// compilation, on its thread, and are never deleted through this root.
template <class I> class TLocalFormulaBuilder
{
public:
    // The float nearest to pi, the value of the name "pi" in every builder.
    static constexpr float Pi = 3.14159274f;

    // The object for the subtree under node, or null.
    I* Build(FormulaNode* node);
    // node must have exactly two children: builds child 0, then child 1, and answers the kind's
    // combination of the two by combineFunction, which it takes over (deleted on failure too).
    I* BuildCombination(FormulaNode* node, Math::IBinaryFunction* combineFunction);

    // A PARAM node: a bare name.
    virtual I* BuildParameter(FormulaNode* paramNode) = 0;
    // Builds the node's only child and applies function to it; function is taken over (deleted on
    // failure too).
    virtual I* BuildComposition(FormulaNode* node, Math::IFunction* function) = 0;
    // A call with one argument (an IDENT node with one child).
    virtual I* BuildFunctionCall(FormulaNode* identNode) = 0;
    // A call with two arguments.
    virtual I* BuildBinaryFunctionCall(FormulaNode* identNode) = 0;

    // A clone of the catalogue curve called name in formulas (exp, log, cosh, sinh, tanh, sqrt,
    // cos, sin, tan, floor, ceil, round, abs), or null; the caller owns it.
    static Math::IFunction* CreateBuiltInFunction(const char* name);
    // A clone of the catalogue surface called name in formulas (min, max), or null.
    static Math::IBinaryFunction* CreateBuiltInBinaryFunction(const char* name);
    // Whether name is one of those (names are reserved only for their own number of arguments).
    static bool IsBuiltInFunction(const char* name);
    static bool IsBuiltInBinaryFunction(const char* name);

protected:
    TLocalFormulaBuilder() = default;
    ~TLocalFormulaBuilder() = default;
    TLocalFormulaBuilder(const TLocalFormulaBuilder&) = default;
    TLocalFormulaBuilder& operator=(const TLocalFormulaBuilder&) = default;

    // The kind's number object.
    static I* MakeNumber(float value);
    // The name of a PARAM node: the text of its only child; null for any other shape.
    static const char* GetParameterName(FormulaNode* paramNode);
    // The name of a call with argumentCount arguments; null for another count or no text.
    static const char* GetCallName(FormulaNode* identNode, int argumentCount);

    // What the plain builders do for BuildComposition, BuildFunctionCall (the built-in curves)
    // and BuildBinaryFunctionCall (min and max).
    I* BuildPlainComposition(FormulaNode* node, Math::IFunction* function);
    I* BuildBuiltInFunctionCall(FormulaNode* identNode);
    I* BuildBuiltInBinaryFunctionCall(FormulaNode* identNode);

private:
    static I* BuildNumber(FormulaNode* node);
    static I* BuildBoolean(FormulaNode* node);
};

extern template class TLocalFormulaBuilder<Math::IConstant>;
extern template class TLocalFormulaBuilder<Math::IFunction>;
extern template class TLocalFormulaBuilder<Math::IBinaryFunction>;

} // namespace Orvex::SkinEngine::Formula

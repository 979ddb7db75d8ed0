#pragma once

#include "math/IBinaryFunction.h"
#include "math/IConstant.h"
#include "math/IFunction.h"
#include "math/TIParametrizedFunction.h"

namespace Orvex::SkinEngine::Formula
{

// Compiles one formula text of a skin into a constant, a curve f(v), or, with named parameters
// that stay adjustable, a constant, a curve or a surface f(x, y). Each call runs the whole pipeline
// (lexer, parser, tree walk), releases everything it made and answers a new object that the caller
// owns and deletes, or null: for a null text, a syntax error, a text nesting too deeply, or a
// formula that does not build (an unknown name, a string, a date, "%"). Nothing is logged but the
// runtime's diagnostics on the standard error stream; callers write their own message on null.
// Stateless: make one on the stack for a call, on the thread that reads the skin. A null variable
// name matches no identifier; names are not kept after the call.
class CFormulaCompiler
{
public:
    Math::IConstant* CompileConstantFormula(const char* formula) const;
    Math::TIParametrizedFunction<Math::IConstant>*
    CompileParametrizedConstantFormula(const char* formula) const;
    Math::IFunction* CompileFunctionFormula(const char* formula, const char* variableName) const;
    Math::TIParametrizedFunction<Math::IFunction>*
    CompileParametrizedFunctionFormula(const char* formula, const char* variableName) const;
    Math::TIParametrizedFunction<Math::IBinaryFunction>*
    CompileParametrizedBinaryFunctionFormula(const char* formula, const char* xName,
                                             const char* yName) const;
};

} // namespace Orvex::SkinEngine::Formula

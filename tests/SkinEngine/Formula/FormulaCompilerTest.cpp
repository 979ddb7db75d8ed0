/*
 * Runs texts through the compile operations of CFormulaCompiler and checks which of them give an
 * object, how identifiers bind to variables or parameters, and how very long or malformed input is
 * handled. CompileAll tries one text with five operations and keeps only whether each succeeded;
 * ExpectNone uses it to demand five refusals. The other tests hold on to the compiled objects, set
 * parameters through the wrapper and evaluate the function inside it.
 */
#include "SkinEngine/Formula/CFormulaCompiler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Orvex::Math::IBinaryFunction;
using Orvex::Math::IConstant;
using Orvex::Math::IFunction;
using Orvex::Math::TIParametrizedFunction;
using Orvex::SkinEngine::Formula::CFormulaCompiler;

// Whether each of the five operations gives an object for text.
struct CResults
{
    bool constant;
    bool parametrizedConstant;
    bool curve;
    bool parametrizedCurve;
    bool parametrizedSurface;
};

// The curves are compiled with the variable x and the surface with x and y, so in other operations
// those names are unknown or become parameters. The objects are freed on return; only the flags
// leave.
CResults CompileAll(const char* text)
{
    const CFormulaCompiler compiler;
    std::unique_ptr<IConstant> constant(compiler.CompileConstantFormula(text));
    std::unique_ptr<TIParametrizedFunction<IConstant>> parametrizedConstant(
        compiler.CompileParametrizedConstantFormula(text));
    std::unique_ptr<IFunction> curve(compiler.CompileFunctionFormula(text, "x"));
    std::unique_ptr<TIParametrizedFunction<IFunction>> parametrizedCurve(
        compiler.CompileParametrizedFunctionFormula(text, "x"));
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> parametrizedSurface(
        compiler.CompileParametrizedBinaryFunctionFormula(text, "x", "y"));
    // The values are matched to the fields of CResults by position. As all are bool, a changed
    // order would still compile and report the wrong operation.
    return {constant != nullptr, parametrizedConstant != nullptr, curve != nullptr,
            parametrizedCurve != nullptr, parametrizedSurface != nullptr};
}

// The label is separate because the text may be null or tens of thousands of characters long,
// neither of which suits a failure message.
void ExpectNone(const char* text, const char* label)
{
    const CResults results = CompileAll(text);
    EXPECT_FALSE(results.constant) << label;
    EXPECT_FALSE(results.parametrizedConstant) << label;
    EXPECT_FALSE(results.curve) << label;
    EXPECT_FALSE(results.parametrizedCurve) << label;
    EXPECT_FALSE(results.parametrizedSurface) << label;
}

TEST(FormulaCompiler, EveryOperationRefusesMissingAndIncompleteTexts)
{
    ExpectNone(nullptr, "null text");
    // In 2 ; 3 the semicolon is no token, which leaves two numbers side by side and so no formula.
    // In x + 'abc' the string is at fault even where x is a variable or a parameter.
    const char* texts[] = {"",      "   ",       "1 +",  "2 ; 3", "'abc'", "#2010-01-01#",
                           "5 % 2", "x + 'abc'", "(((1)"};
    for (const char* text : texts)
        ExpectNone(text, text);
}

TEST(FormulaCompiler, EveryOperationCompilesAPlainNumber)
{
    // The stray semicolon is dropped and 1 + 2 remains. A formula without identifiers suits every
    // operation, whatever variables it was offered.
    const CResults results = CompileAll("1 + 2;");
    EXPECT_TRUE(results.constant);
    EXPECT_TRUE(results.parametrizedConstant);
    EXPECT_TRUE(results.curve);
    EXPECT_TRUE(results.parametrizedCurve);
    EXPECT_TRUE(results.parametrizedSurface);

    std::unique_ptr<IConstant> constant(CFormulaCompiler().CompileConstantFormula("1 + 2;"));
    ASSERT_NE(nullptr, constant);
    EXPECT_FLOAT_EQ(3.0f, constant->GetValue());
}

TEST(FormulaCompiler, VariableNameSelectsTheIdentifierOfTheVariable)
{
    const CFormulaCompiler compiler;
    std::unique_ptr<IFunction> curve(compiler.CompileFunctionFormula("t * 2", "t"));
    ASSERT_NE(nullptr, curve);
    EXPECT_FLOAT_EQ(3.0f, curve->Evaluate(1.5f));
    // The unique_ptr frees the object should one be returned against expectation.
    EXPECT_EQ(nullptr, std::unique_ptr<IFunction>(compiler.CompileFunctionFormula("x", "t")));
    // No variable name: no identifier is the variable.
    EXPECT_EQ(nullptr, std::unique_ptr<IFunction>(compiler.CompileFunctionFormula("x", nullptr)));
    EXPECT_EQ(nullptr, std::unique_ptr<IFunction>(compiler.CompileFunctionFormula("x", "")));

    // With parameters, an identifier that is no variable becomes a value parameter.
    std::unique_ptr<TIParametrizedFunction<IFunction>> formula(
        compiler.CompileParametrizedFunctionFormula("x", nullptr));
    ASSERT_NE(nullptr, formula);
    EXPECT_TRUE(formula->SetParameter("x", 4.0f));
    // The argument 1 has no effect: x is a parameter here, so the curve is the constant 4.
    EXPECT_FLOAT_EQ(4.0f, formula->GetFunction()->Evaluate(1.0f));

    // Only b is a variable, the first one, and a becomes a parameter. SetParameter therefore
    // refuses b, and evaluating gives 10 - 3 = 7; the second argument, 100, is read by no
    // identifier.
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
        compiler.CompileParametrizedBinaryFunctionFormula("a - b", "b", nullptr));
    ASSERT_NE(nullptr, surface);
    EXPECT_TRUE(surface->SetParameter("a", 10.0f));
    EXPECT_FALSE(surface->SetParameter("b", 1.0f));
    EXPECT_FLOAT_EQ(7.0f, surface->GetFunction()->Evaluate(3.0f, 100.0f));
}

TEST(FormulaCompiler, ParametersChangeTheCompiledObjectsValue)
{
    std::unique_ptr<TIParametrizedFunction<IConstant>> formula(
        CFormulaCompiler().CompileParametrizedConstantFormula("gain * 2 + offset"));
    ASSERT_NE(nullptr, formula);
    // A borrowed pointer, owned by formula. It is fetched once, before any parameter is set, so
    // the checks below show that SetParameter changes this very object: 0 * 2 + 0 = 0, then 1.5 *
    // 2 + 0 = 3, then 3 - 1 = 2.
    IConstant* value = formula->GetFunction();
    ASSERT_NE(nullptr, value);
    EXPECT_FLOAT_EQ(0.0f, value->GetValue());
    EXPECT_TRUE(formula->SetParameter("gain", 1.5f));
    EXPECT_FLOAT_EQ(3.0f, value->GetValue());
    EXPECT_TRUE(formula->SetParameter("offset", -1.0f));
    EXPECT_FLOAT_EQ(2.0f, value->GetValue());
    // The object stays the same one.
    EXPECT_EQ(value, formula->GetFunction());
}

TEST(FormulaCompiler, ResultDoesNotDependOnTheTextAfterTheCall)
{
    std::string text = "x * x";
    std::unique_ptr<IFunction> curve(CFormulaCompiler().CompileFunctionFormula(text.c_str(), "x"));
    // Same length, so the characters are overwritten in place. A curve still reading the caller's
    // buffer would now find only exclamation marks.
    text.assign(text.size(), '!');
    ASSERT_NE(nullptr, curve);
    EXPECT_FLOAT_EQ(9.0f, curve->Evaluate(3.0f));
}

TEST(FormulaCompiler, HostileTextsFailCleanly)
{
    // Each text is large enough to exhaust the stack of a parser that recursed without a bound;
    // the expected outcome is a plain null from each operation.
    const std::string deep = std::string(30000, '(') + "1" + std::string(30000, ')');
    ExpectNone(deep.c_str(), "deep parentheses");
    std::string chain = "1";
    for (int i = 0; i < 30000; ++i)
        chain += "+1";
    ExpectNone(chain.c_str(), "long chain");
    std::string calls;
    for (int i = 0; i < 30000; ++i)
        calls += "f(";
    ExpectNone(calls.c_str(), "unclosed calls");
    // Many lexical errors: each is counted, few are shown.
    std::string garbage;
    // A single & is no token, so what remains is a long run of 1 1 1 with no operators, which is
    // not a formula.
    for (int i = 0; i < 20000; ++i)
        garbage += "1&";
    ExpectNone(garbage.c_str(), "many lexical errors");
    // The three odd bytes are dropped and 1+2 remains. The final zero is needed because an array
    // filled from single characters gets no terminator of its own.
    const char bytes[] = {'1', '+', '\x01', '\x7f', '\xff', '2', '\0'};
    std::unique_ptr<IConstant> constant(CFormulaCompiler().CompileConstantFormula(bytes));
    ASSERT_NE(nullptr, constant);
    EXPECT_FLOAT_EQ(3.0f, constant->GetValue());
}

} // namespace

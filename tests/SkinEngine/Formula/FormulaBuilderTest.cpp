/*
 * Compiles formula texts and checks the numbers they give, as constants, as curves of one variable
 * and as surfaces of two. The helpers hand each text to a temporary CFormulaCompiler and take
 * ownership of the pointer it returns, where null means the text was refused. The tests walk
 * tables of rows, requiring an object before evaluating it and adding the formula or function name
 * to a failure. The last test turns to texts that must be refused.
 */
#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "math/FunctionsLibrary.h"
#include "math/TFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace
{

using Orvex::Math::IBinaryFunction;
using Orvex::Math::IConstant;
using Orvex::Math::IFunction;
using Orvex::Math::TIParametrizedFunction;
using Orvex::SkinEngine::Formula::CFormulaCompiler;

const float inf = std::numeric_limits<float>::infinity();

// The compiler is gone when this returns, so the tests that read the value also rely on the
// compiled object needing nothing from it.
std::unique_ptr<IConstant> Constant(const std::string& formula)
{
    return std::unique_ptr<IConstant>(CFormulaCompiler().CompileConstantFormula(formula.c_str()));
}

std::unique_ptr<IFunction> Curve(const std::string& formula, const char* variable = "x")
{
    return std::unique_ptr<IFunction>(
        CFormulaCompiler().CompileFunctionFormula(formula.c_str(), variable));
}

// Surfaces are compiled only with parameters; without names they are plain surfaces.
std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>
Surface(const std::string& formula, const char* x = "x", const char* y = "y")
{
    // The result is a wrapper, not the surface: values are read through GetFunction(), which stays
    // owned by the wrapper, so the wrapper has to be kept while evaluating.
    return std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>(
        CFormulaCompiler().CompileParametrizedBinaryFunctionFormula(formula.c_str(), x, y));
}

// Several rows pin down grouping. 2^3^2 is (2^3)^2 = 8^2 = 64, not 2^9 = 512. -2^2 is (-2)^2 = 4,
// because the sign binds tighter than the power. not 1 = 0 is (not 1) = 0, so 0 = 0 gives 1. 1 or
// 1 and 0 is 1, where plain left-to-right reading would give 0. Logical operators take nonzero
// operands, negative ones included, as true and give exactly 1 or 0.
TEST(FormulaBuilder, ConstantsEvaluateToHandComputedValues)
{
    // 400 nines exceed the range of both float and double, so the literal has to become infinity
    // instead of being refused. The string is a named local because a row keeps its c_str() and it
    // must outlive the table.
    const std::string beyondFloatRange(400, '9');
    const struct
    {
        const char* formula;
        float value;
    } rows[] = {
        {"2 + 3 * 4", 14.0f},
        {"(2 + 3) * 4", 20.0f},
        {"1 - 2 - 3", -4.0f},
        {"12 / 3 / 2", 2.0f},
        {"10 / 4", 2.5f},
        {"2^3^2", 64.0f},
        {"2 ^ 0.5", std::sqrt(2.0f)},
        {"-2^2", 4.0f},
        {"-(2^2)", -4.0f},
        {"-(-2)", 2.0f},
        {"2 * -3", -6.0f},
        {"007", 7.0f},
        {".5 + 1.25", 1.75f},
        {"pi", 3.14159274f},
        {"2 * pi", 6.28318548f},
        {"true", 1.0f},
        {"false", 0.0f},
        {"1 < 2", 1.0f},
        {"2 < 2", 0.0f},
        {"2 <= 2", 1.0f},
        {"3 <= 2", 0.0f},
        {"3 > 2", 1.0f},
        {"2 > 2", 0.0f},
        {"2 >= 2", 1.0f},
        {"1 >= 2", 0.0f},
        {"1 = 1", 1.0f},
        {"1 == 2", 0.0f},
        {"2 != 2", 0.0f},
        {"2 <> 3", 1.0f},
        {"1 and 0", 0.0f},
        {"-1 && 2", 1.0f},
        {"0 or 0", 0.0f},
        {"0 || -3", 1.0f},
        {"not 0", 1.0f},
        {"!5", 0.0f},
        {"not 1 = 0", 1.0f},
        {"!(1 = 0)", 1.0f},
        {"1 + 2 < 4 and 2 * 3 = 6", 1.0f},
        {"0 or 1 and 0", 0.0f},
        {"1 or 1 and 0", 1.0f},
        // Comparisons chain from the left: (3 > 2) > 1 is 1 > 1.
        {"3 > 2 > 1", 0.0f},
        {"1 < 2 < 3", 1.0f},
        {"min(3, -1)", -1.0f},
        {"max(3, -1)", 3.0f},
        {"max(min(1, 2), 1.5) + 1", 2.5f},
        {"1 + 2;", 3.0f},
        // Integer literals above 2^24 round to the nearest float.
        {"16777217", 16777216.0f},
        {"1 / 0", inf},
        {beyondFloatRange.c_str(), inf},
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<IConstant> constant = Constant(row.formula);
        // ASSERT rather than EXPECT, since the next line dereferences the pointer; a refused
        // formula therefore ends the test and the later rows do not run.
        ASSERT_NE(nullptr, constant) << "formula: " << row.formula;
        EXPECT_FLOAT_EQ(row.value, constant->GetValue()) << "formula: " << row.formula;
    }
}

TEST(FormulaBuilder, EveryBuiltInFunctionWorksForConstantsCurvesAndSurfaces)
{
    // Two results are conventions worth keeping: sqrt of a negative number gives 0 rather than
    // NaN, and round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    const struct
    {
        const char* name;
        float argument;
        float value;
    } rows[] = {
        {"exp", 0.5f, std::exp(0.5f)},
        {"log", 2.0f, std::log(2.0f)},
        {"cosh", 0.5f, std::cosh(0.5f)},
        {"sinh", 0.5f, std::sinh(0.5f)},
        {"tanh", 0.5f, std::tanh(0.5f)},
        {"sqrt", 2.25f, 1.5f},
        {"sqrt", -4.0f, 0.0f},
        {"cos", 1.0f, std::cos(1.0f)},
        {"sin", 1.0f, std::sin(1.0f)},
        {"tan", 1.0f, std::tan(1.0f)},
        {"floor", -1.5f, -2.0f},
        {"ceil", -1.5f, -1.0f},
        {"round", 2.5f, 3.0f},
        {"round", -2.5f, -3.0f},
        {"abs", -3.0f, 3.0f},
    };
    for (const auto& row : rows)
    {
        const std::string name = row.name;
        // std::to_string writes six decimals, so -1.5 becomes floor(-1.500000), with the sign
        // applied by the formula's own unary minus. An argument with more decimals would be cut
        // here but not in the curve and surface checks below, and the three would no longer test
        // the same number.
        const std::string argument = std::to_string(std::fabs(row.argument));
        const std::string sign = row.argument < 0.0f ? "-" : "";
        std::unique_ptr<IConstant> constant = Constant(name + "(" + sign + argument + ")");
        ASSERT_NE(nullptr, constant) << name;
        EXPECT_FLOAT_EQ(row.value, constant->GetValue()) << name;

        std::unique_ptr<IFunction> curve = Curve(name + "(v)", "v");
        ASSERT_NE(nullptr, curve) << name;
        EXPECT_FLOAT_EQ(row.value, curve->Evaluate(row.argument)) << name;

        auto surface = Surface(name + "(x - y)");
        ASSERT_NE(nullptr, surface) << name;
        // x is the argument plus 1 and y is 1, so x - y gives the argument back: for -1.5 it is
        // -0.5 - 1. This puts an expression of both variables inside the call.
        EXPECT_FLOAT_EQ(row.value, surface->GetFunction()->Evaluate(row.argument + 1.0f, 1.0f))
            << name;
    }
}

TEST(FormulaBuilder, CurvesEvaluateTheirVariable)
{
    // A variable name may hold a dot, as in gain.db, and a formula that never mentions its
    // variable, such as 7, is still a valid curve.
    const struct
    {
        const char* formula;
        const char* variable;
        float x;
        float value;
    } rows[] = {
        {"x * x + 1", "x", 3.0f, 10.0f},
        {"-x", "x", 2.0f, -2.0f},
        {"2 ^ -x", "x", 2.0f, 0.25f},
        {"x > 0.5", "x", 0.75f, 1.0f},
        {"sin(x) + pi", "x", 0.0f, 3.14159274f},
        {"t * 2", "t", 1.5f, 3.0f},
        {"gain.db + 1", "gain.db", 1.0f, 2.0f},
        {"max(x, 0)", "x", -1.0f, 0.0f},
        {"7", "x", 100.0f, 7.0f},
        // "pi" is tested first: a variable called pi is never reached.
        {"pi", "pi", 0.0f, 3.14159274f},
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<IFunction> curve = Curve(row.formula, row.variable);
        ASSERT_NE(nullptr, curve) << "formula: " << row.formula;
        EXPECT_FLOAT_EQ(row.value, curve->Evaluate(row.x)) << "formula: " << row.formula;
    }
    std::unique_ptr<IFunction> identity = Curve("x");
    ASSERT_NE(nullptr, identity);
    // Compares class ids, not values: a bare variable has to compile to the library's own Identity
    // function, and another curve that merely returns x would fail.
    EXPECT_STREQ(
        Orvex::Math::TFunction<&Orvex::Math::FunctionsLibrary::Identity>::GetStaticClassId(),
        identity->GetClassId());
}

TEST(FormulaBuilder, SurfacesEvaluateTheirTwoVariables)
{
    // y - x with 3 and 4 gives 1 only if the arguments arrive in the declared order; swapped, it
    // would be -1.
    const struct
    {
        const char* formula;
        const char* x;
        const char* y;
        float xValue;
        float yValue;
        float value;
    } rows[] = {
        {"x * y", "x", "y", 3.0f, 4.0f, 12.0f},
        {"y - x", "x", "y", 3.0f, 4.0f, 1.0f},
        {"a / b", "a", "b", 1.0f, 4.0f, 0.25f},
        {"max(x, y) - min(x, y)", "x", "y", -2.0f, 3.0f, 5.0f},
        {"x < y or x = 0", "x", "y", 0.0f, -1.0f, 1.0f},
        // With two equal names the first variable wins.
        {"v", "v", "v", 5.0f, 7.0f, 5.0f},
    };
    for (const auto& row : rows)
    {
        auto surface = Surface(row.formula, row.x, row.y);
        ASSERT_NE(nullptr, surface) << "formula: " << row.formula;
        EXPECT_FLOAT_EQ(row.value, surface->GetFunction()->Evaluate(row.xValue, row.yValue))
            << "formula: " << row.formula;
    }
}

TEST(FormulaBuilder, FormulasWithoutAValueBuildNothing)
{
    // The grammar accepts texts such as 5 % 2 and 'abc', so a refusal here can come after a
    // successful parse. Names are case-sensitive (Sin, PI), the argument count must match, and one
    // unusable operand refuses the whole formula, as in abs(1) + q.
    const char* constants[] = {
        "x",       "5 % 2",     "1 + 5 % 2", "'abc'",        "#2010-01-01#",
        "1 + 'a'", "sin(1, 2)", "min(1)",    "max(1, 2, 3)", "exp()",
        "Sin(0)",  "-foo",      "not bar",   "abs(1) + q",   "PI",
    };
    for (const char* formula : constants)
        EXPECT_EQ(nullptr, Constant(formula)) << "formula: " << formula;

    // With x as the variable, X and y are unknown names, and without parameters an unknown name
    // has no value to stand for it.
    const char* curves[] = {"X", "x % 2", "y", "sin(x, 1)", "f(x)", "x + 'a'"};
    for (const char* formula : curves)
        EXPECT_EQ(nullptr, Curve(formula)) << "formula: " << formula;
}

} // namespace

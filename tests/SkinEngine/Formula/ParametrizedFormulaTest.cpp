/*
 * Compiles formula text whose free names become parameters, then sets those names and checks what
 * the formula evaluates to. The helpers near the top wrap each compiled result in a unique_ptr,
 * which is null when the text is refused, so the tests check it before use. Names are listed
 * separately for values, one-argument functions and two-argument functions, and each kind has its
 * own setter. After a successful set, the function from GetFunction gives the new result without
 * compiling again.
 */
#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "SkinEngine/Formula/TParametrizedFunction.h"
#include "math/CConstantFunction.h"
#include "math/FunctionCount.h"
#include "math/FunctionsLibrary.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace
{

using Orvex::Containers::IConstValueIterator;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::IBinaryFunction;
using Orvex::Math::IConstant;
using Orvex::Math::IFunction;
using Orvex::Math::TBinaryFunction;
using Orvex::Math::TFunction;
using Orvex::Math::TIParametrizedFunction;
using Orvex::SkinEngine::Formula::CFormulaCompiler;

// Owns what the compiler returns, whichever of the three function interfaces the formula
// implements.
template <class I> using Formula = std::unique_ptr<TIParametrizedFunction<I>>;

Formula<IConstant> ConstantFormula(const std::string& text)
{
    return Formula<IConstant>(CFormulaCompiler().CompileParametrizedConstantFormula(text.c_str()));
}

Formula<IFunction> CurveFormula(const std::string& text, const char* variable = "x")
{
    return Formula<IFunction>(
        CFormulaCompiler().CompileParametrizedFunctionFormula(text.c_str(), variable));
}

Formula<IBinaryFunction> SurfaceFormula(const std::string& text)
{
    return Formula<IBinaryFunction>(
        CFormulaCompiler().CompileParametrizedBinaryFunctionFormula(text.c_str(), "x", "y"));
}

std::multiset<std::string> Names(IConstValueIterator<const char*>* iterator)
{
    // The caller receives the iterator as a raw pointer and has to delete it; holding it here
    // frees it on return.
    std::unique_ptr<IConstValueIterator<const char*>> owned(iterator);
    // A multiset keeps duplicates, so a name listed twice would make a comparison with a
    // single-name set fail.
    std::multiset<std::string> names;
    for (owned->First(); !owned->IsDone(); owned->Next())
        names.insert(owned->GetCurrent());
    return names;
}

template <class I> std::multiset<std::string> ValueNames(TIParametrizedFunction<I>& formula)
{
    return Names(formula.GetParameterNames());
}

template <class I> std::multiset<std::string> FunctionNames(TIParametrizedFunction<I>& formula)
{
    return Names(formula.GetFunctionParameterNames());
}

template <class I>
std::multiset<std::string> BinaryFunctionNames(TIParametrizedFunction<I>& formula)
{
    return Names(formula.GetBinaryFunctionParameterNames());
}

using Set = std::multiset<std::string>;

// f(x) = 2x.
class CDouble : public TFunction<&FunctionsLibrary::Identity>
{
public:
    float Evaluate(float x) const override { return 2.0f * x; }
    // The formula keeps a copy of a function parameter, so Clone has to return this type for the
    // copy to double its argument as well.
    IFunction* Clone() const override { return new CDouble(); }
};

TEST(ParametrizedFormula, ValueParameterSetsEveryOccurrence)
{
    Formula<IConstant> formula = ConstantFormula("a + a");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ(Set{"a"}, ValueNames(*formula));
    EXPECT_EQ(Set{}, FunctionNames(*formula));
    EXPECT_EQ(Set{}, BinaryFunctionNames(*formula));
    // A value parameter that has not been set reads 0, so the sum starts at 0 + 0. One
    // SetParameter call then changes both occurrences, giving 2 + 2 = 4.
    EXPECT_FLOAT_EQ(0.0f, formula->GetFunction()->GetValue());
    EXPECT_TRUE(formula->SetParameter("a", 2.0f));
    EXPECT_FLOAT_EQ(4.0f, formula->GetFunction()->GetValue());
}

TEST(ParametrizedFormula, SettingAnUnknownOrWrongKindOfNameChangesNothing)
{
    Formula<IFunction> formula = CurveFormula("k * g(x)");
    ASSERT_NE(nullptr, formula);
    ASSERT_TRUE(formula->SetParameter("k", 3.0f));
    const CDouble curve;
    const TBinaryFunction<&FunctionsLibrary::Product> surface;

    // Each refused call misses in its own way: a null name, a name not in the formula, a name of
    // another kind, the wrong letter case, and an empty name.
    EXPECT_FALSE(formula->SetParameter(nullptr, 1.0f));
    EXPECT_FALSE(formula->SetParameter("unused", 1.0f));
    EXPECT_FALSE(formula->SetParameter("g", 1.0f));
    EXPECT_FALSE(formula->SetParameter("K", 1.0f));
    EXPECT_FALSE(formula->SetParameter("", 1.0f));
    EXPECT_FALSE(formula->SetFunctionParameter(nullptr, curve));
    EXPECT_FALSE(formula->SetFunctionParameter("k", curve));
    EXPECT_FALSE(formula->SetBinaryFunctionParameter("g", surface));
    EXPECT_FALSE(formula->SetBinaryFunctionParameter(nullptr, surface));
    // With k still 3 and g still its default, the identity, x = 2 gives 3 * 2 = 6. A refused call
    // that had changed either one would show here.
    EXPECT_FLOAT_EQ(6.0f, formula->GetFunction()->Evaluate(2.0f));
}

TEST(ParametrizedFormula, CurveVariableAndPiNeverBecomeParameters)
{
    Formula<IFunction> formula = CurveFormula("x * k + pi - pi + sin(t)");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ((Set{"k", "t"}), ValueNames(*formula));
    EXPECT_EQ(Set{}, FunctionNames(*formula));
    EXPECT_TRUE(formula->SetParameter("k", 3.0f));
    EXPECT_TRUE(formula->SetParameter("t", 0.5f));
    // The two pi terms cancel, leaving 2 * 3 from x * k plus the sine of t. x and pi were used as
    // the variable and the constant, not as names to set.
    EXPECT_FLOAT_EQ(6.0f + std::sin(0.5f), formula->GetFunction()->Evaluate(2.0f));
}

TEST(ParametrizedFormula, FunctionParameterStartsAsIdentityAndTakesTheNewestCopy)
{
    Formula<IFunction> formula = CurveFormula("gain(x) + gain(1)");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ(Set{"gain"}, FunctionNames(*formula));
    EXPECT_EQ(Set{}, ValueNames(*formula));
    // As the identity, gain passes its argument through: 0.7 from gain(x) and 1 from gain(1).
    EXPECT_FLOAT_EQ(0.7f + 1.0f, formula->GetFunction()->Evaluate(0.7f));

    {
        // The formula keeps its own copy: the caller's curve may go away.
        CDouble doubled;
        EXPECT_TRUE(formula->SetFunctionParameter("gain", doubled));
    }
    // Evaluated after doubled has left its scope: 2 * 0.7 plus 2 * 1.
    EXPECT_FLOAT_EQ(1.4f + 2.0f, formula->GetFunction()->Evaluate(0.7f));

    // The previous copy is deleted (the leak check sees it) and every occurrence uses the new one.
    EXPECT_TRUE(formula->SetFunctionParameter("gain", Orvex::Math::CConstantFunction(5.0f)));
    EXPECT_FLOAT_EQ(10.0f, formula->GetFunction()->Evaluate(0.7f));
}

TEST(ParametrizedFormula, FunctionParameterMayBeTheFormulaItself)
{
    Formula<IFunction> formula = CurveFormula("g(x) + 1");
    ASSERT_NE(nullptr, formula);
    ASSERT_TRUE(formula->SetFunctionParameter("g", CDouble()));
    // g becomes a copy of 2x + 1, taken before the old target is deleted.
    ASSERT_TRUE(formula->SetFunctionParameter("g", *formula->GetFunction()));
    // The copy held by g gives 2 * 3 + 1 = 7 at x = 3, and the formula's own + 1 makes it 8.
    EXPECT_FLOAT_EQ(2.0f * 3.0f + 1.0f + 1.0f, formula->GetFunction()->Evaluate(3.0f));
}

TEST(ParametrizedFormula, FunctionParameterThatWouldNestTooDeepReadsItsDefault)
{
    // g(x) + 1 taking itself, again and again: each copy nests the last a few levels deeper,
    // until one would pass the levels a curve may have; that one is not taken in.
    Formula<IFunction> formula = CurveFormula("g(x) + 1");
    ASSERT_NE(nullptr, formula);
    const long long bound = Orvex::Math::FunctionCount::MaxDepth;
    int resets = 0;
    float previous = formula->GetFunction()->Evaluate(0.0f);
    // While copies are accepted, the value at 0 rises by one per pass: 1 with the default g, 2
    // once g is x + 1, then 3, and so on. The result of SetFunctionParameter is left unchecked
    // because both outcomes are expected during the loop.
    for (int i = 0; i < 400; ++i)
    {
        formula->SetFunctionParameter("g", *formula->GetFunction());
        EXPECT_LE(formula->GetFunction()->CountDepth(bound), bound) << i;
        const float value = formula->GetFunction()->Evaluate(0.0f);
        // Accepted copies only raise the value, so a drop marks a pass on which the copy was not
        // taken in.
        if (value < previous)
        {
            // The default, x: the formula reads x + 1 again.
            EXPECT_FLOAT_EQ(1.0f, value) << i;
            ++resets;
        }
        else
        {
            EXPECT_FLOAT_EQ(previous + 1.0f, value) << i;
        }
        previous = value;
    }
    // Makes sure the 400 passes were enough to reach the depth limit; without this the loop could
    // pass without ever testing the fallback.
    EXPECT_GT(resets, 0);
}

TEST(ParametrizedFormula, BinaryFunctionParameterStartsAsTheAverage)
{
    Formula<IConstant> formula = ConstantFormula("mix(a, b)");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ(Set{"mix"}, BinaryFunctionNames(*formula));
    EXPECT_EQ((Set{"a", "b"}), ValueNames(*formula));
    formula->SetParameter("a", 2.0f);
    formula->SetParameter("b", 4.0f);
    // The default for a two-argument name is the mean: (2 + 4) / 2 = 3. With the product in its
    // place the same arguments give 8.
    EXPECT_FLOAT_EQ(3.0f, formula->GetFunction()->GetValue());
    EXPECT_TRUE(
        formula->SetBinaryFunctionParameter("mix", TBinaryFunction<&FunctionsLibrary::Product>()));
    EXPECT_FLOAT_EQ(8.0f, formula->GetFunction()->GetValue());
}

TEST(ParametrizedFormula, OneNameMayBeOfEveryKindAndEachKindIsSetOnItsOwn)
{
    Formula<IFunction> formula = CurveFormula("k + k(x) + k(x, 1) + K");
    // The number of arguments separates the three uses of k, and K is a name of its own because
    // case counts.
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ((Set{"k", "K"}), ValueNames(*formula));
    EXPECT_EQ(Set{"k"}, FunctionNames(*formula));
    EXPECT_EQ(Set{"k"}, BinaryFunctionNames(*formula));
    // 0 + x + (x + 1) / 2 + 0 at x = 3.
    EXPECT_FLOAT_EQ(5.0f, formula->GetFunction()->Evaluate(3.0f));
    EXPECT_TRUE(formula->SetParameter("k", 10.0f));
    // Only the bare k changes: 10 + 3 + 2 + 0 = 15.
    EXPECT_FLOAT_EQ(15.0f, formula->GetFunction()->Evaluate(3.0f));
    EXPECT_TRUE(formula->SetFunctionParameter("k", CDouble()));
    // The one-argument k now doubles x, so its term goes from 3 to 6 and the sum from 15 to 18.
    EXPECT_FLOAT_EQ(18.0f, formula->GetFunction()->Evaluate(3.0f));
    EXPECT_TRUE(
        formula->SetBinaryFunctionParameter("k", TBinaryFunction<&FunctionsLibrary::Difference>()));
    // The difference 3 - 1 equals the average (3 + 1) / 2 that it replaces, so the sum stays at
    // 18; here the return value is what shows that the name was found.
    EXPECT_FLOAT_EQ(18.0f, formula->GetFunction()->Evaluate(3.0f));
    EXPECT_TRUE(formula->SetParameter("K", -1.0f));
    EXPECT_FLOAT_EQ(17.0f, formula->GetFunction()->Evaluate(3.0f));
}

TEST(ParametrizedFormula, BuiltInNamesAreReservedOnlyForTheirOwnArgumentCount)
{
    // sin with two arguments and min with one do not match the built-in functions, so they become
    // parameters; sin(0) and max(1, 2) stay built in and appear in no list.
    Formula<IConstant> formula = ConstantFormula("sin(a, b) + min(c) + sin(0) + max(1, 2)");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ(Set{"sin"}, BinaryFunctionNames(*formula));
    EXPECT_EQ(Set{"min"}, FunctionNames(*formula));
    EXPECT_EQ((Set{"a", "b", "c"}), ValueNames(*formula));
    formula->SetParameter("a", 1.0f);
    formula->SetParameter("b", 3.0f);
    formula->SetParameter("c", 4.0f);
    // sin(a, b) is the default average (1 + 3) / 2 = 2, min(c) is the identity of 4, and the
    // built-in calls add 0 and 2.
    EXPECT_FLOAT_EQ(2.0f + 4.0f + 0.0f + 2.0f, formula->GetFunction()->GetValue());

    // Calls with no argument or with three are refused, for free names and built-in ones alike.
    const char* refused[] = {"f()", "f(1, 2, 3)", "sin()", "min(1, 2, 3)"};
    for (const char* text : refused)
        EXPECT_EQ(nullptr, ConstantFormula(text)) << "formula: " << text;
}

TEST(ParametrizedFormula, SurfaceParametersCombineWithBothVariables)
{
    Formula<IBinaryFunction> formula = SurfaceFormula("k * x + shape(y) + blend(x, y)");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ(Set{"k"}, ValueNames(*formula));
    EXPECT_EQ(Set{"shape"}, FunctionNames(*formula));
    EXPECT_EQ(Set{"blend"}, BinaryFunctionNames(*formula));
    formula->SetParameter("k", 2.0f);
    formula->SetFunctionParameter("shape", CDouble());
    formula->SetBinaryFunctionParameter("blend", TBinaryFunction<&FunctionsLibrary::Max>());
    // 2 * 3 + 2 * 5 + max(3, 5).
    EXPECT_FLOAT_EQ(21.0f, formula->GetFunction()->Evaluate(3.0f, 5.0f));
}

TEST(ParametrizedFormula, NamesAreListedOnceAndIteratorsStartWithoutAnElement)
{
    // a and b occur several times, also inside the call to c, but each name is expected once.
    Formula<IConstant> formula = ConstantFormula("a * b + a * b - c(a)");
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ((Set{"a", "b"}), ValueNames(*formula));

    std::unique_ptr<IConstValueIterator<const char*>> names(formula->GetFunctionParameterNames());
    // A new iterator reads as done until First is called, so a loop has to begin with First, as
    // Names does.
    EXPECT_TRUE(names->IsDone());
    names->First();
    ASSERT_FALSE(names->IsDone());
    EXPECT_STREQ("c", names->GetCurrent());
    names->Next();
    EXPECT_TRUE(names->IsDone());
    // Stepping past the end is allowed and leaves the iterator done.
    names->Next();
    EXPECT_TRUE(names->IsDone());
    // Reset returns to the starting state, before the first element, and not to the first element
    // itself; First is needed again to read a name.
    names->Reset();
    EXPECT_TRUE(names->IsDone());
    names->First();
    EXPECT_STREQ("c", names->GetCurrent());
}

TEST(ParametrizedFormula, FormulaWithoutNamesHasEmptyLists)
{
    Formula<IConstant> formula = ConstantFormula("1 + 2");
    ASSERT_NE(nullptr, formula);
    // The three lists are created before the loop body runs, and each pass takes ownership of one.
    // First on an empty list leaves it done.
    for (IConstValueIterator<const char*>* iterator :
         {formula->GetParameterNames(), formula->GetFunctionParameterNames(),
          formula->GetBinaryFunctionParameterNames()})
    {
        std::unique_ptr<IConstValueIterator<const char*>> owned(iterator);
        owned->First();
        EXPECT_TRUE(owned->IsDone());
    }
    EXPECT_FLOAT_EQ(3.0f, formula->GetFunction()->GetValue());
}

TEST(ParametrizedFormula, AFormulaThatFailsAnywhereGivesNoObject)
{
    // The part that cannot be compiled sits at a different place in each text: at the top level,
    // beside a parameter call, as a second argument, three calls deep, and as an operand missing
    // at the end.
    const char* texts[] = {"a + 5 % 2", "f(a) * 'x'", "mix(a, #1#)", "g(h(k(#d#)))", "a +"};
    for (const char* text : texts)
    {
        EXPECT_EQ(nullptr, ConstantFormula(text)) << "formula: " << text;
        EXPECT_EQ(nullptr, CurveFormula(text)) << "formula: " << text;
        EXPECT_EQ(nullptr, SurfaceFormula(text)) << "formula: " << text;
    }
}

TEST(ParametrizedFormula, FailingNestedCallsAreBuiltOnlyOnce)
{
    // Each level failing on its argument must not build that argument a second time: nested
    // calls would otherwise take time exponential in their depth.
    std::string text = "'x'";
    // Alternates one-argument and two-argument calls around the failing text: sin('x'), then
    // min(1, sin('x')), and so on. If each level built its argument twice, 60 levels would mean 2
    // to the power 60 builds, and the test would not finish.
    for (int i = 0; i < 60; ++i)
        text = (i % 2 == 0 ? "sin(" : "min(1, ") + text + ")";
    EXPECT_EQ(nullptr, ConstantFormula(text));

    std::string nested = "'x'";
    for (int i = 0; i < 60; ++i)
        nested = "sin(" + nested + ")";
    EXPECT_EQ(nullptr, CurveFormula(nested));
}

TEST(ParametrizedFormula, DeeplyNestedParameterCallsEvaluate)
{
    std::string text = "x";
    // Wraps x in 50 calls of the same name, so a single SetFunctionParameter has to reach all of
    // them. As identities they return 0.5 unchanged; as doublings they multiply it by 2 to the
    // power 50.
    for (int i = 0; i < 50; ++i)
        text = "f(" + text + ")";
    Formula<IFunction> formula = CurveFormula(text);
    ASSERT_NE(nullptr, formula);
    EXPECT_FLOAT_EQ(0.5f, formula->GetFunction()->Evaluate(0.5f));
    ASSERT_TRUE(formula->SetFunctionParameter("f", CDouble()));
    EXPECT_FLOAT_EQ(std::ldexp(0.5f, 50), formula->GetFunction()->Evaluate(0.5f));
}

TEST(ParametrizedFormula, RegistrationRefusesEmptyNames)
{
    // Fills the parameter table directly, without the compiler. A missing name or a missing
    // constant is refused, and the function stays null because none was given.
    Orvex::SkinEngine::Formula::TParametrizedFunction<IConstant> target;
    Orvex::Math::CConstant placeholder(1.0f);
    EXPECT_FALSE(target.AddParameter("", &placeholder));
    EXPECT_FALSE(target.AddParameter(nullptr, &placeholder));
    EXPECT_FALSE(target.AddParameter("a", nullptr));
    EXPECT_EQ(nullptr, target.GetFunction());
    EXPECT_TRUE(target.AddParameter("a", &placeholder));
    EXPECT_TRUE(target.SetParameter("a", 4.0f));
    // SetParameter writes to the registered constant itself, so the caller's own placeholder now
    // reads 4 instead of 1.
    EXPECT_FLOAT_EQ(4.0f, placeholder.GetValue());
}

} // namespace

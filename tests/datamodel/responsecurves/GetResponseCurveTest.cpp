/*
 * These tests check the table that turns a response type into a pair of curves, and the one that
 * turns a response name into a type. The curves are shared objects, so the pairs are checked by
 * comparing pointers, and one further test evaluates a pair to show that its two curves undo each
 * other. The types are arranged symmetrically around 6, and a type without a pair of its own gives
 * the identity curve twice. An unknown name leads to type 6 and so to the identity as well.
 */
#include "datamodel/Controls/GetResponseCurve.h"
#include "math/TFunction.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Controls::GetResponseCurve;
using Orvex::DataModel::Controls::GetResponseCurveType;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::IFunction;
using Orvex::Math::TFunction;

namespace
{

// The function is a template argument, so each function has its own TFunction type with its own
// instance. That makes the address enough to tell which curve was returned.
template <float (*F)(float)> const IFunction* Shared()
{
    return TFunction<F>::GetInstance();
}

} // namespace

TEST(GetResponseCurveTest, EachTypeGivesItsSharedPair)
{
    struct Case
    {
        int type;
        const IFunction* first;
        const IFunction* second;
    };
    // Types 3, 6 and 9 are left out because they have no pair of their own; the loop over the
    // remaining types below covers them.
    const Case cases[] = {
        {0, Shared<&FunctionsLibrary::NormLog3>(), Shared<&FunctionsLibrary::NormExp3>()},
        {1, Shared<&FunctionsLibrary::NormLog2>(), Shared<&FunctionsLibrary::NormExp2>()},
        {2, Shared<&FunctionsLibrary::NormLog1>(), Shared<&FunctionsLibrary::NormExp1>()},
        {4, Shared<&FunctionsLibrary::SquareRoot>(), Shared<&FunctionsLibrary::Square>()},
        {5, Shared<&FunctionsLibrary::NormLog>(), Shared<&FunctionsLibrary::NormExp>()},
        {7, Shared<&FunctionsLibrary::NormExp>(), Shared<&FunctionsLibrary::NormLog>()},
        {8, Shared<&FunctionsLibrary::Square>(), Shared<&FunctionsLibrary::SquareRoot>()},
        {10, Shared<&FunctionsLibrary::NormExp1>(), Shared<&FunctionsLibrary::NormLog1>()},
        {11, Shared<&FunctionsLibrary::NormExp2>(), Shared<&FunctionsLibrary::NormLog2>()},
        {12, Shared<&FunctionsLibrary::NormExp3>(), Shared<&FunctionsLibrary::NormLog3>()},
    };
    const IFunction* identity = Shared<&FunctionsLibrary::Identity>();
    for (const Case& c : cases)
    {
        // Starting from null shows that the call fills both outputs, since no expected pointer is
        // null.
        const IFunction* first = nullptr;
        const IFunction* second = nullptr;
        GetResponseCurve(c.type, first, second);
        EXPECT_EQ(first, c.first) << "type " << c.type;
        EXPECT_EQ(second, c.second) << "type " << c.type;

        // Type 12 - t is the same pair swapped.
        const IFunction* mirroredFirst = nullptr;
        const IFunction* mirroredSecond = nullptr;
        // Type 0 gives NormLog3 and NormExp3, for example, so type 12 has to give NormExp3 and
        // NormLog3. A new type needs its mirror image too, or this check fails.
        GetResponseCurve(12 - c.type, mirroredFirst, mirroredSecond);
        EXPECT_EQ(mirroredFirst, c.second) << "type " << 12 - c.type;
        EXPECT_EQ(mirroredSecond, c.first) << "type " << 12 - c.type;
    }
    // Takes in the gaps inside the range as well as values outside it. The smallest int is written
    // as a subtraction because 2147483648 does not fit an int before the minus sign is applied.
    for (int type : {3, 6, 9, 13, -1, 1000, -2147483647 - 1})
    {
        const IFunction* first = nullptr;
        const IFunction* second = nullptr;
        GetResponseCurve(type, first, second);
        EXPECT_EQ(first, identity) << "type " << type;
        EXPECT_EQ(second, identity) << "type " << type;
    }
}

TEST(GetResponseCurveTest, SquareRootThenSquareMapBackAndForth)
{
    const IFunction* toValue = nullptr;
    const IFunction* toPosition = nullptr;
    GetResponseCurve(4, toValue, toPosition);
    // The square root of 0.25 is 0.5, and the square of 0.5 leads back to 0.25.
    EXPECT_FLOAT_EQ(toValue->Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(toPosition->Evaluate(0.5f), 0.25f);
}

TEST(GetResponseCurveTest, ResponseNamesOfSkinsGiveTheirTypes)
{
    struct Case
    {
        const char* name;
        int type;
    };
    // Names must match exactly: capitals, a trailing space, an empty name and null all end at 6.
    // The name linear gives 6 too, so the result does not tell it from an unknown name.
    const Case cases[] = {{"log3", 0},  {"log2", 1},  {"log1", 2},   {"square_root", 4},
                          {"log", 5},   {"exp", 7},   {"square", 8}, {"exp1", 10},
                          {"exp2", 11}, {"exp3", 12}, {"linear", 6}, {"LOG", 6},
                          {"", 6},      {"log3 ", 6}, {nullptr, 6}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetResponseCurveType(c.name), c.type) << (c.name != nullptr ? c.name : "(null)");
    }
}

/*
 * Tests the constant classes: plain values, flat curves and surfaces, a curve applied to a
 * constant, and two constants joined by a surface. The holders take raw member pointers and a
 * final flag, where 1 hands over ownership and 0 borrows. Tests with heap members pass 1, and
 * tests with local members pass 0 and declare the members before the holder so that they outlive
 * it. The storage tests feed incomplete or mismatched streams and check both the returned result
 * and the defaults that the holder falls back on. Leaks and wrong deletes show up through the live
 * counts of the counting classes.
 */
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/TRuntimeDeSerializer.h"
#include "math/CConstant.h"
#include "math/CConstantBinaryFunction.h"
#include "math/CConstantComposition.h"
#include "math/CConstantFunction.h"
#include "math/CConstantsCombination.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"
#include "tests/math/FunctionClassRoundTrip.h"
#include "tests/math/combinations/CountingFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

using namespace Orvex::Math;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CTypeSerializer;
using Orvex::Serialization::IWriteDataStream;
using Orvex::Serialization::TRuntimeDeSerializer;
using OrvexMathTest::CCountingConstant;
using OrvexMathTest::CCountingCurve;
using OrvexMathTest::CCountingSurface;
using OrvexMathTest::CWriteWith;
using OrvexMathTest::EFunctionKind;
using OrvexMathTest::FunctionClassCase;
using OrvexMathTest::LiveCounted;

using Identity = TFunction<&FunctionsLibrary::Identity>;
using Negate = TFunction<&FunctionsLibrary::Negate>;
using Exp = TFunction<&FunctionsLibrary::Exp>;
using Average = TBinaryFunction<&FunctionsLibrary::Average>;
using Sum = TBinaryFunction<&FunctionsLibrary::Sum>;
using Product = TBinaryFunction<&FunctionsLibrary::Product>;

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// What the formula compiler would build for exp(2 + 3 * 4).
IConstant* MakeCompiledConstant()
{
    // Built from the inside out: 3 * 4 = 12, then 2 + 12 = 14, then exp(14). Each holder is given
    // flag 1 and so owns what it was passed, which means the caller has to delete just the
    // returned object to free the whole tree.
    IConstant* product =
        new CConstantsCombination(new CConstant(3.0f), new CConstant(4.0f), new Product(), 1);
    IConstant* sum = new CConstantsCombination(new CConstant(2.0f), product, new Sum(), 1);
    return new CConstantComposition(new Exp(), sum, 1);
}

std::vector<FunctionClassCase> ConstantClasses()
{
    // Rows with an empty maker start from the object the factory creates, the others from the
    // object their lambda returns. The values are picked to be hard to store: -0 differs from 0
    // just in its sign, 0.1 has no exact binary form, and 1e-30 would become 0 if written with a
    // few fixed decimals.
    return {
        {"CConstant (factory)", CConstant::ClassId, EFunctionKind::Constant, {}},
        {"CConstant (-0)", CConstant::ClassId, EFunctionKind::Constant,
         [] { return new CConstant(-0.0f); }},
        // Not-a-number and infinite values are left out: the XML form need not restore them.
        {"CConstant (0.1)", CConstant::ClassId, EFunctionKind::Constant,
         [] { return new CConstant(0.1f); }},
        {"CConstantFunction (factory)", CConstantFunction::ClassId, EFunctionKind::Curve, {}},
        {"CConstantFunction (2.5)", CConstantFunction::ClassId, EFunctionKind::Curve,
         [] { return new CConstantFunction(2.5f); }},
        {"CConstantBinaryFunction (factory)",
         CConstantBinaryFunction::ClassId,
         EFunctionKind::Surface,
         {}},
        {"CConstantBinaryFunction (1e-30)", CConstantBinaryFunction::ClassId,
         EFunctionKind::Surface, [] { return new CConstantBinaryFunction(1e-30f); }},
        {"CConstantComposition (factory)",
         CConstantComposition::ClassId,
         EFunctionKind::Constant,
         {}},
        {"CConstantComposition (formula)", CConstantComposition::ClassId, EFunctionKind::Constant,
         [] { return MakeCompiledConstant(); }},
        {"CConstantsCombination (factory)",
         CConstantsCombination::ClassId,
         EFunctionKind::Constant,
         {}},
        {"CConstantsCombination (formula)", CConstantsCombination::ClassId, EFunctionKind::Constant,
         []
         {
             // A holder inside a holder, so storage has to recurse through several levels: the
             // stored value is exp(14) * 0.5.
             return new CConstantsCombination(MakeCompiledConstant(), new CConstant(0.5f),
                                              new Product(), 1);
         }},
    };
}

TEST(Constants, EveryClassIsCreatedFromItsIdAndSurvivesStorage)
{
    for (const FunctionClassCase& row : ConstantClasses())
        OrvexMathTest::ExpectFunctionClassRoundTrips(row);
}

TEST(Constants, FlatCurvesAndSurfacesIgnoreTheirVariables)
{
    const CConstantFunction curve(2.5f);
    const CConstantBinaryFunction surface(2.5f);
    // Infinity and not-a-number expose an implementation that computes with its argument: 0 * inf
    // + 2.5 is not-a-number, which compares unequal to 2.5.
    for (float v : {-1000.0f, -0.0f, 0.0f, 1000.0f, inf, -inf, nan})
    {
        EXPECT_EQ(curve.Evaluate(v), 2.5f) << v;
        EXPECT_EQ(surface.Evaluate(v, 1.0f), 2.5f) << v;
        EXPECT_EQ(surface.Evaluate(nan, v), 2.5f) << v;
    }
}

TEST(Constants, CompositionsAndCombinationsComputeFromTheirMembers)
{
    // Default-made holders must already be usable, with a value of 0. The operands 2 and 4 tell
    // the combining functions apart: their average is 3 and their sum is 6.
    EXPECT_EQ(CConstantComposition().GetValue(), 0.0f);
    EXPECT_EQ(CConstantComposition(new Identity(), new CConstant(3.0f), 1).GetValue(), 3.0f);
    EXPECT_EQ(CConstantComposition(new Negate(), new CConstant(3.0f), 1).GetValue(), -3.0f);
    EXPECT_EQ(CConstantsCombination().GetValue(), 0.0f);
    EXPECT_EQ(CConstantsCombination(new CConstant(2.0f), new CConstant(4.0f), new Average(), 1)
                  .GetValue(),
              3.0f);
    EXPECT_EQ(
        CConstantsCombination(new CConstant(2.0f), new CConstant(4.0f), new Sum(), 1).GetValue(),
        6.0f);
    // The unique_ptr frees the tree that MakeCompiledConstant hands over. The comparison is exact,
    // so the value has to be computed in float just as std::exp(14.0f) does it.
    EXPECT_EQ(std::unique_ptr<IConstant>(MakeCompiledConstant())->GetValue(), std::exp(14.0f));
}

TEST(Constants, ANewOperandValueShowsInTheNextValueOfItsHolders)
{
    CConstant operand(2.0f);
    const CConstant four(4.0f);
    const Sum sum;
    const Negate negate;
    // Flag 0 matters here: the members are locals, and a holder that deleted them would free stack
    // memory. The holders keep pointers to them and compute on request, so SetValue reaches
    // through both levels: 2 + 4 = 6 gives -6, and 10 + 4 = 14 gives -14.
    CConstantsCombination combination(&operand, &four, &sum, 0);
    CConstantComposition composition(&negate, &combination, 0);
    EXPECT_EQ(composition.GetValue(), -6.0f);
    operand.SetValue(10.0f);
    EXPECT_EQ(combination.GetValue(), 14.0f);
    EXPECT_EQ(composition.GetValue(), -14.0f);
}

// A failed read must leave the old value in place. The start value is 4 rather than 0 so that a
// reset to zero would be noticed.
TEST(Constants, AValueClassKeepsItsValueWhenTheItemIsMissing)
{
    CMemDataObject empty;
    CConstant constant(4.0f);
    EXPECT_FALSE(constant.DeSerialize(empty));
    EXPECT_EQ(constant.GetValue(), 4.0f);
    CConstantFunction curve(4.0f);
    EXPECT_FALSE(curve.DeSerialize(empty));
    EXPECT_EQ(curve.Evaluate(0.0f), 4.0f);
    CConstantBinaryFunction surface(4.0f);
    EXPECT_FALSE(surface.DeSerialize(empty));
    EXPECT_EQ(surface.Evaluate(0.0f, 0.0f), 4.0f);
}

TEST(Constants, ACombinationMissingAnOperandTakesConstantZeroAndAnAverageClone)
{
    // Just "func2" is stored, so the first operand and the combining function both fall back to
    // defaults. The read reports false, yet the object stays usable and gives the average (0 + 8)
    // / 2 = 4; had the old Sum survived, the result would be 8.
    CMemDataObject stream;
    const CConstant stored(8.0f);
    ASSERT_TRUE(stream.WriteObject("func2", CTypeSerializer(&stored)));
    CConstantsCombination combination(new CConstant(1.0f), new CConstant(1.0f), new Sum(), 1);
    EXPECT_FALSE(combination.DeSerialize(stream));
    EXPECT_EQ(combination.GetOwned(), 1);
    EXPECT_STREQ(combination.GetFunc1().GetClassId(), CConstant::ClassId);
    EXPECT_EQ(combination.GetFunc1().GetValue(), 0.0f);
    EXPECT_EQ(combination.GetFunc2().GetValue(), 8.0f);
    EXPECT_STREQ(combination.GetCombineFunction().GetClassId(), Average::ClassId);
    // One flag covers all three members of a combination. Since it is 1 after a read, the default
    // Average has to be a clone: owning the shared instance would mean deleting it along with the
    // combination.
    EXPECT_NE(&combination.GetCombineFunction(), Average::GetInstance());
    EXPECT_EQ(combination.GetValue(), 4.0f);
}

TEST(Constants, ACompositionFromAnEmptyStreamBorrowsIdentityAndOwnsConstantZero)
{
    {
        // A composition has separate ownership flags for its curve and its constant, so it can
        // borrow the shared Identity while owning the new zero constant. The inner scope ends its
        // life before the shared curve is used again, which would reveal a wrong delete.
        CConstantComposition composition(new Negate(), new CConstant(3.0f), 1);
        CMemDataObject empty;
        EXPECT_FALSE(composition.DeSerialize(empty));
        EXPECT_EQ(&composition.GetFunction(), Identity::GetInstance());
        EXPECT_FALSE(composition.IsFunctionOwned());
        EXPECT_TRUE(composition.IsConstFunctionOwned());
        EXPECT_EQ(composition.GetConstFunction().GetValue(), 0.0f);
        EXPECT_EQ(composition.GetValue(), 0.0f);
    }
    EXPECT_EQ(Identity::GetInstance()->Evaluate(5.0f), 5.0f);
}

TEST(Constants, AMemberOfAnotherInterfaceOrNullTakesTheDefault)
{
    struct Row
    {
        const char* name;
        const Orvex::Serialization::ITypeSerializable* member; // stored as "func1"
        bool expectedResult;
    };
    const CConstantFunction curve(5.0f); // a curve is no constant
    // A stored null is a valid state and reads as success, while an object of the wrong interface
    // makes the read fail. Both end with the same default in the first operand.
    for (const Row& row : {Row{"a curve's class id", &curve, false}, Row{"null", nullptr, true}})
    {
        CMemDataObject stream;
        CConstantsCombination written(new CConstant(1.0f), new CConstant(2.0f), new Sum(), 1);
        ASSERT_TRUE(written.Serialize(stream));
        // Writing "func1" again overrides the item that Serialize stored. If the first one still
        // counted, the sum would be 1 + 2 = 3 and not 2.
        ASSERT_TRUE(stream.WriteObject("func1", CTypeSerializer(row.member)));
        CConstantsCombination read;
        EXPECT_EQ(read.DeSerialize(stream), row.expectedResult) << row.name;
        EXPECT_EQ(read.GetValue(), 2.0f) << row.name; // 0 + 2
    }
    // The same through the constant reader itself: no object for a curve's class id.
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteObject("member", CTypeSerializer(&curve)));
    TRuntimeDeSerializer<IConstant> reader;
    EXPECT_FALSE(stream.ReadObject("member", reader));
    EXPECT_EQ(reader.GetObject(), nullptr);
}

TEST(Constants, UnreadableContentIsDeletedAndNeverHandedOut)
{
    const int before = LiveCounted();
    CMemDataObject stream;
    // A registered constant whose content lacks its one item.
    ASSERT_TRUE(stream.WriteObject(
        "constFunction", CWriteWith(
                             [](IWriteDataStream& member)
                             {
                                 // The layout of a stored object: a null mark, the class id, then
                                 // its own items in a nested level. That level is left empty here,
                                 // so the constant is created from its id but then fails to read
                                 // "factor".
                                 return member.WriteBool("isNull", false) &&
                                        member.WriteString("type", CCountingConstant::ClassId) &&
                                        member.WriteObject(
                                            "content",
                                            CWriteWith([](IWriteDataStream&) { return true; }));
                             })));
    CConstantComposition composition;
    EXPECT_FALSE(composition.DeSerialize(stream));
    // Checked while the composition is still alive, so a half-read constant that was leaked or
    // kept as a member would raise the count by one.
    EXPECT_EQ(LiveCounted(), before);
    EXPECT_STREQ(composition.GetConstFunction().GetClassId(), CConstant::ClassId);
}

TEST(Constants, ClonesOfBorrowingHoldersOwnTheirCopies)
{
    const int before = LiveCounted();
    // Four counted locals: a, b, combine and curve. The holders borrow them and add nothing to the
    // count themselves, so a rise inside the block comes from cloning.
    CCountingConstant a(2.0f), b(5.0f);
    CCountingSurface combine(1.0f); // a * 1 + b
    CCountingCurve curve(3.0f);
    {
        CConstantsCombination combination(&a, &b, &combine, 0);
        std::unique_ptr<IConstant> clone(combination.Clone());
        EXPECT_EQ(clone->GetValue(), 7.0f);
        CConstantComposition composition(&curve, &a, 0);
        std::unique_ptr<IConstant> compositionClone(composition.Clone());
        EXPECT_EQ(compositionClone->GetValue(), 6.0f);
        // The first clone copies a, b and combine, which makes 3, and the second copies curve and
        // a, which makes 2. The two clones do not share their copies of a.
        EXPECT_EQ(LiveCounted(), before + 4 + 3 + 2);
    }
    // The clones have deleted their five copies, and the borrowing holders have left the four
    // locals alone.
    EXPECT_EQ(LiveCounted(), before + 4);
    EXPECT_EQ(a.GetValue(), 2.0f);
}

} // namespace

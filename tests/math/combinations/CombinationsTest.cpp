/*
 * Tests the classes that build curves and surfaces out of others, either by joining two operands
 * through a surface or by applying functions one after another. Helpers build owned trees, which
 * the tests evaluate, store, read and clone. Much of the work is on incomplete input: a member
 * that is missing, null, unknown or nested too deep gives way to a default, the identity for a
 * curve and the average for a surface, so that the object can still be evaluated. Ownership is
 * checked by comparing addresses with the shared instances and by comparing LiveCounted with a
 * value taken at the start.
 */
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CTypeSerializer.h"
#include "math/CBinaryFunctionComposition.h"
#include "math/CBinaryFunctionsCombination.h"
#include "math/CFunctionsCombination.h"
#include "math/CFunctionsComposition.h"
#include "math/CReadDepthGuard.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"
#include "tests/math/FunctionClassRoundTrip.h"
#include "tests/math/combinations/CountingFunctions.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Orvex::Math;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CTypeSerializer;
using Orvex::Serialization::IWriteDataStream;
using OrvexMathTest::CCountingCurve;
using OrvexMathTest::CCountingSurface;
using OrvexMathTest::CWriteWith;
using OrvexMathTest::EFunctionKind;
using OrvexMathTest::FunctionClassCase;
using OrvexMathTest::LiveCounted;

using Identity = TFunction<&FunctionsLibrary::Identity>;
using Square = TFunction<&FunctionsLibrary::Square>;
using Negate = TFunction<&FunctionsLibrary::Negate>;
using Sin = TFunction<&FunctionsLibrary::Sin>;
using Average = TBinaryFunction<&FunctionsLibrary::Average>;
using Sum = TBinaryFunction<&FunctionsLibrary::Sum>;
using Power = TBinaryFunction<&FunctionsLibrary::Power>;
using Product = TBinaryFunction<&FunctionsLibrary::Product>;
using X = TBinaryFunction<&FunctionsLibrary::X>;
using Y = TBinaryFunction<&FunctionsLibrary::Y>;

// The composition owns its entries, so they must be freshly allocated or null, and the caller owns
// the result. The position in the list is the order in which the entries are applied.
CFunctionsComposition* MakeComposition(std::initializer_list<const IFunction*> entries)
{
    auto* composition = new CFunctionsComposition(static_cast<int>(entries.size()), 1);
    int index = 0;
    for (const IFunction* entry : entries)
        composition->SetFunctionAt(index++, entry);
    return composition;
}

// What the formula compiler would build for sqr(x) + sin(x) * x.
IFunction* MakeCompiledCurve()
{
    // Every holder in this tree owns its members, so deleting the outer combination frees all of
    // it.
    IFunction* sinTimesX = new CFunctionsCombination(new Sin(), new Identity(), new Product(), 1);
    return new CFunctionsCombination(MakeComposition({new Identity(), new Square()}), sinTimesX,
                                     new Sum(), 1);
}

// Each class has one row with an empty maker, for the object as the factory creates it, and one
// with a maker that builds an object with its own members.
std::vector<FunctionClassCase> CombinationClasses()
{
    return {
        {"CFunctionsCombination (factory)",
         CFunctionsCombination::ClassId,
         EFunctionKind::Curve,
         {}},
        {"CFunctionsCombination (formula)", CFunctionsCombination::ClassId, EFunctionKind::Curve,
         [] { return MakeCompiledCurve(); }},
        {"CBinaryFunctionsCombination (factory)",
         CBinaryFunctionsCombination::ClassId,
         EFunctionKind::Surface,
         {}},
        {"CBinaryFunctionsCombination (formula)", CBinaryFunctionsCombination::ClassId,
         EFunctionKind::Surface,
         []
         {
             // This is x to the power of y squared, so (2, 3) gives 2 to the 9th, or 512.
             return new CBinaryFunctionsCombination(
                 new X(), new CBinaryFunctionComposition(new Square(), new Y(), 1), new Power(), 1);
         }},
        {"CFunctionsComposition (factory)",
         CFunctionsComposition::ClassId,
         EFunctionKind::Curve,
         {}},
        {"CFunctionsComposition (with a null entry)", CFunctionsComposition::ClassId,
         EFunctionKind::Curve,
         [] {
             // The null in the middle must be storable as an entry of its own.
             return MakeComposition({new Square(), nullptr, new Negate()});
         }},
        {"CBinaryFunctionComposition (factory)",
         CBinaryFunctionComposition::ClassId,
         EFunctionKind::Surface,
         {}},
        {"CBinaryFunctionComposition (formula)", CBinaryFunctionComposition::ClassId,
         EFunctionKind::Surface,
         [] { return new CBinaryFunctionComposition(MakeCompiledCurve(), new Power(), 1); }},
    };
}

TEST(Combinations, EveryClassIsCreatedFromItsIdAndSurvivesStorage)
{
    for (const FunctionClassCase& row : CombinationClasses())
        OrvexMathTest::ExpectFunctionClassRoundTrips(row);
}

TEST(Combinations, FactoryMadeObjectsEvaluateAsTheirDefaults)
{
    // Both operands are the identity and the surface is the average, so 5 and 5 give 5. In the
    // surface version both operands average 2 and 4 to 3, and the average of 3 and 3 is 3 again.
    EXPECT_EQ(CFunctionsCombination().Evaluate(5.0f), 5.0f);
    EXPECT_EQ(CBinaryFunctionsCombination().Evaluate(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(CBinaryFunctionComposition().Evaluate(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(CFunctionsComposition().Evaluate(5.0f), 5.0f);
    // The defaults are the shared instances, borrowed.
    CFunctionsCombination combination;
    EXPECT_EQ(&combination.GetFunc1(), Identity::GetInstance());
    EXPECT_EQ(&combination.GetCombineFunction(), Average::GetInstance());
    // Not owned, so destroying the combination leaves the shared instances alone.
    EXPECT_EQ(combination.GetOwned(), 0);
}

TEST(Combinations, CompositionAppliesItsEntriesInIndexOrderSkippingNulls)
{
    struct Row
    {
        const char* name;
        std::unique_ptr<CFunctionsComposition> composition;
        float expected;
    };
    // The order shows in the sign. At x = 3, squaring first gives 9 and then -9, while negating
    // first gives -3 and then 9. A null passes the value on, so a list of nulls returns 3
    // unchanged.
    Row rows[] = {
        {"[square, negate]",
         std::unique_ptr<CFunctionsComposition>(MakeComposition({new Square(), new Negate()})),
         -9.0f},
        {"[negate, square]",
         std::unique_ptr<CFunctionsComposition>(MakeComposition({new Negate(), new Square()})),
         9.0f},
        {"[square, null, negate]",
         std::unique_ptr<CFunctionsComposition>(
             MakeComposition({new Square(), nullptr, new Negate()})),
         -9.0f},
        {"[null, null]",
         std::unique_ptr<CFunctionsComposition>(MakeComposition({nullptr, nullptr})), 3.0f},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.composition->Evaluate(3.0f), row.expected) << row.name;
}

TEST(Combinations, CombinationsApplyTheSurfaceToBothOperands)
{
    // 3 + 9 = 12. The surface below gives 2 to the 3rd, or 8, and the composition negates 2 + 3 to
    // -5.
    CFunctionsCombination curve(new Identity(), new Square(), new Sum(), 1);
    EXPECT_EQ(curve.Evaluate(3.0f), 12.0f);
    CBinaryFunctionsCombination surface(new X(), new Y(), new Power(), 1);
    EXPECT_EQ(surface.Evaluate(2.0f, 3.0f), 8.0f);
    CBinaryFunctionComposition composed(new Negate(), new Sum(), 1);
    EXPECT_EQ(composed.Evaluate(2.0f, 3.0f), -5.0f);
}

TEST(Combinations, AMissingOperandTakesItsOwnedDefaultAndTheReadFails)
{
    CMemDataObject stream;
    const Square square;
    // Only the second operand is stored, so the first operand and the combining surface have to
    // come from the defaults.
    ASSERT_TRUE(stream.WriteObject("func2", CTypeSerializer(&square)));

    CFunctionsCombination curve;
    EXPECT_FALSE(curve.DeSerialize(stream));
    // One flag covers all three members. Since the operand that was read must be owned, the
    // defaults have to be clones, or the destructor would delete the shared instances.
    EXPECT_EQ(curve.GetOwned(), 1);
    EXPECT_STREQ(curve.GetFunc1().GetClassId(), Identity::ClassId);
    EXPECT_NE(&curve.GetFunc1(), Identity::GetInstance()); // a clone, owned
    EXPECT_STREQ(curve.GetFunc2().GetClassId(), Square::ClassId);
    EXPECT_STREQ(curve.GetCombineFunction().GetClassId(), Average::ClassId);
    EXPECT_NE(&curve.GetCombineFunction(), Average::GetInstance());
    EXPECT_EQ(curve.Evaluate(4.0f), 10.0f); // (4 + 16) / 2

    CMemDataObject surfaceStream;
    const Power power;
    ASSERT_TRUE(surfaceStream.WriteObject("func2", CTypeSerializer(&power)));
    CBinaryFunctionsCombination surface;
    EXPECT_FALSE(surface.DeSerialize(surfaceStream));
    EXPECT_STREQ(surface.GetFunc1().GetClassId(), Average::ClassId);
    EXPECT_NE(&surface.GetFunc1(), Average::GetInstance());
    // The missing first operand averages 2 and 3 to 2.5, the stored power gives 8, and the default
    // combining surface averages them to 5.25.
    EXPECT_EQ(surface.Evaluate(2.0f, 3.0f), (2.5f + 8.0f) * 0.5f);
}

TEST(Combinations, UnreadableOrNullMembersFallBackToDefaults)
{
    struct Row
    {
        const char* name;
        bool nullMember; // stored as "isNull" true, else as an unregistered class id
        bool expectedResult;
    };
    // Both rows end with the same default operand and differ only in the result: a stored null is
    // valid input, while an unknown class id is a failed read.
    for (const Row& row : {Row{"null member", true, true}, Row{"unknown class", false, false}})
    {
        CMemDataObject stream;
        // The first operand is written as a square and then replaced in the stream below. If the
        // square were still read, the result at 3 would be 9 + 9 = 18 and not 12.
        CFunctionsCombination written(new Square(), new Square(), new Sum(), 1);
        ASSERT_TRUE(written.Serialize(stream));
        ASSERT_TRUE(stream.WriteObject(
            "func1", CWriteWith(
                         [&](IWriteDataStream& member)
                         {
                             return member.WriteBool("isNull", row.nullMember) &&
                                    member.WriteString("type",
                                                       "{00000000-0000-0000-0000-000000000000}");
                         })));

        CFunctionsCombination read;
        EXPECT_EQ(read.DeSerialize(stream), row.expectedResult) << row.name;
        EXPECT_STREQ(read.GetFunc1().GetClassId(), Identity::ClassId) << row.name;
        EXPECT_EQ(read.Evaluate(3.0f), 12.0f) << row.name; // 3 + 9
    }
}

TEST(Combinations, ReadingIntoABorrowingCombinationLeavesTheCallersMembersAlive)
{
    const int before = LiveCounted();
    {
        // These members live on the stack and the combination only borrows them, so the read has
        // to let go of them without deleting them.
        CCountingCurve f1(2.0f), f2(3.0f);
        CCountingSurface combine(1.0f);
        CFunctionsCombination combination(&f1, &f2, &combine, 0);
        EXPECT_EQ(combination.Evaluate(1.0f), 5.0f); // 1 * 2 + 3

        CMemDataObject stream;
        // Chosen to give 1 at x = 1, which cannot be confused with the 5 from the borrowed
        // members.
        CFunctionsCombination stored(new CCountingCurve(10.0f), new CCountingCurve(1.0f),
                                     new CCountingSurface(0.0f), 1);
        ASSERT_TRUE(stored.Serialize(stream));
        EXPECT_TRUE(combination.DeSerialize(stream));
        // The flag changes with the read, because the new members were created for this object.
        EXPECT_EQ(combination.GetOwned(), 1);
        EXPECT_EQ(combination.Evaluate(1.0f), 1.0f); // 0 * 10 + 1
        EXPECT_EQ(f1.factor, 2.0f);                  // untouched and alive
        // Three locals, three members of stored and three created by the read.
        EXPECT_EQ(LiveCounted(), before + 3 + 3 + 3);
    }
    // A member that was never deleted would leave the count above its start, and one deleted twice
    // would upset it as well.
    EXPECT_EQ(LiveCounted(), before);
}

TEST(Combinations, ClonesOwnTheirMembersAndDeleteNothingElse)
{
    const int before = LiveCounted();
    CCountingCurve f1(2.0f), f2(3.0f);
    CCountingSurface combine(1.0f);
    {
        CFunctionsCombination borrowing(&f1, &f2, &combine, 0);
        std::unique_ptr<IFunction> clone(borrowing.Clone());
        // Three originals and three copies, although the source only borrows.
        EXPECT_EQ(LiveCounted(), before + 6);
        EXPECT_EQ(clone->Evaluate(1.0f), 5.0f);
        CBinaryFunctionComposition composition(&f1, &combine, 0);
        std::unique_ptr<IBinaryFunction> compositionClone(composition.Clone());
        // The composition has two members, a curve and a surface, so its clone adds two more.
        EXPECT_EQ(LiveCounted(), before + 8);
        EXPECT_EQ(compositionClone->Evaluate(1.0f, 2.0f), 6.0f); // 2 * (1 + 2)
    }
    // Both clones are gone with their five copies. The two borrowing objects deleted nothing, so
    // the three originals remain.
    EXPECT_EQ(LiveCounted(), before + 3);
    {
        // A factory-made combination borrows the shared instances; its clone owns new ones.
        std::unique_ptr<IFunction> clone(CFunctionsCombination().Clone());
        // The combination that was cloned was a temporary and is already destroyed, so the clone
        // has to stand on its own here.
        auto& copy = dynamic_cast<CFunctionsCombination&>(*clone);
        EXPECT_EQ(copy.GetOwned(), 1);
        EXPECT_NE(&copy.GetFunc1(), Identity::GetInstance());
        EXPECT_NE(&copy.GetCombineFunction(), Average::GetInstance());
    }
    // Evaluated after the clone is destroyed, to check that the shared instances are still usable.
    EXPECT_EQ(Identity::GetInstance()->Evaluate(7.0f), 7.0f);
    EXPECT_EQ(Average::GetInstance()->Evaluate(2.0f, 4.0f), 3.0f);
}

TEST(Combinations, SurfaceCompositionFromAnEmptyStreamBorrowsTheSharedDefaults)
{
    CBinaryFunctionComposition owning(new Negate(), new Power(), 1);
    CMemDataObject empty;
    EXPECT_FALSE(owning.DeSerialize(empty));
    // Unlike CFunctionsCombination, which clones its defaults, this class points to the shared
    // instances after a read without members. It keeps a separate ownership flag for each member,
    // and both must be off, or the shared instances would be deleted with it.
    EXPECT_EQ(&owning.GetFunction(), Identity::GetInstance());
    EXPECT_EQ(&owning.GetBinaryFunction(), Average::GetInstance());
    EXPECT_FALSE(owning.IsFunctionOwned());
    EXPECT_FALSE(owning.IsBinaryFunctionOwned());
    // The average of 2 and 4 is 3, and the identity leaves it unchanged.
    EXPECT_EQ(owning.Evaluate(2.0f, 4.0f), 3.0f);

    // A stored null member reads successfully and still leaves the default.
    CMemDataObject nullMembers;
    ASSERT_TRUE(nullMembers.WriteObject("function", CTypeSerializer(nullptr)));
    ASSERT_TRUE(nullMembers.WriteObject("binaryFunction", CTypeSerializer(nullptr)));
    EXPECT_TRUE(owning.DeSerialize(nullMembers));
    EXPECT_EQ(&owning.GetFunction(), Identity::GetInstance());
    EXPECT_EQ(owning.Evaluate(2.0f, 4.0f), 3.0f);
}

// A chain of n curve combinations, each the first operand of the next.
IFunction* MakeChain(int n)
{
    // For n = 0 the result is a plain identity. Each step adds x once more, so the value is (n +
    // 1) * x: a chain of 3 gives 4 at x = 1. Every combination owns the one before it, so deleting
    // the last frees the whole chain.
    IFunction* chain = new Identity();
    for (int i = 0; i < n; ++i)
        chain = new CFunctionsCombination(chain, new Identity(), new Sum(), 1);
    return chain;
}

TEST(Combinations, MembersNestedBeyondTheReadDepthAreCutOffAndTheObjectStaysUsable)
{
    // One combination fewer than the limit, which must still be read in full and give the same
    // value as the original.
    std::unique_ptr<IFunction> shallow(MakeChain(CReadDepthGuard::MaxDepth - 1));
    CMemDataObject shallowStream;
    ASSERT_TRUE(shallow->Serialize(shallowStream));
    CFunctionsCombination shallowRead;
    EXPECT_TRUE(shallowRead.DeSerialize(shallowStream));
    EXPECT_EQ(shallowRead.Evaluate(1.0f), shallow->Evaluate(1.0f));

    std::unique_ptr<IFunction> deep(MakeChain(CReadDepthGuard::MaxDepth + 10));
    CMemDataObject deepStream;
    // Writing succeeds at this depth, so the failure below comes from the read.
    ASSERT_TRUE(deep->Serialize(deepStream));
    CFunctionsCombination deepRead;
    EXPECT_FALSE(deepRead.DeSerialize(deepStream));
    // The depth has to return to 0 after a failed read too, or later reads would start with part
    // of the limit already used up.
    EXPECT_EQ(CReadDepthGuard::GetCurrentDepth(), 0);
    // The cut-off member became a default operand: the top still sums its second operand.
    const float value = deepRead.Evaluate(1.0f);
    // No exact value is expected, only a finite one that differs from the full chain, because part
    // of the chain was replaced.
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_NE(value, deep->Evaluate(1.0f));
}

} // namespace

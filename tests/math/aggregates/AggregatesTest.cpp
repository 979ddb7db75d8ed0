/*
 * Tests the curve operations that fold a list of entries (sum, difference, division and product),
 * and the counting of functions inside nested objects. Make builds an owning operation from a
 * list, and the tests then evaluate, resize, store, read back or clone it. Ownership is measured
 * with LiveCounted: a test takes the number of living counted curves first and compares later
 * values with that base, so curves on the stack have to be included in the sums. The counting
 * tests nest holders in one another and pass CountFunctions a limit that ends the walk early.
 */
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CTypeSerializer.h"
#include "math/CBinaryFunctionComposition.h"
#include "math/CConstant.h"
#include "math/CConstantComposition.h"
#include "math/CConstantFunction.h"
#include "math/CFunctionProxy.h"
#include "math/CFunctionsCombination.h"
#include "math/CFunctionsComposition.h"
#include "math/CSweptCurvesFunction.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"
#include "math/TFunctionsOperation.h"
#include "tests/math/FunctionClassRoundTrip.h"
#include "tests/math/combinations/CountingFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using namespace Orvex::Math;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CTypeSerializer;
using Orvex::Serialization::IReadDataStream;
using Orvex::Serialization::IWriteDataStream;
using OrvexMathTest::CCountingCurve;
using OrvexMathTest::CReadWith;
using OrvexMathTest::CWriteWith;
using OrvexMathTest::EFunctionKind;
using OrvexMathTest::FunctionClassCase;
using OrvexMathTest::LiveCounted;

using Identity = TFunction<&FunctionsLibrary::Identity>;
using Square = TFunction<&FunctionsLibrary::Square>;
using Sum = TFunctionsOperation<&FunctionsLibrary::Sum>;
using Difference = TFunctionsOperation<&FunctionsLibrary::Difference>;
using Division = TFunctionsOperation<&FunctionsLibrary::Division>;
using Product = TFunctionsOperation<&FunctionsLibrary::Product>;

const float inf = std::numeric_limits<float>::infinity();

// The result owns its entries (second constructor argument 1), so callers pass freshly allocated
// functions, or turn ownership off before the operation is destroyed. The caller owns the returned
// operation. A null entry keeps its place in the list.
template <class TAggregate> TAggregate* Make(std::initializer_list<const IFunction*> entries)
{
    auto* aggregate = new TAggregate(static_cast<int>(entries.size()), 1);
    int index = 0;
    for (const IFunction* entry : entries)
        aggregate->SetFunctionAt(index++, entry);
    return aggregate;
}

// The factory-made operation and one over a mixed list.
template <class TAggregate> void AddRows(const char* name, std::vector<FunctionClassCase>& rows)
{
    rows.push_back({name, TAggregate::ClassId, EFunctionKind::Curve, {}});
    rows.push_back({name, TAggregate::ClassId, EFunctionKind::Curve,
                    []
                    {
                        // The null stands between real entries, so the row covers a gap inside the
                        // list and not just a shorter list.
                        return Make<TAggregate>(
                            {new Square(), nullptr, new CConstantFunction(3.0f), new Identity()});
                    }});
}

TEST(Aggregates, EveryOperationIsCreatedFromItsIdAndSurvivesStorage)
{
    std::vector<FunctionClassCase> rows;
    AddRows<Sum>("sum", rows);
    AddRows<Difference>("difference", rows);
    AddRows<Division>("division", rows);
    AddRows<Product>("product", rows);
    for (const FunctionClassCase& row : rows)
        OrvexMathTest::ExpectFunctionClassRoundTrips(row);
}

TEST(Aggregates, OperationsFoldTheirEntriesFromFirstToLast)
{
    // Declared before the rows, so these functions outlive the operations that point to them.
    const CConstantFunction ten(10.0f), three(3.0f), two(2.0f), four(4.0f), zero(0.0f);
    const CCountingCurve doubling(2.0f);
    struct Row
    {
        const char* name;
        std::unique_ptr<IFunction> operation;
        float x;
        float expected;
    };
    // Make turns ownership on, but the entries in these rows are locals or shared instances.
    // Ownership has to be off before the unique_ptr destroys the operation, or it would delete
    // objects that were not allocated for it.
    auto borrowed = [](IFunction* operation)
    {
        dynamic_cast<TNFunctionsAggregate<IFunction>&>(*operation).SetOwned(0);
        return std::unique_ptr<IFunction>(operation);
    };
    // Without entries each operation gives 0 whatever x is, even the product, which does not fall
    // back to 1. Otherwise the first value starts the fold and the later ones are applied to it in
    // order: 10 - 3 - 2 = 5. A null in first place counts as 0 and is not skipped: 0 - 3 = -3, and
    // 0 * 3 * 4 = 0.
    Row rows[] = {
        {"empty sum", std::make_unique<Sum>(), 7.0f, 0.0f},
        {"empty difference", std::make_unique<Difference>(), -7.0f, 0.0f},
        {"empty division", std::make_unique<Division>(), inf, 0.0f},
        {"empty product", std::make_unique<Product>(), 7.0f, 0.0f},
        {"sum of [x, 2x, null, 3]",
         borrowed(Make<Sum>({Identity::GetInstance(), &doubling, nullptr, &three})), 1.0f, 6.0f},
        {"difference of [10, 3, 2]", borrowed(Make<Difference>({&ten, &three, &two})), 0.0f, 5.0f},
        {"division of [10, 4]", borrowed(Make<Division>({&ten, &four})), 0.0f, 2.5f},
        {"division by zero", borrowed(Make<Division>({&ten, &zero})), 0.0f, inf},
        {"difference of [null, 3]", borrowed(Make<Difference>({nullptr, &three})), 0.0f, -3.0f},
        {"product of [null, 3, 4]", borrowed(Make<Product>({nullptr, &three, &four})), 0.0f, 0.0f},
        {"sum of [null, 3, 4]", borrowed(Make<Sum>({nullptr, &three, &four})), 0.0f, 7.0f},
    };
    // Exact comparison works here because the expected results are representable as float, and
    // infinity compares equal to itself.
    for (const Row& row : rows)
        EXPECT_EQ(row.operation->Evaluate(row.x), row.expected) << row.name;
}

TEST(Aggregates, SetCountDeletesOwnedEntriesItDropsAndAddsNullOnes)
{
    const int before = LiveCounted();
    std::unique_ptr<Sum> sum(
        Make<Sum>({new CCountingCurve(1.0f), new CCountingCurve(2.0f), new CCountingCurve(3.0f),
                   new CCountingCurve(4.0f), new CCountingCurve(5.0f)}));
    EXPECT_EQ(LiveCounted(), before + 5);
    // Drops the curves with factors 4 and 5. The remaining ones give 1 + 2 + 3 = 6 at x = 1.
    sum->SetCount(3);
    EXPECT_EQ(sum->GetCount(), 3);
    EXPECT_EQ(LiveCounted(), before + 3);
    EXPECT_EQ(sum->Evaluate(1.0f), 6.0f);
    // Growing again does not bring the dropped curves back: places 3 and 4 are null and add 0, so
    // the sum stays 6.
    sum->SetCount(5);
    EXPECT_EQ(sum->GetCount(), 5);
    EXPECT_EQ(sum->GetFunctionAt(3), nullptr);
    EXPECT_EQ(sum->GetFunctionAt(4), nullptr);
    EXPECT_EQ(sum->Evaluate(1.0f), 6.0f);

    // An index outside the entries is ignored and the curve is not taken over.
    CCountingCurve outside(9.0f);
    // Index 5 is one past the last entry and -1 lies before the first. The sum owns its entries,
    // so if it took this curve it would later delete an object on the stack.
    sum->SetFunctionAt(5, &outside);
    sum->SetFunctionAt(-1, &outside);
    EXPECT_EQ(sum->GetCount(), 5);
    // Replacing an owned entry deletes the previous one.
    sum->SetFunctionAt(0, new CCountingCurve(10.0f));
    // Three curves are in the list (factors 10, 2 and 3) and the fourth is the one on the stack.
    // The sum at x = 1 is therefore 10 + 2 + 3 = 15.
    EXPECT_EQ(LiveCounted(), before + 4);
    EXPECT_EQ(sum->Evaluate(1.0f), 15.0f);
    sum->SetCount(-1); // counts as 0
    EXPECT_EQ(sum->GetCount(), 0);
    // Only the curve on the stack is left.
    EXPECT_EQ(LiveCounted(), before + 1);
    EXPECT_EQ(sum->Evaluate(1.0f), 0.0f);
    // The list is already empty, so destroying the sum must not lower the count any further.
    sum.reset();
    EXPECT_EQ(LiveCounted(), before + 1);
}

TEST(Aggregates, TheListOfEntriesIsStoredUnderFunctionsWithCountAndIndexedItems)
{
    std::unique_ptr<Sum> sum(Make<Sum>({new Square(), nullptr, new CConstantFunction(2.0f)}));
    CMemDataObject stream;
    ASSERT_TRUE(sum->Serialize(stream));
    // The starting values are the opposite of what is expected, so a field that is never read
    // fails the checks below.
    int count = -1;
    bool firstIsNull = true, secondIsNull = false;
    CReadWith first([&](const IReadDataStream& item)
                    { return item.ReadBool("isNull", firstIsNull); });
    CReadWith second([&](const IReadDataStream& item)
                     { return item.ReadBool("isNull", secondIsNull); });
    CReadWith probe(
        [&](const IReadDataStream& list)
        {
            // The last read is expected to fail and must leave count as it was, because count is
            // compared with 3 afterwards.
            return list.ReadInt("itemCount", count) && list.ReadObject("item0", first) &&
                   list.ReadObject("item1", second) && !list.ReadInt("item3", count);
        });
    EXPECT_TRUE(stream.ReadObject("functions", probe));
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(firstIsNull);
    EXPECT_TRUE(secondIsNull);

    Sum read; // factory-made: no entries, borrowed
    EXPECT_TRUE(read.DeSerialize(stream));
    // The read creates the entries itself, so the object changes from borrowing to owning them.
    EXPECT_EQ(read.GetOwned(), 1);
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_STREQ(read.GetFunctionAt(0)->GetClassId(), Square::ClassId);
    EXPECT_EQ(read.GetFunctionAt(1), nullptr);
    // The square gives 9, the null adds 0 and the constant adds 2.
    EXPECT_EQ(read.Evaluate(3.0f), 11.0f);
}

TEST(Aggregates, AListWithAnUnreadableEntryLeavesNoEntriesAndNoCurves)
{
    const int before = LiveCounted();
    CMemDataObject stream;
    std::unique_ptr<Product> written(
        Make<Product>({new CCountingCurve(1.0f), new Square(), new CCountingCurve(2.0f)}));
    ASSERT_TRUE(written->Serialize(stream));
    written.reset();
    // Nothing counted is left from writing, so the later counts measure the read alone.
    ASSERT_EQ(LiveCounted(), before);
    // item1 names a class that is not registered.
    ASSERT_TRUE(stream.WriteObject(
        "functions",
        CWriteWith(
            [](IWriteDataStream& list)
            {
                const CCountingCurve curve(1.0f);
                // Items 0 and 2 are readable and sit on both sides of the bad one, so a curve
                // created for either must be deleted again when the list is given up.
                return list.WriteInt("itemCount", 3) &&
                       list.WriteObject("item0", CTypeSerializer(&curve)) &&
                       list.WriteObject(
                           "item1", CWriteWith(
                                        [](IWriteDataStream& item)
                                        {
                                            // Marked as not null, so the unknown class id is a
                                            // real failure. A member marked as null would be
                                            // accepted whatever its type says.
                                            return item.WriteBool("isNull", false) &&
                                                   item.WriteString(
                                                       "type",
                                                       "{12345678-0000-0000-0000-000000000000}");
                                        })) &&
                       list.WriteObject("item2", CTypeSerializer(&curve));
            })));
    CCountingCurve kept(1.0f);
    Product read(1, 0);
    read.SetFunctionAt(0, &kept); // borrowed: must survive the read
    EXPECT_FALSE(read.DeSerialize(stream));
    // The failed read also removes the entry that was in the list before. That entry was borrowed,
    // so it leaves the list without being deleted.
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_EQ(read.Evaluate(2.0f), 0.0f);
    // The one extra curve is kept, which lives on the stack.
    EXPECT_EQ(LiveCounted(), before + 1);

    // A composition read the same way is the identity afterwards.
    CFunctionsComposition composition;
    EXPECT_FALSE(composition.DeSerialize(stream));
    // An empty composition passes x through, 2 to 2, while the empty product above gives 0.
    EXPECT_EQ(composition.Evaluate(2.0f), 2.0f);
    EXPECT_EQ(LiveCounted(), before + 1);
}

TEST(Aggregates, ClonesOfABorrowingAggregateOwnCopiesOfItsEntries)
{
    const int before = LiveCounted();
    CCountingCurve f(2.0f), g(3.0f);
    {
        // Borrows its entries (second argument 0). Entry 1 is never set and stays null, so the
        // clones have a gap to keep.
        Difference difference(3, 0);
        difference.SetFunctionAt(0, &f);
        difference.SetFunctionAt(2, &g);
        std::unique_ptr<Difference> clone(difference.Clone());
        // Cloning a second time through the base interface checks that this path copies the
        // entries as deeply as the direct call does.
        IFunction* asCurve = clone.get();
        std::unique_ptr<IFunction> viaInterface(asCurve->Clone());
        EXPECT_EQ(clone->GetOwned(), 1);
        EXPECT_EQ(clone->GetCount(), 3);
        EXPECT_EQ(clone->GetFunctionAt(1), nullptr);
        EXPECT_NE(clone->GetFunctionAt(0), &f);
        // 2 * 1 - 0 - 3 * 1 = -1.
        EXPECT_EQ(viaInterface->Evaluate(1.0f), -1.0f);
        // Two originals and two copies in each of the two clones.
        EXPECT_EQ(LiveCounted(), before + 6);
    }
    // The clones have deleted their own copies, and the borrowing difference has left f and g
    // alone.
    EXPECT_EQ(LiveCounted(), before + 2);
}

} // namespace

// A holder counts 1 for itself plus the counts of its members, and an object used in two places
// counts twice. The sum gives 1 + 2 = 3, the proxy 1 + 3 = 4, the combination 1 + 1 + 4 + 1 = 7,
// and each composition over it 1 + 7 + 1 = 9.
TEST(FunctionCount, EachHolderCountsItselfAndWhatItHoldsOncePerPlace)
{
    const Identity identity;
    // The holders built from here on borrow their members (last argument 0). Each is declared
    // after what it points to, so it is destroyed first.
    Sum sumOfThree(3, 0);
    sumOfThree.SetFunctionAt(0, &identity);
    sumOfThree.SetFunctionAt(2, &identity); // entry 1 null: counts nothing
    const CFunctionProxy proxyOfSum(&sumOfThree, 0);
    const CFunctionsCombination combination(
        &identity, &proxyOfSum, TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance(), 0);
    const CConstant five(5.0f);
    const CConstantComposition constant(&combination, &five, 0);
    const CBinaryFunctionComposition surface(
        &combination, TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance(), 0);
    CSweptCurvesFunction history;
    history.SetCapacity(4);
    history.AddCurve(1.0f, sumOfThree);
    history.AddCurve(2.0f, identity);

    // Counts are taken while the table is built. Above the limit only the fact that it was passed
    // matters, so that row reduces the result to 1 or 0 instead of naming an exact count.
    const struct
    {
        const char* name;
        long long counted;
        long long expected;
    } cases[] = {
        {"leaf", identity.CountFunctions(100), 1},
        {"operation", sumOfThree.CountFunctions(100), 3},
        {"proxy", proxyOfSum.CountFunctions(100), 4},
        {"combination", combination.CountFunctions(100), 7},
        {"constant composition", constant.CountFunctions(100), 9},
        {"surface composition", surface.CountFunctions(100), 9},
        // Itself, its default curve and both samples.
        {"history", history.CountFunctions(100), 6},
        // Clones hold what the originals held.
        {"clone", std::unique_ptr<IFunction>(combination.Clone())->CountFunctions(100), 7},
        {"limit met exactly", combination.CountFunctions(7), 7},
        {"past the limit", combination.CountFunctions(6) > 6 ? 1 : 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.counted, c.expected) << c.name;
}

TEST(FunctionCount, AProxyCountsItsCurrentTarget)
{
    Sum sum(2, 1);
    sum.SetFunctionAt(0, new Identity);
    sum.SetFunctionAt(1, new Identity);
    CFunctionProxy proxy;
    EXPECT_EQ(proxy.CountFunctions(100), 2); // the borrowed identity
    // Borrowed, because the sum is a local that destroys itself. The count becomes 1 for the proxy
    // plus 3 for the sum with its two entries.
    proxy.SetTarget(&sum, 0);
    EXPECT_EQ(proxy.CountFunctions(100), 4);
}

TEST(FunctionCount, AHugeTreeIsCountedOnlyAsFarAsTheLimit)
{
    // A chain 200,000 deep, and a tree of 2^20 leaves made of shared halves: counting either in
    // full would overflow the stack or take long; counted to a limit, both stop at once.
    std::unique_ptr<Sum> chain(new Sum(0, 1));
    Sum* innermost = chain.get();
    for (int i = 0; i < 200000; ++i)
    {
        // The place must exist before the entry is set: an index outside the list is ignored, and
        // the new sum would then have no owner.
        innermost->SetCount(1);
        Sum* next = new Sum(0, 1);
        innermost->SetFunctionAt(0, next);
        innermost = next;
    }
    const long long chainCount = chain->CountFunctions(1000);
    // A result above the limit is how a caller learns that the limit was passed. A full count
    // would be 200,001, so the upper bound shows that the walk stopped early.
    EXPECT_GT(chainCount, 1000);
    EXPECT_LE(chainCount, 1002);

    std::vector<std::unique_ptr<Sum>> levels;
    const Identity leaf;
    const IFunction* half = &leaf;
    for (int i = 0; i < 20; ++i)
    {
        // Borrowed, since both places hold the same pointer and an owner would delete it twice.
        // The vector owns the sums, and half stays valid when the vector grows because only the
        // unique_ptrs move.
        levels.emplace_back(new Sum(2, 0));
        levels.back()->SetFunctionAt(0, half);
        levels.back()->SetFunctionAt(1, half);
        half = levels.back().get();
    }
    // Each level counts twice the one below plus itself: 1 for the leaf, then 3, 7, 15 and 31.
    EXPECT_EQ(levels[3]->CountFunctions(1000), 31);
    const long long treeCount = half->CountFunctions(4096);
    EXPECT_GT(treeCount, 4096);
    // The tree has 20 levels of sums and the leaf, 21 in all. The bound leaves room for one extra
    // count per level.
    EXPECT_LE(treeCount, 4096 + 21);

    // Destroyed from the inside out: the chain's own destructor would recurse as deep.
    while (chain->GetCount() == 1)
    {
        // The next sum gets its new owner before the head lets go of it. GetFunctionAt returns a
        // const pointer, hence the const_cast.
        std::unique_ptr<Sum> rest(
            const_cast<Sum*>(dynamic_cast<const Sum*>(chain->GetFunctionAt(0))));
        // Ownership must be off before the count drops to 0, or SetCount would delete the sum that
        // rest now owns.
        chain->SetOwned(0);
        chain->SetCount(0);
        // Deletes the old head, which is empty by now, so each step destroys one sum without
        // recursion. The loop ends at the innermost sum, whose count is 0.
        chain = std::move(rest);
    }
}

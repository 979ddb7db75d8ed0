/*
 * Tests a view that presents two curve vectors as one, first vector then second. The curves are
 * compared by address, so the view must return the very objects in the lists and not equal copies.
 * The lists are locals that the view points to, and changing one changes the view without another
 * call to SetSources.
 */
#include "math/CConstFunctionValuesMux.h"
#include "math/TFunction.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Orvex::Math;

// A filter's output curves as seen through the read-only vector interface.
class CCurveList : public Orvex::Containers::IConstValueVector<const IFunction&>
{
public:
    explicit CCurveList(std::vector<const IFunction*> curves) : curves(std::move(curves)) {}
    int GetCount() const override { return static_cast<int>(curves.size()); }
    // There is no range check, so the view has to reject a bad index before it asks a list.
    const IFunction& GetValueAt(int index) const override { return *curves[index]; }

    std::vector<const IFunction*> curves;
};

TEST(CConstFunctionValuesMux, ItemsOfTheFirstVectorComeBeforeThoseOfTheSecond)
{
    TFunction<&FunctionsLibrary::Sin> a0;
    TFunction<&FunctionsLibrary::Cos> a1;
    TFunction<&FunctionsLibrary::Exp> b0;
    TFunction<&FunctionsLibrary::Log> b1;
    TFunction<&FunctionsLibrary::Abs> b2;
    CCurveList first({&a0, &a1});
    CCurveList second({&b0, &b1, &b2});
    CConstFunctionValuesMux mux(&first, &second);

    // With 2 and 3 items, index 2 is the second list's item 0 and index 4 its item 2. Once the
    // first list shrinks to one item, index 1 crosses over instead.
    ASSERT_EQ(mux.GetCount(), 5);
    EXPECT_EQ(&mux.GetValueAt(0), &a0);
    EXPECT_EQ(&mux.GetValueAt(1), &a1);
    EXPECT_EQ(&mux.GetValueAt(2), &b0);
    EXPECT_EQ(&mux.GetValueAt(4), &b2);

    // Sizes are asked on every call.
    first.curves.pop_back();
    EXPECT_EQ(mux.GetCount(), 4);
    EXPECT_EQ(&mux.GetValueAt(1), &b0);

    CCurveList empty({});
    mux.SetSources(&empty, &second);
    EXPECT_EQ(mux.GetCount(), 3);
    EXPECT_EQ(&mux.GetValueAt(0), &b0);
}

TEST(CConstFunctionValuesMux, IndicesOutsideTheItemsGiveTheIdentityCurve)
{
    TFunction<&FunctionsLibrary::Sin> a0;
    CCurveList first({&a0});
    CCurveList second({});
    CConstFunctionValuesMux mux(&first, &second);
    const IFunction* identity = TFunction<&FunctionsLibrary::Identity>::GetInstance();
    EXPECT_EQ(&mux.GetValueAt(-1), identity);
    // With one item in total, 1 is the first index past the end.
    EXPECT_EQ(&mux.GetValueAt(1), identity);
    EXPECT_EQ(&mux.GetValueAt(1000), identity);
}

} // namespace

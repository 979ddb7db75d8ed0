/*
 * Tests views that present two vectors as one sequence, the first source's elements followed by
 * the second's. The views copy nothing: counts and indices are worked out from the sources at
 * access time, so later changes to a source show through. One view reads values, the other gives
 * const and mutable references and can exchange its sources.
 */
#include "core/Containers/TConstValueVectorMux.h"
#include "core/Containers/TValueVector.h"
#include "core/Containers/TVectorMux.h"
#include "core/Core/CDirty.h"
#include "core/CoreUtilities/TDynamicCollection.h"

#include <gtest/gtest.h>

using Orvex::Containers::IVector;
using Orvex::Containers::TConstValueVectorMux;
using Orvex::Containers::TValueVector;
using Orvex::Containers::TVectorMux;
using Orvex::Core::CDirty;
using Orvex::Core::IDirty;

namespace
{

using CFlags = Orvex::CoreUtilities::TDynamicCollection<CDirty, IDirty>;

// Builds a vector from a list. The size has to be set first, since SetValueAt writes to existing
// entries.
TValueVector<int> Values(std::initializer_list<int> values)
{
    TValueVector<int> vector;
    vector.SetSize(static_cast<int>(values.size()));
    int i = 0;
    for (int v : values)
    {
        vector.SetValueAt(i++, v);
    }
    return vector;
}

} // namespace

TEST(TConstValueVectorMuxTest, MapsIndicesFirstThenSecond)
{
    TValueVector<int> a = Values({10, 11});
    TValueVector<int> b = Values({20, 21, 22});
    TConstValueVectorMux<int> mux(&a, &b);
    ASSERT_EQ(5, mux.GetCount());
    const int expected[] = {10, 11, 20, 21, 22};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(expected[i], mux.GetValueAt(i)) << i;
    }
    // A source that grows shifts the second source's values at the next access.
    a.SetSize(3);
    // With three entries in the first source, index 2 now belongs to it and index 3 maps to 3 - 3
    // = 0 in the second.
    a.SetValueAt(2, 12);
    EXPECT_EQ(6, mux.GetCount());
    EXPECT_EQ(12, mux.GetValueAt(2));
    EXPECT_EQ(20, mux.GetValueAt(3));
}

TEST(TVectorMuxTest, MutableAndConstAccessReachTheSameElementsAfterSwap)
{
    CFlags a;
    a.SetSize(1, false);
    CFlags b;
    b.SetSize(2, false);
    TVectorMux<IDirty, IVector<IDirty>> mux(&a, &b);
    ASSERT_EQ(3, mux.GetCount());
    for (int i = 0; i < 3; ++i)
    {
        // Const and mutable access have separate entry points and must map an index alike.
        EXPECT_EQ(&mux.GetAt(i), &mux.GetMutableAt(i)) << i;
    }
    EXPECT_EQ(&a.GetAt(0), &mux.GetAt(0));
    // The first source holds one element, so index 2 maps to 2 - 1 = 1 in the second.
    EXPECT_EQ(&b.GetAt(1), &mux.GetAt(2));

    // After the swap the two-element source comes first, so the single element of the other moves
    // from index 0 to index 2. The elements themselves stay where they are, as the addresses show.
    mux.Swap();
    EXPECT_EQ(&b.GetAt(0), &mux.GetAt(0));
    EXPECT_EQ(&b.GetAt(1), &mux.GetMutableAt(1));
    EXPECT_EQ(&a.GetAt(0), &mux.GetMutableAt(2));
    mux.GetMutableAt(2).ClearDirty();
    EXPECT_FALSE(a.GetAt(0).IsDirty());

    // Seen through its writable-vector interface the mux behaves the same.
    IVector<IDirty>& asVector = mux;
    EXPECT_EQ(3, asVector.GetCount());
    EXPECT_EQ(&a.GetAt(0), &asVector.GetMutableAt(2));
}

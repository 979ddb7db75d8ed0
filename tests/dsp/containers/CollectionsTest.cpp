/*
 * Exercises the fixed-size and the growable collection, both of which hold concrete elements and
 * hand them out through an interface type. The tests cover default construction, copying from an
 * array, sizes of zero or less, and how the growable one treats its storage when it shrinks and
 * grows again. Element addresses are compared to tell a shared element from a copy.
 */
#include "core/Core/CDirty.h"
#include "core/CoreUtilities/TCollection.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "datamodel/Objects/CParamInfo.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::Core::CDirty;
using Orvex::Core::IDirty;
using Orvex::CoreUtilities::TCollection;
using Orvex::CoreUtilities::TDynamicCollection;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::IConstParamInfo;

TEST(TCollectionTest, DefaultDirtyFlagsAreCleanAndIndependent)
{
    TCollection<CDirty, IDirty> flags(3, nullptr);
    ASSERT_EQ(3, flags.GetCount());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(flags.GetAt(i).IsDirty()) << i;
    }
    // Only the middle flag is raised, so a collection whose elements shared state would show it at
    // index 0 or 2.
    flags.GetElement(1).SetDirty();
    EXPECT_FALSE(flags.GetAt(0).IsDirty());
    EXPECT_TRUE(flags.GetAt(1).IsDirty());
    EXPECT_FALSE(flags.GetAt(2).IsDirty());
    flags.GetMutableAt(1).ClearDirty();
    EXPECT_FALSE(flags.GetAt(1).IsDirty());
    // Const and mutable access must reach the same object, or a change made through one would be
    // lost to the other.
    EXPECT_EQ(&flags.GetAt(2), &flags.GetMutableAt(2));
}

TEST(TCollectionTest, CopiesOfAnArrayDoNotFollowTheArray)
{
    CParamInfo source[2] = {CParamInfo(2, 0.0f, 1.0f, 0.5f, "A", "dB"),
                            CParamInfo(1, -3.0f, 3.0f, 0.0f, "B")};
    TCollection<CParamInfo, IConstParamInfo> infos(2, source);
    // The source changes after construction, so the old name and maximum below prove that the
    // collection holds its own elements, texts included.
    source[0].SetName("changed");
    source[1].SetMax(100.0f);
    EXPECT_STREQ("A", infos.GetAt(0).GetName());
    EXPECT_STREQ("dB", infos.GetAt(0).GetUnit());
    EXPECT_FLOAT_EQ(0.5f, infos.GetAt(0).GetDefault());
    EXPECT_FLOAT_EQ(3.0f, infos.GetAt(1).GetMax());
    EXPECT_EQ(1, infos.GetAt(1).GetType());
}

TEST(TCollectionTest, EmptyAndDefaultParamInfos)
{
    TCollection<CDirty, IDirty> none(0, nullptr);
    EXPECT_EQ(0, none.GetCount());
    // A negative count is treated as zero.
    TCollection<CDirty, IDirty> negative(-4, nullptr);
    EXPECT_EQ(0, negative.GetCount());

    TCollection<CParamInfo, IConstParamInfo> defaults(1, nullptr);
    EXPECT_EQ(IConstParamInfo::TypeFloat, defaults.GetAt(0).GetType());
    EXPECT_FLOAT_EQ(0.0f, defaults.GetAt(0).GetMin());
    EXPECT_FLOAT_EQ(0.0f, defaults.GetAt(0).GetMax());
    // Even a default-constructed info carries a value-to-text function, so this pointer is not
    // null.
    EXPECT_NE(nullptr, defaults.GetAt(0).GetValueToText());
}

TEST(TDynamicCollectionTest, GrowsWithoutShrinkingAndCopiesElementByElement)
{
    TDynamicCollection<CDirty, IDirty> flags;
    EXPECT_EQ(0, flags.GetCount());
    flags.SetSize(4, false);
    ASSERT_EQ(4, flags.GetCount());
    flags.GetElement(3).SetDirty();
    // Remembers the storage address to show that going from 4 to 2 and back to 4 does not
    // reallocate.
    const IDirty* storage = &flags.GetAt(0);
    flags.SetSize(2, false);
    EXPECT_EQ(2, flags.GetCount());
    EXPECT_EQ(4, flags.GetCapacity());
    flags.SetSize(4, false);
    EXPECT_EQ(storage, &flags.GetAt(0));
    // Shrinking leaves the elements beyond the count untouched, so the flag raised at index 3
    // reappears when the count returns to 4. Code that regrows a collection must not expect fresh
    // elements.
    EXPECT_TRUE(flags.GetAt(3).IsDirty());

    TDynamicCollection<CDirty, IDirty> copy(flags);
    // Clearing the original after the copy shows that the copy's flag is separate.
    flags.GetElement(3).ClearDirty();
    EXPECT_TRUE(copy.GetAt(3).IsDirty());
    EXPECT_EQ(&copy.GetAt(1), &copy.GetMutableAt(1));
}

/*
 * Checks how a dynamic object stores members by name and what it deletes. A member is normally a
 * holder around a published object, and a lookup returns the published object, not the holder. The
 * tests cover name matching, refusal of a taken name, destruction, and the shared type
 * information.
 */
#include "core/Runtime/CDynamicObject.h"
#include "core/Core/TOwnership.h"
#include "datamodel/Objects/CCaptureParam.h"

#include <gtest/gtest.h>

namespace
{
using Orvex::Core::IDestroy;
using Orvex::Core::TOwnership;
using Orvex::Runtime::CDynamicObject;

// A member that is not a holder: it only says when it goes.
class CCountedMember : public IDestroy
{
public:
    explicit CCountedMember(int& deletions) : deletions(deletions) {}
    ~CCountedMember() override { ++deletions; }

private:
    int& deletions;
};

TEST(CDynamicObjectTest, MembersAreFoundByExactCaseSensitiveName)
{
    int lower = 1;
    int upper = 2;
    CDynamicObject object;
    // The holder is allocated for the object to keep, while the 0 leaves the int on the stack to
    // the test.
    EXPECT_TRUE(object.AddMember(new TOwnership<int>(&lower, 0), "facet"));
    EXPECT_TRUE(object.AddMember(new TOwnership<int>(&upper, 0), "Facet"));

    EXPECT_EQ(&lower, object.GetMember("facet"));
    EXPECT_EQ(&upper, object.GetMember("Facet"));
    EXPECT_EQ(&lower, static_cast<const CDynamicObject&>(object).GetConstMember("facet"));
    EXPECT_EQ(nullptr, object.GetMember("FACET"));
    EXPECT_EQ(nullptr, object.GetMember("never added"));
    EXPECT_EQ(nullptr, object.GetMember(nullptr));
}

TEST(CDynamicObjectTest, SecondMemberUnderATakenNameIsDeletedAndTheFirstStays)
{
    int first = 1;
    int deletions = 0;
    CDynamicObject object;
    ASSERT_TRUE(object.AddMember(new TOwnership<int>(&first, 0), "facet"));

    // A refused member is deleted by AddMember itself, so the caller must not touch it after a
    // false result.
    EXPECT_FALSE(object.AddMember(new CCountedMember(deletions), "facet"));
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(&first, object.GetMember("facet"));
    EXPECT_FALSE(object.AddMember(nullptr, "facet"));
}

TEST(CDynamicObjectTest, DestructionDeletesTheHoldersButNotThePublishedObjects)
{
    Orvex::DataModel::Objects::CCaptureParam published;
    int deletions = 0;
    {
        CDynamicObject object;
        object.AddMember(new TOwnership<Orvex::DataModel::Objects::CCaptureParam>(&published, 0),
                         "param");
        // A member that is no holder is kept and deleted, but reads as nothing.
        object.AddMember(new CCountedMember(deletions), "other");
        EXPECT_EQ(nullptr, object.GetMember("other"));
    }
    EXPECT_EQ(1, deletions);
    // Using the parameter once the dynamic object is gone backs up the claim that only the holder
    // was deleted.
    published.SetValue(0.0f);
}

TEST(CDynamicObjectTest, EveryDynamicObjectSharesOneTypeInfo)
{
    CDynamicObject a;
    CDynamicObject b;
    // Comparing addresses demands one shared instance, not merely equal contents.
    EXPECT_EQ(&a.GetTypeInfo(), &b.GetTypeInfo());
    EXPECT_STREQ("CDynamicObject", a.GetTypeInfo().GetName());
    EXPECT_STREQ("{333790A5-1B99-4191-9302-B44A3503D4E4}", a.GetTypeInfo().GetId());
}

} // namespace

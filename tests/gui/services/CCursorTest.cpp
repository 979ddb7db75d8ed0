/*
 * Checks the shared ownership behind CCursor: a cursor object takes over the reference it is
 * given, its clones share one counted record of the native cursor, and the last sharer releases
 * it. To see this, the tests use a native cursor of a run-time class whose retain and dealloc add
 * to two global counters. MakeCountingCursor sets both back to zero, so only one such cursor can
 * be followed at a time.
 */
#include "gui/CCursor.h"
#include "gui/EStandardCursor.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/NativeServices.h"

#include <AppKit/NSCursor.h>
#include <gtest/gtest.h>
#include <objc/message.h>
#include <objc/runtime.h>

#include <memory>

using namespace Orvex;
using namespace Orvex::GUI;

namespace
{

class CursorTest : public ::testing::Test
{
protected:
    Private::CAutoreleaseScope scope;
};

// A cursor that is reference counted like any object (the standard ones ignore counting) and
// counts its retains and deallocations.
int countingRetains = 0;
int countingDeallocs = 0;

id CountingRetain(id self, SEL cmd)
{
    ++countingRetains;
    // Starts the method lookup at NSObject, past NSCursor's own versions, so that real reference
    // counting takes place.
    objc_super target{self, NSObject::classObject()};
    return objc_msgSendSuper<id()>(&target, cmd);
}

void CountingRelease(id self, SEL cmd)
{
    objc_super target{self, NSObject::classObject()};
    objc_msgSendSuper<void()>(&target, cmd);
}

void CountingDealloc(id self, SEL cmd)
{
    ++countingDeallocs;
    objc_super target{self, NSObject::classObject()};
    objc_msgSendSuper<void()>(&target, cmd);
}

id MakeCountingCursor()
{
    // Built once for the process, as a class name can be registered only once; the counters below
    // are reset on each call.
    static Class counting = []
    {
        Class made =
            objc_allocateClassPair(NSCursor::classObject(), "GUIServicesTest_CountingCursor", 0);
        class_addMethod(made, OBJC_SEL("retain"), objc_imp(&CountingRetain), "@@:");
        class_addMethod(made, OBJC_SEL("release"), objc_imp(&CountingRelease), "v@:");
        class_addMethod(made, OBJC_SEL("dealloc"), objc_imp(&CountingDealloc), "v@:");
        objc_registerClassPair(made);
        return made;
    }();
    countingRetains = 0;
    countingDeallocs = 0;
    return static_cast<NSObject*>(class_createInstance(counting, 0))->init();
}

TEST_F(CursorTest, ClonesShareTheNativeCursorAndTheLastOneReleasesItOnce)
{
    id native = MakeCountingCursor();
    CCursor* first = new CCursor(native);
    std::unique_ptr<ICursor> second(first->Clone());
    std::unique_ptr<ICursor> third(static_cast<const ICursor*>(second.get())->Clone());
    EXPECT_EQ(first->GetShareCount(), 3);
    EXPECT_EQ(countingRetains, 0) << "a clone must not retain or load the cursor again";

    // Three sharers drop to two, then one, then none; the native cursor must survive the first two
    // steps and be deallocated at the third.
    delete first;
    EXPECT_EQ(second->GetSystemHandle(), native);
    EXPECT_EQ(third->GetSystemHandle(), native);
    EXPECT_EQ(dynamic_cast<CCursor*>(third.get())->GetShareCount(), 2);
    second.reset();
    EXPECT_EQ(countingDeallocs, 0);
    third.reset();
    EXPECT_EQ(countingDeallocs, 1);
}

TEST_F(CursorTest, AStandardCursorObjectRetainsItsNativeCursorForItself)
{
    std::unique_ptr<ICursor> cursor(CreateStandardCursor(kIBeamCursor));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetSystemHandle(), NSCursor::IBeamCursor());
    std::unique_ptr<ICursor> clone(cursor->Clone());
    cursor.reset();
    EXPECT_EQ(clone->GetSystemHandle(), NSCursor::IBeamCursor());
}

TEST_F(CursorTest, SettingAHandleLeavesTheOldRecordToItsOtherSharers)
{
    id old = MakeCountingCursor();
    CCursor cursor(old);
    std::unique_ptr<ICursor> clone(cursor.Clone());
    id cross = Private::CreateStandardNativeCursor(kCrossCursor);
    EXPECT_EQ(cursor.SetSystemHandle(cross), cross);

    // The cursor now has a record of its own with one sharer, while the clone becomes the only
    // holder of the old one, so the old native cursor lives until the clone goes.
    EXPECT_EQ(cursor.GetSystemHandle(), cross);
    EXPECT_EQ(cursor.GetShareCount(), 1);
    EXPECT_EQ(clone->GetSystemHandle(), old);
    EXPECT_EQ(dynamic_cast<CCursor*>(clone.get())->GetShareCount(), 1);
    EXPECT_EQ(countingDeallocs, 0);
    clone.reset();
    EXPECT_EQ(countingDeallocs, 1);
    cursor.SetSystemHandle(nil);
    EXPECT_EQ(cursor.GetSystemHandle(), nil);
}

TEST_F(CursorTest, ACursorOverNoHandleClonesToAnEmptyCursor)
{
    CCursor empty(nil);
    std::unique_ptr<ICursor> clone(empty.Clone());
    EXPECT_EQ(clone->GetSystemHandle(), nil);
    // Even without a handle there is a shared record, so the clone brings the count to 2.
    EXPECT_EQ(empty.GetShareCount(), 2);
}

} // namespace

/*
 * Checks how cursors share a native AppKit cursor and how numbered standard kinds map to one. A
 * clone points at the same native handle as its source, and a count tells how many cursor objects
 * share it. Setting a new handle takes one object out of that group and leaves the rest as they
 * were.
 */
#include "gui/CCursor.h"
#include "gui/EStandardCursor.h"

#include <AppKit/NSCursor.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Orvex::GUI;

TEST(CCursorTest, ClonesShareOneNativeCursorByCount)
{
    std::unique_ptr<ICursor> arrow(CreateStandardCursor(kNormalCursor));
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->GetSystemHandle(), NSCursor::arrowCursor());
    std::unique_ptr<ICursor> clone(arrow->Clone());
    EXPECT_EQ(clone->GetSystemHandle(), arrow->GetSystemHandle());
    EXPECT_EQ(dynamic_cast<CCursor&>(*arrow).GetShareCount(), 2);
    clone.reset();
    EXPECT_EQ(dynamic_cast<CCursor&>(*arrow).GetShareCount(), 1);

    // A new handle leaves the clones of the old one alone.
    std::unique_ptr<ICursor> kept(arrow->Clone());
    CCursor& cursor = dynamic_cast<CCursor&>(*arrow);
    // The setter answers the new handle. The cursor starts a share of its own at 1, and kept drops
    // from 2 to 1 but still shows the arrow.
    EXPECT_EQ(cursor.SetSystemHandle(NSCursor::IBeamCursor()), NSCursor::IBeamCursor());
    EXPECT_EQ(cursor.GetShareCount(), 1);
    EXPECT_EQ(kept->GetSystemHandle(), NSCursor::arrowCursor());
    EXPECT_EQ(dynamic_cast<CCursor&>(*kept).GetShareCount(), 1);
}

TEST(CCursorTest, StandardKindsWithoutACursorOfTheirOwnShowTheArrow)
{
    struct Case
    {
        int kind;
        const char* name;
    };
    // Kinds 3, 8, 9, 11, 14 and -1 fall back to the arrow, so an unknown number still yields a
    // usable cursor; 5 and 6 share one shape.
    const Case cases[] = {{0, "arrow"},
                          {1, "pointingHand"},
                          {2, "crosshair"},
                          {3, "arrow"},
                          {4, "resizeUp"},
                          {5, "resizeLeftRight"},
                          {6, "resizeLeftRight"},
                          {7, "resizeUpDown"},
                          {8, "arrow"},
                          {9, "arrow"},
                          {10, "operationNotAllowed"},
                          {11, "arrow"},
                          {12, "IBeam"},
                          {13, "openHand"},
                          {14, "arrow"},
                          {-1, "arrow"}};
    for (const Case& c : cases)
    {
        std::unique_ptr<ICursor> cursor(CreateStandardCursor(c.kind));
        ASSERT_TRUE(cursor) << c.kind;
        NSCursor* native = static_cast<NSCursor*>(cursor->GetSystemHandle());
        EXPECT_STREQ(native->orvexCursorName(), c.name) << c.kind;
    }
    EXPECT_EQ(CreateCursorFromFile("/tmp/any.cur"), nullptr);
    EXPECT_EQ(LoadSystemCursorFromFile("/tmp/any.cur"), nullptr);
}

TEST(CCursorTest, CursorWithoutHandleClonesToAnotherWithoutHandle)
{
    CCursor empty(nullptr);
    std::unique_ptr<ICursor> clone(empty.Clone());
    EXPECT_EQ(clone->GetSystemHandle(), nullptr);
    // Sharing is counted even with a null handle: the original and its clone make 2.
    EXPECT_EQ(empty.GetShareCount(), 2);
}

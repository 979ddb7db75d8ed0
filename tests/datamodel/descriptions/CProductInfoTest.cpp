/*
 * Checks that a product description stores private copies of its texts, keeps null apart from an
 * empty text, and carries both behaviours over to its copies.
 */
#include "datamodel/Objects/CProductInfo.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Objects::CProductInfo;

TEST(CProductInfoTest, NullTextsStayNullAndCopiesKeepThem)
{
    CProductInfo info(nullptr, nullptr, "(c) maker", "https://example.invalid");
    EXPECT_EQ(info.GetName(), nullptr);
    EXPECT_EQ(info.GetVersion(), nullptr);

    CProductInfo copy(info);
    EXPECT_EQ(copy.GetName(), nullptr);
    EXPECT_EQ(copy.GetVersion(), nullptr);
    EXPECT_STREQ(copy.GetCopyright(), "(c) maker");
    EXPECT_STREQ(copy.GetComment(), "https://example.invalid");
}

TEST(CProductInfoTest, KeepsItsOwnCopiesOfTheTexts)
{
    char name[] = "Phaser";
    CProductInfo info(name, "2.0", "legal", "Analog Phaser Effect");
    // Changing the caller's buffer must not show in the description, which would then read
    // "Xhaser".
    name[0] = 'X';

    CProductInfo copy(info);
    EXPECT_STREQ(info.GetName(), "Phaser");
    // Different addresses mean that each object can release its own text without touching the
    // other's.
    EXPECT_NE(copy.GetName(), info.GetName());
    EXPECT_STREQ(copy.GetName(), "Phaser");
    EXPECT_STREQ(copy.GetVersion(), "2.0");
    // The web address, or a filter's one-line description, is the comment.
    EXPECT_STREQ(copy.GetComment(), "Analog Phaser Effect");
}

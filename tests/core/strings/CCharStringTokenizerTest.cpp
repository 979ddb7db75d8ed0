/*
 * Walks a CCharString split at one separator character, in both directions. A walk starts with
 * First or Last, moves with Next or Previous, and reads GetToken while IsAtEnd is false. Two
 * helpers collect whole walks for a table of sources; the other tests step by hand, because they
 * turn round midway or go past an end. Token text alone can't show the end, since an empty field
 * is a real field.
 */
#include "core/Core/CCharString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex::Core;

namespace
{

std::vector<std::string> WalkForward(const CCharString& source, char separator)
{
    std::vector<std::string> fields;
    CCharStringTokenizer tokenizer(source, separator);
    for (tokenizer.First(); !tokenizer.IsAtEnd(); tokenizer.Next())
    {
        fields.push_back(tokenizer.GetToken().GetString());
        // Stops at 101 fields, so a tokenizer that never reaches its end fails the caller's
        // comparison instead of hanging the run.
        if (fields.size() > 100)
        {
            break;
        }
    }
    return fields;
}

std::vector<std::string> WalkBackward(const CCharString& source, char separator)
{
    std::vector<std::string> fields;
    CCharStringTokenizer tokenizer(source, separator);
    for (tokenizer.Last(); !tokenizer.IsAtEnd(); tokenizer.Previous())
    {
        fields.push_back(tokenizer.GetToken().GetString());
        if (fields.size() > 100)
        {
            break;
        }
    }
    return fields;
}

using Fields = std::vector<std::string>;

} // namespace

TEST(CCharStringTokenizerTest, WalksFieldsForwardAndBackward)
{
    struct Case
    {
        const char* source;
        Fields forward;
        Fields backward;
    };
    // n separators give n + 1 fields, empty ones included: "a;;b" has two separators and yields
    // "a", "", "b". The empty source is the exception, with no field at all rather than one empty
    // field.
    const Case cases[] = {
        {"a;b", {"a", "b"}, {"b", "a"}},
        {";a", {"", "a"}, {"a", ""}},
        {"a;;b", {"a", "", "b"}, {"b", "", "a"}},
        {"a;", {"a", ""}, {"", "a"}},
        {";", {"", ""}, {"", ""}},
        {"abc", {"abc"}, {"abc"}},
        {"one;two;three", {"one", "two", "three"}, {"three", "two", "one"}},
        {"", {}, {}},
    };
    for (const Case& c : cases)
    {
        const CCharString source(c.source);
        EXPECT_EQ(c.forward, WalkForward(source, ';')) << "forward '" << c.source << "'";
        EXPECT_EQ(c.backward, WalkBackward(source, ';')) << "backward '" << c.source << "'";
    }
}

TEST(CCharStringTokenizerTest, EmptySourceEndsRightAway)
{
    const CCharString source;
    CCharStringTokenizer tokenizer(source, ';');
    tokenizer.First();
    EXPECT_TRUE(tokenizer.IsAtEnd());
    EXPECT_STREQ("", tokenizer.GetToken().GetString());
    tokenizer.Last();
    EXPECT_TRUE(tokenizer.IsAtEnd());
}

TEST(CCharStringTokenizerTest, ChangingDirectionYieldsTheNeighbourOfTheCurrentField)
{
    const CCharString source("a;b;c");
    CCharStringTokenizer tokenizer(source, ';');

    // Next and Previous work from the current field, so turning round on "b" gives "a", not "b"
    // again.
    tokenizer.First();
    tokenizer.Next();
    ASSERT_STREQ("b", tokenizer.GetToken().GetString());
    tokenizer.Previous();
    EXPECT_STREQ("a", tokenizer.GetToken().GetString());
    tokenizer.Next();
    EXPECT_STREQ("b", tokenizer.GetToken().GetString());
    tokenizer.Next();
    EXPECT_STREQ("c", tokenizer.GetToken().GetString());
    tokenizer.Previous();
    EXPECT_STREQ("b", tokenizer.GetToken().GetString());

    tokenizer.Last();
    ASSERT_STREQ("c", tokenizer.GetToken().GetString());
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsAtEnd()) << "nothing after the last field";

    tokenizer.First();
    tokenizer.Previous();
    EXPECT_TRUE(tokenizer.IsAtEnd()) << "nothing before the first field";
}

TEST(CCharStringTokenizerTest, DirectionChangesAroundEmptyFields)
{
    // Three fields, "", "a" and "". The outer two read the same as an ended walk, so only IsAtEnd
    // tells them apart: it stays false on both and turns true with the step beyond.
    const CCharString source(";a;");
    CCharStringTokenizer tokenizer(source, ';');
    tokenizer.Last();
    ASSERT_STREQ("", tokenizer.GetToken().GetString());
    tokenizer.Previous();
    ASSERT_STREQ("a", tokenizer.GetToken().GetString());
    tokenizer.Previous();
    ASSERT_STREQ("", tokenizer.GetToken().GetString());
    ASSERT_FALSE(tokenizer.IsAtEnd());
    tokenizer.Next();
    EXPECT_STREQ("a", tokenizer.GetToken().GetString());
    tokenizer.Next();
    EXPECT_STREQ("", tokenizer.GetToken().GetString());
    EXPECT_FALSE(tokenizer.IsAtEnd());
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsAtEnd());
}

TEST(CCharStringTokenizerTest, OnlyFirstOrLastRestartAnEndedWalk)
{
    const CCharString source("x;y");
    CCharStringTokenizer tokenizer(source, ';');
    // With two fields, the second Previous ends the walk. After that neither direction leads back
    // onto a field, and GetToken gives an empty string.
    tokenizer.Last();
    tokenizer.Previous();
    tokenizer.Previous();
    ASSERT_TRUE(tokenizer.IsAtEnd());
    tokenizer.Previous();
    EXPECT_TRUE(tokenizer.IsAtEnd());
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.IsAtEnd());
    EXPECT_STREQ("", tokenizer.GetToken().GetString());

    tokenizer.First();
    EXPECT_FALSE(tokenizer.IsAtEnd());
    EXPECT_STREQ("x", tokenizer.GetToken().GetString());
}

/*
 * Checks a set of unique, case-sensitive name/value texts: storing, removing, copying, iterating,
 * typed reading and replacing delimited variables. Most tests build a set with MakeSet, act on it
 * and compare the whole content through PairsOf, so an entry too many fails as surely as a missing
 * one. The typed getters and the variable replacement are driven by case tables, with a fresh set
 * for each getter row and one shared constant set for the replacement rows. Defaults differ from
 * the parsed results, which shows when a getter fell back.
 */
#include "core/Containers/CNamedAttributes.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <string>

using Orvex::Containers::CNamedAttributes;
using Orvex::Containers::IConstNamedAttributes;
using Orvex::Containers::IConstValueIterator;
using Orvex::Core::CCharString;

namespace
{

using Pairs = std::map<std::string, std::string>;

// The set's pairs, read by walking its two iterators side by side.
Pairs PairsOf(const IConstNamedAttributes& set)
{
    Pairs pairs;
    // The set hands over both iterators to the caller, so the unique_ptrs delete them.
    std::unique_ptr<IConstValueIterator<const char*>> names(set.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(set.CreateValuesIterator());
    // Neither iterator has a current element before First, and the pairing holds only if both
    // visit the entries in the same order.
    for (names->First(), values->First(); !names->IsDone(); names->Next(), values->Next())
    {
        EXPECT_FALSE(values->IsDone());
        // emplace reports false for a name already in the map, which would otherwise hide a
        // duplicate entry of the set.
        EXPECT_TRUE(pairs.emplace(names->GetCurrent(), values->GetCurrent()).second)
            << "name met twice: " << names->GetCurrent();
    }
    // Both must end together: a value left over here would mean the iterators disagree on the
    // number of entries.
    EXPECT_TRUE(values->IsDone());
    return pairs;
}

// Builds the set through SetAttribute alone. The map cannot hold a name twice, so tests about
// overwriting call SetAttribute themselves.
CNamedAttributes MakeSet(const Pairs& pairs)
{
    CNamedAttributes set;
    for (const auto& pair : pairs)
        set.SetAttribute(pair.first.c_str(), pair.second.c_str());
    return set;
}

} // namespace

TEST(NamedAttributes, AbsentNamesGiveNullAndEmptyValuesGiveEmptyText)
{
    CNamedAttributes set;
    set.SetAttribute("empty", nullptr);
    set.SetAttribute("blank", "");
    // A null value is stored as empty text, which leaves a null result to mean that the name is
    // absent or null.
    ASSERT_NE(set.GetAttribute("empty"), nullptr);
    EXPECT_STREQ(set.GetAttribute("empty"), "");
    EXPECT_STREQ(set.GetAttribute("blank"), "");
    EXPECT_EQ(set.GetAttribute("absent"), nullptr);
    EXPECT_EQ(set.GetAttribute(nullptr), nullptr);
}

TEST(NamedAttributes, NamesAreUniqueAndCaseSensitive)
{
    CNamedAttributes set;
    set.SetAttribute("width", "10");
    // The second "width" overwrites the first, while "Width" is a separate entry.
    set.SetAttribute("width", "20");
    set.SetAttribute("Width", "30");
    EXPECT_EQ(PairsOf(set), (Pairs{{"width", "20"}, {"Width", "30"}}));
}

TEST(NamedAttributes, NullNamesAreIgnored)
{
    CNamedAttributes set = MakeSet({{"a", "1"}});
    set.SetAttribute(nullptr, "x");
    set.RemoveAttribute(nullptr);
    // Removing a null or unknown name must leave the other entries alone.
    set.RemoveAttribute("absent");
    EXPECT_EQ(PairsOf(set), (Pairs{{"a", "1"}}));
}

TEST(NamedAttributes, RemovingEntries)
{
    CNamedAttributes set = MakeSet({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    set.RemoveAttribute("b");
    EXPECT_EQ(PairsOf(set), (Pairs{{"a", "1"}, {"c", "3"}}));
    set.RemoveAllAttributes();
    EXPECT_TRUE(PairsOf(set).empty());
    // The set stays usable after being emptied, also for a name removed earlier.
    set.SetAttribute("b", "again");
    EXPECT_STREQ(set.GetAttribute("b"), "again");
}

TEST(NamedAttributes, IteratorsStartWithoutCurrentElement)
{
    CNamedAttributes set = MakeSet({{"a", "1"}});
    std::unique_ptr<IConstValueIterator<const char*>> names(set.CreateNamesIterator());
    // A new iterator counts as done until First is called, so a loop that forgets First visits
    // nothing.
    EXPECT_TRUE(names->IsDone());
    names->First();
    ASSERT_FALSE(names->IsDone());
    EXPECT_STREQ(names->GetCurrent(), "a");
    // Reset goes back to the state before First, not to the first element.
    names->Reset();
    EXPECT_TRUE(names->IsDone());
    names->First();
    names->Next();
    EXPECT_TRUE(names->IsDone());
    // Next on a finished iterator must be harmless and leave it done.
    names->Next();
    EXPECT_TRUE(names->IsDone());

    CNamedAttributes empty;
    std::unique_ptr<IConstValueIterator<const char*>> values(empty.CreateValuesIterator());
    values->First();
    EXPECT_TRUE(values->IsDone());
}

TEST(NamedAttributes, CopiesAreIndependent)
{
    // The empty value of "b" shows that a copy keeps an entry without text instead of dropping it.
    CNamedAttributes original = MakeSet({{"a", "1"}, {"b", ""}});
    CNamedAttributes copy(original);
    // Through the interface type the copy constructor cannot be chosen, so this covers the
    // constructor that takes any set behind the interface.
    const IConstNamedAttributes& asInterface = original;
    CNamedAttributes fromInterface(asInterface);
    // The "old" entry must vanish: assignment replaces the whole content, whereas CopyFrom merges.
    CNamedAttributes assigned = MakeSet({{"old", "x"}});
    assigned = original;
    // Changing the source only after all copies are made would expose any storage they still share
    // with it.
    original.SetAttribute("a", "changed");
    original.RemoveAttribute("b");

    const Pairs expected{{"a", "1"}, {"b", ""}};
    EXPECT_EQ(PairsOf(copy), expected);
    EXPECT_EQ(PairsOf(fromInterface), expected);
    EXPECT_EQ(PairsOf(assigned), expected);

    // Copying a set into itself must neither lose nor alter entries.
    copy.CopyFrom(copy);
    EXPECT_EQ(PairsOf(copy), expected);
}

TEST(NamedAttributes, CopyFromMergesIntoExistingAttributes)
{
    CNamedAttributes target = MakeSet({{"a", "1"}, {"keep", "k"}});
    // The source wins for "a", "keep" survives because the source lacks it, and "new" is added.
    target.CopyFrom(MakeSet({{"a", "2"}, {"new", "n"}}));
    EXPECT_EQ(PairsOf(target), (Pairs{{"a", "2"}, {"keep", "k"}, {"new", "n"}}));
}

TEST(NamedAttributes, ValueMayComeFromTheSameSet)
{
    CNamedAttributes set = MakeSet({{"a", "alpha"}});
    // The value passed in may point into the very entry being overwritten, so SetAttribute must
    // not release the old text before it has taken the new one. The next call does the same while
    // adding an entry.
    set.SetAttribute("a", set.GetAttribute("a"));
    set.SetAttribute("b", set.GetAttribute("a"));
    EXPECT_EQ(PairsOf(set), (Pairs{{"a", "alpha"}, {"b", "alpha"}}));
}

TEST(NamedAttributes, IntegerGetterReadsLeadingNumbers)
{
    struct Case
    {
        const char* value;
        int expected;
    };
    // Reading is decimal and stops at the first character that does not fit: "0x10" gives 0
    // because it ends at the x, and "1.9" gives 1. Text without a leading number gives the default
    // -1, and values out of range clamp to the limits of int.
    const Case cases[] = {
        {"12px", 12},
        {"px", -1},
        {"0x10", 0},
        {" -7", -7},
        {"+3", 3},
        {"", -1},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"1.9", 1},
    };
    for (const Case& c : cases)
    {
        const CNamedAttributes set = MakeSet({{"n", c.value}});
        EXPECT_EQ(set.GetIntAttribute("n", -1), c.expected) << "'" << c.value << "'";
    }
    // An absent attribute and a null name both give the caller's default.
    EXPECT_EQ(CNamedAttributes().GetIntAttribute("n", 42), 42);
    EXPECT_EQ(CNamedAttributes().GetIntAttribute(nullptr, 42), 42);
}

TEST(NamedAttributes, FloatGetterReadsLeadingNumbers)
{
    struct Case
    {
        const char* value;
        float expected;
    };
    const float inf = INFINITY;
    // The comma ends the number, so "1,5" reads as 1. 1e300 is too large for a float and becomes
    // infinity, while 1e-300 is too small and becomes 0.
    const Case cases[] = {
        {"1.5", 1.5f}, {"2.5e1x", 25.0f}, {"-0.25", -0.25f}, {"abc", -1.0f},   {"", -1.0f},
        {"1,5", 1.0f}, {"1e300", inf},    {"-1e300", -inf},  {"1e-300", 0.0f}, {"inf", inf},
    };
    for (const Case& c : cases)
    {
        const CNamedAttributes set = MakeSet({{"x", c.value}});
        EXPECT_EQ(set.GetFloatAttribute("x", -1.0f), c.expected) << "'" << c.value << "'";
    }
    // NaN compares unequal to itself, so it cannot stand in the table above.
    EXPECT_TRUE(std::isnan(MakeSet({{"x", "nan"}}).GetFloatAttribute("x", 0.0f)));
    EXPECT_EQ(CNamedAttributes().GetFloatAttribute("x", 0.5f), 0.5f);
}

TEST(NamedAttributes, ColourGetterReadsHashAndHexadecimalDigits)
{
    using Rgb = std::array<unsigned char, 3>;
    const unsigned char fallback[3] = {1, 2, 3};
    struct Case
    {
        const char* value;
        Rgb expected;
    };
    // The hash must be the first character, or the fallback is returned. After it the digits form
    // one number whose low 24 bits are red, green and blue: "#FFF" is 0x000FFF, hence 0, 15, 255,
    // and not a shorthand for white. "#-12" is 0xFFFFFFEE, hence 255, 255, 238. A hash without
    // valid digits reads as 0, which is black and not the fallback.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0}},
        {"#ff8000", {255, 128, 0}},
        {"#FFF", {0, 15, 255}},
        {"FF8000", {1, 2, 3}},
        {" #FF8000", {1, 2, 3}},
        {"#GG", {0, 0, 0}},
        {"#", {0, 0, 0}},
        {"", {1, 2, 3}},
        {"#00FF00zz", {0, 255, 0}},
        {"#7FF8000", {255, 128, 0}}, // digits beyond the six give bits above blue's
        {"#FFFFFFFFFFFFFFFFFFFFFF", {255, 255, 255}}, // saturates, as strtoul does
        // Read as with 32-bit longs: beyond 32 bits saturates, a sign negates within them.
        {"#123456789", {255, 255, 255}},
        {"#100000000", {255, 255, 255}},
        {"#FFFFFFFF", {255, 255, 255}},
        {"#-12", {255, 255, 238}},
        {"#-123456789", {255, 255, 255}},
        {"#+FF", {0, 0, 255}},
        {"#--1", {0, 0, 0}},
        {"#0x10", {0, 0, 16}},
    };
    for (const Case& c : cases)
    {
        const CNamedAttributes set = MakeSet({{"color", c.value}});
        EXPECT_EQ(set.GetColorAttribute("color", fallback), c.expected) << "'" << c.value << "'";
    }
    EXPECT_EQ(CNamedAttributes().GetColorAttribute("color", fallback), (Rgb{1, 2, 3}));
}

TEST(NamedAttributes, EqualityIsExactAndNeedsThePresentAttribute)
{
    const CNamedAttributes set = MakeSet({{"mode", "true"}, {"empty", ""}});
    EXPECT_TRUE(set.IsAttributeEqual("mode", "true"));
    EXPECT_FALSE(set.IsAttributeEqual("mode", "TRUE"));
    EXPECT_FALSE(set.IsAttributeEqual("mode", "true "));
    // An absent attribute differs even from empty text, while a present empty one equals it.
    EXPECT_FALSE(set.IsAttributeEqual("absent", ""));
    EXPECT_TRUE(set.IsAttributeEqual("empty", ""));
    EXPECT_FALSE(set.IsAttributeEqual("mode", nullptr));
}

TEST(NamedAttributes, ReplacesDelimitedNamesByTheirValues)
{
    // The value of "ref" looks like a variable itself, and the empty name gives "$$" something to
    // match.
    const CNamedAttributes variables =
        MakeSet({{"a", "5"}, {"b", "7"}, {"ref", "$a$"}, {"", "EMPTY"}});
    struct Case
    {
        const char* text;
        bool replaced;
        const char* result;
    };
    const Case cases[] = {
        {"x$a$y", true, "x5y"},
        {"$a$$a$", true, "55"},
        {"$b$a$", true, "7a$"}, // b is an attribute here
        {"$c$a$", true, "$c5"}, // c is not: its closing delimiter opens a
        {"5$", false, "5$"},
        {"plain", false, "plain"},
        {"$unknown$", false, "$unknown$"},
        {"$a$b$", true, "5b$"}, // the delimiter after a belongs to a's replacement
        {"$ref$", true, "$a$"}, // inserted values are not scanned again
        {"$$", true, "EMPTY"},  // an empty name is a name
        {"", false, ""},
        {"$a", false, "$a"},
    };
    for (const Case& c : cases)
    {
        CCharString text(c.text);
        // The text is changed in place, and the result tells whether anything was replaced.
        EXPECT_EQ(variables.ReplaceVariables(text, '$'), c.replaced) << c.text;
        EXPECT_STREQ(text.GetString(), c.result) << c.text;
    }
    // The delimiter is the caller's choice, not fixed to the dollar sign.
    CCharString text("#a#");
    EXPECT_TRUE(variables.ReplaceVariables(text, '#'));
    EXPECT_STREQ(text.GetString(), "5");
}

TEST(NamedAttributes, ReplacesVariablesInTheValuesOfAnotherSet)
{
    const CNamedAttributes definitions = MakeSet({{"size", "12"}, {"skin", "dark"}});
    CNamedAttributes element =
        MakeSet({{"width", "$size$px"}, {"image", "$skin$/knob.png"}, {"id", "knob"}});
    EXPECT_TRUE(definitions.ReplaceVariablesInValues(element, '$'));
    EXPECT_EQ(PairsOf(element),
              (Pairs{{"width", "12px"}, {"image", "dark/knob.png"}, {"id", "knob"}}));
    // The first pass left no delimiters in the values, so a second one finds nothing and reports
    // false.
    EXPECT_FALSE(definitions.ReplaceVariablesInValues(element, '$'));
}

TEST(NamedAttributes, ReplacesVariablesOfASetInItself)
{
    CNamedAttributes set = MakeSet({{"a", "1"}, {"b", "$a$$a$"}});
    // The set is read and rewritten at once. Since the value of "a" holds no variable, the result
    // is the same whichever entry is handled first.
    EXPECT_TRUE(set.ReplaceVariablesInValues(set, '$'));
    EXPECT_EQ(PairsOf(set), (Pairs{{"a", "1"}, {"b", "11"}}));
}

TEST(NamedAttributes, ManyNamesStayReachable)
{
    CNamedAttributes set;
    for (int i = 0; i < 500; ++i)
        set.SetAttribute(("name" + std::to_string(i)).c_str(), std::to_string(i * 3).c_str());
    // Removes 0, 7, up to 497, which is 72 names because 497 is 71 times 7. 499 is no multiple of
    // 7, so its value 3 * 499 = 1497 must still be found.
    for (int i = 0; i < 500; i += 7)
        set.RemoveAttribute(("name" + std::to_string(i)).c_str());
    const Pairs pairs = PairsOf(set);
    EXPECT_EQ(pairs.size(), 500u - 72u);
    EXPECT_STREQ(set.GetAttribute("name499"), "1497");
    EXPECT_EQ(set.GetAttribute("name497"), nullptr);
}

TEST(NamedAttributes, PathGetterJoinsAndNormalizesUnderTheBasePath)
{
    struct Case
    {
        const char* basePath;
        const char* value;
        const char* path;
    };
    // Exactly one slash joins base and value whether or not the base ends with one, doubled
    // slashes collapse and backslashes turn into slashes. A null base path acts like an empty one.
    const Case cases[] = {
        {"/a/b/", "c//d", "/a/b/c/d"},
        {"/a/b", "c", "/a/b/c"},
        {"/skins", "/abs/f.png", "/skins/abs/f.png"}, // an absolute value is still appended
        {"/skins", "sub\\f.png", "/skins/sub/f.png"},
        {"", "f.png", "f.png"},
        {nullptr, "f.png", "f.png"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        const CNamedAttributes set = MakeSet({{"image", c.value}});
        // The caller owns the returned array and must free it with delete[], as unique_ptr<char[]>
        // does.
        std::unique_ptr<char[]> path(set.GetPathAttribute("image", c.basePath));
        ASSERT_NE(path, nullptr) << c.value;
        EXPECT_STREQ(path.get(), c.path)
            << (c.basePath ? c.basePath : "(null)") << " + " << c.value;
    }
    // Only an absent attribute gives null here; a present empty one with an empty base gives empty
    // text.
    EXPECT_EQ(CNamedAttributes().GetPathAttribute("image", "/a"), nullptr);
}

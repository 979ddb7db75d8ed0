// The joined text of a string multi-link is bounded where it is built: at most MaxJoinedBytes,
// cut after a whole UTF-8 character, and no source is read once it is full.

#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CMultipleCaptureStringLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CMultipleCaptureStringLink;

namespace
{

constexpr std::size_t kBound = CMultipleCaptureStringLink::MaxJoinedBytes;

// A string that counts how often its text is read.
class CCountedString : public CCaptureString
{
public:
    const char* GetValue() const override
    {
        ++reads;
        return CCaptureString::GetValue();
    }
    mutable int reads = 0;
};

std::string Joined(const std::vector<std::string>& sources, const char* separator = nullptr)
{
    std::vector<std::unique_ptr<CCaptureString>> strings;
    CCaptureString target;
    CMultipleCaptureStringLink link;
    link.SetSeparator(separator);
    for (const std::string& text : sources)
    {
        strings.emplace_back(new CCaptureString);
        strings.back()->SetValue(text.c_str());
        link.AddSource(strings.back().get());
    }
    link.AddTarget(&target);
    link.SetEnabled(true);
    return target.GetValue();
}

} // namespace

TEST(CMultipleCaptureStringLinkBoundTest, TheBoundIsASkinsBoundOfOneValue)
{
    EXPECT_EQ(kBound, 64u * 1024u);
}

TEST(CMultipleCaptureStringLinkBoundTest, TheJoinStopsAtTheBound)
{
    const std::string as(40000, 'a');
    const std::string bs(40000, 'b');
    const std::string joined = Joined({as, bs, "never"});
    ASSERT_EQ(joined.size(), kBound);
    EXPECT_EQ(joined.substr(0, 40000), as);
    EXPECT_EQ(joined.substr(40000), std::string(kBound - 40000, 'b'));
    // Exactly full: the next text is left out whole, and so is the separator before it.
    EXPECT_EQ(Joined({std::string(kBound, 'c'), "d"}, "+"), std::string(kBound, 'c'));
    EXPECT_EQ(Joined({std::string(kBound - 1, 'c'), "d"}, "+"), std::string(kBound - 1, 'c') + "+");
    // Within the bound, the whole join as before.
    EXPECT_EQ(Joined({"one", "two", "three"}, ", "), "one, two, three");
}

TEST(CMultipleCaptureStringLinkBoundTest, TheCutIsAfterAWholeCharacter)
{
    // Characters of two, three and four bytes across the bound, 1 to 3 bytes of room left:
    // what would be cut inside a character leaves the whole character out.
    for (const std::string character : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E"})
    {
        for (std::size_t room = 1; room < character.size(); ++room)
        {
            SCOPED_TRACE(std::to_string(character.size()) + " bytes, " + std::to_string(room) +
                         " of room");
            const std::string start(kBound - room, 'x');
            std::string many;
            for (int i = 0; i < 8; ++i)
                many += character;
            EXPECT_EQ(Joined({start, many}), start);
            // The separator is cut as a text is.
            EXPECT_EQ(Joined({start, "y"}, many.c_str()), start);
        }
        // Room for one character and part of the next: the first is kept.
        const std::string start(kBound - character.size() - 1, 'x');
        EXPECT_EQ(Joined({start, character + character}), start + character);
    }
}

TEST(CMultipleCaptureStringLinkBoundTest, NoSourceIsReadOnceTheJoinIsFull)
{
    CCaptureString full;
    full.SetValue(std::string(kBound, 'f').c_str());
    std::vector<std::unique_ptr<CCountedString>> after(1000);
    CCaptureString target;
    CMultipleCaptureStringLink link;
    link.AddTarget(&target);
    link.SetEnabled(true);
    link.AddSource(&full);
    for (auto& string : after)
    {
        string.reset(new CCountedString);
        string->SetValue(std::string(1000, 's').c_str());
        link.AddSource(string.get());
    }
    EXPECT_EQ(std::string(target.GetValue()), std::string(kBound, 'f'));
    int reads = 0;
    for (const auto& string : after)
        reads += string->reads;
    EXPECT_EQ(reads, 0);
    // A change of one of them joins again, and reads none of them either.
    after[500]->SetValue("changed");
    EXPECT_EQ(after[500]->reads, 0);
}

TEST(CMultipleCaptureStringLinkBoundTest, LinksThatDoubleAStringStopAtTheBound)
{
    // Each string the one before twice: the fortieth would hold 8 x 2^39 bytes.
    const int n = 40;
    std::vector<std::unique_ptr<CCaptureString>> strings;
    std::vector<std::unique_ptr<CMultipleCaptureStringLink>> links;
    strings.emplace_back(new CCaptureString);
    strings[0]->SetValue("abcdefgh");
    for (int i = 1; i < n; ++i)
    {
        strings.emplace_back(new CCaptureString);
        links.emplace_back(new CMultipleCaptureStringLink);
        links.back()->AddSource(strings[i - 1].get());
        links.back()->AddSource(strings[i - 1].get());
        links.back()->AddTarget(strings[i].get());
        links.back()->SetEnabled(true);
    }
    std::string expected;
    while (expected.size() < kBound)
        expected += "abcdefgh";
    for (int i = 14; i < n; ++i)
        EXPECT_EQ(std::string(strings[i]->GetValue()), expected) << "string " << i;
    EXPECT_EQ(std::string(strings[3]->GetValue()), expected.substr(0, 64));

    // A string joined with itself grows with each change of another source, to the bound.
    CCaptureString self;
    CCaptureString other;
    self.SetValue(std::string(60000, 's').c_str());
    other.SetValue("o");
    CMultipleCaptureStringLink link;
    link.AddSource(&self);
    link.AddSource(&other);
    link.AddTarget(&self);
    link.SetEnabled(true);
    for (int i = 0; i < 10000; ++i)
        other.SetValue(i % 2 == 0 ? "0123456789" : "9876543210");
    EXPECT_EQ(std::string(self.GetValue()).size(), kBound);
}

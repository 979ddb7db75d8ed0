/*
 * Checks the Base64 encoder and decoder against fixed texts, against each other and against input
 * the decoder must refuse. Two local helpers turn the raw new[] buffers into standard containers,
 * so most tests compare plain values and no buffer leaks. The decoder reports refusal by a null
 * pointer and gives the length through a separate size, which lets an empty result differ from a
 * refused one.
 */
#include "core/CoreUtilities/Base64.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvex::CoreUtilities;

namespace
{

// The encoder's result must be zero-terminated, because the string is built from the pointer
// alone. A null result becomes "(null)", whose parentheses are outside the alphabet, so it can't
// match a real encoding.
std::string Encode(const std::vector<unsigned char>& bytes)
{
    std::unique_ptr<char[]> text(
        EncodeBase64(bytes.data(), static_cast<unsigned int>(bytes.size())));
    return text ? std::string(text.get()) : std::string("(null)");
}

// Decodes text; false when the decoder refused it.
bool Decode(const char* text, std::vector<unsigned char>& bytes)
{
    // An unlikely start value, so that a write to size during a refusal shows up below.
    int size = -12345;
    std::unique_ptr<unsigned char[]> data(Base64Decode(text, &size));
    if (!data)
    {
        EXPECT_EQ(size, -12345) << "size written for a refused text";
        return false;
    }
    // The length comes from size and not from a terminator, so decoded zero bytes are kept.
    bytes.assign(data.get(), data.get() + size);
    return true;
}

} // namespace

TEST(Base64, EncodesTheStandardAlphabetWithPadding)
{
    struct Case
    {
        // A std::string, because the three-zero-byte case needs an explicit length; a plain
        // literal would end at its first zero.
        std::string bytes;
        const char* text;
    };
    // The case "\xfb\xff" reaches the last two alphabet characters: its bits split into 62, 63 and
    // 60, giving '+', '/' and '8', then one '='.
    const Case cases[] = {
        {"", ""},
        {"M", "TQ=="},
        {"Ma", "TWE="},
        {"Man", "TWFu"},
        {"Many", "TWFueQ=="},
        {"Many ", "TWFueSA="},
        {"\xfb\xff", "+/8="},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(Encode(bytes), c.text) << "input of " << c.bytes.size() << " bytes";
    }
}

TEST(Base64, HundredBytesGiveOneLineOf136Characters)
{
    const std::string text = Encode(std::vector<unsigned char>(100, 0x5A));
    EXPECT_EQ(text.size(), 136u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    // 33 full groups use 99 bytes and fill characters 0 to 131. The byte left over, 0x5A, splits
    // into 22 and 32, which gives "Wg" and two padding characters.
    EXPECT_EQ(text.substr(132), "Wg==");
}

TEST(Base64, NullDataWithBytesToEncodeGivesNull)
{
    EXPECT_EQ(EncodeBase64(nullptr, 3), nullptr);
    // Null is accepted when the length is 0, which Encode relies on: data() of an empty vector may
    // be null.
    std::unique_ptr<char[]> empty(EncodeBase64(nullptr, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty.get(), "");
}

TEST(Base64, EveryByteValueRoundTripsAtEveryLengthUpToFive)
{
    // Each byte value at each position of blocks of 0 to 5 bytes, so that every padding case
    // meets every value.
    for (std::size_t length = 0; length <= 5; ++length)
    {
        for (int value = 0; value < 256; ++value)
        {
            // Length 0 has no position to vary but still needs one pass, hence the 1.
            for (std::size_t position = 0; position < (length == 0 ? 1 : length); ++position)
            {
                std::vector<unsigned char> bytes(length, static_cast<unsigned char>(0xA5));
                if (length > 0)
                    bytes[position] = static_cast<unsigned char>(value);
                const std::string text = Encode(bytes);
                // Integer division rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8
                // characters.
                ASSERT_EQ(text.size(), (length + 2) / 3 * 4);
                std::vector<unsigned char> decoded;
                ASSERT_TRUE(Decode(text.c_str(), decoded)) << text;
                ASSERT_EQ(decoded, bytes) << "length " << length << " value " << value;
            }
        }
    }
}

TEST(Base64, DecodesSizesFromThePadding)
{
    struct Case
    {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"", ""},
        // Padding is honoured in every group, not only the last.
        {"TQ==TWE=TWFu", "MMaMan"},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> decoded;
        ASSERT_TRUE(Decode(c.text, decoded)) << c.text;
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes) << c.text;
    }
}

TEST(Base64, EmptyTextGivesAnEmptyBufferNotNull)
{
    int size = 9;
    std::unique_ptr<unsigned char[]> data(Base64Decode("", size));
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0);
}

TEST(Base64, RefusesTextThatIsNotBase64)
{
    // Each text breaks one rule on length, alphabet or the place of padding. "TWFu====" shows that
    // a valid first group doesn't save a bad one after it.
    const char* cases[] = {
        "TWF",              // length not a multiple of 4
        "TWFuT",            //
        "TW u",             // space
        "TW\nu",            // line break
        "TW-u",             // URL-safe alphabet is not this one
        "=WFu",             // padding at the start of a group
        "T=Fu",             //
        "TW=u",             // third character padding, fourth not
        "====",             //
        "TWFu====",         //
        "TW\x80u",          // bytes of 128 and more
        "TW\xffu",          //
        "\xc3\xa9\xc3\xa9", // UTF-8 text
    };
    for (const char* text : cases)
    {
        std::vector<unsigned char> decoded;
        EXPECT_FALSE(Decode(text, decoded)) << text;
    }
    int size = 3;
    EXPECT_EQ(Base64Decode(nullptr, &size), nullptr);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(Base64Decode("TWFu", nullptr), nullptr);
}

TEST(Base64, RefusesEveryByteOutsideTheAlphabetInEveryPosition)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Starts at 1 because a zero byte would end the C string early; at position 0 it would leave
    // the empty text, which is accepted.
    for (int value = 1; value < 256; ++value)
    {
        const char c = static_cast<char>(value);
        // '=' is skipped because whether it is legal depends on its position.
        if (alphabet.find(c) != std::string::npos || c == '=')
            continue;
        for (int position = 0; position < 4; ++position)
        {
            std::string text = "TWFu";
            text[position] = c;
            std::vector<unsigned char> decoded;
            EXPECT_FALSE(Decode(text.c_str(), decoded)) << "byte " << value << " at " << position;
        }
    }
}

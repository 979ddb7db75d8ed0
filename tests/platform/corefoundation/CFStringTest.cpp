/*
 * Exercises Core Foundation strings through the C interface: creation from bytes, conversion back
 * to UTF-8, ASCII and Latin-1, comparison, hashing, formatting and editing. Strings that a
 * successful Create call returns belong to the test, which hands them to an Owned so that they are
 * released even when an ASSERT leaves the test early. Strings from CFSTR are constants and are not
 * handed over. UTF8 turns a result into a std::string, so that comparisons work on text and
 * failures print it.
 */
#include <CoreFoundation/CoreFoundation.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// Releases a Core Foundation object at the end of the scope.
struct Owned
{
    // Takes over the caller's reference without retaining it. Null is accepted and skipped in the
    // destructor, because CFRelease must not be given null.
    explicit Owned(CFTypeRef o) : object(o) {}
    ~Owned()
    {
        if (object)
            CFRelease(object);
    }
    CFTypeRef object;
};

std::string UTF8(CFStringRef s)
{
    // The pointer belongs to the string, so its text is copied into the result. Null becomes an
    // empty text, since a std::string must not be built from a null pointer.
    const char* p = CFStringGetCStringPtr(s, kCFStringEncodingUTF8);
    return p ? p : "";
}
} // namespace

TEST(CFStringTest, UTF8RoundTripsAndCountsUTF16Units)
{
    // "é" is one unit, the G clef (U+1D11E) a surrogate pair.
    const char* text = "a\xC3\xA9\xF0\x9D\x84\x9E";
    CFStringRef s = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    Owned hold(s);
    ASSERT_NE(s, nullptr);
    // One unit for the letter a, one for U+00E9 and two for U+1D11E make 4, although the UTF-8
    // text has 7 bytes.
    EXPECT_EQ(CFStringGetLength(s), 4);
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 1), 0xE9);
    // The high surrogate: 0x1D11E - 0x10000 = 0xD11E, whose upper ten bits are 0x34, and 0xD800 +
    // 0x34 = 0xD834.
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 2), 0xD834);
    EXPECT_EQ(UTF8(s), text);
    char buffer[16];
    ASSERT_TRUE(CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, text);
}

TEST(CFStringTest, InvalidBytesGiveNoString)
{
    struct Case
    {
        const char* bytes;
        CFStringEncoding encoding;
    } cases[] = {
        {"\xC0\x80", kCFStringEncodingUTF8},         // overlong zero
        {"ab\xE2\x82", kCFStringEncodingUTF8},       // cut-off sequence
        {"\xED\xA0\x80", kCFStringEncodingUTF8},     // encoded surrogate
        {"\xF4\x90\x80\x80", kCFStringEncodingUTF8}, // beyond U+10FFFF
        {"caf\xE9", kCFStringEncodingASCII},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFStringCreateWithCString(nullptr, c.bytes, c.encoding), nullptr) << c.bytes;
    EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
}

TEST(CFStringTest, ConversionsToASCIIAndLatin1)
{
    CFStringRef ascii = CFStringCreateWithCString(nullptr, "Sans", kCFStringEncodingUTF8);
    CFStringRef accented = CFStringCreateWithCString(nullptr, "caf\xC3\xA9", kCFStringEncodingUTF8);
    Owned h1(ascii), h2(accented);
    ASSERT_NE(CFStringGetCStringPtr(ascii, kCFStringEncodingASCII), nullptr);
    EXPECT_STREQ(CFStringGetCStringPtr(ascii, kCFStringEncodingASCII), "Sans");
    EXPECT_EQ(CFStringGetCStringPtr(accented, kCFStringEncodingASCII), nullptr);

    char buffer[8];
    // ASCII has no U+00E9, so the whole conversion fails instead of dropping the character.
    // Latin-1 holds it in the single byte 0xE9.
    EXPECT_FALSE(CFStringGetCString(accented, buffer, sizeof buffer, kCFStringEncodingASCII));
    ASSERT_TRUE(CFStringGetCString(accented, buffer, sizeof buffer, kCFStringEncodingISOLatin1));
    EXPECT_STREQ(buffer, "caf\xE9");
    // The buffer needs room for the terminating zero.
    char small[5];
    EXPECT_TRUE(CFStringGetCString(ascii, small, 5, kCFStringEncodingASCII));
    EXPECT_FALSE(CFStringGetCString(ascii, small, 4, kCFStringEncodingASCII));
}

TEST(CFStringTest, ConstantStringsAreSharedAndSurviveRelease)
{
    CFStringRef a = CFSTR("kSomeKey");
    // Two releases without a retain would destroy an ordinary string; a constant has to ignore
    // them and keep its address.
    CFRelease(a);
    CFRelease(a);
    EXPECT_EQ(a, CFSTR("kSomeKey"));
    EXPECT_EQ(UTF8(a), "kSomeKey");
}

TEST(CFStringTest, EqualTextMeansEqualStringsAndHashes)
{
    CFStringRef a = CFStringCreateWithCString(nullptr, "Mode", kCFStringEncodingUTF8);
    CFStringRef lower = CFStringCreateWithCString(nullptr, "mode", kCFStringEncodingUTF8);
    Owned h1(a), h2(lower);
    EXPECT_TRUE(CFEqual(a, CFSTR("Mode")));
    // Hashed collections look by hash first, so equal strings with different hashes would not be
    // found as keys.
    EXPECT_EQ(CFHash(a), CFHash(CFSTR("Mode")));
    EXPECT_FALSE(CFEqual(a, lower));
    EXPECT_EQ(CFStringCompare(a, lower, kCFCompareCaseInsensitive), kCFCompareEqualTo);
    // Without the case option the code units decide: 'M' is 0x4D and 'm' is 0x6D, so the capital
    // sorts first.
    EXPECT_EQ(CFStringCompare(a, lower, 0), kCFCompareLessThan);
}

TEST(CFStringTest, FormatHandlesNumbersTextAndObjects)
{
    // A width of 5 pads 3.14 with one blank. The low 32 bits of 1LL << 40 are all zero, so reading
    // %lld as an int would print 0.
    CFStringRef s = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d|%s|%@|%5.2f|%%|%lld"), -7,
                                             "txt", CFSTR("obj"), 3.14159, 1LL << 40);
    Owned hold(s);
    EXPECT_EQ(UTF8(s), "-7|txt|obj| 3.14|%|1099511627776");
}

TEST(CFStringTest, MutableStringsGrowAndShrink)
{
    // A capacity of 0 sets no limit on the length.
    CFMutableStringRef s = CFStringCreateMutable(nullptr, 0);
    Owned hold(s);
    CFStringAppendCString(s, "Hello", kCFStringEncodingUTF8);
    CFStringAppend(s, CFSTR(", world"));
    CFStringDelete(s, CFRangeMake(0, 2));
    CFStringInsert(s, 0, CFSTR("J"));
    EXPECT_EQ(UTF8(s), "Jllo, world");
    EXPECT_TRUE(CFStringHasSuffix(s, CFSTR("world")));
    // The letter o stands at 3 and at 7; the backward search must report the later one.
    EXPECT_EQ(CFStringFind(s, CFSTR("o"), kCFCompareBackwards).location, 7);
    // Appending to an immutable string does nothing.
    CFStringRef fixed = CFStringCreateCopy(nullptr, s);
    Owned hold2(fixed);
    CFStringAppend(const_cast<CFMutableStringRef>(fixed), CFSTR("!"));
    EXPECT_EQ(UTF8(fixed), "Jllo, world");
}

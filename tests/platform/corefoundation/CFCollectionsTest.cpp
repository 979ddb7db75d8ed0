/*
 * Checks the ownership, lookup and conversion rules of Core Foundation dictionaries, arrays,
 * numbers, file URLs and attributed strings. The container tests read retain counts before and
 * after a container takes or drops a value, so each one has to balance its own creates and
 * releases. Lookups with a second string of equal text tell comparison by value from comparison by
 * pointer.
 */
#include <CoreFoundation/CoreFoundation.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
// Returns a new string that the caller must release. It starts at a count of 1, which the retain
// checks below build on.
CFStringRef Make(const char* text)
{
    return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
}
} // namespace

TEST(CFDictionaryTest, TypeCallbacksRetainAndCompareByValue)
{
    CFStringRef key = Make("font");
    CFStringRef value = Make("DejaVu");
    const void* keys[] = {key};
    const void* values[] = {value};
    CFDictionaryRef dict = CFDictionaryCreate(
        nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    // One reference is the test's and one the dictionary's; releasing the dictionary takes both
    // counts back to 1.
    EXPECT_EQ(CFGetRetainCount(key), 2);
    EXPECT_EQ(CFGetRetainCount(value), 2);
    // A separate object with the same text: finding the entry through it shows that keys are
    // compared by content.
    CFStringRef sameText = Make("font");
    EXPECT_EQ(CFDictionaryGetValue(dict, sameText), value);
    EXPECT_EQ(CFDictionaryGetValue(dict, CFSTR("other")), nullptr);
    CFRelease(dict);
    EXPECT_EQ(CFGetRetainCount(key), 1);
    EXPECT_EQ(CFGetRetainCount(value), 1);
    CFRelease(sameText);
    CFRelease(key);
    CFRelease(value);
}

TEST(CFDictionaryTest, NullCallbacksUsePlainPointers)
{
    CFStringRef key = Make("kCGImageSourceShouldCache");
    const void* keys[] = {key};
    const void* values[] = {kCFBooleanTrue};
    // Without callbacks the dictionary holds bare pointers and retains nothing, so the key must
    // outlive it and is released after it.
    CFDictionaryRef dict = CFDictionaryCreate(nullptr, keys, values, 1, nullptr, nullptr);
    EXPECT_EQ(CFGetRetainCount(key), 1);
    EXPECT_EQ(CFDictionaryGetValue(dict, key), kCFBooleanTrue);
    CFStringRef sameText = Make("kCGImageSourceShouldCache");
    // Equal text in another object is a different pointer, hence no match.
    EXPECT_EQ(CFDictionaryGetValue(dict, sameText), nullptr);
    CFRelease(sameText);
    CFRelease(dict);
    CFRelease(key);
}

TEST(CFDictionaryTest, MutableDictionarySetsReplacesAndRemoves)
{
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable(
        nullptr, 0, &kCFCopyStringDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFMutableStringRef key = CFStringCreateMutable(nullptr, 0);
    CFStringAppend(key, CFSTR("a"));
    CFDictionarySetValue(dict, key, CFSTR("1"));
    // The key was copied: changing the caller's string does not move the entry.
    CFStringAppend(key, CFSTR("b"));
    EXPECT_TRUE(CFDictionaryContainsKey(dict, CFSTR("a")));
    // The caller's string now reads "ab", while the stored copy still reads "a".
    EXPECT_FALSE(CFDictionaryContainsKey(dict, key));
    // Adding leaves an existing entry alone, whereas setting replaces its value; the count stays
    // at 1 through both.
    CFDictionaryAddValue(dict, CFSTR("a"), CFSTR("ignored"));
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict, CFSTR("a")), CFSTR("1")));
    CFDictionarySetValue(dict, CFSTR("a"), CFSTR("2"));
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict, CFSTR("a")), CFSTR("2")));
    EXPECT_EQ(CFDictionaryGetCount(dict), 1);
    CFDictionaryRemoveValue(dict, CFSTR("a"));
    EXPECT_EQ(CFDictionaryGetCount(dict), 0);
    CFRelease(key);
    CFRelease(dict);
}

TEST(CFArrayTest, TypeCallbacksRetainValues)
{
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    CFStringRef s = Make("x");
    CFArrayAppendValue(array, s);
    CFArrayAppendValue(array, CFSTR("y"));
    EXPECT_EQ(CFGetRetainCount(s), 2);
    EXPECT_EQ(CFArrayGetCount(array), 2);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 0), s);
    // The array holds two values, so index 2 is one past the end and is expected to give null.
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 2), nullptr);
    // The range is a start and a length: 0 and 2 cover the indexes 0 and 1.
    EXPECT_EQ(CFArrayGetFirstIndexOfValue(array, CFRangeMake(0, 2), CFSTR("y")), 1);
    CFArrayRemoveValueAtIndex(array, 0);
    EXPECT_EQ(CFGetRetainCount(s), 1);
    CFRelease(array);
    CFRelease(s);
}

TEST(CFNumberTest, ValuesConvertAndReportLoss)
{
    int one = 1;
    CFNumberRef n = CFNumberCreate(nullptr, kCFNumberIntType, &one);
    int out = 0;
    EXPECT_EQ(CFNumberGetType(n), kCFNumberIntType);
    EXPECT_TRUE(CFNumberGetValue(n, kCFNumberIntType, &out));
    EXPECT_EQ(out, 1);
    double d = 0;
    EXPECT_TRUE(CFNumberGetValue(n, kCFNumberDoubleType, &d));
    EXPECT_EQ(d, 1.0);

    double half = 2.5;
    CFNumberRef f = CFNumberCreate(nullptr, kCFNumberDoubleType, &half);
    // A lossy conversion returns false but still writes its best result: 2.5 is cut to 2.
    EXPECT_FALSE(CFNumberGetValue(f, kCFNumberIntType, &out));
    EXPECT_EQ(out, 2);
    // 2 to the power of 40 is far beyond a signed byte, so the read reports failure and leaves the
    // nearest limit, 127.
    long long big = 1LL << 40;
    CFNumberRef b = CFNumberCreate(nullptr, kCFNumberLongLongType, &big);
    SInt8 small = 0;
    EXPECT_FALSE(CFNumberGetValue(b, kCFNumberSInt8Type, &small));
    EXPECT_EQ(small, 127);

    EXPECT_TRUE(CFEqual(n, n));
    EXPECT_FALSE(CFEqual(n, f));
    // A null value pointer gives no number, so there is nothing to release.
    EXPECT_EQ(CFNumberCreate(nullptr, kCFNumberIntType, nullptr), nullptr);
    CFRelease(n);
    CFRelease(f);
    CFRelease(b);
    EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
    EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
    EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
}

TEST(CFURLTest, RelativePathsBecomeAbsolute)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, CFSTR("images/knob.png"),
                                                 kCFURLPOSIXPathStyle, false);
    ASSERT_NE(url, nullptr);
    UInt8 path[4096];
    // Passing true resolves the path against its base, here the working directory read above.
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(url, true, path, sizeof path));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(path)), std::string(cwd) + "/images/knob.png");
    // The relative part alone needs 16 characters with its leading slash, so four bytes cannot
    // hold the path and the call must report false.
    UInt8 tiny[4];
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, tiny, sizeof tiny));
    CFRelease(url);
    EXPECT_EQ(CFURLCreateWithFileSystemPath(nullptr, CFSTR(""), kCFURLPOSIXPathStyle, false),
              nullptr);
}

TEST(CFAttributedStringTest, KeepsItsOwnReferencesToTheAttributes)
{
    CFStringRef value = Make("red");
    const void* keys[] = {CFSTR("colour")};
    const void* values[] = {value};
    // The caller's dictionary does not retain; the attributed string still must.
    CFDictionaryRef attributes = CFDictionaryCreate(nullptr, keys, values, 1, nullptr, nullptr);
    CFAttributedStringRef text = CFAttributedStringCreate(nullptr, CFSTR("abc"), attributes);
    CFRelease(attributes);
    // One reference is the test's. The other can only be the attributed string's, as the
    // dictionary never retained the value and is already gone.
    EXPECT_EQ(CFGetRetainCount(value), 2);
    CFRange range;
    // The range reports how far the attribute reaches around index 1: from 0 for 3 characters, the
    // whole of "abc".
    EXPECT_EQ(CFAttributedStringGetAttribute(text, 1, CFSTR("colour"), &range), value);
    EXPECT_EQ(range.location, 0);
    EXPECT_EQ(range.length, 3);
    // Index 3 equals the length, so no character there has attributes.
    EXPECT_EQ(CFAttributedStringGetAttributes(text, 3, nullptr), nullptr);
    CFRelease(text);
    EXPECT_EQ(CFGetRetainCount(value), 1);
    CFRelease(value);
}

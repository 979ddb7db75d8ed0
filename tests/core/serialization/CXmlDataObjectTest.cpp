/*
 * Drives CXmlDataObject through its public calls: values are written, printed or saved, loaded
 * into a second object and read back, or malformed input is loaded and must be refused. The
 * constructor's second argument picks the form: 0 names elements after the keys, 1 names them
 * after the value type and puts the key in a name attribute, 2 keeps plain values in attributes.
 * Tests of saving work in the fixture's own folder, where listing the entries shows leftover
 * temporary files. Strings and blocks that the object hands out belong to the caller, which frees
 * them with delete[].
 */
#include "TestObjects.h"

#include "core/Containers/CNamedAttributes.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CNamedAttributesSerializer.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/CXmlTextBudget.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Orvex::Serialization;
using OrvexTest::TakeBlock;
using OrvexTest::TakeText;

namespace
{

// SaveToString returns its text through the pointer argument; TakeText turns it into a
// std::string, which the tests can compare by value.
std::string Print(const CXmlDataObject& xml)
{
    char* text = nullptr;
    EXPECT_TRUE(xml.SaveToString(text));
    return TakeText(text);
}

// The length is passed on its own, so a zero byte inside the text does not cut it short; the
// "<Pre\0set/>" case relies on that.
bool Load(CXmlDataObject& xml, const std::string& text)
{
    return xml.LoadFromString(text.c_str(), static_cast<int>(text.size()));
}

// A failed read gives "<missing>", so a test can tell an absent item from one that holds an empty
// text, which gives "".
std::string ReadText(const CXmlBaseDataObject& xml, const char* name)
{
    char* text = nullptr;
    if (!xml.ReadString(name, text))
        return "<missing>";
    return TakeText(text);
}

// What SaveToString puts before the root element, with no line break after it. In a saved file a
// line break does follow, as SavedFileLoadsAgain shows by reading the first line.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// An empty folder of the test's own.
class CXmlFileTest : public ::testing::Test
{
protected:
    // mkdir fails on a folder that exists already, so the assertion also proves that the test
    // starts with an empty folder. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        folder = OrvexTest::TestFolder() + "/xmlfiles";
        ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    }

    // Lists links, FIFOs and subfolders as well as files, in whatever order readdir gives. Tests
    // therefore compare the names only where a single entry is expected, and otherwise just the
    // count. A folder that cannot be opened gives an empty list.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder.c_str()))
        {
            while (dirent* entry = readdir(dir))
            {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            closedir(dir);
        }
        return names;
    }

    std::string folder;
};

} // namespace

// Fixes the exact output of the element form: items in the order they were written, bools as 1,
// and no white space between the elements.
TEST(CXmlDataObjectTest, PresetDocumentIsPrintedByteForByte)
{
    CXmlDataObject xml("Preset", 0);
    ASSERT_TRUE(xml.WriteInt("version", 1));
    ASSERT_TRUE(xml.WriteBool("enabled", true));
    EXPECT_EQ(std::string(kDeclaration) +
                  "<Preset><version>1</version><enabled>1</enabled></Preset>",
              Print(xml));
}

// Floats carry up to 11 significant digits and doubles up to 20, with trailing zeros dropped. The
// float nearest to 1e12 is 999999995904, which at 11 digits is 9.9999999590e+11 and prints as
// 9.999999959e+11. Reading an exact float back takes 9 digits and a double 17, so both forms have
// room to spare.
TEST(CXmlDataObjectTest, ValuesAreWrittenInTheirTextForms)
{
    CXmlDataObject xml("Root", 0);
    xml.WriteFloat("f04", 0.4f);
    xml.WriteFloat("f1", 1.0f);
    xml.WriteFloat("f1e12", 1e12f);
    xml.WriteFloat("fneg", -2.5f);
    xml.WriteDouble("d01", 0.1);
    xml.WriteInt("imin", INT_MIN);
    xml.WriteBool("no", false);
    // Five bytes make one full base64 group and one of two bytes, hence eight characters ending in
    // a single "=". A null block of size 0 gives an empty text.
    const unsigned char bytes[] = {'h', 'e', 'l', 'l', 'o'};
    xml.WriteData("five", bytes, 5);
    xml.WriteData("none", nullptr, 0);
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"f04", "0.40000000596"},
        {"f1", "1"},
        {"f1e12", "9.999999959e+11"},
        {"fneg", "-2.5"},
        {"d01", "0.10000000000000000555"},
        {"imin", "-2147483648"},
        {"no", "0"},
        {"five", "aGVsbG8="},
        {"none", ""}};
    for (const auto& item : expected)
        EXPECT_EQ(item.second, ReadText(xml, item.first)) << item.first;
}

TEST(CXmlDataObjectTest, NumbersIgnoreTheGlobalLocale)
{
    // Under this punctuation a stream that follows the global locale would print 1234.5 as 1.234,5
    // and 1234567 as 1.234.567.
    struct CCommaPunct : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The new locale takes ownership of the facet, so it is not deleted here. The call returns the
    // previous global locale, which must be put back because it is shared by the whole process.
    const std::locale saved =
        std::locale::global(std::locale(std::locale::classic(), new CCommaPunct));
    CXmlDataObject xml("Root", 0);
    xml.WriteFloat("f", 1234.5f);
    xml.WriteInt("i", 1234567);
    const std::string printed = Print(xml);
    float f = 0.0f;
    int i = 0;
    // The reads run while the comma locale is still set, so parsing is tested under it as well as
    // printing. The results are kept and checked once the old locale is back.
    const bool readF = xml.ReadFloat("f", f);
    const bool readI = xml.ReadInt("i", i);
    std::locale::global(saved);
    EXPECT_NE(std::string::npos, printed.find("<f>1234.5</f><i>1234567</i>")) << printed;
    EXPECT_TRUE(readF);
    EXPECT_EQ(1234.5f, f);
    EXPECT_TRUE(readI);
    EXPECT_EQ(1234567, i);
}

// A second write does not change the item in place: the old one goes and the new one is appended,
// so "a" moves behind "b".
TEST(CXmlDataObjectTest, WritingAKeyAgainLeavesOneItemAtTheEnd)
{
    CXmlDataObject xml("Root", 0);
    xml.WriteInt("a", 1);
    xml.WriteInt("b", 2);
    xml.WriteInt("a", 3);
    EXPECT_EQ(std::string(kDeclaration) + "<Root><b>2</b><a>3</a></Root>", Print(xml));
}

// A read goes by the text of the item and not by the type it was written with, so an element
// tagged INTEGER can be read as a float.
TEST(CXmlDataObjectTest, TextsParseWhateverTypeWroteThem)
{
    CXmlDataObject typed("Root", 1);
    typed.WriteInt("n", 7);
    float f = 0.0f;
    EXPECT_TRUE(typed.ReadFloat("n", f));
    EXPECT_EQ(7.0f, f);
    EXPECT_EQ(std::string(kDeclaration) + "<Root><INTEGER name=\"n\">7</INTEGER></Root>",
              Print(typed));

    CXmlDataObject xml("Root", 0);
    struct Case
    {
        const char* text;
        int expected;
    };
    // Parsing skips leading spaces and stops at the first character that does not fit, so "12.7"
    // gives 12. Where there are no digits, or the number does not fit an int, ReadInt still
    // returns true and leaves the variable alone, here at 99. The result therefore says that the
    // item exists, not that a number was found.
    for (const Case& c : std::vector<Case>{
             {"12.7", 12}, {"  -4x", -4}, {"letters", 99}, {"99999999999", 99}, {"", 99}})
    {
        xml.WriteString("t", c.text);
        int n = 99;
        EXPECT_TRUE(xml.ReadInt("t", n)) << c.text;
        EXPECT_EQ(c.expected, n) << c.text;
    }
}

// As with ints, a text that is neither "0" nor "1" still counts as read but leaves the variable as
// it was.
TEST(CXmlDataObjectTest, BoolsAcceptOnlyZeroAndOne)
{
    CXmlDataObject xml("Root", 0);
    struct Case
    {
        const char* text;
        bool initial;
        bool expected;
    };
    // "2" is tried from both starting values: with one alone, a read that stored a fixed true or
    // false could pass unnoticed.
    for (const Case& c : std::vector<Case>{{"1", false, true},
                                           {"0", true, false},
                                           {"2", true, true},
                                           {"2", false, false},
                                           {"true", false, false}})
    {
        xml.WriteString("b", c.text);
        bool value = c.initial;
        EXPECT_TRUE(xml.ReadBool("b", value)) << c.text;
        EXPECT_EQ(c.expected, value) << c.text;
    }
}

TEST(CXmlDataObjectTest, FloatsAndDoublesComeBackExactly)
{
    // Runs through the three forms, since values travel as element text in two of them and as
    // attributes in the third.
    for (int mode = 0; mode <= 2; ++mode)
    {
        CXmlDataObject xml("Root", mode);
        // Covers both ends of the range, down to the smallest denormal, where a text with too few
        // digits or a parser that treats underflow as an error would lose the value.
        const std::vector<float> floats = {0.4f,         FLT_MAX, -FLT_MAX,    FLT_MIN,
                                           FLT_TRUE_MIN, 1e-7f,   123456.789f, -0.0f};
        const std::vector<double> doubles = {0.1, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 1.0 / 3.0};
        for (std::size_t i = 0; i < floats.size(); ++i)
            xml.WriteFloat(("f" + std::to_string(i)).c_str(), floats[i]);
        for (std::size_t i = 0; i < doubles.size(); ++i)
            xml.WriteDouble(("d" + std::to_string(i)).c_str(), doubles[i]);
        // The root name given here differs from the one in the text; loading accepts the document
        // all the same.
        CXmlDataObject loaded("Other", mode);
        ASSERT_TRUE(Load(loaded, Print(xml)));
        for (std::size_t i = 0; i < floats.size(); ++i)
        {
            // 12 is in neither list, so a read that returns true without storing anything is
            // noticed.
            float f = 12.0f;
            EXPECT_TRUE(loaded.ReadFloat(("f" + std::to_string(i)).c_str(), f));
            EXPECT_EQ(floats[i], f) << "mode " << mode << " float " << i;
        }
        for (std::size_t i = 0; i < doubles.size(); ++i)
        {
            double d = 12.0;
            EXPECT_TRUE(loaded.ReadDouble(("d" + std::to_string(i)).c_str(), d));
            EXPECT_EQ(doubles[i], d) << "mode " << mode << " double " << i;
        }
    }
}

// A null string is stored like an empty one and comes back as "", not as a missing item.
TEST(CXmlDataObjectTest, EmptyStringAndEmptyBlockSurviveSavingAndLoading)
{
    for (int mode = 0; mode <= 2; ++mode)
    {
        CXmlDataObject xml("Root", mode);
        xml.WriteString("s", "");
        xml.WriteString("n", nullptr);
        xml.WriteData("d", nullptr, 0);
        CXmlDataObject loaded("Root", mode);
        ASSERT_TRUE(Load(loaded, Print(xml)));
        EXPECT_EQ("", ReadText(loaded, "s")) << mode;
        EXPECT_EQ("", ReadText(loaded, "n")) << mode;
        void* data = nullptr;
        // Starts at a value other than 0, so the check below proves that ReadData really set the
        // size.
        int size = 7;
        ASSERT_TRUE(loaded.ReadData("d", data, size)) << mode;
        EXPECT_EQ(0, size);
        delete[] static_cast<unsigned char*>(data);
    }
}

// Every text comes back as written, through a string and through a file, in every form: the
// reader would condense white space that is written as it is.
TEST_F(CXmlFileTest, TextsComeBackWithAllTheirWhiteSpace)
{
    // Three dangers are mixed here: white space that a reader would trim or condense, carriage
    // returns that XML turns into line feeds, and texts that look like references. "&#x41;" has to
    // come back as those six characters and not as "A".
    const std::vector<std::string> texts = {
        "x  y",       " lead",
        "trail ",     "  a\rb\tc\nd  ...  end  ",
        " ",          "   ",
        "\t",         "\r\n",
        " \r \n ",    "a \tb",
        "a   b    c", " \tx",
        "\t\tx\t\t",  "&#x41; & &amp; &#65;",
        "&#x",        "a&#x20;b",
        "<]]>\"'",    "plain",
    };
    // One path serves the three modes, so from the second pass on the save also replaces an
    // existing file.
    const std::string path = folder + "/texts.xml";
    for (int mode = 0; mode <= 2; ++mode)
    {
        CXmlDataObject xml("Root", mode);
        for (std::size_t i = 0; i < texts.size(); ++i)
            xml.WriteString(("t" + std::to_string(i)).c_str(), texts[i].c_str());
        CXmlDataObject fromString("Root", mode);
        ASSERT_TRUE(Load(fromString, Print(xml)));
        ASSERT_TRUE(xml.SaveFile(path.c_str()));
        CXmlDataObject fromFile("Root", mode);
        ASSERT_TRUE(fromFile.LoadFile(path.c_str()));
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            const std::string key = "t" + std::to_string(i);
            EXPECT_EQ(texts[i], ReadText(fromString, key.c_str())) << mode << " " << i;
            EXPECT_EQ(texts[i], ReadText(fromFile, key.c_str())) << mode << " " << i;
        }
    }
}

// Documents written before keep reading as they did: indentation makes no text, and white space
// in a text is condensed as it always was.
TEST(CXmlDataObjectTest, EarlierDocumentsReadAsBefore)
{
    // White space at the ends is dropped and a run inside, line breaks included, becomes one
    // space: "  a   b\n c  " reads as "a b c". An element holding nothing but white space reads as
    // an empty text.
    CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(Load(xml, std::string(kDeclaration) +
                              "\n<Root>\n    <o>\n        <n>  12  </n>\n    </o>\n"
                              "    <s>  a   b\n c  </s>\n    <e>\n    </e>\n</Root>\n"));
    EXPECT_EQ("a b c", ReadText(xml, "s"));
    EXPECT_EQ("", ReadText(xml, "e"));
    // Printing a document read this way and loading it again must not change the text a second
    // time.
    CXmlDataObject again("Root", 0);
    ASSERT_TRUE(Load(again, Print(xml)));
    EXPECT_EQ("a b c", ReadText(again, "s"));
    int number = 0;
    // ReadObject calls DeSerialize with a stream set on the child element "o", so "n" is looked up
    // inside it. The value leaves through the pointer, which must be set before the call.
    struct SNumber : IDeSerialize
    {
        int* number;
        bool DeSerialize(const IReadDataStream& stream) override
        {
            return stream.ReadInt("n", *number);
        }
    } object;
    object.number = &number;
    ASSERT_TRUE(xml.ReadObject("o", object));
    EXPECT_EQ(12, number);
}

TEST(CXmlDataObjectTest, DataThatIsNotBase64FailsToRead)
{
    CXmlDataObject xml("Root", 0);
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    xml.WriteData("ok", bytes, 5);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(xml.ReadData("ok", data, size));
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 5}), TakeBlock(data, size));

    // One text for each way to fail: a length that is no multiple of four, padding in the middle,
    // bytes above 127 in a text of valid length, a group with a single digit, and characters
    // outside the alphabet.
    for (const char* text : {"AQIDBA", "AQ=DBA==", "AQID\xc3\xa9\xc3\xa9", "A===", "@@@@"})
    {
        xml.WriteString("bad", text);
        // Marker values that are compared but not dereferenced: a failed ReadData has to leave
        // both the pointer and the size untouched.
        data = reinterpret_cast<void*>(1);
        size = 77;
        EXPECT_FALSE(xml.ReadData("bad", data, size)) << text;
        EXPECT_EQ(reinterpret_cast<void*>(1), data) << text;
        EXPECT_EQ(77, size) << text;
    }
    EXPECT_FALSE(xml.ReadData("missing", data, size));
}

// In this form a key may stand for an attribute or for a child element, and the calls differ in
// what they accept. HasItem finds the element "child", ReadInt refuses it, and ReadString succeeds
// with an empty text.
TEST(CXmlDataObjectTest, AttributeFormKeepsValuesInAttributesAndObjectsInElements)
{
    CXmlDataObject xml("Root", 2);
    xml.WriteInt("n", 5);
    OrvexTest::CInner inner;
    inner.x = 3;
    inner.label = "l";
    xml.WriteObject("child", inner);
    EXPECT_EQ(std::string(kDeclaration) + "<Root n=\"5\"><child x=\"3\" label=\"l\" /></Root>",
              Print(xml));
    EXPECT_TRUE(xml.HasItem("child"));
    int n = 0;
    EXPECT_FALSE(xml.ReadInt("child", n)) << "an element is no attribute";
    EXPECT_EQ("", ReadText(xml, "child"));
    EXPECT_TRUE(xml.RemoveItem("n"));
    EXPECT_FALSE(xml.HasItem("n"));
    // Clear drops the child elements along with the attributes but keeps the root and its name, so
    // the document can still be printed.
    xml.Clear();
    EXPECT_EQ(std::string(kDeclaration) + "<Root />", Print(xml));
}

// Keys that XML does not allow as names are escaped on writing and looked up in the same escaped
// form. The key "0" becomes _-30, 30 being the hexadecimal code of that character. A key that
// itself reads "_-30" must then be escaped too, or the two would meet in one item.
TEST(CXmlDataObjectTest, KeysThatAreNoXmlNamesRoundTrip)
{
    const std::vector<std::string> keys = {
        "0", "12", "", "a b", "_-x", "_-30", "\xc3\xa9t\xc3\xa9", "x<y", "-dash", "plain_name.1"};
    for (int mode = 0; mode <= 2; ++mode)
    {
        CXmlDataObject xml("Root", mode);
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            // The value is the key's position in the list, so two keys that ended up under the
            // same name would show as a wrong number and not just as a missing item.
            xml.WriteInt(keys[i].c_str(), static_cast<int>(i));
            // Objects become child elements even in the attribute form, so their names are tested
            // apart from those of the plain values.
            xml.WriteObject(("obj" + keys[i]).c_str(), OrvexTest::CInner());
        }
        const std::string printed = Print(xml);
        CXmlDataObject loaded("Root", mode);
        ASSERT_TRUE(Load(loaded, printed)) << printed;
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            int n = -1;
            EXPECT_TRUE(loaded.ReadInt(keys[i].c_str(), n)) << "mode " << mode << " " << keys[i];
            EXPECT_EQ(static_cast<int>(i), n) << "mode " << mode << " " << keys[i];
            OrvexTest::CInner inner;
            EXPECT_TRUE(loaded.ReadObject(("obj" + keys[i]).c_str(), inner)) << keys[i];
        }
    }
    CXmlDataObject xml("Root", 0);
    xml.WriteInt("0", 1);
    EXPECT_EQ(std::string(kDeclaration) + "<Root><_-30>1</_-30></Root>", Print(xml));
}

// The serializer and the deserializer only wrap a pointer to the attributes; "attributes" is
// written from one set and read into a fresh one, so nothing can be left over from the first.
TEST(CXmlDataObjectTest, NamedAttributesSurviveAPrintedDocument)
{
    Orvex::Containers::CNamedAttributes attributes;
    attributes.SetAttribute("id", "knob");
    attributes.SetAttribute("param_id", "gain");
    for (int mode = 0; mode <= 2; ++mode)
    {
        CXmlDataObject xml("Root", mode);
        ASSERT_TRUE(xml.WriteObject("attributes", CNamedAttributesSerializer(&attributes)));
        CXmlDataObject loaded("Root", mode);
        ASSERT_TRUE(Load(loaded, Print(xml))) << Print(xml);
        Orvex::Containers::CNamedAttributes read;
        CNamedAttributesDeSerializer reader(&read);
        ASSERT_TRUE(loaded.ReadObject("attributes", reader)) << mode;
        EXPECT_STREQ("knob", read.GetAttribute("id")) << mode;
        EXPECT_STREQ("gain", read.GetAttribute("param_id")) << mode;
    }
}

// A load that fails does not fall back to the old content: the item written before is gone, and
// reads and writes return false until another load succeeds. The same object is then usable again.
TEST(CXmlDataObjectTest, FailedLoadLeavesNoStreamElement)
{
    // The case with the zero byte is built with its length of 10, because a std::string made from
    // the bare literal would end at that byte.
    const std::vector<std::string> texts = {
        "",
        kDeclaration,
        "<Preset><a>1</Preset>",
        "<Preset",
        "<<<>>>",
        "<Preset a=\"1></Preset>",
        "<Preset><a b='1' b='2'/></Preset>",
        "\xef\xbb\xbf\xff\xfe<",
        "<!-- never closed <Preset>",
        std::string("<Pre\0set/>", 10),
        "just text",
    };
    for (const std::string& text : texts)
    {
        CXmlDataObject xml("Root", 0);
        xml.WriteInt("before", 1);
        EXPECT_FALSE(Load(xml, text)) << text;
        int n = 0;
        EXPECT_FALSE(xml.ReadInt("before", n)) << text;
        EXPECT_FALSE(xml.HasItem("before")) << text;
        EXPECT_FALSE(xml.WriteInt("after", 1)) << text;
        EXPECT_TRUE(Load(xml, "<Root><x>2</x></Root>"));
        EXPECT_TRUE(xml.ReadInt("x", n));
        EXPECT_EQ(2, n);
    }
    CXmlDataObject xml("Root", 0);
    // A null text and a negative length are refused before any parsing could make sense of them.
    EXPECT_FALSE(xml.LoadFromString(nullptr, 4));
    EXPECT_FALSE(xml.LoadFromString("<a/>", -1));
    EXPECT_TRUE(xml.LoadFromString("<a/>trailing", 4)) << "only length characters are read";
}

TEST(CXmlDataObjectTest, DeeplyNestedDocumentIsRefusedBeforeParsing)
{
    // Far more levels than CXmlTextBudget::MaxNesting allows. The text is well-formed, so depth is
    // the sole reason to refuse it.
    const int deep = 200000;
    std::string text;
    for (int i = 0; i < deep; ++i)
        text += "<a>";
    for (int i = 0; i < deep; ++i)
        text += "</a>";
    CXmlDataObject xml("Root", 0);
    EXPECT_FALSE(Load(xml, text));

    // Self-closing siblings, comments and attributes do not count as depth.
    std::string wide = "<Root>";
    // The quoted values hold ">" and "</x>", and the comment and the CDATA section each hold what
    // looks like a start tag. A depth count that took <c> and <d> for elements would go up by two
    // with each pass and exceed the limit long before the 5000th.
    for (int i = 0; i < 5000; ++i)
        wide += "<b v=\"</x>\" w='>'/><!-- <c> --><![CDATA[<d>]]>";
    wide += "</Root>";
    EXPECT_TRUE(Load(xml, wide));

    std::string allowed;
    for (int i = 0; i < CXmlTextBudget::MaxNesting; ++i)
        allowed += "<a>";
    for (int i = 0; i < CXmlTextBudget::MaxNesting; ++i)
        allowed += "</a>";
    // The limit is inclusive: exactly MaxNesting levels load, and the extra <z> around the same
    // text is one too many.
    EXPECT_TRUE(Load(xml, allowed));
    EXPECT_FALSE(Load(xml, "<z>" + allowed + "</z>"));
}

// An external document type must be skipped and the rest loaded, whereas a document that declares
// its own entity may be either loaded or refused. In neither case may text from the named file
// turn up in the value.
TEST(CXmlDataObjectTest, EntitiesAndDocumentTypesLoadNothingFromOutside)
{
    const std::vector<std::string> texts = {
        "<?xml version=\"1.0\"?><!DOCTYPE Root SYSTEM \"file:///etc/passwd\">"
        "<Root><s>&xxe;&lt;&#65;</s></Root>",
        "<?xml version=\"1.0\"?>"
        "<!DOCTYPE Root [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
        "<Root><s>&xxe;&lt;&#65;</s></Root>",
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        CXmlDataObject xml("Root", 0);
        if (!Load(xml, texts[i]))
        {
            EXPECT_NE(0u, i) << "a plain external DOCTYPE is skipped, not refused";
            continue; // refusing the document is as good
        }
        // "root:" would be a sign of the file's content. "<A" shows that the built-in &lt; and the
        // character reference &#65; are still decoded next to the unknown entity.
        const std::string value = ReadText(xml, "s");
        EXPECT_EQ(std::string::npos, value.find("root:")) << value;
        EXPECT_NE(std::string::npos, value.find("<A")) << value;
    }
}

// Each document is well-formed XML and loads; the fault lies in the layout CMemDataObject expects:
// ItemsCount, then ItemName0 and Item0 with a type and a base64 value. The failure therefore has
// to come out of ReadObject.
TEST(CXmlDataObjectTest, MalformedMemoryFormsInADocumentFailCleanly)
{
    const std::string head = "<Root><m><ItemsCount>";
    struct Case
    {
        const char* what;
        std::string body;
    };
    // The counts must be refused without trusting them for an allocation or a loop. Of the values,
    // four base64 characters carry three bytes, one short of an int, and five characters do not
    // make whole groups.
    const std::vector<Case> cases = {
        {"negative count", "-1</ItemsCount>"},
        {"absurd count", "2147483647</ItemsCount>"},
        {"count out of range", "99999999999</ItemsCount>"},
        {"count not a number", "many</ItemsCount>"},
        {"unknown type",
         "1</ItemsCount><ItemName0>a</ItemName0><Item0><type>9</type><value /></Item0>"},
        {"type not a number",
         "1</ItemsCount><ItemName0>a</ItemName0><Item0><type>x</type><value /></Item0>"},
        {"unterminated text",
         "1</ItemsCount><ItemName0>a</ItemName0><Item0><type>5</type><value>YWJj</value></Item0>"},
        {"short int",
         "1</ItemsCount><ItemName0>a</ItemName0><Item0><type>2</type><value>AAAA</value></Item0>"},
        {"truncated base64",
         "1</ItemsCount><ItemName0>a</ItemName0><Item0><type>2</type><value>AAAAA</value></Item0>"},
        {"bytes above 127 in base64", "1</ItemsCount><ItemName0>a</ItemName0><Item0><type>6</type>"
                                      "<value>\xc3\xa9\xc3\xa9</value></Item0>"},
        {"missing name", "1</ItemsCount><Item0><type>2</type><value>AQAAAA==</value></Item0>"},
        {"nested object that is no memory form",
         "1</ItemsCount><ItemName0>a</ItemName0><Item0><type>0</type><value>5</value></Item0>"},
    };
    for (const Case& c : cases)
    {
        CXmlDataObject xml("Root", 0);
        ASSERT_TRUE(Load(xml, head + c.body + "</m></Root>")) << c.what;
        CMemDataObject memory;
        memory.WriteInt("kept", 1);
        EXPECT_FALSE(xml.ReadObject("m", memory)) << c.what;
        // An item that could not be read completely must not show up in the target.
        EXPECT_FALSE(memory.HasItem("a")) << c.what;
    }

    // The control case: the same layout with valid parts loads, so the refusals above are not
    // caused by the frame that the cases share.
    CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(Load(xml, head + "1</ItemsCount><ItemName0>a</ItemName0><Item0><type>2</type>"
                                 "<value>AQAAAA==</value></Item0></m></Root>"));
    CMemDataObject memory;
    ASSERT_TRUE(xml.ReadObject("m", memory));
    int n = 0;
    EXPECT_TRUE(memory.ReadInt("a", n));
    EXPECT_EQ(1, n);
}

TEST_F(CXmlFileTest, SavedFileLoadsAgain)
{
    const std::string path = folder + "/state.preset";
    CXmlDataObject xml("Preset", 0);
    const OrvexTest::CAllTypes sample = OrvexTest::CAllTypes::Sample();
    xml.WriteObject("state", sample);
    ASSERT_TRUE(xml.SaveFile(path.c_str()));

    std::ifstream file(path);
    std::string first;
    // getline drops the line break, so this also shows that the file has the declaration on a line
    // of its own.
    std::getline(file, first);
    EXPECT_EQ(kDeclaration, first);

    CXmlDataObject loaded("Other", 0);
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    OrvexTest::CAllTypes read;
    ASSERT_TRUE(loaded.ReadObject("state", read));
    EXPECT_TRUE(read == sample);
    // The preset is the sole entry, so the save has left no temporary file next to it.
    EXPECT_EQ(std::vector<std::string>{"state.preset"}, Entries());
}

TEST_F(CXmlFileTest, SavingReplacesTheFileAndKeepsItsPermissions)
{
    const std::string path = folder + "/global.pref";
    {
        // The inner block closes the stream, which puts the old content on disk before the save
        // replaces it.
        std::ofstream old(path);
        old << "old content that is not XML";
    }
    ::chmod(path.c_str(), 0640);
    CXmlDataObject xml("GlobalSettings", 0);
    xml.WriteInt("refresh", 50);
    ASSERT_TRUE(xml.SaveFile(path.c_str()));
    struct stat info;
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    // The mask cuts the file type off st_mode and leaves the permission bits. A replacement that
    // simply took the default mode of a new file would not keep 0640.
    EXPECT_EQ(0640u, info.st_mode & 0777u);
    CXmlDataObject loaded("X", 0);
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    int refresh = 0;
    EXPECT_TRUE(loaded.ReadInt("refresh", refresh));
    EXPECT_EQ(50, refresh);
    EXPECT_EQ(std::vector<std::string>{"global.pref"}, Entries());
}

TEST_F(CXmlFileTest, FailedSaveLeavesNoFileBehind)
{
    CXmlDataObject xml("Preset", 0);
    // Missing parent folders are not created; the final listing would show "missing" if they were.
    EXPECT_FALSE(xml.SaveFile((folder + "/missing/sub/x.preset").c_str()));
    EXPECT_FALSE(xml.SaveFile(""));
    EXPECT_FALSE(xml.SaveFile(nullptr));
    // A folder in the way cannot be replaced by a file.
    ::mkdir((folder + "/taken").c_str(), 0755);
    EXPECT_FALSE(xml.SaveFile((folder + "/taken").c_str()));
    EXPECT_EQ(std::vector<std::string>{"taken"}, Entries());
}

// A save the system refuses says why, in the system's words; a name as long as a name may be
// (255 bytes) is saved, though its temporary would be longer with the name in it.
TEST_F(CXmlFileTest, AFailedSaveSaysWhyAndTheLongestNameIsSaved)
{
    // ".preset" has 7 characters, so 249 + 7 gives a name of 256 bytes, which is refused, and 248
    // + 7 gives 255, which is saved.
    const struct
    {
        const char* name;
        std::string path;
        const char* reason; // null: saved
    } cases[] = {
        {"a missing folder", folder + "/missing/x.preset", "no such file or directory"},
        {"a name of 256 bytes", folder + "/" + std::string(249, 'n') + ".preset",
         "file name too long"},
        {"a name of 255 bytes", folder + "/" + std::string(248, 'n') + ".preset", nullptr},
    };
    for (const auto& c : cases)
    {
        CXmlDataObject xml("Preset", 0);
        xml.WriteInt("version", 2);
        EXPECT_EQ(c.reason == nullptr, xml.SaveFile(c.path.c_str())) << c.name;
        // The reason is compared as a whole, and after a successful save it has to be empty.
        EXPECT_EQ(c.reason != nullptr ? c.reason : "", std::string(xml.GetRefusal())) << c.name;
    }
    EXPECT_EQ(std::vector<std::string>{std::string(248, 'n') + ".preset"}, Entries());
}

// What is no regular file is never replaced, also behind a link, and a link is followed only to a
// regular file: the save is refused with its reason and everything stays as it was.
TEST_F(CXmlFileTest, SavingReplacesOnlyRegularFilesAlsoThroughLinks)
{
    // The table below names its link targets relative to this folder, as the system resolves them
    // from where the link lies.
    const std::string fifo = folder + "/fifo";
    const std::string sub = folder + "/sub";
    const std::string file = folder + "/file.pref";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    ASSERT_EQ(0, ::mkdir(sub.c_str(), 0700));
    {
        std::ofstream old(file);
        old << "old";
    }
    const struct
    {
        const char* name;
        const char* link; // null: the path itself
        std::string path;
        const char* reason;
    } cases[] = {
        {"a FIFO", nullptr, fifo, "no regular file"},
        {"a folder", nullptr, sub, "no regular file"},
        {"a link to a FIFO", "fifo", folder + "/to-fifo", "no regular file"},
        {"a link to a folder", "sub", folder + "/to-sub", "no regular file"},
        {"a link to a link to a FIFO", "to-fifo", folder + "/to-to-fifo", "no regular file"},
        {"a dangling link", "missing", folder + "/dangling", "leads to no file"},
        {"a link to itself", "loop", folder + "/loop", "leads to no file"},
    };
    // The links are made in a pass of their own, before any save, so that the list of entries
    // taken next already holds them.
    for (const auto& c : cases)
    {
        if (c.link != nullptr)
        {
            ASSERT_EQ(0, ::symlink(c.link, c.path.c_str())) << c.name;
        }
    }
    const std::vector<std::string> before = Entries();
    for (const auto& c : cases)
    {
        CXmlDataObject xml("GlobalSettings", 0);
        xml.WriteInt("version", 3);
        EXPECT_FALSE(xml.SaveFile(c.path.c_str())) << c.name;
        EXPECT_NE(std::string::npos, std::string(xml.GetRefusal()).find(c.reason))
            << c.name << ": " << xml.GetRefusal();
    }
    // lstat looks at the entry itself and does not follow a link, so a FIFO or folder that had
    // been swapped for something else would be seen.
    struct stat info;
    ASSERT_EQ(0, ::lstat(fifo.c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(0, ::lstat(sub.c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    for (const auto& c : cases)
    {
        if (c.link == nullptr)
            continue;
        // readlink adds no terminating zero. The array starts zeroed and one byte is held back
        // from the call, so the target is a proper string for the comparison.
        char target[256] = {};
        ASSERT_GT(::readlink(c.path.c_str(), target, sizeof(target) - 1), 0) << c.name;
        EXPECT_STREQ(c.link, target) << c.name;
    }
    EXPECT_EQ(before.size(), Entries().size()) << "no temporary file is left";

    // A link to a regular file is followed: the file is replaced, the link stays.
    const std::string link = folder + "/to-file";
    ASSERT_EQ(0, ::symlink("file.pref", link.c_str()));
    CXmlDataObject xml("GlobalSettings", 0);
    xml.WriteInt("version", 3);
    ASSERT_TRUE(xml.SaveFile(link.c_str())) << xml.GetRefusal();
    EXPECT_STREQ("", xml.GetRefusal());
    ASSERT_EQ(0, ::lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    CXmlDataObject loaded("X", 0);
    // Loads by the file's own name and not through the link, which proves that the new content
    // went to the target.
    ASSERT_TRUE(loaded.LoadFile(file.c_str()));
    int version = 0;
    EXPECT_TRUE(loaded.ReadInt("version", version));
    EXPECT_EQ(3, version);
}

TEST_F(CXmlFileTest, LoadingAMissingOrBrokenFileFails)
{
    CXmlDataObject xml("Preset", 0);
    EXPECT_FALSE(xml.LoadFile((folder + "/none.preset").c_str()));
    EXPECT_FALSE(xml.LoadFile(folder.c_str())) << "a folder";
    const std::string path = folder + "/broken.preset";
    {
        std::ofstream broken(path);
        broken << "<Preset><version>1</vers";
    }
    EXPECT_FALSE(xml.LoadFile(path.c_str()));
    // A failed LoadFile leaves the object without content, just as a failed LoadFromString does,
    // so writing is refused.
    EXPECT_FALSE(xml.WriteInt("x", 1));
    {
        std::ofstream crlf(path);
        crlf << "<?xml version=\"1.0\"?>\r\n<Preset>\r\n<version>3</version>\r\n</Preset>\r\n";
    }
    // The same object recovers with the next good file, and CR LF line ends between the elements
    // do not disturb the reading.
    ASSERT_TRUE(xml.LoadFile(path.c_str()));
    int version = 0;
    EXPECT_TRUE(xml.ReadInt("version", version));
    EXPECT_EQ(3, version);
}

// Chunks, state files and presets are outside input: a text that is not well-formed UTF-8 (the
// reader would step past the end of a cut multi-byte sequence) is refused like any malformed
// document, by string and by file; well-formed multi-byte text still loads.
TEST(CXmlDataObjectTest, TextThatIsNotWellFormedUtf8IsRefused)
{
    // The declaration says utf-8, so the bytes are held to it. The refused cases include a
    // two-byte lead with nothing after it, "/" spelled in two bytes, the surrogate U+D800 and
    // U+110000, the first value past the Unicode range.
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset>";
    const struct
    {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"cut at the end", head + "\xD3", false},
        {"cut three-byte sequence", head + "<a>\xE2\x99</a></Preset>", false},
        {"stray continuation byte", head + "<a>\x80</a></Preset>", false},
        {"overlong form", head + "<a>\xC0\xAF</a></Preset>", false},
        {"surrogate", head + "<a>\xED\xA0\x80</a></Preset>", false},
        {"above U+10FFFF", head + "<a>\xF4\x90\x80\x80</a></Preset>", false},
        {"Latin-1 byte", head + "<a>caf\xE9</a></Preset>", false},
        {"two, three and four bytes", head + "<a>\xC3\xA9\xE2\x99\xAB\xF0\x9F\x8E\xB8</a></Preset>",
         true},
    };
    const std::string path = OrvexTest::TestFolder() + "/utf8.xml";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXmlDataObject byString("Preset", CXmlDataObject::eElementMode);
        EXPECT_EQ(c.loads, byString.LoadFromString(c.bytes.data(), int(c.bytes.size())));
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before LoadFile opens the path. Opening it again for the next case empties the file
        // first.
        std::ofstream(path, std::ios::binary) << c.bytes;
        CXmlDataObject byFile("Preset", CXmlDataObject::eElementMode);
        EXPECT_EQ(c.loads, byFile.LoadFile(path.c_str()));
        if (c.loads)
        {
            char* text = nullptr;
            EXPECT_TRUE(byFile.ReadString("a", text));
            EXPECT_STREQ("\xC3\xA9\xE2\x99\xAB\xF0\x9F\x8E\xB8", text);
            delete[] text;
        }
    }
    std::remove(path.c_str());
}

// A document that declares another encoding is read byte by byte, as before: its Latin-1 text
// still loads, also when it ends inside what would be a UTF-8 sequence.
TEST(CXmlDataObjectTest, ADeclaredLegacyEncodingIsNotCheckedAsUtf8)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><Preset>";
    const std::string whole = head + "<a>caf\xE9</a></Preset>";
    CXmlDataObject document("Preset", CXmlDataObject::eElementMode);
    ASSERT_TRUE(document.LoadFromString(whole.data(), int(whole.size())));
    char* text = nullptr;
    EXPECT_TRUE(document.ReadString("a", text));
    delete[] text;
    const std::string cut = head + "\xD3";
    CXmlDataObject other("Preset", CXmlDataObject::eElementMode);
    // The result is not looked at: whether the unfinished document loads is left open, and the
    // call just has to return.
    other.LoadFromString(cut.data(), int(cut.size()));
}

// A hand-edited document in a one-byte encoding that declares none (a Latin-1 preset) is read
// byte by byte, its bytes kept as they are; one that says it is UTF-8 (a byte-order mark) and is
// not is still refused.
TEST(CXmlDataObjectTest, AnUndeclaredLegacyEncodingIsReadByteByByte)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool loads;
    };
    // E9 would start a three-byte sequence but a space follows, and C0 does not occur in
    // well-formed UTF-8. The text can therefore not pass as UTF-8 by chance.
    const std::string body = "<Preset><a>caf\xE9 \xC0 la cr\xE8me</a><b>2</b></Preset>";
    const Case cases[] = {
        {"no declaration", body, true},
        {"a declaration without encoding", "<?xml version=\"1.0\" ?>" + body, true},
        {"a byte-order mark", "\xEF\xBB\xBF" + body, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXmlDataObject document("Preset", CXmlDataObject::eElementMode);
        ASSERT_EQ(c.loads, document.LoadFromString(c.text.data(), int(c.text.size())));
        if (!c.loads || c.text.find("<b>") == std::string::npos)
            continue;
        char* text = nullptr;
        ASSERT_TRUE(document.ReadString("a", text));
        // The bytes come back as they stood in the document, not converted to UTF-8.
        EXPECT_STREQ("caf\xE9 \xC0 la cr\xE8me", text);
        delete[] text;
        int value = 0;
        EXPECT_TRUE(document.ReadInt("b", value));
        EXPECT_EQ(2, value);
    }
}

// Items are found by name however many there are, also after writes and removals; where two
// children share a name the first is found, and once it is removed the next one.
TEST(CXmlDataObjectTest, ManyItemsAreFoundByNameThroughWritesAndRemovals)
{
    constexpr int Count = 40000;
    std::string text = "<Preset>";
    for (int i = 0; i < Count; ++i)
        text +=
            "<p" + std::to_string(i) + ">" + std::to_string(i) + "</p" + std::to_string(i) + ">";
    text += "<twin>1</twin><twin>2</twin></Preset>";
    CXmlDataObject document("Preset", CXmlDataObject::eElementMode);
    ASSERT_TRUE(document.LoadFromString(text.data(), int(text.size())));
    int wrong = 0;
    // Reading from the last item backwards is the costly direction for a search from the front:
    // 40000 items would take about 800 million comparisons.
    for (int i = Count - 1; i >= 0; --i)
    {
        int value = -1;
        // Misses are counted and checked once, so a broken lookup gives one message instead of
        // thousands.
        if (!document.ReadInt(("p" + std::to_string(i)).c_str(), value) || value != i)
            ++wrong;
    }
    EXPECT_EQ(0, wrong);
    int value = 0;
    ASSERT_TRUE(document.ReadInt("twin", value));
    EXPECT_EQ(1, value);
    // Removes the first of the two children, after which the lookup has to find the second and not
    // report the name as gone.
    EXPECT_TRUE(document.RemoveItem("twin"));
    ASSERT_TRUE(document.ReadInt("twin", value));
    EXPECT_EQ(2, value);
    // "p7" is replaced and "added" is new, both after many lookups, so whatever the object uses to
    // find names must follow its own writes.
    EXPECT_TRUE(document.WriteInt("p7", 70));
    EXPECT_TRUE(document.WriteInt("added", 5));
    ASSERT_TRUE(document.ReadInt("p7", value));
    EXPECT_EQ(70, value);
    ASSERT_TRUE(document.ReadInt("added", value));
    EXPECT_EQ(5, value);
    EXPECT_TRUE(document.RemoveItem("p8"));
    EXPECT_FALSE(document.HasItem("p8"));
    document.Clear();
    EXPECT_FALSE(document.HasItem("p9"));

    // In the typed form the key sits in the name attribute, while the elements share the name of
    // their type. The lookup therefore has to go by the attribute here.
    CXmlDataObject typed("Preset", CXmlDataObject::eTypedMode);
    for (int i = 0; i < 100; ++i)
        typed.WriteInt(("k" + std::to_string(i)).c_str(), i);
    ASSERT_TRUE(typed.ReadInt("k42", value));
    EXPECT_EQ(42, value);
    EXPECT_TRUE(typed.RemoveItem("k42"));
    EXPECT_FALSE(typed.HasItem("k42"));
}

// Only regular files are read: a device could be endless.
TEST(CXmlDataObjectTest, DevicesAreNotRead)
{
    // /dev/zero has no end and /dev/null is empty; both are refused for what they are, through the
    // same object. Opening a FIFO for reading normally blocks until a writer comes, so a wrong
    // check below would hang the test.
    CXmlDataObject document("Root", CXmlDataObject::eElementMode);
    EXPECT_FALSE(document.LoadFile("/dev/zero"));
    EXPECT_FALSE(document.LoadFile("/dev/null"));
    // A FIFO without a writer is not waited on.
    const std::string fifo = OrvexTest::TestFolder() + "/fifo.preset";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    EXPECT_FALSE(document.LoadFile(fifo.c_str()));
}

namespace
{
// Objects nested levels deep below the stream, the innermost holding one value.
struct CNested : ISerialize
{
    explicit CNested(int levels) : levels(levels) {}
    // Each call writes one "level" object around the next smaller CNested, and at 0 a single int.
    // CNested(2) gives two nested "level" elements with "value" inside.
    bool Serialize(IWriteDataStream& stream) const override
    {
        if (levels == 0)
            return stream.WriteInt("value", 1);
        return stream.WriteObject("level", CNested(levels - 1));
    }
    int levels;
};
} // namespace

TEST_F(CXmlFileTest, DocumentsALoadWouldRefuseAreNotWritten)
{
    const std::string path = folder + "/kept.xml";
    std::ofstream(path) << "<Root/>";
    // The root and the value's element count as levels too.
    for (const int levels : {CXmlTextBudget::MaxNesting - 2, CXmlTextBudget::MaxNesting - 1})
    {
        SCOPED_TRACE(levels);
        const bool readable = levels <= CXmlTextBudget::MaxNesting - 2;
        CXmlDataObject xml("Root", 0);
        // The outer "level" is written here, so the object inside it starts one lower. The limit
        // is not applied while writing but when the document is saved.
        xml.WriteObject("level", CNested(levels - 1));
        char* text = nullptr;
        EXPECT_EQ(readable, xml.SaveToString(text));
        if (readable)
        {
            const std::string printed = TakeText(text);
            CXmlDataObject loaded("Root", 0);
            EXPECT_TRUE(Load(loaded, printed)) << loaded.GetRefusal();
            EXPECT_STREQ("", xml.GetRefusal());
        }
        else
        {
            EXPECT_STREQ("it would have more than 256 nested elements", xml.GetRefusal());
            EXPECT_FALSE(xml.SaveFile(path.c_str()));
            EXPECT_STREQ("it would have more than 256 nested elements", xml.GetRefusal());
            // The refused save must leave the earlier file as it was and no temporary beside it.
            std::ifstream kept(path);
            EXPECT_EQ("<Root/>", std::string(std::istreambuf_iterator<char>(kept), {}));
            EXPECT_EQ(std::vector<std::string>{"kept.xml"}, Entries());
        }
    }

    // Past the size a load takes.
    CXmlDataObject large("Root", 0);
    // The text alone has MaxFileSize bytes, so the declaration and the tags around it push the
    // document over the limit.
    large.WriteString("text", std::string(CXmlDataObject::MaxFileSize, 'a').c_str());
    char* text = nullptr;
    EXPECT_FALSE(large.SaveToString(text));
    EXPECT_STREQ("it would have more than 4194304 bytes", large.GetRefusal());
}

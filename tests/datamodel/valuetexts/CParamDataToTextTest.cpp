/*
 * These tests cover a converter that fills a text template from a parameter's description and a
 * value. The converter formats numbers with its own format, while {text_value} is handed to the
 * converter inside the description, which may give a label instead of a number. A description is
 * passed in with SetParamInfo and kept as a copy, and before that call its fields are blank. The
 * last test checks that the expanded text stays within a byte limit without splitting a UTF-8
 * character.
 */
#include "datamodel/Objects/CParamDataToText.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamInfo.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Orvex::DataModel::Objects::CEnumToText;
using Orvex::DataModel::Objects::CParamDataToText;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::CParamValueToText;
using Orvex::DataModel::Objects::IParamValueToText;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// The converter returns a new[] array through the reference, and the caller has to release it.
// Copying it into a string first lets the tests compare texts without leaking. The result must not
// be null, as the string is built from it.
std::string TextOf(IParamValueToText& converter, float value)
{
    char* text = nullptr;
    converter.ValueToText(value, text);
    std::string result = text;
    delete[] text;
    return result;
}

// The converter inside writes a plus sign, unlike the formats the tests give to the outer
// converter, so the two can be told apart.
CParamInfo GainInfo()
{
    return CParamInfo(2, -20.0f, 20.0f, 0.0f, "Gain", "dB", "Output gain",
                      new CParamValueToText("%+.1f", false, "{value}"), 1);
}

} // namespace

TEST(CParamDataToTextTest, ShowsTheDescriptionFieldsAndItsOwnValueText)
{
    CParamDataToText converter("%.1f", false, "{name}: {text_value} {unit}");
    converter.SetParamInfo(GainInfo());
    EXPECT_EQ(TextOf(converter, -3.0f), "Gain: -3.0 dB");

    converter.SetTemplate("{min}|{max}|{default}|{comment}|{value}|{bogus}");
    // The maximum appears as 20.0 and not +20.0, so the limits use the outer format. The value
    // 1.25 lies exactly between two results and rounds to the even digit, 1.2. An unknown field
    // stays as written.
    EXPECT_EQ(TextOf(converter, 1.25f), "-20.0|20.0|0.0|Output gain|1.2|{bogus}");
}

TEST(CParamDataToTextTest, EnumeratedDescriptionsShowTheirLabels)
{
    CParamDataToText converter("%.0f", false, "{text_value}");
    converter.SetParamInfo(CParamInfo(1, 0.0f, 1.0f, 0.0f, "Shape", nullptr, nullptr,
                                      new CEnumToText("Sine;Triangle", 0), 1));
    EXPECT_EQ(TextOf(converter, 1.0f), "Triangle");
    // Two labels cover the values 0 and 1, so 4 falls outside them and gives this fixed text.
    EXPECT_EQ(TextOf(converter, 4.0f), "Out Of Bounds");
}

TEST(CParamDataToTextTest, NullTextsAndAMissingConverterInsertNothing)
{
    // The brackets make an empty insertion visible. No description has been set yet, so all three
    // fields are blank.
    CParamDataToText converter("%.0f", false, "[{name}{unit}{comment}]");
    EXPECT_EQ(TextOf(converter, 1.0f), "[]");

    CParamInfo withoutConverter;
    withoutConverter.SetValueToText(nullptr, 0);
    converter.SetParamInfo(withoutConverter);
    converter.SetTemplate("[{text_value}]");
    EXPECT_EQ(TextOf(converter, 1.0f), "[]");
}

TEST(CParamDataToTextTest, SetParamInfoNotifiesOnceAndCopiesTheDescription)
{
    CParamDataToText converter("%.1f", false, "{unit}");
    CScopedListener listener(converter.GetChangedEventProvider());
    {
        // The description is destroyed before the text is read, so dB below can come just from the
        // converter's own copy.
        CParamInfo gain = GainInfo();
        converter.SetParamInfo(gain);
    }
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(TextOf(converter, 0.0f), "dB");
}

TEST(CParamDataToTextTest, CloneHasTheSettingsButABlankDescription)
{
    CParamDataToText converter("%.1f", false, "{name}={value}");
    converter.SetParamInfo(GainInfo());
    std::unique_ptr<IParamValueToText> clone(converter.Clone());

    EXPECT_EQ(TextOf(converter, 2.0f), "Gain=2.0");
    // The format and the template carry over, but the name is empty until SetParamInfo is called
    // on the clone as well.
    EXPECT_EQ(TextOf(*clone, 2.0f), "=2.0");
}

// A template naming a long field many times (a skin's own texts) gives at most the bound, cut
// after a whole character, however many times it names it.
TEST(CParamDataToTextTest, ATemplateThatRepeatsALongFieldIsCutAtTheBound)
{
    // The two parts are joined at run time because a c written straight after \xA9 in a literal
    // would be read as a further hex digit.
    const std::string comment = "\xC3\xA9" + std::string(60000, 'c'); // 60,002 bytes
    std::string repeated;
    // Without a bound the text would grow to 7000 times 60,002 bytes, about 420 MB.
    for (int i = 0; i < 7000; ++i)
    {
        repeated += "{comment}";
    }
    // The pointer from this temporary string dies with the statement, so the converter has to copy
    // the template while it is constructed.
    CParamDataToText converter("%.1f", false, ("x" + repeated).c_str());
    converter.SetParamInfo(CParamInfo(2, 0.0f, 1.0f, 0.0f, "Gain", "dB", comment.c_str(),
                                      new CParamValueToText("%.1f", false, "{value}"), 1));
    const std::string text = TextOf(converter, 0.5f);
    // "x", one comment, then the second comment's first bytes: its "é" whole.
    ASSERT_EQ(text.size(), static_cast<std::size_t>(CParamValueToText::MaxExpandedBytes));
    EXPECT_EQ(text.compare(0, 1 + comment.size(), "x" + comment), 0);
    // Reading here needs a bound of at least 60,005 bytes: 1 for the x, 60,002 for the first
    // comment and 2 for this character.
    EXPECT_EQ(text.substr(1 + comment.size(), 2), "\xC3\xA9");

    // A cut that would split a character leaves the character out.
    CParamDataToText odd("%.1f", false, ("xx" + repeated).c_str());
    // The comment is exactly as long as the bound and ends in a three-byte character. After xx and
    // its c characters, one byte is left, which is too little for that character.
    odd.SetParamInfo(CParamInfo(2, 0.0f, 1.0f, 0.0f, "Gain", "dB",
                                (std::string(CParamValueToText::MaxExpandedBytes - 3, 'c') +
                                 "\xE2\x82\xAC").c_str(),
                                new CParamValueToText("%.1f", false, "{value}"), 1));
    const std::string cut = TextOf(odd, 0.5f);
    // The free byte stays unused although the next repetition begins with a one-byte c, so
    // expansion stops at the first cut and does not fill the gap from later fields.
    EXPECT_EQ(cut.size(), static_cast<std::size_t>(CParamValueToText::MaxExpandedBytes - 1));
    EXPECT_EQ(cut.back(), 'c');
}

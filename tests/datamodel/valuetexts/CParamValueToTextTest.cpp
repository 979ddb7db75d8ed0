/*
 * These tests cover the converter that turns a float into text in two stages. The number is
 * printed with a printf-style format, after optional rounding to significant digits and scaling
 * with an SI prefix, and the result is then put into a template in place of {value}. Formats are
 * checked before use, since a wrong one would make printf read arguments that were not passed. The
 * remaining tests deal with the length limit, with change notifications and with cloning.
 */
#include "datamodel/Objects/CParamValueToText.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using Orvex::DataModel::Objects::CParamValueToText;
using Orvex::DataModel::Objects::IParamValueToText;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// Takes over the new[] array that the converter returns and releases it after copying. The copy
// needs a non-null result, which also holds for an empty text.
std::string TextOf(IParamValueToText& converter, float value)
{
    char* text = nullptr;
    converter.ValueToText(value, text);
    std::string result = text;
    delete[] text;
    return result;
}

} // namespace

TEST(CParamValueToTextTest, FormatsWithSignificantDigitsAndSIPrefixes)
{
    struct Case
    {
        const char* format;
        bool si;
        int digits;
        const char* textTemplate;
        float value;
        const char* expected;
    };
    // Three significant digits turn 1234.5 into 1230. Below 1 the zeros after the point count as
    // digits, so 0.0123 with two digits becomes 0.010. A digit count of -1 or 0 leaves the value
    // unrounded. Small prefixes start below a thousandth: 0.0009 becomes 0.90m, while 0.002 stays
    // unscaled and prints as 0.00. Negative values get no prefix, and neither does
    // 2251799813685248, although 5.0e12 still gets T.
    const Case cases[] = {
        {"%.2f", true, -1, "{value} Hz", 1500.0f, "1.50k Hz"},
        {"%.2f", true, -1, "{value} Hz", 440.0f, "440.00 Hz"},
        {"%+.1f", false, -1, "{value}", -3.0f, "-3.0"},
        {"%+.1f", false, -1, "{value}", 0.0f, "+0.0"},
        {"%.2f", false, 3, "{value}", 0.0f, "0.00"},
        {"%.2f", false, 3, "{value}", 1234.5f, "1230.00"},
        {"%.3f", false, 2, "{value}", 0.0123f, "0.010"},
        {"%.3f", false, 2, "{value}", 0.123f, "0.120"},
        {"%.0f", false, 2, "{value}", 12345.0f, "12000"},
        {"%.0f", false, 2, "{value}", -12345.0f, "-12000"},
        {"%.2f", false, 0, "{value}", 1.234f, "1.23"},
        {"%.2f", false, 1000, "{value}", 1.5f, "1.50"},
        {"%.2f", true, -1, "{value}", 0.0009f, "0.90m"},
        {"%.2f", true, -1, "{value}", 0.0005f, "0.50m"},
        {"%.2f", true, -1, "{value}", 0.002f, "0.00"},
        {"%.2f", true, -1, "{value}", -1500.0f, "-1500.00"},
        {"%.2f", true, -1, "{value}", 2251799813685248.0f, "2251799813685248.00"},
        {"%.2f", true, -1, "{value}", 2.5e6f, "2.50M"},
        {"%.2f", true, -1, "{value}", 3.0e9f, "3.00G"},
        {"%.2f", true, -1, "{value}", 5.0e12f, "5.00T"},
        {"%.2f", true, -1, "{value}", 5.0e-7f, "0.50\xC2\xB5"},
        {"%.2f", true, -1, "{value}", 5.0e-10f, "0.50n"},
        {"%.2f", true, -1, "{value}", 0.0f, "0.00"},
        {"%.2f", true, -1, "{value}", NAN, "nan"},
        {"%.2f", true, 3, "{value}", INFINITY, "inf"},
        {"%.1f", true, 2, "{value}", 1234.0f, "1.2k"},
    };
    for (const Case& c : cases)
    {
        CParamValueToText converter(c.format, c.si, c.textTemplate);
        converter.SetSignificantDigits(c.digits);
        EXPECT_EQ(TextOf(converter, c.value), c.expected)
            << c.format << " si " << c.si << " digits " << c.digits << " value " << c.value;
    }
}

TEST(CParamValueToTextTest, AValueThatRoundsToZeroHasNoSign)
{
    struct Case
    {
        const char* format;
        float value;
        const char* expected;
    };
    // What counts is the printed text and not the value. With no decimals -0.4 would print as -0
    // and loses its sign, while -0.6 prints as -1 and keeps it. In the exponent form the digits
    // 1.0 are not zero, so the sign stays however small the number is.
    const Case cases[] = {
        {"%.0f", -0.4f, "0 %"},      {"%.0f", -0.0f, "0 %"},       {"%.0f", -0.6f, "-1 %"},
        {"%.2f", -0.004f, "0.00 %"}, {"%.2f", -0.006f, "-0.01 %"}, {"%.1e", -0.0001f, "-1.0e-04 %"},
        {"%.0f", 0.4f, "0 %"},
    };
    for (const Case& c : cases)
    {
        CParamValueToText converter(c.format, false, "{value} %");
        EXPECT_EQ(TextOf(converter, c.value), c.expected) << c.format << " " << c.value;
    }
}

TEST(CParamValueToTextTest, TemplatesExpandValueAndKeepOtherText)
{
    struct Case
    {
        const char* textTemplate;
        const char* expected;
    };
    // A double opening brace gives one literal brace, but closing braces have no such pairing, so
    // {{value}} becomes {value}}. Unknown names and braces that are not closed are copied as they
    // stand. A null template acts like an empty one.
    const Case cases[] = {
        {"{value}", "1"},
        {"{{value}}", "{value}}"},
        {"a{{b{value}", "a{b1"},
        {"abc{", "abc{"},
        {"{value", "{value"},
        {"x{value} {unterminated", "x1 {unterminated"},
        {"{x}{value}", "{x}1"},
        {"{unit} {value}", "{unit} 1"},
        {"}{value}}", "}1}"},
        {"{{", "{"},
        {"x{{", "x{"},
        {"{}", "{}"},
        {"", ""},
        {nullptr, ""},
        {"{value}{value}", "11"},
    };
    for (const Case& c : cases)
    {
        CParamValueToText converter("%.0f", false, c.textTemplate);
        EXPECT_EQ(TextOf(converter, 1.0f), c.expected)
            << "template " << (c.textTemplate != nullptr ? c.textTemplate : "(null)");
    }
}

TEST(CParamValueToTextTest, AcceptsOnlyFormatsWithAtMostOneFloatingConversion)
{
    // Flags, a width and a precision are accepted around one floating conversion, and a doubled
    // percent sign counts as plain text. A format without a conversion is valid too and prints no
    // number.
    const char* valid[] = {"%.2f", "%+.1f", "%e",     "%10.3g", "%%%.1f%%", "",      "abc",
                           "%lf",  "%'.0f", "%-8.3E", "%#.0f",  "%A",       "% .1f", "%999.999f"};
    for (const char* format : valid)
    {
        EXPECT_TRUE(CParamValueToText::IsValidFormat(format)) << format;
    }
    EXPECT_TRUE(CParamValueToText::IsValidFormat(nullptr));

    // A single double is passed to the format, so a second conversion, an integer or string
    // conversion, or a star that takes its width from an argument would read something that is not
    // there. Lf expects a long double. Widths and precisions may have three digits but not four,
    // so %999.999f passes and %1000f does not.
    const char* invalid[] = {"%d",      "%s",    "%n",   "%p",      "%.2f%.2f", "%",
                             "abc%",    "%*.2f", "%.*f", "%Lf",     "%hhf",     "%1000f",
                             "%.1000f", "%x",    "%c",   "%.2f %s", "%5$f",     "%-"};
    for (const char* format : invalid)
    {
        EXPECT_FALSE(CParamValueToText::IsValidFormat(format)) << format;
    }
}

TEST(CParamValueToTextTest, AnInvalidFormatIsNeverUsed)
{
    // A constructor has no earlier format to keep, so it falls back to one with two decimals.
    CParamValueToText fromStart("%s%n", false, "{value}");
    EXPECT_EQ(TextOf(fromStart, 2.0f), "2.00");

    CParamValueToText converter("%.1f", false, "{value}");
    CScopedListener listener(converter.GetChangedEventProvider());
    // The setter drops an invalid format silently: the old one stays in use and no change is
    // announced.
    converter.SetFormat("%d");
    converter.SetFormat("%.1f%s");
    EXPECT_EQ(listener.count, 0);
    EXPECT_EQ(TextOf(converter, 2.0f), "2.0");
}

TEST(CParamValueToTextTest, LongOutputIsCutAt511Characters)
{
    CParamValueToText converter("%999.3f", false, "[{value}]");
    const std::string text = TextOf(converter, 1.0f);
    // The limit applies to the number alone: 511 characters plus the two brackets of the template
    // make 513. The format pads on the left to 999 characters, so the part that is kept consists
    // of spaces and the digits are cut off.
    EXPECT_EQ(text.size(), 513u);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(text.back(), ']');
}

TEST(CParamValueToTextTest, SettersNotifyOnlyWhenTheSettingChanges)
{
    CParamValueToText converter("%.2f", false, "{value}");
    CScopedListener listener(converter.GetChangedEventProvider());

    converter.SetTemplate("{value}");
    converter.SetFormat("%.2f");
    converter.SetUseSIPrefixes(false);
    // No notification here means that -1 is also the setting after construction.
    converter.SetSignificantDigits(-1);
    EXPECT_EQ(listener.count, 0);

    converter.SetTemplate("{value} dB");
    converter.SetFormat("%.1f");
    converter.SetUseSIPrefixes(true);
    converter.SetSignificantDigits(2);
    EXPECT_EQ(listener.count, 4);

    converter.SetTemplate(nullptr);
    converter.SetTemplate("");
    // Null is stored as an empty text. The first call is therefore a change, from 4 to 5, and the
    // second one finds an equal template.
    EXPECT_EQ(listener.count, 5);
    EXPECT_STREQ(converter.GetTemplate(), "");
}

TEST(CParamValueToTextTest, CloneKeepsEverySetting)
{
    CParamValueToText converter("%.1f", true, "{value}Hz");
    converter.SetSignificantDigits(2);
    std::unique_ptr<IParamValueToText> clone(converter.Clone());
    // Changing the original afterwards shows that the clone shares no settings with it.
    converter.SetTemplate("changed");

    // All the settings show in this text: 1234 becomes 1.2 with two digits and one decimal, k
    // comes from the prefixes and Hz from the template.
    EXPECT_EQ(TextOf(*clone, 1234.0f), "1.2kHz");
}

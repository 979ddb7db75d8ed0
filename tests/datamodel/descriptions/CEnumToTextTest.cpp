/*
 * Checks the conversion of a parameter value into one of several labels given as a single text
 * split at semicolons. The value is rounded to a whole number, the first value is subtracted, and
 * the result indexes the labels; an index outside them gives a fixed fallback text.
 */
#include "datamodel/Objects/CEnumToText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

using Orvex::DataModel::Objects::CEnumToText;
using Orvex::DataModel::Objects::IParamValueToText;

namespace
{

// The converter hands over an array that the caller must release with delete[], so the text is
// copied into a string first. The text must not be null, because a string cannot be built from it.
std::string TextOf(IParamValueToText& converter, float value)
{
    char* text = nullptr;
    converter.ValueToText(value, text);
    std::string result = text;
    delete[] text;
    return result;
}

} // namespace

TEST(CEnumToTextTest, LabelsOfValuesInAndOutOfRange)
{
    CEnumToText labels("Sine;Triangle", 0);
    struct Case
    {
        float value;
        const char* expected;
    };
    // The expected labels fit adding 0.5 and cutting toward zero: 0.6 becomes 1.1 and then 1,
    // while -1.2 becomes -0.7 and then 0, so it still reads as the first label. -1.6 becomes -1.1
    // and then -1, which is out. NaN, the infinities and 3.0e9 do not fit an int, so they need
    // handling before the conversion.
    const Case cases[] = {{0.0f, "Sine"},
                          {1.0f, "Triangle"},
                          {0.6f, "Triangle"},
                          {1.5f, "Out Of Bounds"},
                          {2.0f, "Out Of Bounds"},
                          {-0.7f, "Sine"},
                          {-1.2f, "Sine"},
                          {-1.6f, "Out Of Bounds"},
                          {NAN, "Out Of Bounds"},
                          {INFINITY, "Out Of Bounds"},
                          {-INFINITY, "Out Of Bounds"},
                          {3.0e9f, "Out Of Bounds"},
                          {-3.0e9f, "Out Of Bounds"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextOf(labels, c.value), c.expected) << "value " << c.value;
    }
}

TEST(CEnumToTextTest, FirstValueShiftsTheLabels)
{
    CEnumToText labels("Off;On", 5);
    EXPECT_EQ(TextOf(labels, 5.0f), "Off");
    EXPECT_EQ(TextOf(labels, 6.0f), "On");
    EXPECT_EQ(TextOf(labels, 4.0f), "Out Of Bounds");

    // The extreme first values do not overflow the index.
    CEnumToText low("a;b", INT_MIN);
    // -3.0e9 lies below the int range and is held to INT_MIN, which gives index 0. For 0.0 the
    // difference 0 - INT_MIN does not fit an int, so the index needs a wider type.
    EXPECT_EQ(TextOf(low, -3.0e9f), "a");
    EXPECT_EQ(TextOf(low, 0.0f), "Out Of Bounds");
    CEnumToText high("a;b", INT_MAX);
    EXPECT_EQ(TextOf(high, 3.0e9f), "a");
    EXPECT_EQ(TextOf(high, -3.0e9f), "Out Of Bounds");
}

TEST(CEnumToTextTest, EmptyFieldsAreLabelsAndNoTextGivesNone)
{
    CEnumToText labels("a;;b", 0);
    EXPECT_EQ(labels.GetCount(), 3);
    EXPECT_EQ(TextOf(labels, 1.0f), "");
    EXPECT_EQ(TextOf(labels, 2.0f), "b");

    labels.SetTexts(nullptr, 0);
    EXPECT_EQ(labels.GetCount(), 0);
    EXPECT_EQ(TextOf(labels, 0.0f), "Out Of Bounds");
    labels.SetTexts("", 0);
    EXPECT_EQ(labels.GetCount(), 0);
    // A trailing separator opens one more, empty label, whereas an empty text as a whole gives
    // none.
    labels.SetTexts("x;", 0);
    EXPECT_EQ(labels.GetCount(), 2);
}

TEST(CEnumToTextTest, CloneCopiesLabelsAndFirstValueAndStaysIndependent)
{
    CEnumToText labels("disabled;enabled", 1);
    std::unique_ptr<IParamValueToText> clone(labels.Clone());
    labels.SetTexts("x", 0);

    EXPECT_EQ(TextOf(*clone, 1.0f), "disabled");
    EXPECT_EQ(TextOf(*clone, 2.0f), "enabled");
    EXPECT_EQ(TextOf(labels, 0.0f), "x");
}

/*
 * These tests cover a string value whose text is a list of labels separated by semicolons. Storing
 * a list installs a converter for those labels in the parameter description that the builder was
 * given, and the tests read the labels back through that description. A real change is announced
 * both by the builder and by the description. The builder also works without a description and
 * then just keeps its text.
 */
#include "datamodel/Objects/CParamTextEnumValueBuilderString.h"
#include "datamodel/Objects/CParamInfo.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::CParamTextEnumValueBuilderString;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// Goes through the converter installed in the description and not through the builder, so it shows
// what other users of the parameter would see. The array it receives has to be released with
// delete[].
std::string TextOf(const CParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result = text;
    delete[] text;
    return result;
}

} // namespace

TEST(CParamTextEnumValueBuilderStringTest, StoringAListMakesItTheParameterLabels)
{
    CParamInfo info(1, 0.0f, 1.0f, 0.0f, "Bypass", nullptr, nullptr, nullptr, 1);
    CParamTextEnumValueBuilderString builder(&info);
    EXPECT_EQ(TextOf(info, 1.0f), "1"); // nothing installed before a list is stored
    // Attached before the first list is stored, so the counts below start at that change.
    CScopedListener infoListener(info.GetInfoChangedEventProvider());
    CScopedListener valueListener(builder.GetValueChangedEventProvider());

    builder.SetValue("Off;On");

    EXPECT_STREQ(builder.GetValue(), "Off;On");
    EXPECT_EQ(TextOf(info, 0.0f), "Off");
    EXPECT_EQ(TextOf(info, 1.0f), "On");
    // Two labels serve the values 0 and 1, and 2 lies one past the end.
    EXPECT_EQ(TextOf(info, 2.0f), "Out Of Bounds");
    EXPECT_EQ(infoListener.count, 1);
    EXPECT_EQ(valueListener.count, 1);

    builder.SetValue("Off;On"); // an equal text is ignored
    EXPECT_EQ(infoListener.count, 1);
    EXPECT_EQ(valueListener.count, 1);

    builder.SetValue("Low;Mid;High");
    // The new list replaces the old one as a whole, so 2, which was out of bounds before, now
    // finds the third label.
    EXPECT_EQ(TextOf(info, 2.0f), "High");
    EXPECT_EQ(infoListener.count, 2);

    info.SetValueToText(nullptr, 0); // the labels go before the builder
}

TEST(CParamTextEnumValueBuilderStringTest, TheDescriptionKeepsItsLabelsAfterTheBuilderGoes)
{
    CParamInfo info(1, 0.0f, 2.0f, 0.0f, "Shape", nullptr, nullptr, nullptr, 1);
    {
        // The inner scope destroys the builder while the description lives on, so the installed
        // labels must not depend on the builder's memory.
        CParamTextEnumValueBuilderString builder(&info);
        builder.SetValue("Sine;Triangle;Square");
    }
    EXPECT_EQ(TextOf(info, 1.0f), "Triangle");
}

TEST(CParamTextEnumValueBuilderStringTest, TheFirstLabelBelongsToTheRoundedMinimum)
{
    struct Case
    {
        float min;
        float value;
        const char* expected;
    };
    // The label index is the value minus the rounded minimum. A minimum of 0.6 rounds to 1, so
    // value 1 has index 0 and gives a; with -2, value -1 has index 1 and gives b. The last three
    // minimums have no int equivalent, and converting such a float to int is undefined in C++, so
    // they have to end in the out-of-bounds text instead.
    const Case cases[] = {{0.6f, 1.0f, "a"},
                          {-2.0f, -1.0f, "b"},
                          {-0.4f, 0.0f, "a"},
                          {3.0e9f, 0.0f, "Out Of Bounds"},
                          {-3.0e9f, 0.0f, "Out Of Bounds"},
                          {NAN, 0.0f, "Out Of Bounds"}};
    for (const Case& c : cases)
    {
        // A range of 2 has three whole steps, one for each label. Near 3.0e9 neighbouring floats
        // are 256 apart, so there the addition changes nothing and both limits are equal.
        CParamInfo info(1, c.min, c.min + 2.0f, 0.0f, nullptr, nullptr, nullptr, nullptr, 1);
        CParamTextEnumValueBuilderString builder(&info);
        builder.SetValue("a;b;c");
        EXPECT_EQ(TextOf(info, c.value), c.expected) << "min " << c.min << " value " << c.value;
        info.SetValueToText(nullptr, 0);
    }
}

TEST(CParamTextEnumValueBuilderStringTest, WithoutADescriptionItIsAPlainString)
{
    // With a null description there is nowhere to install labels, so SetValue must not reach for
    // one.
    CParamTextEnumValueBuilderString builder(nullptr);
    builder.SetValue("x;y");
    EXPECT_STREQ(builder.GetValue(), "x;y");
}

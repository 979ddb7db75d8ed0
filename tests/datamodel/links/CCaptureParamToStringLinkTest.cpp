/*
 * Checks a link that writes a parameter's value as formatted text into a string. The text comes
 * from the link's formatter, which combines the value, the parameter's description and a template.
 * Connecting a source and changing the formatter write even while the link is disabled, unless
 * triggerOnModify is set.
 */
#include "datamodel/Objects/CCaptureParamToStringLink.h"
#include "datamodel/Objects/CCaptureString.h"
#include "tests/datamodel/links/LinkTestParams.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::DataModel::Objects::CCaptureParamToStringLink;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Tests::CRangedParam;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

struct ParamToStringFixture : public ::testing::Test
{
    ParamToStringFixture()
        : frequency(0, 1000, 440), textChanged(text.GetValueChangedEventProvider())
    {
        frequency.GetInfo().SetUnit("Hz");
    }

    std::string Text() const { return text.GetValue(); }

    CRangedParam frequency;
    CCaptureString text;
    // Declared after text, whose event provider its initializer takes.
    CScopedListener textChanged;
};

} // namespace

TEST_F(ParamToStringFixture, TextFollowsTheParameterWhileEnabled)
{
    CCaptureParamToStringLink link(&frequency, &text);
    EXPECT_EQ(Text(), "");
    link.SetEnabled(true);
    EXPECT_EQ(Text(), "440.00 Hz");
    frequency.SetValue(441);
    EXPECT_EQ(Text(), "441.00 Hz");
    const int changes = textChanged.count;
    // 441.001 also formats as 441.00 Hz, so the string reports no change.
    frequency.SetValue(441.001f);
    EXPECT_EQ(textChanged.count, changes);

    link.SetEnabled(false);
    frequency.SetValue(500);
    EXPECT_EQ(Text(), "441.00 Hz");
}

TEST_F(ParamToStringFixture, ConnectingAndFormatterChangesWriteAlsoWhileDisabled)
{
    CCaptureParamToStringLink link(nullptr, &text);
    link.SetSource(&frequency);
    EXPECT_FALSE(link.IsEnabled());
    EXPECT_EQ(Text(), "440.00 Hz");
    // The template leaves the number with one decimal; SetFormat then replaces that by three.
    link.GetFormatter().SetTemplate("{value} {unit}");
    EXPECT_EQ(Text(), "440.0 Hz");
    link.GetFormatter().SetFormat("%.3f");
    EXPECT_EQ(Text(), "440.000 Hz");
}

TEST_F(ParamToStringFixture, ClearingTheSourceBlanksTheDescriptionAndWritesNothing)
{
    CCaptureParamToStringLink link(&frequency, &text);
    link.SetEnabled(true);
    const int changes = textChanged.count;
    // The formatter's description is emptied, with no unit and a maximum of 0, while the string
    // keeps its last text.
    link.SetSource(nullptr);
    EXPECT_EQ(textChanged.count, changes);
    const char* unit = link.GetFormatter().GetParamInfo().GetUnit();
    // The null test must come first, because a std::string can't be built from a null pointer.
    EXPECT_TRUE(unit == nullptr || std::string(unit).empty());
    EXPECT_EQ(link.GetFormatter().GetParamInfo().GetMax(), 0);
}

TEST_F(ParamToStringFixture, TriggerOnModifyWritesOnlyOnValueChanges)
{
    CCaptureParamToStringLink link(nullptr, &text);
    // Set before the source is connected, since connecting would otherwise write.
    link.triggerOnModify = true;
    link.SetSource(&frequency);
    link.SetEnabled(true);
    link.GetFormatter().SetTemplate("{value}");
    EXPECT_EQ(Text(), "");
    frequency.SetValue(300);
    EXPECT_EQ(Text(), "300.0");
}

TEST_F(ParamToStringFixture, ACaptureOfTheParameterCapturesTheString)
{
    CCaptureParamToStringLink link(&frequency, &text);
    link.SetEnabled(true);
    frequency.BeginCapture();
    EXPECT_TRUE(text.IsCaptured());
    frequency.EndCapture();
    EXPECT_FALSE(text.IsCaptured());
}

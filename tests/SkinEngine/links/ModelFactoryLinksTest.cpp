#include "tests/SkinEngine/links/ModelFactoryFixture.h"

#include "math/IFunction.h"

#include <gmock/gmock.h>

#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using ::testing::Contains;
using ::testing::ElementsAre;

typedef CModelFactoryFixture LinkElements;

TEST_F(LinkElements, ParamLinkResolvesEndsDefinedAfterIt)
{
    ASSERT_TRUE(Parse("<PARAM_LINK from='a' to='b'/><PARAM id='a' max='10'/>"
                      "<PARAM id='b' max='10'/>"));
    Param("a").SetValue(4.0f);
    EXPECT_FLOAT_EQ(Param("b").GetValue(), 4.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LinkElements, ParamLinkFormulaWinsOverResponseCurve)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
                      "<PARAM_LINK from='a' to='b' formula='t*0.5' variable='t' "
                      "response_curve='exp'/>"));
    Param("a").SetValue(4.0f);
    EXPECT_FLOAT_EQ(Param("b").GetValue(), 2.0f);
}

TEST_F(LinkElements, ParamLinkWithInvalidFormulaFailsKeepsDefaultCurveAndPublishesNoSwitch)
{
    EXPECT_FALSE(Parse("<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
                       "<PARAM_LINK id='lnk' from='a' to='b' formula='x*'/>"));
    EXPECT_THAT(Errors(), Contains("Cannot create curve for link, invalid formula."));
    EXPECT_EQ(Find<TParamObject>("lnk.mode"), nullptr);
    Param("a").SetValue(3.0f);
    EXPECT_FLOAT_EQ(Param("b").GetValue(), 3.0f);
}

TEST_F(LinkElements, ModeSwitchFollowsAndDrivesTheDiffMode)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10'/><PARAM id='b' max='10' default='5'/>"
                      "<PARAM_LINK id='lnk' from='a' to='b' mode='diff'/>"));
    TParamObject& mode = Param("lnk.mode");
    EXPECT_FLOAT_EQ(mode.GetValue(), 1.0f);
    EXPECT_EQ(mode.GetInfo().GetType(), 0);
    EXPECT_FLOAT_EQ(mode.GetInfo().GetMax(), 1.0f);
    EXPECT_STREQ(mode.GetInfo().GetName(), "lnk.mode");
    Param("a").SetValue(2.0f);
    EXPECT_FLOAT_EQ(Param("b").GetValue(), 7.0f) << "diff mode adds the change";
    mode.SetValue(0.0f);
    Param("a").SetValue(3.0f);
    EXPECT_FLOAT_EQ(Param("b").GetValue(), 3.0f) << "normal mode copies the value";
}

TEST_F(LinkElements, UnreferencedSwitchesAreNotPublished)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10'/><PARAM id='b' max='10' default='5'/>"
                      "<PARAM_LINK id='lnk' from='a' to='b' mode='diff'/>"
                      "<PARAM_CONNECTION id='con' id1='a' id2='b' mode='diff'/>",
                      true));
    EXPECT_EQ(Find<TParamObject>("lnk.mode"), nullptr);
    EXPECT_EQ(Find<TParamObject>("lnk.enabled"), nullptr);
    EXPECT_EQ(Find<TParamObject>("con.mode"), nullptr);
    EXPECT_NE(Find<TParamObject>("a"), nullptr);
}

TEST_F(LinkElements, ElementsWithAMissingEndFailAndNameIt)
{
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {"<PARAM_LINK from='a'/>", "PARAM_LINK: invalid link, missing to attribute."},
        {"<CURVE_LINK to='a'/>", "CURVE_LINK: invalid link, missing from attribute."},
        {"<STRING_LINK from='' to=''/>", "STRING_LINK: invalid link, missing to attribute."},
        {"<PARAM_TO_STRING_LINK to='s'/>",
         "PARAM_TO_STRING_LINK: invalid link, missing from attribute."},
        {"<PARAM_ANIMATED_LINK from='a'/>",
         "PARAM_ANIMATED_LINK: invalid link, missing to attribute."},
        {"<PARAM_MULTI_LINK from='a;b'/>", "PARAM_MULTI_LINK: invalid link, missing to attribute."},
        {"<CURVE_MULTI_LINK to='c'/>", "CURVE_MULTI_LINK: invalid link, missing from attribute."},
        {"<STRING_MULTI_LINK/>", "STRING_MULTI_LINK: invalid link, missing to attribute."},
        {"<PARAM_CONNECTION id1='a'/>",
         "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
        {"<PARAM_CONNECTION id2='a'/>",
         "PARAM_CONNECTION: invalid connection, missing id1 attribute."},
    };
    for (const auto& c : cases)
    {
        CModelRig rig;
        EXPECT_FALSE(rig.Parse(c.element)) << c.element;
        EXPECT_THAT(rig.Errors(), Contains(std::string(c.error))) << c.element;
    }
}

TEST_F(LinkElements, ReadOnlyParameterIsASourceButNotATarget)
{
    EXPECT_FALSE(Parse("<FORMULA_PARAM id='f' formula='2'/><PARAM id='a' max='10'/>"
                       "<PARAM_LINK from='a' to='f'/><PARAM_LINK from='f' to='a'/>"));
    EXPECT_THAT(Errors(), ElementsAre("f: Unknown parameter identifier (wrong object type).",
                                      "Fatal error: model parsing failed"));
    EXPECT_FLOAT_EQ(Param("a").GetValue(), 2.0f);
}

TEST_F(LinkElements, ParamLinkAttributesReachTheMapping)
{
    const struct
    {
        const char* attributes;
        float expected;
    } cases[] = {
        {"", 2.0f},
        {"normalized='true'", 0.2f},
        {"normalized='true' reverse='true'", 0.8f},
        {"normalized='true' reverse='TRUE'", 0.2f},
        {"enabled='false'", 0.0f},
        {"enabled='0'", 2.0f},
    };
    for (const auto& c : cases)
    {
        CModelRig rig;
        ASSERT_TRUE(rig.Parse(std::string("<PARAM id='a' max='10'/><PARAM id='b' max='1'/>"
                                          "<PARAM_LINK from='a' to='b' ") +
                              c.attributes + "/>"))
            << c.attributes;
        rig.Param("a").SetValue(2.0f);
        const float expected = c.expected > 1.0f ? 1.0f : c.expected;
        EXPECT_NEAR(rig.Param("b").GetValue(), expected, 1e-6) << c.attributes;
    }
}

TEST_F(LinkElements, ParamConnectionKeepsBothParametersInStep)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
                      "<PARAM_CONNECTION id='con' id1='a' id2='b' constraint='no'/>"));
    Param("a").SetValue(4.0f);
    EXPECT_FLOAT_EQ(Param("b").GetValue(), 4.0f);
    Param("b").SetValue(6.0f);
    EXPECT_FLOAT_EQ(Param("a").GetValue(), 6.0f);
    EXPECT_FLOAT_EQ(Param("con.mode").GetValue(), 0.0f);
}

TEST_F(LinkElements, ParamMultiLinkCombinesItsSourcesWithTheMuxFunction)
{
    const struct
    {
        const char* mux;
        float expected;
    } cases[] = {
        {"max", 5.0f},  {"min", 3.0f},  {"mean", 4.0f},  {"average", 4.0f}, {"+", 4.0f},
        {"-max", 0.0f}, {"&lt;", 1.0f}, {"&gt;=", 0.0f}, {"=", 0.0f},
    };
    for (const auto& c : cases)
    {
        CModelRig rig;
        ASSERT_TRUE(rig.Parse(std::string("<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
                                          "<PARAM id='c' max='10'/>"
                                          "<PARAM_MULTI_LINK from='a;b' to='c' mux_function='") +
                              c.mux + "'/>"))
            << c.mux;
        rig.Param("a").SetValue(3.0f);
        rig.Param("b").SetValue(5.0f);
        EXPECT_FLOAT_EQ(rig.Param("c").GetValue(), c.expected) << c.mux;
    }
}

TEST_F(LinkElements, MultiLinkTriggeredOnModifyWritesOnlyWhenASourceChanges)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10' default='4'/><PARAM id='c' max='10' default='7'/>"
                      "<PARAM_MULTI_LINK from='a' to='c' trigger_condition='modify'/>"));
    EXPECT_FLOAT_EQ(Param("c").GetValue(), 7.0f);
    Param("a").SetValue(2.0f);
    EXPECT_FLOAT_EQ(Param("c").GetValue(), 2.0f);
}

TEST_F(LinkElements, MultiLinkWithAnUnknownSourceWorksWithTheOthers)
{
    EXPECT_FALSE(Parse("<PARAM id='a' max='10'/><PARAM id='c' max='10'/>"
                       "<PARAM_MULTI_LINK from='a;nothing' to='c'/>"));
    EXPECT_THAT(Errors(), ElementsAre("nothing: Unknown identifier (object does not exist).",
                                      "Fatal error: model parsing failed"));
    Param("a").SetValue(4.0f);
    EXPECT_FLOAT_EQ(Param("c").GetValue(), 4.0f);
}

TEST_F(LinkElements, MultiLinkTriggerBoundsFilterSourceValues)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10'/><PARAM id='c' max='10'/>"
                      "<PARAM_MULTI_LINK from='a' to='c' trigger_min='2' trigger_max='6'/>"));
    Param("a").SetValue(4.0f);
    EXPECT_FLOAT_EQ(Param("c").GetValue(), 4.0f);
    Param("a").SetValue(1.0f);
    EXPECT_FLOAT_EQ(Param("c").GetValue(), 4.0f) << "below trigger_min";
    Param("a").SetValue(8.0f);
    EXPECT_FLOAT_EQ(Param("c").GetValue(), 4.0f) << "above trigger_max";
}

TEST_F(LinkElements, StringLinksCopyAndJoinTexts)
{
    ASSERT_TRUE(Parse("<STRING id='s1' default='x'/><STRING id='s2' default='y'/>"
                      "<STRING id='t'/><STRING id='u'/>"
                      "<STRING_MULTI_LINK from='s1;s2' to='t' separator=', '/>"
                      "<STRING_LINK from='s2' to='u'/>"));
    EXPECT_STREQ(Find<TStringObject>("t")->GetValue(), "x, y");
    EXPECT_STREQ(Find<TStringObject>("u")->GetValue(), "y");
    Find<TStringObject>("s2")->SetValue("z");
    EXPECT_STREQ(Find<TStringObject>("t")->GetValue(), "x, z");
    EXPECT_STREQ(Find<TStringObject>("u")->GetValue(), "z");
}

TEST_F(LinkElements, ParamToStringLinkWritesTheFormattedValue)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10'/><STRING id='s'/>"
                      "<PARAM_TO_STRING_LINK from='a' to='s' value_format='.3' "
                      "content='[{value}]'/>"));
    Param("a").SetValue(2.5f);
    EXPECT_STREQ(Find<TStringObject>("s")->GetValue(), "[2.500]");
}

TEST_F(LinkElements, CurveLinksCopyAndCombineCurves)
{
    ASSERT_TRUE(Parse("<CURVE id='c1' y_default='0.5'/><CURVE id='c2' y_default='0.25'/>"
                      "<CURVE id='copy'/><CURVE id='sum'/>"
                      "<CURVE_LINK from='c1' to='copy'/>"
                      "<CURVE_MULTI_LINK from='c1;c2' to='sum' mux_function='+'/>"));
    EXPECT_FLOAT_EQ(Find<TCurveObject>("copy")->GetValue().Evaluate(3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Find<TCurveObject>("sum")->GetValue().Evaluate(3.0f), 0.75f);
}

TEST_F(LinkElements, AnimatedLinkMovesTheTargetOnTheModelTimer)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
                      "<PARAM_ANIMATED_LINK id='anim' from='a' to='b' duration_ms='0' "
                      "refresh_time_ms='20'/>"));
    EXPECT_FLOAT_EQ(Param("anim.refresh_time_ms").GetValue(), 20.0f);
    Param("a").SetValue(6.0f);
    timers.Tick();
    EXPECT_FLOAT_EQ(Param("b").GetValue(), 6.0f);
}

} // namespace
} // namespace Orvex::SkinEngine::Testing

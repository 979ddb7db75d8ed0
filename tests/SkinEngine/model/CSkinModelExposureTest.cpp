#include "SkinEngine/CSkinModelExposure.h"
#include "SkinEngine/ModelAttributeParsers.h"
#include "core/Containers/CNamedAttributes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Orvex::SkinEngine::CSkinModelExposure;

TEST(CSkinModelExposureTest, PatternExposesAnIdentifierAndEveryDerivedName)
{
    CSkinModelExposure exposure;
    exposure.AddExposure("gain*");
    EXPECT_EQ(31, exposure.GetParamExposure("gain"));
    EXPECT_EQ(3, exposure.GetCurveExposure("gain"));
    EXPECT_EQ(1, exposure.GetObjectExposure("gain"));
    EXPECT_EQ(0, exposure.GetParamExposure("Gain"));
    EXPECT_EQ(0, exposure.GetParamExposure("rate"));

    CSkinModelExposure all;
    all.AddExposure("*");
    EXPECT_EQ(31, all.GetParamExposure("anything"));
    EXPECT_EQ(3, all.GetSurfaceExposure(""));
}

TEST(CSkinModelExposureTest, EachDerivedNameSetsItsOwnBit)
{
    struct CCase
    {
        const char* exposed;
        int param;
        int curve;
        int surface;
        int object;
    };
    const CCase cases[] = {
        {"gain", 1, 1, 1, 1},        {"gain.info", 2, 0, 0, 0},   {"gain.default", 4, 0, 0, 0},
        {"gain.min", 8, 0, 0, 0},    {"gain.max", 16, 0, 0, 0},   {"gain.x_info", 0, 2, 2, 0},
        {"gain.y_info", 0, 2, 2, 0}, {"gain.z_info", 0, 0, 2, 0}, {"Gain", 0, 0, 0, 0},
        {"gain.info.x", 0, 0, 0, 0}, {"*.max", 16, 0, 0, 0},      {"g*n", 9, 1, 1, 1},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.exposed);
        CSkinModelExposure exposure;
        exposure.AddExposure(c.exposed);
        exposure.AddExposure(c.exposed);
        EXPECT_EQ(c.param, exposure.GetParamExposure("gain"));
        EXPECT_EQ(c.curve, exposure.GetCurveExposure("gain"));
        EXPECT_EQ(c.surface, exposure.GetSurfaceExposure("gain"));
        EXPECT_EQ(c.object, exposure.GetObjectExposure("gain"));
    }
}

// An exposure that decides itself which names are exposed.
class CListedExposure : public CSkinModelExposure
{
public:
    bool IsExposed(const char* id) override
    {
        asked += std::string(id) + ";";
        return std::string(id) == "p.min";
    }
    std::string asked;
};

TEST(CSkinModelExposureTest, EveryQueryAsksTheVirtualIsExposed)
{
    CListedExposure exposure;
    EXPECT_EQ(8, exposure.GetParamExposure("p"));
    EXPECT_EQ("p;p.info;p.default;p.min;p.max;", exposure.asked);
    exposure.asked.clear();
    EXPECT_EQ(0, exposure.GetSurfaceExposure("p"));
    EXPECT_EQ("p;p.x_info;p.y_info;p.z_info;", exposure.asked);
}

TEST(ModelAttributeParsersTest, ParamTypesAndResponseCurvesAreExactKeywords)
{
    struct CCase
    {
        const char* value;
        int type;
        int curve;
    };
    const CCase cases[] = {
        {nullptr, 2, 6},   {"boolean", 0, 6}, {"integer", 1, 6},     {"enumeration", 1, 6},
        {"Boolean", 2, 6}, {"float", 2, 6},   {"log3", 2, 0},        {"log2", 2, 1},
        {"log1", 2, 2},    {"log0", 2, 6},    {"square_root", 2, 4}, {"log", 2, 5},
        {"LOG", 2, 6},     {"linear", 2, 6},  {"exp", 2, 7},         {"square", 2, 8},
        {"exp0", 2, 6},    {"exp1", 2, 10},   {"exp2", 2, 11},       {"exp3", 2, 12},
        {"", 2, 6},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(absent)");
        Orvex::Containers::CNamedAttributes attributes;
        if (c.value != nullptr)
        {
            attributes.SetAttribute("type", c.value);
            attributes.SetAttribute("link_response_curve", c.value);
        }
        EXPECT_EQ(c.type, Orvex::SkinEngine::ParseParamType(attributes, "type"));
        EXPECT_EQ(c.curve,
                  Orvex::SkinEngine::ParseResponseCurve(attributes, "link_response_curve"));
    }
}

} // namespace

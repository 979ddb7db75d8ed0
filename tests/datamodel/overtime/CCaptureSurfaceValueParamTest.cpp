/*
 * Exercises a parameter whose value is a surface evaluated at two other parameters. The fixture
 * holds the three sources, and the tests connect them in different combinations, including a
 * missing source and one parameter used for both axes. Value changes and captures of the sources
 * are expected to come out of the value object, with overlapping captures merged into one.
 */
#include "datamodel/Objects/CCaptureSurfaceValueParam.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "math/CConstantBinaryFunction.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CCaptureSurface;
using Orvex::DataModel::Objects::CCaptureSurfaceValueParam;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// The surface is given a description but no function of its own, so the tests work with its
// initial one, the average of x and y. The Z default of 2 marks a fallback to the description.
struct SurfaceValueFixture
{
    SurfaceValueFixture()
    {
        for (CCaptureParam* p : {&x, &y})
        {
            p->GetInfo().SetMin(-10.0f);
            p->GetInfo().SetMax(10.0f);
        }
        surface.GetInfo().SetZInfo(CParamInfo(2, -5.0f, 5.0f, 2.0f, "Mix"));
    }

    CCaptureParam x;
    CCaptureParam y;
    CCaptureSurface surface;
};

} // namespace

TEST(CCaptureSurfaceValueParamTest, ReadsTheSurfaceAtBothParametersWithItsZDescription)
{
    SurfaceValueFixture f;
    CCaptureSurfaceValueParam value(&f.surface, &f.x, &f.y);
    f.x.SetValue(2.0f);
    f.y.SetValue(6.0f);

    // x = 2 and y = 6 average to 4, which also differs from the Z default of 2.
    EXPECT_EQ(value.GetValue(), 4.0f); // the average surface
    EXPECT_STREQ(value.GetInfo().GetName(), "Mix");

    CCaptureSurfaceValueParam missingY(&f.surface, &f.x, nullptr);
    EXPECT_EQ(missingY.GetValue(), 2.0f);
    CCaptureSurfaceValueParam missingSurface(nullptr, &f.x, &f.y);
    // With no surface there is no Z description either, so the default is 0.
    EXPECT_EQ(missingSurface.GetValue(), 0.0f);
}

TEST(CCaptureSurfaceValueParamTest, OneBeginAndOneEndWhateverTheOrderOfReleases)
{
    // Each row: which sources begin in turn, then which end in turn (x, y, surface = s).
    const char* orders[][2] = {
        {"xy", "xy"}, {"xy", "yx"}, {"ys", "sy"}, {"xys", "syx"}, {"sxy", "xsy"}};
    for (const auto& order : orders)
    {
        SurfaceValueFixture f;
        CCaptureSurfaceValueParam value(&f.surface, &f.x, &f.y);
        CScopedListener begin(value.GetBeginCaptureEventProvider());
        CScopedListener end(value.GetEndCaptureEventProvider());
        auto source = [&f](char c) -> Orvex::Core::ICapture&
        {
            // The casts give the branches of the conditional one common type; the three sources
            // are of different classes.
            return c == 'x'   ? static_cast<Orvex::Core::ICapture&>(f.x)
                   : c == 'y' ? static_cast<Orvex::Core::ICapture&>(f.y)
                              : static_cast<Orvex::Core::ICapture&>(f.surface);
        };
        for (const char* c = order[0]; *c != '\0'; ++c)
        {
            source(*c).BeginCapture();
        }
        EXPECT_TRUE(value.IsCaptured());
        const std::string ends = order[1];
        for (size_t i = 0; i < ends.size(); ++i)
        {
            source(ends[i]).EndCapture();
            // The object must stay captured until the last release. For "xys" ended as "syx" the
            // checks give true, true, false.
            EXPECT_EQ(value.IsCaptured(), i + 1 < ends.size()) << order[0] << "/" << order[1];
        }
        EXPECT_EQ(begin.count, 1) << order[0] << "/" << order[1];
        EXPECT_EQ(end.count, 1) << order[0] << "/" << order[1];
    }
}

TEST(CCaptureSurfaceValueParamTest, TheSameParameterForXAndYStaysConnectedThroughTheOther)
{
    SurfaceValueFixture f;
    CCaptureSurfaceValueParam value(&f.surface, &f.x, &f.x);
    CScopedListener changed(value.GetValueChangedEventProvider());
    f.x.SetValue(3.0f);
    EXPECT_EQ(value.GetValue(), 3.0f);
    EXPECT_EQ(changed.count, 2); // heard through both connections

    // Only the x connection to f.x may go. If replacing it removed the listener of the y
    // connection too, the next change would not be heard.
    value.SetXParam(&f.y);
    f.x.SetValue(4.0f);
    EXPECT_EQ(changed.count, 3); // still heard as the y source
    // x now comes from f.y, still 0, and y is 4, so the average is 2.
    EXPECT_EQ(value.GetValue(), 2.0f);
}

TEST(CCaptureSurfaceValueParamTest, DisconnectDropsAllThreeSources)
{
    SurfaceValueFixture f;
    CCaptureSurfaceValueParam value(&f.surface, &f.x, &f.y);
    CScopedListener changed(value.GetValueChangedEventProvider());
    value.Disconnect();
    f.x.SetValue(1.0f);
    f.y.SetValue(1.0f);
    f.surface.SetValue(Orvex::Math::CConstantBinaryFunction(9.0f));
    EXPECT_EQ(changed.count, 0);
    // The Z description outlives the disconnection, so the value is its default of 2, not the 0 of
    // an object that never had a surface.
    EXPECT_EQ(value.GetValue(), 2.0f);
}

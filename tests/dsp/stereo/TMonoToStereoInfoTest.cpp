/*
 * Checks how TMonoToStereoInfo turns a list of descriptions into a stereo one. The chosen range
 * appears twice, first as a whole run with " (L)" added to the names and then as a run with "
 * (R)", while entries outside it stay single and keep their names. ParamList builds the mono
 * lists, and Text formats a value through an entry's own converter. The last test repeats the
 * check for strings, curves and surfaces, whose other fields must come through unchanged.
 */
#include "audio/dsp/TMonoToStereoInfo.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "datamodel/Objects/CStringInfo.h"
#include "datamodel/Objects/CSurfaceInfo.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvex::DataModel::Objects;
using Orvex::Audio::DSP::TMonoToStereoInfo;
using Orvex::CoreUtilities::TDynamicCollection;

namespace
{

using CParams = TDynamicCollection<CParamInfo, IConstParamInfo>;

CParams ParamList(std::initializer_list<const char*> names)
{
    CParams list;
    list.SetSize(static_cast<int>(names.size()), false);
    int i = 0;
    for (const char* name : names)
    {
        // The limits grow with the index, so an entry can be recognised by its range: the third
        // one spans -3 to 3.
        list.GetElement(i) = CParamInfo(2, -1.0f * (i + 1), 1.0f * (i + 1), 0.5f, name, "dB", "c",
                                        new CParamValueToText("%.3f", false, "{value} dB"));
        ++i;
    }
    return list;
}

std::string Text(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    // ValueToText stores a new array in text. It is copied into the string first and then released
    // with delete[], which is the caller's duty.
    info.GetValueToText()->ValueToText(value, text);
    std::string result = text;
    delete[] text;
    return result;
}

} // namespace

TEST(TMonoToStereoInfoTest, EveryEntryTwiceLeftThenRight)
{
    const CParams mono = ParamList({"X", "Y", "Z"});
    const TMonoToStereoInfo<CParamInfo, IConstParamInfo> stereo(mono);
    ASSERT_EQ(6, stereo.GetCount());
    const char* names[6] = {"X (L)", "Y (L)", "Z (L)", "X (R)", "Y (R)", "Z (R)"};
    // Entry i comes from mono entry i % 3. For i = 4 that is 1, so "Y (R)" must have the limits -2
    // and 2.
    for (int i = 0; i < 6; ++i)
    {
        const IConstParamInfo& info = stereo.GetAt(i);
        EXPECT_STREQ(names[i], info.GetName()) << i;
        EXPECT_STREQ("dB", info.GetUnit()) << i;
        EXPECT_STREQ("c", info.GetComment()) << i;
        EXPECT_FLOAT_EQ(-1.0f * (i % 3 + 1), info.GetMin()) << i;
        EXPECT_FLOAT_EQ(1.0f * (i % 3 + 1), info.GetMax()) << i;
        EXPECT_FLOAT_EQ(0.5f, info.GetDefault()) << i;
        // "%.3f" turns 0.25 into "0.250", which then takes the place of {value}.
        EXPECT_EQ("0.250 dB", Text(info, 0.25f)) << i;
        // Each stereo entry needs a converter of its own; a shared pointer would tie the lifetimes
        // of the two lists together.
        EXPECT_NE(mono.GetAt(i % 3).GetValueToText(), info.GetValueToText()) << i;
    }
}

TEST(TMonoToStereoInfoTest, PartialRangesEmptyListsAndNullNames)
{
    const CParams mono = ParamList({"A", "B", "C", "D"});
    // Selects B and C. A and D stay single around the two runs, which gives 1 + 2 + 2 + 1 = 6
    // entries.
    const TMonoToStereoInfo<CParamInfo, IConstParamInfo> partial(mono, 1, 2);
    ASSERT_EQ(6, partial.GetCount());
    const char* names[6] = {"A", "B (L)", "C (L)", "B (R)", "C (R)", "D"};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(names[i], partial.GetAt(i).GetName()) << i;
    }

    const CParams empty;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(0, (TMonoToStereoInfo<CParamInfo, IConstParamInfo>(empty).GetCount()));

    CParams unnamed;
    unnamed.SetSize(1, false);
    // A null name counts as empty, so the suffix stands alone with its leading space.
    unnamed.GetElement(0).SetName(nullptr);
    const TMonoToStereoInfo<CParamInfo, IConstParamInfo> suffixed(unnamed);
    EXPECT_STREQ(" (L)", suffixed.GetAt(0).GetName());
    EXPECT_STREQ(" (R)", suffixed.GetAt(1).GetName());

    // A range beyond the list is cut to it.
    const TMonoToStereoInfo<CParamInfo, IConstParamInfo> cut(mono, 2, 9);
    // A and B stay single, C and D are doubled: 2 + 2 * 2 = 6, with "D (R)" last.
    EXPECT_EQ(6, cut.GetCount());
    EXPECT_STREQ("D (R)", cut.GetAt(5).GetName());
}

TEST(TMonoToStereoInfoTest, StringsCurvesAndSurfacesKeepTheirFields)
{
    TDynamicCollection<CStringInfo, IConstStringInfo> strings;
    strings.SetSize(1, false);
    strings.GetElement(0) = CStringInfo("Status", "s", "idle");
    const TMonoToStereoInfo<CStringInfo, IConstStringInfo> stereoStrings(strings);
    ASSERT_EQ(2, stereoStrings.GetCount());
    EXPECT_STREQ("Status (R)", stereoStrings.GetAt(1).GetName());
    EXPECT_STREQ("idle", stereoStrings.GetAt(0).GetDefault());
    EXPECT_STREQ("idle", stereoStrings.GetAt(1).GetDefault());

    TDynamicCollection<CCurveInfo, IConstCurveInfo> curves;
    curves.SetSize(1, false);
    curves.GetElement(0).SetName("Response");
    curves.GetElement(0).SetXInfo(CParamInfo(2, 20.0f, 20000.0f, 1000.0f, "Frequency", "Hz"));
    const TMonoToStereoInfo<CCurveInfo, IConstCurveInfo> stereoCurves(curves);
    ASSERT_EQ(2, stereoCurves.GetCount());
    EXPECT_STREQ("Response (L)", stereoCurves.GetAt(0).GetName());
    // Read from the right entry, to show that the nested axis description reaches the second copy
    // as well.
    EXPECT_FLOAT_EQ(20000.0f, stereoCurves.GetAt(1).GetXInfo().GetMax());

    TDynamicCollection<CSurfaceInfo, IConstSurfaceInfo> surfaces;
    surfaces.SetSize(1, false);
    surfaces.GetElement(0).SetName("Map");
    surfaces.GetElement(0).SetZInfo(CParamInfo(2, 0.0f, 9.0f, 0.0f, "Level"));
    const TMonoToStereoInfo<CSurfaceInfo, IConstSurfaceInfo> stereoSurfaces(surfaces);
    EXPECT_STREQ("Map (R)", stereoSurfaces.GetAt(1).GetName());
    // Only the entry's own name gets the suffix; the name of the nested description stays as it
    // was.
    EXPECT_STREQ("Level", stereoSurfaces.GetAt(1).GetZInfo().GetName());
}

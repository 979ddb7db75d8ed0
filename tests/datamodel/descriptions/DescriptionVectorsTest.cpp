/*
 * Checks that curve, surface, parameter and string descriptions survive being stored in growable
 * vectors. Each part fills the first element, enlarges the vector and then reads that element
 * back. For curves and surfaces a listener attached after the growth also shows that axis changes
 * still reach the element holding them.
 */
#include "core/Core/TDynamicVector.h"
#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CStringInfo.h"
#include "datamodel/Objects/CSurfaceInfo.h"
#include "math/IFunction.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

using namespace Orvex;
using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::CSurfaceInfo;
using DataModel::Tests::CScopedListener;

namespace
{

// The copier argument selects copying by the assignment operator. The descriptions own texts and
// other objects, so copying their raw bytes would leave two elements owning the same memory.
template <class T>
using TCollection = Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

} // namespace

// Filters keep their descriptions in growable vectors, which copy elements by assignment when
// they grow: each element must keep its values and listen to its own axes afterwards.
TEST(DescriptionVectorsTest, GrowingVectorsKeepDescriptionsWorking)
{
    TCollection<CCurveInfo> curves;
    curves.SetSize(1, false);
    curves.data[0].SetName("first");
    curves.data[0].SetYInfo(CParamInfo(2, 0.0f, 1.0f, 0.75f, "y"));
    curves.SetSize(3, false);
    // A failed growth stops the test here, before elements are read.
    ASSERT_GE(curves.capacity, 3);
    EXPECT_STREQ(curves.data[0].GetName(), "first");
    EXPECT_EQ(curves.data[0].GetDefaultFunction().Evaluate(0.0f), 0.75f);
    {
        // The listener sits in its own block so that it goes away while the element it listens to
        // still exists. A count of 0 would mean a lost axis subscription, and 2 a doubled one.
        CScopedListener listener(curves.data[0].GetInfoChangedEventProvider());
        curves.data[0].SetXInfo(CParamInfo(2, 0.0f, 2.0f, 0.0f, "x"));
        EXPECT_EQ(listener.count, 1);
    }

    TCollection<CSurfaceInfo> surfaces;
    surfaces.SetSize(1, false);
    surfaces.data[0].SetZInfo(CParamInfo(2, 0.0f, 1.0f, 0.0f, "z"));
    surfaces.SetSize(4, false);
    EXPECT_STREQ(surfaces.data[0].GetZInfo().GetName(), "z");
    {
        CScopedListener listener(surfaces.data[0].GetInfoChangedEventProvider());
        surfaces.data[0].SetYInfo(CParamInfo());
        EXPECT_EQ(listener.count, 1);
    }

    TCollection<CParamInfo> params;
    params.SetSize(1, false);
    params.data[0].SetName("Gain");
    params.SetSize(2, false);
    EXPECT_STREQ(params.data[0].GetName(), "Gain");
    EXPECT_NE(params.data[0].GetValueToText(), nullptr);

    TCollection<CStringInfo> strings;
    strings.SetSize(1, false);
    strings.data[0].SetDefault("text");
    strings.SetSize(2, false);
    EXPECT_STREQ(strings.data[0].GetDefault(), "text");

    // Copying the whole vector must copy its elements too.
    TCollection<CCurveInfo> copy(curves);
    EXPECT_STREQ(copy.data[0].GetName(), "first");
}

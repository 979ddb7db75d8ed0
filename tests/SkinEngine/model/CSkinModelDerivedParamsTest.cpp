#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/FindDynamicObject.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "tests/SkinEngine/model/ModelFakes.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
using namespace Orvex::SkinEngine;
using namespace Orvex::SkinEngine::Tests;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::IConstParamInfo;

// A parameter "Gain" from 0 to 10, default 4, value 6, published with its derived parameters.
class CSkinModelDerivedParamsTest : public ::testing::Test
{
protected:
    CSkinModelDerivedParamsTest()
    {
        gain.GetInfo().SetName("Gain");
        gain.GetInfo().SetUnit("dB");
        gain.GetInfo().SetMax(10.0f);
        gain.GetInfo().SetDefault(4.0f);
        gain.SetValue(6.0f);
    }

    TConstParamObject* FindConst(const char* id)
    {
        return FindDynamicObject<TConstParamObject>(model.GetObjects(), id, true);
    }
    TParamObject* Find(const char* id)
    {
        return FindDynamicObject<TParamObject>(model.GetObjects(), id, false);
    }

    CCaptureParam gain;
    Orvex::CoreUtilities::CMemMessageLog log;
    CSkinModel model{nullptr, nullptr, &log};
};

TEST_F(CSkinModelDerivedParamsTest, EditableMaxAcceptsAnyValueAndMovesTheMaximum)
{
    ASSERT_TRUE(model.AddParam("gain", &gain, 1 | 4 | 8 | 16, 0));
    TParamObject* max = Find("gain.max");
    ASSERT_NE(nullptr, max);
    const IConstParamInfo& description = max->GetInfo();
    EXPECT_STREQ("Gain Max", description.GetName());
    EXPECT_STREQ("dB", description.GetUnit());
    EXPECT_EQ(-FLT_MAX, description.GetMin());
    EXPECT_EQ(FLT_MAX, description.GetMax());
    EXPECT_EQ(10.0f, description.GetDefault());
    EXPECT_EQ(10.0f, max->GetValue());
    CCounter changes;
    max->GetValueChangedEventProvider().AddListener(&changes);

    max->SetValue(1.0e30f);

    EXPECT_EQ(1.0e30f, gain.GetInfo().GetMax());
    EXPECT_EQ(1.0e30f, max->GetValue());
    EXPECT_EQ(1, changes.count);
    Find("gain.min")->SetValue(-3.0f);
    Find("gain.default")->SetValue(2.0f);
    EXPECT_EQ(-3.0f, gain.GetInfo().GetMin());
    EXPECT_EQ(2.0f, gain.GetInfo().GetDefault());
    EXPECT_EQ(0.0f, Find("gain.min")->GetInfo().GetDefault());
    max->GetValueChangedEventProvider().RemoveListener(&changes);
}

TEST_F(CSkinModelDerivedParamsTest, ReadOnlyDerivedParametersFollowTheDescription)
{
    ASSERT_TRUE(model.AddConstParam("gain", &gain, 4 | 8 | 16, 0));
    EXPECT_EQ(nullptr, Find("gain.max"));
    TConstParamObject* max = FindConst("gain.max");
    TConstParamObject* min = FindConst("gain.min");
    TConstParamObject* byDefault = FindConst("gain.default");
    ASSERT_NE(nullptr, max);
    ASSERT_NE(nullptr, min);
    ASSERT_NE(nullptr, byDefault);

    EXPECT_STREQ("Gain Max", max->GetInfo().GetName());
    EXPECT_EQ(10.0f, max->GetInfo().GetMin());
    EXPECT_EQ(10.0f, max->GetInfo().GetMax());
    EXPECT_EQ(10.0f, max->GetInfo().GetDefault());
    EXPECT_EQ(0.0f, min->GetInfo().GetMin());
    EXPECT_EQ(0.0f, min->GetInfo().GetMax());
    EXPECT_EQ(0.0f, min->GetInfo().GetDefault());
    EXPECT_STREQ("Gain Default", byDefault->GetInfo().GetName());
    EXPECT_EQ(0.0f, byDefault->GetInfo().GetMin());
    EXPECT_EQ(10.0f, byDefault->GetInfo().GetMax());
    EXPECT_EQ(4.0f, byDefault->GetValue());

    CCounter changes;
    max->GetValueChangedEventProvider().AddListener(&changes);
    gain.GetInfo().SetMax(12.0f);
    EXPECT_EQ(12.0f, max->GetValue());
    EXPECT_EQ(1, changes.count);
    max->GetValueChangedEventProvider().RemoveListener(&changes);
}

TEST_F(CSkinModelDerivedParamsTest, RefusedDerivedParameterFailsTheRegistrationAndIsDeleted)
{
    CCaptureParam blocker;
    ASSERT_TRUE(model.AddConstParam("gain.min", &blocker, 1, 0));

    EXPECT_FALSE(model.AddConstParam("gain", &gain, 1 | 4 | 8 | 16, 0));

    // The refused ".min" wrapper is gone (the sanitizer sees it); the others stay published.
    EXPECT_EQ(static_cast<TConstParamObject*>(&blocker), FindConst("gain.min"));
    EXPECT_NE(nullptr, FindConst("gain"));
    EXPECT_NE(nullptr, FindConst("gain.default"));
    EXPECT_NE(nullptr, FindConst("gain.max"));
    EXPECT_EQ(1, log.GetEntriesCount());
}

} // namespace

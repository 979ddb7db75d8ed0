/*
 * Checks the capture objects through their many interfaces. A parameter is reached from one
 * interface to another by dynamic_cast, objects are deleted through different base pointers, and
 * objects are destroyed while listeners are attached. All of it depends on every interface leading
 * to the same object and on virtual destructors.
 */
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

using namespace Orvex;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::IConstParamInfo;
using DataModel::Tests::CCountingListener;

TEST(CaptureLayersTest, EveryLayerOfAParameterReachesEveryOther)
{
    CCaptureParam param;
    param.GetInfo().SetMax(10.0f);
    Core::IConstCapture* capture = &param;

    // This is a cast sideways between interfaces, which only works at run time because the
    // complete object behind the pointer has both.
    auto* writable = dynamic_cast<Core::TIValue<float>*>(capture);
    ASSERT_NE(writable, nullptr);
    writable->SetValue(4.0f);

    auto* object = dynamic_cast<DataModel::TIConstCaptureObject<float, IConstParamInfo>*>(writable);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetValue(), 4.0f);
    auto* value = dynamic_cast<DataModel::TICaptureValue<float>*>(object);
    ASSERT_NE(value, nullptr);
    value->BeginCapture();
    // The capture begun through the value interface is visible through the first pointer, so there
    // is just one capture state behind all of them.
    EXPECT_TRUE(capture->IsCaptured());
}

TEST(CaptureLayersTest, AnObjectIsDestroyedOnceThroughAnyOfItsInterfaces)
{
    // ASan reports a wrong or double delete.
    Core::TIConstValue<float>* readOnly = new CCaptureParam();
    // Deleting through a base pointer needs a virtual destructor in that base; each pair below
    // enters the object through a different one.
    delete readOnly;
    DataModel::TICaptureObject<float, IConstParamInfo>* writable = new CCaptureParam();
    delete writable;
    Core::ICapture* capture = new CCaptureParam();
    delete capture;
    Core::IValueChangedEventProvider* curve = new DataModel::Objects::CCaptureCurve();
    delete curve;
    Core::IConstCapture* surface = new DataModel::Objects::CCaptureSurface();
    delete surface;
    DataModel::TIConstCaptureValue<const char*>* text = new DataModel::Objects::CCaptureString();
    delete text;
}

TEST(CaptureLayersTest, DestroyingAnObjectNeitherCallsNorDeletesItsListeners)
{
    // The listeners live outside the inner scope, so they outlast the providers that refer to
    // them.
    CCountingListener changed;
    CCountingListener begin;
    {
        CCaptureParam param;
        param.GetValueChangedEventProvider().AddListener(&changed);
        param.GetBeginCaptureEventProvider().AddListener(&begin);
        DataModel::Objects::CCaptureCurve curve;
        // One listener serves two providers, so a provider that deleted its listeners would hit
        // this stack object.
        curve.GetValueChangedEventProvider().AddListener(&changed);
    }
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(begin.count, 0);
    changed.Execute(); // still alive
    EXPECT_EQ(changed.count, 1);
}

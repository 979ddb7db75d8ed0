/*
 * Checks how the objects of one skin model are made available in another, either as the very same
 * objects or through proxies meant for models on different threads. Identifiers take the source
 * model's name as a prefix, and exposure decides which objects are taken. The fixture fills the
 * source with two exposed parameters and one that is not exposed, and the tests mirror them into
 * an initially empty target and look them up there.
 */
#include "audio/plugin/gui/MirrorSkinModelObjects.h"

#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/CSkinModelExposure.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/RemoveModelObjects.h"
#include "core/Core/ICommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/System/IThreadInvoker.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureString.h"

#include <gtest/gtest.h>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

using DataModel::Objects::CCaptureParam;
using SkinEngine::CSkinModel;
using SkinEngine::FindDynamicObject;
using SkinEngine::TConstParamObject;
using SkinEngine::TParamObject;

// Runs every command at once on the caller's thread: both models share one thread here, which
// keeps the proxies' hand-overs exact.
class CImmediateInvoker : public System::IThreadInvoker
{
public:
    bool InvokeSync(Core::ICommand* command, bool deleteAfter) override
    {
        return Run(command, deleteAfter);
    }
    // Behaves exactly like the synchronous call, so a change has already arrived when the call
    // returns and tests need no waiting.
    bool InvokeAsync(Core::ICommand* command, bool deleteAfter) override
    {
        return Run(command, deleteAfter);
    }

private:
    static bool Run(Core::ICommand* command, bool deleteAfter)
    {
        // The command is deleted after it has run, and only on request; otherwise it stays with
        // the caller.
        command->Execute();
        if (deleteAfter)
            delete command;
        return true;
    }
};

class MirrorSkinModelObjectsTest : public ::testing::Test
{
protected:
    // Each model has its own log, so failures reported by the target can be counted separately.
    MirrorSkinModelObjectsTest()
        : source(nullptr, &invoker, &sourceLog), target(nullptr, &invoker, &targetLog)
    {
        // The pointers are kept so that tests can set and read the source's parameters directly.
        // The maximum of 10 is what the proxy's info must later report.
        gain = new CCaptureParam();
        gain->GetInfo().SetMax(10.0f);
        source.AddParam("gain", gain, 7, 1);
        source.ExposeObject("gain");
        width = new CCaptureParam();
        source.AddParam("width", width, 7, 1);
        source.ExposeObject("width");
        // Never exposed, so it serves as the object that mirroring must leave out.
        source.AddParam("hidden", new CCaptureParam(), 7, 1);
    }
    ~MirrorSkinModelObjectsTest() override
    {
        // The target goes first because it may still refer to objects that belong to the source.
        target.Clear();
        source.Clear();
    }
    bool Has(const char* id) { return target.GetObjects().Find(id) != nullptr; }

    CImmediateInvoker invoker;
    CoreUtilities::CMemMessageLog sourceLog, targetLog;
    CSkinModel source, target;
    CCaptureParam* gain;
    CCaptureParam* width;
};

TEST_F(MirrorSkinModelObjectsTest, SharedObjectsAreTheSameObjectsUnderTheModelName)
{
    source.SetName("shared");
    // With a null filter, everything the source exposes is taken.
    EXPECT_TRUE(MirrorSharedObjects(target, source, nullptr));
    EXPECT_EQ(source.GetObjects().Find("gain"), target.GetObjects().Find("shared.gain"));
    EXPECT_TRUE(Has("shared.width"));
    EXPECT_FALSE(Has("shared.hidden"));
    EXPECT_FALSE(Has("gain"));
    // Clearing the target leaves the shared model's objects alive.
    target.Clear();
    EXPECT_NE(nullptr, source.GetObjects().Find("gain"));
}

TEST_F(MirrorSkinModelObjectsTest, UnnamedSourceKeepsIdentifiersAndExposureFilters)
{
    // The source has no name, so "width" keeps its identifier. The target asks for nothing else,
    // and "gain" stays out although the source exposes it.
    target.GetExposure().AddExposure("width");
    EXPECT_TRUE(MirrorSharedObjects(target, source, &target.GetExposure()));
    EXPECT_TRUE(Has("width"));
    EXPECT_FALSE(Has("gain"));
}

TEST_F(MirrorSkinModelObjectsTest, TakenNameFailsButTheOthersAreMirrored)
{
    source.SetName("S");
    // Occupies the identifier that the source's "gain" would get. The call then returns false and
    // logs one message, but "S.width" is still added, so a false result does not mean an unchanged
    // target.
    target.AddParam("S.gain", new CCaptureParam(), 1, 1);
    EXPECT_FALSE(MirrorObjectsAcrossThreads(target, source, nullptr));
    EXPECT_EQ(1, targetLog.GetMessagesCountOfType(0));
    EXPECT_TRUE(Has("S.width"));
}

TEST_F(MirrorSkinModelObjectsTest, AcrossThreadsAWritableParameterIsMirroredThroughOneProxy)
{
    source.SetName("S");
    // The parameter and its info are separate identifiers, and both are requested. "S.width" is
    // not, so it is left out.
    target.GetExposure().AddExposure("S.gain");
    target.GetExposure().AddExposure("S.gain.info");
    EXPECT_TRUE(MirrorObjectsAcrossThreads(target, source, &target.GetExposure()));
    EXPECT_FALSE(Has("S.width"));
    TParamObject* mirrored = FindDynamicObject<TParamObject>(target.GetObjects(), "S.gain", false);
    ASSERT_NE(nullptr, mirrored);
    // Both pointers are converted to a common base to be comparable. They differ because the
    // target holds a proxy, unlike in the shared case.
    EXPECT_NE(static_cast<TConstParamObject*>(gain), static_cast<TConstParamObject*>(mirrored));
    EXPECT_TRUE(Has("S.gain.info"));
    EXPECT_EQ(10.0f, mirrored->GetInfo().GetMax());

    // Values travel both ways: 4 set on the proxy reaches the source, then 6 set on the source
    // reaches the proxy.
    mirrored->SetValue(4.0f);
    EXPECT_EQ(4.0f, gain->GetValue());
    gain->SetValue(6.0f);
    EXPECT_EQ(6.0f, mirrored->GetValue());
}

TEST_F(MirrorSkinModelObjectsTest, StringIsMirroredWhenItsQueryAsks)
{
    DataModel::Objects::CCaptureString* text = new DataModel::Objects::CCaptureString();
    source.AddString("label", text, 1, 1);
    source.ExposeObject("label");
    // The filter names the string alone, so the exposed parameters are not mirrored with it.
    target.GetExposure().AddExposure("label");
    EXPECT_TRUE(MirrorObjectsAcrossThreads(target, source, &target.GetExposure()));
    EXPECT_NE(nullptr,
              FindDynamicObject<SkinEngine::TStringObject>(target.GetObjects(), "label", false));
    EXPECT_FALSE(Has("gain"));
}

TEST_F(MirrorSkinModelObjectsTest, RemovedModelObjectsLeaveTheTargetsOwn)
{
    // The source is unnamed, so its objects appear as "gain" and "width". Removal takes out these
    // two and spares "own", which the source does not have.
    MirrorSharedObjects(target, source, nullptr);
    target.AddParam("own", new CCaptureParam(), 1, 1);
    SkinEngine::RemoveModelObjects(target, source);
    EXPECT_FALSE(Has("gain"));
    EXPECT_FALSE(Has("width"));
    EXPECT_TRUE(Has("own"));
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests

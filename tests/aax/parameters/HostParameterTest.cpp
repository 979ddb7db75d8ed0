/*
 * Tests the plug-in's parameters as a host sees them, then the host's own record of automation. A
 * change made on the plug-in side is posted as touch, set request and release, and the value moves
 * when DeliverAutomation answers; a change made by the host through SetParameterNormalized applies
 * at once. The fixture tests share one setup, the lifetime tests recreate, destroy or bypass the
 * host instance, and the last two drive CHostAutomation without a plug-in. There a
 * CRenderCallScope marks the stretch in which posts are queued, and its end puts them into the
 * record.
 */
#include "tests/aax/AAXTestSupport.h"

#include "AAX_IEffectGUI.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSWindow.h>
#include <Foundation/NSAutoreleasePool.h>

namespace
{

using AAXHost::CAutomationEvent;
using AAXHost::CHostString;

// Gives each test a new instance with default values. The raw pointer is borrowed from the
// instance and not released here, so a test that destroys or recreates the instance must not go on
// using it.
class HostParameters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = AAXTest::MakeInstance();
        parameters = instance->GetParameters();
    }

    std::unique_ptr<AAXHost::CHostInstance> instance;
    AAX_IEffectParameters* parameters = nullptr;
};

TEST_F(HostParameters, BypassFirstThenTheFilterParametersInOrder)
{
    // The position is the parameter's index: the bypass is 0 and P1 to P9 follow, so the number in
    // an identifier equals its index.
    const char* names[] = {"Bypass", "Gain",  "Dry",  "Wet",   "Feedback",
                           "Stages", "Depth", "Rate", "Shape", "Phase"};
    int32_t count = 0;
    ASSERT_EQ(AAX_SUCCESS, parameters->GetNumberOfParameters(&count));
    ASSERT_EQ(10, count);
    for (int32_t i = 0; i < count; ++i)
    {
        CHostString id;
        CHostString name;
        ASSERT_EQ(AAX_SUCCESS, parameters->GetParameterIDFromIndex(i, &id));
        EXPECT_EQ(i == 0 ? std::string("MasterBypassID") : "P" + std::to_string(i), id.Str());
        EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterName(id.Get(), &name));
        EXPECT_EQ(names[i], name.Str());
        EXPECT_TRUE(instance->IsRegistered(id.Get())) << id.Str();
        // Starts at -2 because -1 is what an unknown identifier yields; neither can be mistaken
        // for a real index.
        int32_t index = -2;
        EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterIndex(id.Get(), &index));
        EXPECT_EQ(i, index);
    }
    CHostString bypass;
    EXPECT_EQ(AAX_SUCCESS, parameters->GetMasterBypassParameter(&bypass));
    EXPECT_EQ("MasterBypassID", bypass.Str());
}

TEST_F(HostParameters, UnknownIdentifiersAnswerTheirCodes)
{
    // The outputs start with recognizable contents, which shows that a failed call resets them
    // instead of leaving them as they were.
    CHostString text("kept");
    int32_t index = 5;
    // Differs from a real identifier in case alone, so identifiers must be matched
    // case-sensitively.
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, parameters->GetParameterIndex("p1", &index));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, parameters->GetParameterIndex(nullptr, &index));
    // Asking for the name is the exception among these calls: an unknown identifier succeeds with
    // an empty text.
    EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterName("nope", &text));
    EXPECT_EQ("", text.Str());
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, parameters->GetParameterIDFromIndex(10, &text));
    EXPECT_EQ("", text.Str());
    AAX_CBoolean automatable = 1;
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID,
              parameters->GetParameterIsAutomatable("nope", &automatable));
    EXPECT_EQ(0, automatable);
    int32_t steps = 0;
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID,
              parameters->GetParameterNumberOfSteps("nope", &steps));
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID,
              parameters->UpdateParameterNormalizedValue("nope", 0.5, 0));
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, parameters->SetParameterNormalizedValue("nope", 0.5));
    int32_t info = 3;
    // P1 exists, so this code means that the query itself is not supported. The output is still
    // set to 0.
    EXPECT_EQ(AAX_ERROR_UNIMPLEMENTED, parameters->GetParameterValueInfo("P1", 0, &info));
    EXPECT_EQ(0, info);
    EXPECT_EQ(AAX_ERROR_UNIMPLEMENTED, parameters->GetCurveData(0, nullptr, 0, nullptr));
}

TEST_F(HostParameters, StepsAndKindsFollowTheDescriptions)
{
    struct CCase
    {
        const char* id;
        int32_t steps;
        AAX_EParameterType type;
    };
    const CCase cases[] = {
        {"MasterBypassID", 2, AAX_eParameterType_Discrete},
        {"P1", int32_t(AAX_kContinuousSteps), AAX_eParameterType_Continuous},
        {"P8", 2, AAX_eParameterType_Discrete}, // Shape: an integer from 0 to 1
    };
    for (const CCase& c : cases)
    {
        int32_t steps = 0;
        // A value that is neither of the two kinds, so a call that writes nothing cannot pass.
        AAX_EParameterType type = -1;
        AAX_CBoolean automatable = 0;
        EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterNumberOfSteps(c.id, &steps));
        EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterType(c.id, &type));
        EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterIsAutomatable(c.id, &automatable));
        EXPECT_EQ(c.steps, steps) << c.id;
        EXPECT_EQ(c.type, type) << c.id;
        EXPECT_EQ(1, automatable) << c.id;
    }
    double normalizedDefault = -1.0;
    EXPECT_EQ(AAX_SUCCESS,
              parameters->GetParameterDefaultNormalizedValue("P1", &normalizedDefault));
    // Gain starts at 0 dB, the middle of -20 to +20, which is 0.5 normalized.
    EXPECT_EQ(0.5, normalizedDefault);
}

TEST_F(HostParameters, TextsConvertThroughTheDescriptions)
{
    struct CCase
    {
        const char* text;
        AAX_Result result;
        double normalized;
    };
    // Gain runs from -20 to +20 dB.
    const CCase cases[] = {
        {"10", AAX_SUCCESS, 0.75},
        {" 5", AAX_SUCCESS, 0.625},
        {"12 dB", AAX_SUCCESS, 0.8},
        {"25", AAX_ERROR_INVALID_STRING_CONVERSION, 1.0},
        {"xyz", AAX_ERROR_INVALID_STRING_CONVERSION, -1.0},
    };
    for (const CCase& c : cases)
    {
        double normalized = -1.0;
        EXPECT_EQ(c.result,
                  parameters->GetParameterValueFromString("P1", &normalized, CHostString(c.text)))
            << c.text;
        EXPECT_NEAR(c.normalized, normalized, 1e-9) << c.text;
    }
    CHostString text;
    EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterStringFromValue("P1", 0.75, &text, 32));
    EXPECT_EQ("+10.0", text.Str());
    // The limit counts characters and cuts the text at the end, so "+10.0" becomes "+10".
    EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterStringFromValue("P1", 0.75, &text, 3));
    EXPECT_EQ("+10", text.Str());
    EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterStringFromValue("P8", 1.0, &text, 32));
    EXPECT_EQ("Triangle", text.Str());
    EXPECT_EQ("+0.0", AAXTest::ValueText(*instance, "P1"));
    // A name of one line longer than the limit comes back whole.
    EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterNameOfLength("P4", &text, 3));
    EXPECT_EQ("Feedback", text.Str());
}

TEST_F(HostParameters, PluginSideChangesAreTouchSetAndReleaseUntilTheHostAnswers)
{
    // Making the instance may log events of its own; they are dropped so that exactly the three
    // events of this one change are counted.
    instance->ClearAutomationEvents();
    ASSERT_EQ(AAX_SUCCESS, parameters->SetParameterNormalizedValue("P2", 0.25));
    const std::vector<CAutomationEvent> events = instance->GetAutomationEvents();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(CAutomationEvent::Touch, events[0].kind);
    EXPECT_EQ(CAutomationEvent::SetRequest, events[1].kind);
    EXPECT_EQ(0.25, events[1].value);
    EXPECT_EQ(CAutomationEvent::ReleaseRequest, events[2].kind);
    for (const CAutomationEvent& event : events)
    {
        EXPECT_EQ("P2", event.id);
    }
    // The value changes only when the host answers the request.
    EXPECT_EQ(1.0, AAXTest::Normalized(*instance, "P2"));
    EXPECT_EQ(1, instance->DeliverAutomation());
    EXPECT_EQ(0.25, AAXTest::Normalized(*instance, "P2"));
    // The value the host has on record for the parameter, as distinct from the one the plug-in
    // answers with. After delivery both must agree.
    double posted = -1.0;
    EXPECT_TRUE(instance->GetPostedValue("P2", posted));
    EXPECT_EQ(0.25, posted);
}

TEST_F(HostParameters, RelativeChangesStopAtTheEnds)
{
    // From the default 0.5 this asks for 1.25, which is limited to 1.0. It is a plug-in-side
    // change and so needs the delivery on the next line.
    ASSERT_EQ(AAX_SUCCESS, parameters->SetParameterNormalizedRelative("P1", 0.75));
    instance->DeliverAutomation();
    EXPECT_EQ(1.0, AAXTest::Normalized(*instance, "P1"));
    // The Update call acts directly, without a request to deliver: 1.0 - 3.0 is limited to 0.0.
    // Together with the change before, that makes the two changes counted below.
    ASSERT_EQ(AAX_SUCCESS, parameters->UpdateParameterNormalizedRelative("P1", -3.0));
    EXPECT_EQ(0.0, AAXTest::Normalized(*instance, "P1"));
    int32_t changes = -1;
    EXPECT_EQ(AAX_SUCCESS, parameters->GetNumberOfChanges(&changes));
    EXPECT_EQ(2, changes);
}

TEST_F(HostParameters, BypassTravelsAsAFloatPacketAndTheProcessorByAddress)
{
    AAXTest::CBuffers buffers(2, 2, 16);
    // The private data is read after a render call, and a changed bypass needs another one before
    // its field is looked at.
    AAXTest::Render(*instance, buffers, 16);
    const void* processorField = instance->GetPrivateData(1);
    ASSERT_NE(nullptr, processorField);
    void* processor = nullptr;
    // The field holds the bytes of an address. They are copied into a pointer variable, and that
    // pointer is what must not be null; the field's own address was checked before.
    memcpy(&processor, processorField, sizeof(processor));
    EXPECT_NE(nullptr, processor);

    ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized("MasterBypassID", 1.0));
    AAXTest::Render(*instance, buffers, 16);
    float bypass = 0.0f;
    memcpy(&bypass, instance->GetPrivateData(0), sizeof(bypass));
    EXPECT_EQ(1.0f, bypass);
}

TEST_F(HostParameters, TheEditorObjectIsHandedOverAsPointerSizedCustomData)
{
    void* editor = nullptr;
    // Starts at a count no call here returns, so both the full size and the later zeros must have
    // been written.
    uint32_t written = 99;
    EXPECT_EQ(AAX_SUCCESS, parameters->GetCustomData(AAX_FourCC('i', 'g', 'u', 'i'), sizeof(editor),
                                                     &editor, &written));
    EXPECT_EQ(sizeof(editor), written);
    EXPECT_NE(nullptr, editor);
    // A field of another size cannot hold the address: nothing is written.
    uint32_t small = 0;
    // Asks for the same object with room for 4 bytes, less than a pointer takes on a 64-bit
    // system. Part of an address would be useless, so the call must fail as a whole.
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT,
              parameters->GetCustomData(AAX_FourCC('i', 'g', 'u', 'i'), 4, &small, &written));
    EXPECT_EQ(0u, written);
    EXPECT_EQ(0u, small);
    // An unknown data ID is not an error: the call succeeds and reports that nothing was written.
    EXPECT_EQ(AAX_SUCCESS,
              parameters->GetCustomData(AAX_FourCC('o', 't', 'h', 'r'), 4, &small, &written));
    EXPECT_EQ(0u, written);

    std::string error;
    ASSERT_TRUE(instance->OpenGUI(error)) << error;
    AAX_Point size{-1.0f, -1.0f};
    EXPECT_EQ(AAX_SUCCESS, instance->GetViewSize(size));
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, instance->GetGUI()->GetViewSize(nullptr));
    // Prepares AppKit in a process that was not started as a Cocoa application. It has to come
    // before the window is made, and the pool collects the objects AppKit autoreleases until it is
    // drained at the end.
    NSApplicationLoad();
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(0, 0, 300, 200), NSBorderlessWindowMask, NSBackingStoreBuffered, YES);
    // Keeps closing from releasing the window, so the explicit release below remains the one that
    // gives up the test's ownership.
    window->setReleasedWhenClosed(NO);
    EXPECT_EQ(AAX_SUCCESS, instance->AttachView(window->contentView()));
    // The view leaves the window before the editor is closed, and both happen before the window
    // that contained it is released.
    EXPECT_EQ(AAX_SUCCESS, instance->DetachView());
    instance->CloseGUI();
    window->release();
    pool->drain();
}

// A host keeps what it found of a parameter once and changes it by that: the plug-in and the
// host's own record see the change as if it were named by its identifier, also after the
// instance was made again (its parameters registered anew, elsewhere in memory).
TEST(HostParameterLifetime, AParameterFoundOnceIsChangedByWhatWasFound)
{
    auto instance = AAXTest::MakeInstance();
    // The returned number stands for the identifier in the host's record. It stays the same for a
    // repeated search and is used in place of the text below.
    const int32_t depth = instance->FindParameter("P6");
    ASSERT_GE(depth, 0);
    EXPECT_EQ(depth, instance->FindParameter("P6"));
    EXPECT_NE(depth, instance->FindParameter("P7"));
    // The second round uses the number found before the instance was created again at the end of
    // the first. Both values are exact in binary, which allows comparing without a tolerance.
    for (const double value : {0.25, 0.75})
    {
        SCOPED_TRACE(value);
        ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized(depth, value));
        EXPECT_EQ(value, AAXTest::Normalized(*instance, "P6"));
        double posted = -1.0;
        EXPECT_TRUE(instance->GetPostedValue("P6", posted));
        EXPECT_EQ(value, posted);
        const std::vector<CAutomationEvent> events = instance->GetAutomationEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(CAutomationEvent::CurrentValue, events.back().kind);
        EXPECT_EQ("P6", events.back().id);
        std::string error;
        ASSERT_TRUE(instance->Create(error)) << error;
    }
    // What names no parameter of the plug-in is refused, as its identifier is.
    const int32_t none = instance->FindParameter("P66");
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, instance->SetParameterNormalized(none, 0.5));
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, instance->SetParameterNormalized(-1, 0.5));
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, instance->SetParameterNormalized(100000, 0.5));
    EXPECT_EQ(-1, instance->FindParameter(nullptr));
}

// The host keeps room for 1,024 identifiers, the plug-in's own among them; past that, a name
// finds nothing, and the names found before still work.
TEST(HostParameterLifetime, TheHostKeepsRoomForItsIdentifiersAndNoMore)
{
    auto instance = AAXTest::MakeInstance();
    const int32_t depth = instance->FindParameter("P6");
    int32_t found = 0;
    // More names than there is room for. Each new one takes an entry although no parameter bears
    // it, so with 1,024 entries and the plug-in's 10 parameters, 1,014 of these are found and the
    // rest are not.
    for (int i = 0; i < 2000; ++i)
    {
        found += instance->FindParameter(("X" + std::to_string(i)).c_str()) >= 0 ? 1 : 0;
    }
    int32_t known = 0;
    ASSERT_EQ(AAX_SUCCESS, instance->GetParameters()->GetNumberOfParameters(&known));
    EXPECT_EQ(int32_t(AAXHost::CHostAutomation::kMaxEntries), found + known);
    // A name not tried before fails now, while the next lines show that searching for a known one
    // needs no new entry.
    EXPECT_EQ(-1, instance->FindParameter("X5000"));
    EXPECT_EQ(depth, instance->FindParameter("P6"));
    ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized(depth, 0.25));
    EXPECT_EQ(0.25, AAXTest::Normalized(*instance, "P6"));
}

TEST(HostParameterLifetime, DestroyedParametersUnregister)
{
    auto instance = AAXTest::MakeInstance();
    ASSERT_TRUE(instance->IsRegistered("P5"));
    instance->Destroy();
    // The record of registrations belongs to the host side, so it can still be asked once the
    // plug-in's objects are gone.
    EXPECT_FALSE(instance->IsRegistered("P5"));
    EXPECT_FALSE(instance->IsRegistered("MasterBypassID"));
}

TEST(HostParameterLifetime, TheFrameworkSideOutlivesTheHostParameters)
{
    // After Uninitialize the framework may still set its parameters (a state load): with the
    // host parameters gone, nothing reaches them.
    auto instance = AAXTest::MakeInstance();
    // Called on the plug-in directly, which leaves the instance in place for the state load and
    // the render call that follow. No value is checked after them; getting through both is the
    // result.
    ASSERT_EQ(AAX_SUCCESS, instance->GetParameters()->Uninitialize());
    EXPECT_EQ(AAX_SUCCESS, instance->RestoreChunk(AAXTest::StateChunk(
                               "<Preset><version>2</version><bypass>1</bypass></Preset>")));
    AAXTest::CBuffers buffers(2, 2, 32, 0.5f);
    AAXTest::Render(*instance, buffers, 32);
}

TEST(HostParameterLifetime, AnInstanceReleasedWithoutUninitializeCleansUp)
{
    const auto* effect = AAXTest::Bundle(false).GetEffect();
    ASSERT_NE(nullptr, effect);
    // Creates the parameters object with the function the effect registered, without a host
    // instance around it. The test therefore owns the object and must release it itself.
    auto create = reinterpret_cast<AAX_CCreateEffectParametersProc>(
        effect->descriptor->GetProcPtr(kAAX_ProcPtrID_Create_EffectParameters));
    AAX_IEffectParameters* parameters = create();
    ASSERT_NE(nullptr, parameters);
    // A host object without services: the instance still makes its parameters.
    EXPECT_EQ(AAX_SUCCESS, parameters->Initialize(AAXTest::Bundle(false).GetHostObject()));
    int32_t count = 0;
    EXPECT_EQ(AAX_SUCCESS, parameters->GetNumberOfParameters(&count));
    EXPECT_EQ(10, count);
    // Zero means that this was the last reference, so releasing has to do the cleaning up that
    // Uninitialize would otherwise have done.
    EXPECT_EQ(0u, parameters->Release());
}

// Inside a render call the plug-in's touches wait in the host's queue; a touch state asked for
// there answers by them first, and by what the host has recorded after that.
TEST(HostAutomation, TouchStatesInsideARenderCallFollowThePostsStillQueued)
{
    AAXHost::CHostAutomation automation;
    static const char gain[] = "P1";
    ASSERT_EQ(AAX_SUCCESS, automation.RegisterParameter(gain));
    // Asks for the touch state and starts from 2, so that an answer which was not written cannot
    // pass for touched or untouched.
    const auto touchState = [&](const char* id)
    {
        AAX_CBoolean touched = 2;
        EXPECT_EQ(AAX_SUCCESS, automation.GetTouchState(id, &touched));
        return int(touched);
    };
    {
        // Posts made while this object lives are queued. Each question inside must be answered
        // from the latest queued post for that identifier: touched after the first post, released
        // after the second.
        const AAXHost::CHostAutomation::CRenderCallScope scope;
        EXPECT_EQ(0, touchState(gain));
        automation.PostTouchRequest(gain);
        EXPECT_EQ(1, touchState(gain));
        automation.PostReleaseRequest(gain);
        EXPECT_EQ(0, touchState(gain));
        // This touch is left open on purpose: it must still hold after the scope has ended and its
        // queue has been worked off.
        automation.PostTouchRequest(gain);
        // One the host has no entry of yet is known by its text.
        automation.PostTouchRequest("Q9");
        EXPECT_EQ(1, touchState("Q9"));
        EXPECT_EQ(0, touchState("Q8"));
    }
    EXPECT_TRUE(automation.IsTouched(gain));
    EXPECT_TRUE(automation.IsTouched("Q9"));
    // A second render call with nothing queued. The answer now comes from the state recorded after
    // the first one.
    const AAXHost::CHostAutomation::CRenderCallScope scope;
    EXPECT_EQ(1, touchState(gain));
}

// A parameter's latest request and touch state outlast any number of posts: the log loses what
// has no room (and counts it), the state does not. A post naming an identifier with no entry
// yet waits in the queue, and posts after it keep their order behind it.
TEST(HostAutomation, AParametersStateOutlastsAFullQueue)
{
    AAXHost::CHostAutomation automation;
    static const char gain[] = "P1";
    ASSERT_EQ(AAX_SUCCESS, automation.RegisterParameter(gain));
    const int32_t entry = automation.Resolve(gain);
    automation.ClearEvents();
    // Three posts in each of kMaxQueued rounds, so the log has room for a third of them and must
    // count the other two thirds as lost.
    const size_t posts = 3 * AAXHost::CHostAutomation::kMaxQueued;
    {
        const AAXHost::CHostAutomation::CRenderCallScope scope;
        for (size_t i = 0; i < posts / 3; ++i)
        {
            EXPECT_EQ(AAX_SUCCESS, automation.PostTouchRequest(gain));
            EXPECT_EQ(AAX_SUCCESS, automation.PostSetValueRequest(gain, double(i) / posts));
            EXPECT_EQ(AAX_SUCCESS, automation.PostReleaseRequest(gain));
        }
    }
    EXPECT_FALSE(automation.IsTouched(gain));
    EXPECT_EQ(AAXHost::CHostAutomation::kMaxQueued, automation.GetEvents().size());
    EXPECT_EQ(posts - AAXHost::CHostAutomation::kMaxQueued, automation.GetLostEvents());
    // The one request kept is that of the last round, although its log entry found no room. With N
    // rounds its value is (N - 1) / 3N, just under a third.
    const std::vector<std::pair<int32_t, double>> latest{{entry, double(posts / 3 - 1) / posts}};
    EXPECT_EQ(latest, automation.TakeRequests());
    // Taking the requests empties them, so none can be delivered twice.
    EXPECT_TRUE(automation.TakeRequests().empty());

    automation.ClearEvents();
    {
        const AAXHost::CHostAutomation::CRenderCallScope scope;
        // Q9 has no entry yet, so this post and those behind it wait in order. P1 is asked for
        // 0.25 and later 0.75 and is left touched; Q9 is touched, asked for 0.5 and released.
        automation.PostTouchRequest("Q9");
        automation.PostSetValueRequest(gain, 0.25);
        automation.PostTouchRequest(gain);
        automation.PostSetValueRequest("Q9", 0.5);
        automation.PostSetValueRequest(gain, 0.75);
        automation.PostReleaseRequest("Q9");
        AAX_CBoolean touched = 0;
        // The touch of P1 is still waiting behind that of Q9, and the answer must take it into
        // account all the same.
        EXPECT_EQ(AAX_SUCCESS, automation.GetTouchState(gain, &touched));
        EXPECT_EQ(1, int(touched));
    }
    EXPECT_TRUE(automation.IsTouched(gain));
    EXPECT_FALSE(automation.IsTouched("Q9"));
    // One pair for each identifier with its latest value, so the 0.25 is gone here. The log still
    // has all six posts, the replaced one included.
    const std::vector<std::pair<int32_t, double>> both{{entry, 0.75},
                                                       {automation.Resolve("Q9"), 0.5}};
    EXPECT_EQ(both, automation.TakeRequests());
    EXPECT_EQ(6u, automation.GetEvents().size());
}

} // namespace

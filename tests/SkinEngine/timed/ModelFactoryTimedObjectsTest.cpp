/*
 * Parses short model descriptions and checks the elements that depend on time or read a curve or
 * surface at given parameters. Parsing first creates the objects and then links them to the ids
 * they name. A missing required field therefore tends to stop creation, while a bad reference is
 * reported at linking and leaves the object in place. Tests look objects up by id, change source
 * parameters or tick the fixture's timers, and compare values and error lists.
 */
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
using ::testing::IsEmpty;

// The alias gives the tests their suite name while they use the shared fixture unchanged.
typedef CModelFactoryFixture TimedElements;

// With duration_ms='0' there is no gradual approach, so one tick is enough to bring the animator
// from its old value to 5. The settings are parameters of their own, named after the animator's
// id, and enabled starts at 1 without being given.
TEST_F(TimedElements, AnimatorFollowsItsParameterOnTheModelTimer)
{
    ASSERT_TRUE(Parse("<PARAM id='a' max='10'/>"
                      "<PARAM_ANIMATOR id='anim' param_id='a' duration_ms='0' "
                      "refresh_time_ms='30'/>"));
    EXPECT_FLOAT_EQ(Param("anim").GetInfo().GetMax(), 10.0f) << "takes the description";
    EXPECT_FLOAT_EQ(Param("anim.refresh_time_ms").GetValue(), 30.0f);
    EXPECT_FLOAT_EQ(Param("anim.enabled").GetValue(), 1.0f);
    Param("a").SetValue(5.0f);
    timers.Tick();
    EXPECT_FLOAT_EQ(Param("anim").GetValue(), 5.0f);
}

// A missing param_id, an empty one and a missing id all give the same message, although it speaks
// of the id field.
TEST_F(TimedElements, AnimatorNeedsBothIdentifiers)
{
    for (const char* element :
         {"<PARAM_ANIMATOR id='anim'/>", "<PARAM_ANIMATOR id='anim' param_id=''/>",
          "<PARAM_ANIMATOR param_id='a'/>"})
    {
        // A new rig per element keeps the errors and objects of one case from satisfying the
        // checks of the next.
        CModelRig rig;
        EXPECT_FALSE(rig.Parse(element)) << element;
        EXPECT_THAT(rig.Errors(), Contains("Cannot create parameter animator, id field is empty."))
            << element;
        EXPECT_EQ(rig.Find<TParamObject>("anim"), nullptr) << element;
    }
}

TEST_F(TimedElements, AnimatorNeedsAModelWithTimers)
{
    CSkinModel timerless(nullptr, nullptr, &log);
    CSkinModelFactory timerlessFactory(&log, &parser, &timerless, nullptr);
    // Exposes every name, so that the missing animator below is due to the missing timer and not
    // to an object that was left out as unexposed.
    timerless.GetExposure().AddExposure("*");
    EXPECT_FALSE(
        timerlessFactory.CreateParamAnimator(Attributes({{"id", "anim"}, {"param_id", "a"}})));
    // ElementsAre demands this error and no other: the parameter "a" does not exist in this model
    // either, yet that is not reported.
    EXPECT_THAT(Errors(), ElementsAre("Cannot create parameter animator, the model has no timer."));
    EXPECT_EQ(FindDynamicObject<TParamObject>(timerless.GetObjects(), "anim", false), nullptr);
}

// A formula's parameter can be read but not set, so it has the wrong type for an animator. This
// shows at linking, after the animator was created, which is why it can still be found.
TEST_F(TimedElements, AnimatorOfAReadOnlyParameterFailsAtLinking)
{
    EXPECT_FALSE(Parse("<FORMULA_PARAM id='f' formula='1'/>"
                       "<PARAM_ANIMATOR id='anim' param_id='f'/>"));
    EXPECT_THAT(Errors(), Contains("f: Unknown parameter identifier (wrong object type)."));
    EXPECT_NE(Find<TParamObject>("anim"), nullptr);
}

TEST_F(TimedElements, CurveOverTimeKeepsFiveSecondsByDefaultAndStartsPausedWhenAsked)
{
    ASSERT_TRUE(Parse(
        "<PARAM id='a' max='10'/>"
        "<CURVE_FROM_PARAM_OVER_TIME id='hist' param_id='a' paused='true'/>"
        "<CURVE_FROM_PARAM_OVER_TIME id='short' param_id='a' duration_ms='250' name='Recent'/>"));
    TConstCurveObject* history = Find<TConstCurveObject>("hist");
    ASSERT_NE(history, nullptr);
    // The time axis is in seconds and ends at the present, so its minimum is the negated duration:
    // 5000 ms by default gives -5, and 250 ms gives -0.25.
    EXPECT_FLOAT_EQ(history->GetInfo().GetXInfo().GetMin(), -5.0f);
    EXPECT_FLOAT_EQ(Find<TConstCurveObject>("short")->GetInfo().GetXInfo().GetMin(), -0.25f);
    EXPECT_FLOAT_EQ(Param("hist.paused").GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(Param("short.paused").GetValue(), 0.0f);
    EXPECT_STREQ(Find<TConstCurveObject>("short")->GetInfo().GetName(), "Recent");
    // Pausing is an ordinary writable parameter, so a curve that starts paused can be set running
    // later.
    Param("hist.paused").SetValue(0.0f);
    EXPECT_FLOAT_EQ(Param("hist.paused").GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(history->GetInfo().GetYInfo().GetMax(), 10.0f) << "source's description";
}

// Nothing names the surface or its empty id; the closing general error is the whole list.
TEST_F(TimedElements, SurfaceOverTimeFailsSilentlyWithoutIdentifier)
{
    EXPECT_FALSE(Parse("<CURVE id='c'/><SURFACE_FROM_CURVE_OVER_TIME id='' curve_id='c'/>"));
    EXPECT_THAT(Errors(), ElementsAre("Fatal error: model parsing failed"));
}

TEST_F(TimedElements, SurfaceOverTimeIsBoundToItsCurve)
{
    ASSERT_TRUE(Parse("<CURVE id='c' x_max='3'/>"
                      "<SURFACE_FROM_CURVE_OVER_TIME id='s' curve_id='c' duration_ms='1000' "
                      "name='Sweep' comment='last second'/>"));
    TConstSurfaceObject* surface = Find<TConstSurfaceObject>("s");
    ASSERT_NE(surface, nullptr);
    // Time takes the surface's x axis, 1000 ms giving -1, which moves the curve's own x axis to y
    // with its maximum of 3.
    EXPECT_FLOAT_EQ(surface->GetInfo().GetXInfo().GetMin(), -1.0f) << "the time axis";
    EXPECT_FLOAT_EQ(surface->GetInfo().GetYInfo().GetMax(), 3.0f) << "the curve's x axis";
    EXPECT_STREQ(surface->GetInfo().GetName(), "Sweep");
    EXPECT_STREQ(surface->GetInfo().GetComment(), "last second");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TimedElements, OverTimeObjectsWithoutSourceReportItAtLinking)
{
    EXPECT_FALSE(Parse("<CURVE_FROM_PARAM_OVER_TIME id='hist'/>"));
    // The message starts with a colon because the id in front of it is empty: no param_id was
    // given. The curve itself has been created by then.
    EXPECT_THAT(Errors(), Contains(": Unknown identifier (object does not exist)."));
    EXPECT_NE(Find<TConstCurveObject>("hist"), nullptr);
}

TEST_F(TimedElements, CurveValueParamReadsTheCurveAtItsParameter)
{
    ASSERT_TRUE(Parse("<PARAM id='x' max='10' default='2'/>"
                      "<FORMULA_CURVE id='c' formula='x*3'/>"
                      "<CURVE_VALUE_PARAM id='v' curve_id='c' x_param_id='x'/>"));
    // The value is worked out from the current x: 2 * 3 = 6, and after x is set to 3, 3 * 3 = 9,
    // with no timer tick needed.
    EXPECT_FLOAT_EQ(ConstValue("v"), 6.0f);
    Param("x").SetValue(3.0f);
    EXPECT_FLOAT_EQ(ConstValue("v"), 9.0f);
}

// The missing x_param_id is an error, yet the object exists and can be read. The model's default
// parameter stands in for x, so the formula x+4 gives 4 plus that parameter's value.
TEST_F(TimedElements, CurveValueParamWithoutXParameterReadsAtThePlaceholder)
{
    EXPECT_FALSE(Parse("<FORMULA_CURVE id='c' formula='x+4'/>"
                       "<CURVE_VALUE_PARAM id='v' curve_id='c'/>"));
    EXPECT_THAT(Errors(), ElementsAre("Cannot create curve, an id field is missing.",
                                      "Fatal error: model parsing failed"));
    EXPECT_FLOAT_EQ(ConstValue("v"), 4.0f + model.GetDefaultParam().GetValue());
}

TEST_F(TimedElements, SurfaceValueParamReadsTheSurfaceAtItsTwoParameters)
{
    ASSERT_TRUE(Parse("<PARAM id='x' max='10' default='2'/><PARAM id='y' max='10' default='3'/>"
                      "<FORMULA_SURFACE id='s' formula='x+10*y'/>"
                      "<SURFACE_VALUE_PARAM id='v' surface_id='s' x_param_id='x' "
                      "y_param_id='y'/>"));
    // 2 + 10 * 3 = 32, and with y set to 1, 2 + 10 * 1 = 12. The factor 10 gives x and y different
    // weights, so swapped parameters would show: 3 + 10 * 2 = 23.
    EXPECT_FLOAT_EQ(ConstValue("v"), 32.0f);
    Param("y").SetValue(1.0f);
    EXPECT_FLOAT_EQ(ConstValue("v"), 12.0f);
}

TEST_F(TimedElements, ValueParamsReportMissingIdentifiers)
{
    // The object's own id and the ids it refers to have separate messages. An empty id counts as a
    // missing one, and a surface needs both of its parameters: leaving out y_param_id alone is
    // enough to fail.
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {"<CURVE_VALUE_PARAM curve_id='c' x_param_id='x'/>",
         "Cannot create curve, id field is empty."},
        {"<CURVE_VALUE_PARAM id='v' x_param_id='x'/>",
         "Cannot create curve, an id field is missing."},
        {"<SURFACE_VALUE_PARAM id=''/>", "Cannot create surface, id field is empty."},
        {"<SURFACE_VALUE_PARAM id='v' surface_id='s' x_param_id='x'/>",
         "Cannot create surface, an id field is missing."},
    };
    for (const auto& c : cases)
    {
        CModelRig rig;
        EXPECT_FALSE(rig.Parse(c.element)) << c.element;
        // Contains rather than an exact list, because a failed parse may add its general error.
        EXPECT_THAT(rig.Errors(), Contains(std::string(c.error))) << c.element;
    }
}

// With true as the second argument of Parse, objects that nothing refers to are left out. The
// persistent parameter a remains. The element v names a curve c that does not exist, but as v is
// not created, no linking error arises.
TEST_F(TimedElements, UnreferencedObjectsAreNotCreated)
{
    ASSERT_TRUE(Parse("<PARAM id='a' persistent='true'/>"
                      "<PARAM_ANIMATOR id='anim' param_id='a'/>"
                      "<CURVE_FROM_PARAM_OVER_TIME id='hist' param_id='a'/>"
                      "<CURVE_VALUE_PARAM id='v' curve_id='c' x_param_id='a'/>",
                      true));
    EXPECT_NE(Find<TParamObject>("a"), nullptr);
    EXPECT_EQ(Find<TParamObject>("anim"), nullptr);
    EXPECT_EQ(Find<TConstCurveObject>("hist"), nullptr);
    EXPECT_EQ(Find<TConstParamObject>("v"), nullptr);
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing

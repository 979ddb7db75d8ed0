/*
 * Checks how an AAXExtParameter converts between real values, normalised values, steps and texts,
 * and how it picks a name for a given width. Most tests build a lone float parameter with Make and
 * question it directly. The automation test plays the host itself: SetValue merely posts a request
 * to the delegate, and the value moves when the test calls UpdateNormalizedValue. The last test
 * goes through CTestEffectParameters, where parameters must be added before Initialize.
 */
#include "tests/aax/adapter/CTestEffectParameters.h"

#include "AAX_IAutomationDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// For parameters that stay outside a parameter list; the last test uses plain pointers because it
// hands its parameters to the list.
typedef std::unique_ptr<AAXExtParameter<float>> TParameter;

TParameter Make(float min, float max, float value, const char* id = "id")
{
    return TParameter(CTestEffectParameters::MakeParameter(id, "Name", min, max, value));
}

// Stands in for the host's automation: it counts what it is told and never answers by changing the
// parameter.
class CCountingAutomation : public AAX_IAutomationDelegate
{
public:
    AAX_Result RegisterParameter(AAX_CParamID) override { return 0; }
    AAX_Result UnregisterParameter(AAX_CParamID) override { return 0; }
    AAX_Result PostSetValueRequest(AAX_CParamID, double value) const override
    {
        ++requests;
        lastRequest = value;
        return 0;
    }
    AAX_Result PostCurrentValue(AAX_CParamID, double) const override
    {
        ++currents;
        return 0;
    }
    AAX_Result PostTouchRequest(AAX_CParamID) override { return 0; }
    AAX_Result PostReleaseRequest(AAX_CParamID) override { return 0; }
    AAX_Result GetTouchState(AAX_CParamID, AAX_CBoolean*) override { return 0; }
    mutable int requests = 0;
    mutable int currents = 0;
    // Starts outside the normalised range of 0 to 1, so it cannot be mistaken for a posted value.
    mutable double lastRequest = -1.0;
};

TEST(ExtParameter, NormalisedValuesFollowTheLinearTaper)
{
    TParameter gain = Make(-20, 20, 0);
    // 0 lies 20 above the minimum in a range of 40, hence 0.5. Normalised input beyond 0 to 1 is
    // taken to the nearer end, for the value and the default alike.
    EXPECT_EQ(0.5, gain->GetNormalizedValue());
    gain->SetNormalizedValue(1.5);
    EXPECT_EQ(20.0f, gain->GetValue());
    gain->SetNormalizedDefaultValue(-1.0);
    EXPECT_EQ(-20.0f, gain->GetDefaultValue());
}

TEST(ExtParameter, StepsRoundToTheNearestAndStopAtTheLast)
{
    TParameter stages = Make(0, 32, 16);
    // 33 steps over 0 to 32 put one step on each whole number, so 16 is step 16 and the last index
    // is 32, where a request for step 40 stops.
    stages->SetNumberOfSteps(33);
    EXPECT_EQ(16u, stages->GetStepValue());
    stages->SetStepValue(40);
    EXPECT_EQ(32.0f, stages->GetValue());

    TParameter flag = Make(0, 1, 0.5f);
    flag->SetNumberOfSteps(2);
    // The steps stand at 0 and 1, and 0.5 is exactly halfway: the upper one is taken.
    EXPECT_EQ(1u, flag->GetStepValue());
    flag->SetNumberOfSteps(1);
    // A single step leaves no interval to divide the range by; the index is then 0.
    EXPECT_EQ(0u, flag->GetStepValue());
}

TEST(ExtParameter, TextsOutsideTheRangeAreRefusedButClamped)
{
    TParameter level = Make(0, 20, 0);
    double normalized = -1.0;
    // False reports the refusal, yet the output still receives the clamped result: 25 is above 20,
    // so 1.0.
    EXPECT_FALSE(level->GetNormalizedValueFromString(AAXExtString("25"), &normalized));
    EXPECT_EQ(1.0, normalized);
    EXPECT_FALSE(level->GetNormalizedValueFromString(AAXExtString("xyz"), &normalized));
    // The leading space is skipped, and 5 of 20 gives 0.25. Text behind the number, such as the
    // unit below, is no obstacle either.
    EXPECT_TRUE(level->GetNormalizedValueFromString(AAXExtString(" 5"), &normalized));
    EXPECT_EQ(0.25, normalized);
    EXPECT_TRUE(level->SetValueFromString(AAXExtString("12 dB")));
    EXPECT_EQ(12.0f, level->GetValue());
}

TEST(ExtParameter, ShortenedNamesPickTheLongestThatFits)
{
    TParameter parameter = Make(0, 1, 0);
    parameter->SetName(AAXExtString("Twelve chars"));
    parameter->AddShortenedName(AAXExtString("Twe"));
    parameter->AddShortenedName(AAXExtString("Twelve c"));
    EXPECT_STREQ("Twe", parameter->ShortenedName(4).Get());
    // The candidates are 3, 8 and 12 characters long. None fits into 2, so the shortest is
    // returned rather than an empty text.
    EXPECT_STREQ("Twe", parameter->ShortenedName(2).Get());
    EXPECT_STREQ("Twelve c", parameter->ShortenedName(11).Get());
    EXPECT_STREQ("Twelve chars", parameter->ShortenedName(12).Get());
    parameter->ClearShortenedNames();
    // Without shortened names the full name is returned, even though it is longer than asked for.
    EXPECT_STREQ("Twelve chars", parameter->ShortenedName(3).Get());
}

TEST(ExtParameter, WithADelegateTheValueWaitsForTheHost)
{
    TParameter parameter = Make(0, 100, 50);
    EXPECT_EQ(50.0f, parameter->GetValue());
    CCountingAutomation automation;
    parameter->SetAutomationDelegate(&automation);
    parameter->SetValue(75.0f);
    EXPECT_EQ(1, automation.requests);
    EXPECT_EQ(0.75, automation.lastRequest);
    EXPECT_EQ(50.0f, parameter->GetValue());
    parameter->UpdateNormalizedValue(0.75);
    EXPECT_EQ(75.0f, parameter->GetValue());
    EXPECT_EQ(1, automation.currents);
    // An update to the value already held tells the host nothing.
    parameter->UpdateNormalizedValue(0.75);
    EXPECT_EQ(1, automation.currents);
    // Locals are destroyed in reverse order, so automation goes before the parameter that points
    // to it and has to be detached first.
    parameter->SetAutomationDelegate(nullptr);
}

TEST(ExtParameter, ALongIdentifierIsCutToItsField)
{
    const std::string longID(40, 'x');
    TParameter parameter = Make(0, 1, 0, longID.c_str());
    // Of 40 characters 31 remain, which leaves room for the terminator in a 32-byte identifier.
    EXPECT_EQ(std::string(31, 'x'), parameter->Identifier());
}

TEST(ExtEffectParameters, NameOfLengthPicksTheLongestFittingLine)
{
    auto* parameters = new CTestEffectParameters();
    // One name holds several alternatives, separated by line breaks.
    AAXExtParameter<float>* gain =
        CTestEffectParameters::MakeParameter("g", "Gain\nGn\nG", 0, 1, 0);
    AAXExtParameter<float>* other = CTestEffectParameters::MakeParameter("o", "Feedback", 0, 1, 0);
    parameters->Add(gain);
    parameters->Add(other);
    // Runs EffectInit, which moves the added parameters into the list; one added later would not
    // be found by the lookups below.
    ASSERT_EQ(AAX_SUCCESS, parameters->Initialize(nullptr));
    struct CCase
    {
        const char* id;
        int32_t length;
        const char* expected;
    };
    // "Gain" needs 4 characters, so a length of 3 gives "Gn". Length 0 returns the name whole,
    // line breaks included, and so does a name with no line that fits, such as "Feedback" at 3.
    const CCase cases[] = {
        {"g", 3, "Gn"},          {"g", 10, "Gain"},    {"g", 1, "G"},
        {"g", 0, "Gain\nGn\nG"}, {"o", 3, "Feedback"},
    };
    for (const CCase& c : cases)
    {
        AAXExtString name("unchanged");
        EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterNameOfLength(c.id, &name, c.length));
        EXPECT_STREQ(c.expected, name.Get()) << c.id << " " << c.length;
    }
    // An unknown identifier still reports success, so the untouched text is the one sign that
    // nothing was found.
    AAXExtString name("unchanged");
    EXPECT_EQ(AAX_SUCCESS, parameters->GetParameterNameOfLength("none", &name, 3));
    EXPECT_STREQ("unchanged", name.Get());
    parameters->Uninitialize();
    parameters->Release();
}

} // namespace

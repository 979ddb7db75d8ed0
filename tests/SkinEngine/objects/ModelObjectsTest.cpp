/*
 * Turns short model descriptions into objects and checks what comes out: parameters, strings,
 * curves and the formula versions of parameters, curves and surfaces. Most tests hand XML text to
 * Parse, look the results up by identifier with Param or Find, and compare values, descriptions
 * and logged messages. Find yields null for an absent name or a different kind of object, so its
 * result is asserted before it is dereferenced. Tests that parse several times clear the model in
 * between, and clear the log too where they compare its messages. The last test builds its own
 * model and factory, because it has to supply a script host.
 */
#include "SkinEngine/ISkinScriptHost.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"
#include "math/IBinaryFunction.h"
#include "math/IFunction.h"
#include "tests/SkinEngine/factory/FactoryFixture.h"

#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ModelObjects : public CFactoryFixture
{
};

TEST_F(ModelObjects, BooleanParameterGetsTheUnitRangeUnlessItsAttributesSayOtherwise)
{
    // The first parameter gives no range at all. The second overrides the upper bound alone, so
    // its lower bound must still come from the boolean range of 0 to 1.
    ASSERT_TRUE(Parse("<PARAM id=\"a\" type=\"boolean\"/>"
                      "<PARAM id=\"b\" type=\"boolean\" max=\"5\"/>"));
    const DataModel::Objects::IConstParamInfo& a = Param("a").GetInfo();
    // The type is reported as a number: 0 here for boolean, while the next test sees 1 for integer
    // and 2 when no type is given.
    EXPECT_EQ(a.GetType(), 0);
    EXPECT_EQ(a.GetMin(), 0.0f);
    EXPECT_EQ(a.GetMax(), 1.0f);
    const DataModel::Objects::IConstParamInfo& b = Param("b").GetInfo();
    EXPECT_EQ(b.GetMin(), 0.0f);
    EXPECT_EQ(b.GetMax(), 5.0f);
}

TEST_F(ModelObjects, ParameterReadsItsDescriptionAndStartsAtItsClampedDefault)
{
    // The default of 5 lies outside the range 0 to 1 on purpose, to separate the described default
    // from the starting value.
    ASSERT_TRUE(Parse("<PARAM id=\"gain\" type=\"integer\" min=\"0\" max=\"1\" default=\"5\" "
                      "unit=\"dB\" name=\"Gain\" comment=\"Output\"/>"
                      "<PARAM id=\"plain\"/>"));
    TParamObject& gain = Param("gain");
    EXPECT_EQ(gain.GetInfo().GetType(), 1);
    // The description keeps the default as written, 5, while the live value is limited to the
    // range and starts at 1.
    EXPECT_EQ(gain.GetInfo().GetDefault(), 5.0f);
    EXPECT_EQ(gain.GetValue(), 1.0f);
    EXPECT_STREQ(gain.GetInfo().GetUnit(), "dB");
    EXPECT_STREQ(gain.GetInfo().GetName(), "Gain");
    EXPECT_STREQ(gain.GetInfo().GetComment(), "Output");

    // An identifier is enough to make a parameter. Without other attributes the range is 0 to 0,
    // and that counts as no error.
    const DataModel::Objects::IConstParamInfo& plain = Param("plain").GetInfo();
    EXPECT_EQ(plain.GetType(), 2);
    EXPECT_EQ(plain.GetMin(), 0.0f);
    EXPECT_EQ(plain.GetMax(), 0.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ModelObjects, EnumerationLabelsNameTheValuesAndArePublishedAsAString)
{
    ASSERT_TRUE(Parse("<PARAM id=\"gain\" type=\"enumeration\" enum_values=\"Off;On\"/>"));
    const DataModel::Objects::IConstParamInfo& info = Param("gain").GetInfo();
    // The range is derived from the labels: a value is the index of its label, so two labels give
    // 0 to 1.
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    EXPECT_EQ(Text(info, 0.0f), "Off");
    EXPECT_EQ(Text(info, 1.0f), "On");
    EXPECT_TRUE(Warnings().empty());

    // The label list becomes a string object of its own, found under the parameter's identifier
    // followed by ".enum_values".
    TStringObject* labels = Find<TStringObject>("gain.enum_values");
    ASSERT_NE(labels, nullptr);
    EXPECT_STREQ(labels->GetValue(), "Off;On");
    EXPECT_STREQ(labels->GetInfo().GetName(), "Enum Values");

    // The labels follow their string.
    labels->SetValue("Low;High");
    // The description was fetched before the string changed, so the same object has to answer with
    // the new label at index 1.
    EXPECT_EQ(Text(info, 1.0f), "High");
}

TEST_F(ModelObjects, EnumerationRangeFollowsItsLabelsWithAWarningWhenMaxDisagrees)
{
    // A maximum of 3 would need four labels, but there are two. The label count wins and the
    // maximum becomes 1; the mismatch is a warning, so parsing still succeeds.
    ASSERT_TRUE(
        Parse("<PARAM id=\"gain\" type=\"enumeration\" enum_values=\"Off;On\" max=\"3\"/>"));
    EXPECT_EQ(Param("gain").GetInfo().GetMax(), 1.0f);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"the number of values in the enumeration list "
                                                   "is different from specified min/max range"});
}

TEST_F(ModelObjects, LabelsOfANonEnumeratedParameterAreIgnored)
{
    // For an integer the label list has no effect: the range stays 2 to 7, no label string is
    // published, and the two labels disagreeing with that range cause no warning.
    ASSERT_TRUE(
        Parse("<PARAM id=\"gain\" type=\"integer\" enum_values=\"Off;On\" min=\"2\" max=\"7\"/>"));
    const DataModel::Objects::IConstParamInfo& info = Param("gain").GetInfo();
    EXPECT_EQ(info.GetMin(), 2.0f);
    EXPECT_EQ(info.GetMax(), 7.0f);
    EXPECT_EQ(Find<TStringObject>("gain.enum_values"), nullptr);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ModelObjects, LabelsWithoutAnIdentifierStayWithTheDescription)
{
    // Nothing can publish the label string: the description gets labels of its own.
    DataModel::Objects::CParamInfo info;
    EXPECT_TRUE(factory.ConfigureParamInfo(
        info, Attributes({{"type", "enumeration"}, {"enum_values", "A;B;C"}}), nullptr));
    // Three labels are indexed 0 to 2, so the last label is found at the maximum.
    EXPECT_EQ(info.GetMax(), 2.0f);
    EXPECT_EQ(Text(info, 2.0f), "C");
}

TEST_F(ModelObjects, CurveIsTheConstantOfItsValueAxisDefaultWithBothAxesDescribed)
{
    ASSERT_TRUE(Parse("<CURVE id=\"crv\" x_min=\"-1\" x_max=\"1\" x_unit=\"s\" y_max=\"2\" "
                      "y_default=\"0.5\" y_name=\"Level\"/>"));
    TCurveObject* curve = Find<TCurveObject>("crv");
    ASSERT_NE(curve, nullptr);
    // Both arguments lie outside the x range of -1 to 1, yet the curve still gives its y default
    // of 0.5. The range describes the axis and does not limit evaluation.
    EXPECT_EQ(curve->GetValue().Evaluate(-3.0f), 0.5f);
    EXPECT_EQ(curve->GetValue().Evaluate(7.0f), 0.5f);
    const DataModel::Objects::IConstCurveInfo& info = curve->GetInfo();
    EXPECT_EQ(info.GetXParamInfo().GetMin(), -1.0f);
    EXPECT_EQ(info.GetXParamInfo().GetMax(), 1.0f);
    EXPECT_STREQ(info.GetXParamInfo().GetUnit(), "s");
    EXPECT_EQ(info.GetYParamInfo().GetMax(), 2.0f);
    EXPECT_STREQ(info.GetYParamInfo().GetName(), "Level");
}

TEST_F(ModelObjects, EnumeratedCurveAxisIsLabelledThroughItsPublishedString)
{
    ASSERT_TRUE(Parse("<CURVE id=\"crv\" x_type=\"enumeration\" x_enum_values=\"A;B;C\"/>"));
    TCurveObject* curve = Find<TCurveObject>("crv");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetInfo().GetXParamInfo().GetMax(), 2.0f);
    EXPECT_EQ(Text(curve->GetInfo().GetXParamInfo(), 1.0f), "B");

    // The name is the curve's identifier, the axis prefix "x_" and ".enum_values" joined together,
    // with no separator between the first two.
    TStringObject* labels = Find<TStringObject>("crvx_.enum_values");
    ASSERT_NE(labels, nullptr);
    labels->SetValue("X;Y;Z");
    EXPECT_EQ(Text(curve->GetInfo().GetXParamInfo(), 1.0f), "Y");

    // Unloading cuts the axis from its labels before anything is deleted.
    model.DisconnectAll();
    // The string object still exists and accepts a new value after the disconnection, but the axis
    // no longer hears of it. Index 1 therefore stays "Y" and does not become "Q".
    labels->SetValue("P;Q;R");
    EXPECT_EQ(Text(curve->GetInfo().GetXParamInfo(), 1.0f), "Y");
}

TEST_F(ModelObjects, StringStartsAtItsDefaultTextAndSurvivesATakenIdentifier)
{
    ASSERT_TRUE(Parse("<STRING id=\"title\" default=\"Phaser\" name=\"Title\" comment=\"Top\"/>"
                      "<STRING id=\"title\" default=\"Other\"/>"));
    TStringObject* title = Find<TStringObject>("title");
    ASSERT_NE(title, nullptr);
    // The first string keeps the identifier, so the lookup gives "Phaser" and not "Other".
    EXPECT_STREQ(title->GetValue(), "Phaser");
    EXPECT_STREQ(title->GetInfo().GetDefault(), "Phaser");
    EXPECT_STREQ(title->GetInfo().GetName(), "Title");
    EXPECT_STREQ(title->GetInfo().GetComment(), "Top");
    // The dictionary reported the second one; the element itself did not fail.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ModelObjects, TakenIdentifierFailsAParameterAndACurve)
{
    // Unlike a string, a parameter or curve whose identifier is already in use makes the whole
    // parse fail.
    EXPECT_FALSE(Parse("<PARAM id=\"p\"/><PARAM id=\"p\"/>"));
    model.Clear();
    EXPECT_FALSE(Parse("<CURVE id=\"c\"/><CURVE id=\"c\"/>"));
}

TEST_F(ModelObjects, ElementsWithoutIdentifierFailWithTheirOwnMessage)
{
    // Each row pairs an element with its expected message. The curve row uses an empty identifier,
    // which is treated like a missing one.
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {"<PARAM/>", "Cannot create parameter, id field is empty."},
        {"<CURVE id=\"\"/>", "Cannot create curve, id field is empty."},
        {"<STRING/>", "Cannot create string, id field is empty."},
        {"<FORMULA_PARAM formula=\"1\"/>", "Cannot create param, id field is empty."},
        {"<FORMULA_CURVE formula=\"x\"/>", "Cannot create curve, id field is empty."},
        {"<FORMULA_SURFACE formula=\"x\"/>", "Cannot create surface, id field is empty."},
    };
    for (const auto& row : cases)
    {
        // Model and log are emptied for each row, because the comparison below covers the full
        // list of errors and messages from an earlier row would break it.
        model.Clear();
        log.Clear();
        EXPECT_FALSE(Parse(row.element)) << row.element;
        // Two errors are expected in this order: the reason given for the element, then the
        // closing message of the failed parse. The streamed element text tells which row failed.
        EXPECT_EQ(Errors(),
                  (std::vector<std::string>{row.message, "Fatal error: model parsing failed"}))
            << row.element;
    }
}

TEST_F(ModelObjects, InvalidFormulasFailWithTheirOwnMessage)
{
    // The rows cover three kinds of bad formula: one that is absent, one that breaks off after an
    // open bracket, and one that is just quoted text.
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {"<FORMULA_PARAM id=\"p\"/>", "Cannot create param, invalid formula."},
        {"<FORMULA_CURVE id=\"c\" formula=\"x*(\"/>", "Cannot create curve, invalid formula."},
        {"<FORMULA_SURFACE id=\"s\" formula=\"'text'\"/>",
         "Cannot create surface, invalid formula."},
    };
    for (const auto& row : cases)
    {
        model.Clear();
        log.Clear();
        EXPECT_FALSE(Parse(row.element)) << row.element;
        // Calling front on an empty vector is undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(Errors().empty()) << row.element;
        // The first error alone is compared; what may be logged after it is left open.
        EXPECT_EQ(Errors().front(), row.message) << row.element;
    }
}

TEST_F(ModelObjects, UnreferencedFormulaIsOnlyCompiled)
{
    // Nothing refers to "s": a valid formula creates nothing, an invalid one still fails.
    EXPECT_TRUE(factory.CreateFormulaSurface(Attributes({{"id", "s"}, {"formula", "x*y"}})));
    EXPECT_EQ(Find<TConstSurfaceObject>("s"), nullptr);
    EXPECT_FALSE(factory.CreateFormulaSurface(Attributes({{"id", "s"}, {"formula", "x*"}})));
    // The factory is called directly here, so the "Fatal error" line that ends a failed parse does
    // not appear.
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot create surface, invalid formula."});
}

TEST_F(ModelObjects, FormulaParameterFollowsTheParameterItNames)
{
    // gain is defined after the formula: names are resolved when the section ends.
    ASSERT_TRUE(Parse("<FORMULA_PARAM id=\"twice\" formula=\"2*gain\" max=\"4\" name=\"Twice\"/>"
                      "<PARAM id=\"gain\" max=\"1\" default=\"0.25\"/>"));
    // The default of gain is 0.25, so 2*gain gives 0.5.
    EXPECT_EQ(ConstValue("twice"), 0.5f);
    TConstParamObject* twice = Find<TConstParamObject>("twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->GetInfo().GetMax(), 4.0f);
    EXPECT_STREQ(twice->GetInfo().GetName(), "Twice");
    // The read-only view is all it offers.
    EXPECT_EQ(Find<TParamObject>("twice"), nullptr);

    int changes = 0;
    struct CCounter : Core::ICommand
    {
        int* count;
        void Execute() override { ++*count; }
    } counter;
    // The pointer must be set before the listener is added, since Execute writes through it.
    counter.count = &changes;
    twice->GetValueChangedEventProvider().AddListener(&counter);
    Param("gain").SetValue(0.4f);
    // Doubling a float is exact, so 2 * 0.4 can be compared with 0.8 without a tolerance. One
    // change of gain must cause exactly one notification.
    EXPECT_EQ(ConstValue("twice"), 0.8f);
    EXPECT_EQ(changes, 1);
    // The counter lives on this function's stack while the model belongs to the fixture and
    // outlives it, so the listener has to be removed before the function returns.
    twice->GetValueChangedEventProvider().RemoveListener(&counter);
}

TEST_F(ModelObjects, FormulaNamingAnObjectOfAnotherKindFailsTheLink)
{
    // The name gain does exist, but as a curve where the formula needs a parameter, so the failure
    // comes from linking and not from creating the elements.
    EXPECT_FALSE(Parse("<FORMULA_PARAM id=\"twice\" formula=\"2*gain\"/><CURVE id=\"gain\"/>"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "gain: Unknown read only parameter identifier (wrong object type).",
                            "Fatal error: model parsing failed"}));
    // The object exists; its parameter keeps the formula's own value.
    EXPECT_NE(Find<TConstParamObject>("twice"), nullptr);
}

TEST_F(ModelObjects, CurveVariableIsNamedByItsAttributeElseItIsAParameter)
{
    ASSERT_TRUE(Parse("<FORMULA_CURVE id=\"of_t\" variable=\"t\" formula=\"t*2\"/>"
                      "<FORMULA_CURVE id=\"of_x\" formula=\"t*2\" y_max=\"9\"/>"
                      "<PARAM id=\"t\" max=\"1\" default=\"0.5\"/>"));
    TConstCurveObject* ofT = Find<TConstCurveObject>("of_t");
    TConstCurveObject* ofX = Find<TConstCurveObject>("of_x");
    ASSERT_NE(ofT, nullptr);
    ASSERT_NE(ofX, nullptr);
    // The attribute makes t the curve's argument, so the result is 3*2 = 6.
    EXPECT_EQ(ofT->GetValue().Evaluate(3.0f), 6.0f);
    // Without the attribute, t is taken as the parameter of that name, whose value is 0.5. The
    // result is 0.5*2 = 1, and the argument 3 plays no part.
    EXPECT_EQ(ofX->GetValue().Evaluate(3.0f), 1.0f);
    EXPECT_EQ(ofX->GetInfo().GetYParamInfo().GetMax(), 9.0f);
}

TEST_F(ModelObjects, SurfaceVariablesAreNamedByTheirAttributes)
{
    ASSERT_TRUE(
        Parse("<FORMULA_SURFACE id=\"s\" x_variable=\"u\" y_variable=\"v\" "
              "formula=\"u-v+k\" z_max=\"3\"/><PARAM id=\"k\" max=\"10\" default=\"10\"/>"));
    TConstSurfaceObject* surface = Find<TConstSurfaceObject>("s");
    ASSERT_NE(surface, nullptr);
    // With u = 5, v = 2 and the parameter k at 10, u-v+k gives 13. Swapping the two variables
    // would give 7.
    EXPECT_EQ(surface->GetValue().Evaluate(5.0f, 2.0f), 13.0f);
    EXPECT_EQ(surface->GetInfo().GetZParamInfo().GetMax(), 3.0f);
}

TEST_F(ModelObjects, FormulaCurveBindsCurvesAndSurfacesByKind)
{
    ASSERT_TRUE(Parse("<FORMULA_CURVE id=\"f\" formula=\"g(x)+h(x,1)\"/>"
                      "<CURVE id=\"g\" y_max=\"5\" y_default=\"2\"/>"
                      "<FORMULA_SURFACE id=\"h\" formula=\"x*y*10\"/>"));
    TConstCurveObject* f = Find<TConstCurveObject>("f");
    ASSERT_NE(f, nullptr);
    // The curve g is constantly 2 and the surface gives h(3,1) = 3*1*10 = 30, which add up to 32.
    // Both are defined after f, so their names can be bound only once they exist.
    EXPECT_EQ(f->GetValue().Evaluate(3.0f), 32.0f);
}

TEST_F(ModelObjects, PersistentAndExposedFlagsReachTheModelWhenLinked)
{
    ASSERT_TRUE(Parse("<PARAM id=\"p\" persistent=\"true\"/><STRING id=\"s\" exposed=\"true\"/>"
                      "<CURVE id=\"c\" persistent=\"TRUE\"/>"));
    EXPECT_NE(model.GetPersistentObjects().Find("p"), nullptr);
    // The curve asks with "TRUE" in capitals and is not listed among the persistent objects.
    EXPECT_EQ(model.GetPersistentObjects().Find("c"), nullptr);
    EXPECT_NE(model.GetExposedObjects().Find("s"), nullptr);
}

// A script host that hands out one listener and records the linked model.
class CFakeScriptHost : public ISkinScriptHost
{
public:
    // Counts how often the model reports a changed value.
    struct CListener : Core::ICommand
    {
        int runs = 0;
        void Execute() override { ++runs; }
    };

    // Notes each request as "id:script" and returns the address of the same member each time. The
    // host keeps ownership, so it must outlive any model that holds the listener.
    Core::ICommand* CreateValueChangedListener(const char* id, const char* script) override
    {
        requests.push_back(std::string(id) + ":" + script);
        return &listener;
    }
    void OnModelLinked(ISkinModel* model) override { linked = model; }

    CListener listener;
    std::vector<std::string> requests;
    ISkinModel* linked = nullptr;
};

TEST_F(ModelObjects, ValueChangedScriptListensUntilTheModelIsDisconnected)
{
    // Declared before the model and so destroyed after it, which keeps the listener's address
    // valid for as long as the model exists.
    CFakeScriptHost host;
    CSkinModel own(&timers, nullptr, &log);
    {
        // The factory is gone by the end of this block. The checks below therefore show that the
        // listening survives the factory that set it up.
        CSkinModelFactory scripted(&log, &parser, &own, nullptr, &host);
        ASSERT_TRUE(scripted.ParseModel(
            WriteModel("<PARAM id=\"p\" max=\"1\" on_value_changed_script=\"go()\"/>").c_str(),
            false));
    }
    EXPECT_EQ(host.requests, std::vector<std::string>{"p:go()"});
    EXPECT_EQ(host.linked, &own);

    TParamObject* p = FindDynamicObject<TParamObject>(own.GetObjects(), "p", false);
    ASSERT_NE(p, nullptr);
    p->SetValue(0.5f);
    EXPECT_EQ(host.listener.runs, 1);
    own.DisconnectAll();
    // The value changes again, but the run count stays at 1 because the disconnection ended the
    // listening.
    p->SetValue(0.7f);
    EXPECT_EQ(host.listener.runs, 1);
}

} // namespace
} // namespace Orvex::SkinEngine::Testing

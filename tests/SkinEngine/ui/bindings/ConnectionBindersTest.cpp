/*
 * Checks how connectors get tied to model objects named in skin attributes. A PROBE element in a
 * parsed skin runs the test's lambda, which creates a connector and passes it with the element's
 * attributes to one of the Bind functions. Binding only queues the lookup, and the object arrives
 * through Connect once the whole skin has been read. data.Disconnect() then stands for the unload
 * and hands each queued connector the model's placeholder, so the connectors must still be alive
 * when it runs.
 */
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/IConstAction.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"

#include <memory>

namespace Orvex::SkinEngine::Testing
{
namespace
{

// Keeps the address of the last source without owning it, so connected stays null until the first
// call. The counter also shows that no call came at all, whether from the build or from the
// unload.
template <class T> class CConnector : public Core::TIConnect<T>
{
public:
    void Connect(T& source) override
    {
        connected = &source;
        ++connections;
    }
    T* connected = nullptr;
    int connections = 0;
};

class ConnectionBinders : public CBuilderFixture
{
protected:
    // Each PROBE binds one more connector of the kind with its attributes.
    template <class T, class Bind>
    void BindProbes(std::vector<std::unique_ptr<T>>& targets, Bind bind)
    {
        // The lambda runs later, inside Parse, so it holds bind by copy, while targets is a
        // reference to a fixture member that is still there by then.
        probe = [this, &targets, bind](const Containers::IConstNamedAttributes& attributes)
        {
            // Each connector has its own allocation because the queued binding keeps its address
            // until the unload; growing the vector moves the unique_ptrs but not the connectors.
            targets.push_back(std::make_unique<T>());
            bind(handler, *targets.back(), attributes);
            return true;
        };
    }

    ISkinModel& Model() { return data.GetModel(); }
    // As the pre-parse would: the user interface refers to every model object.
    void SetUp() override { handler.GetModelFactory().GetExposure().AddExposure("*"); }

    // The connectors outlive the unload, as widgets do.
    ~ConnectionBinders() override { data.Disconnect(); }

    // Members of this class are destroyed before the base class destructor runs, so the Disconnect
    // there would come too late for them. That is why this class disconnects in its own
    // destructor.
    std::vector<std::unique_ptr<CConnector<TParamObject>>> knobs;
    std::vector<std::unique_ptr<CConnector<TConstParamObject>>> meters;
    std::vector<std::unique_ptr<CConnector<TConstCurveObject>>> curves;
    std::vector<std::unique_ptr<CConnector<TConstStringObject>>> texts;
    std::vector<std::unique_ptr<CConnector<TStringObject>>> edits;
    std::vector<std::unique_ptr<CConnector<DataModel::Objects::IConstAction>>> buttons;
    // Made inside the test, as it needs the model's placeholder description, but kept here so that
    // it also outlives the unload.
    std::unique_ptr<DataModel::Controls::CParamViewerConfig> config;
};

TEST_F(ConnectionBinders, ParamDeclaredLaterInTheSkinIsBoundAfterTheWholeFile)
{
    BindProbes(knobs,
               [](CSkinUIElementsHandler& h, CConnector<TParamObject>& c,
                  const Containers::IConstNamedAttributes& a) { BindParam(h, c, a, nullptr); });
    // PROBE stands before MODEL, so no gain exists yet when BindParam runs; the lookup can succeed
    // only if it waits for the end of the file.
    ASSERT_TRUE(Parse("<PROBE param_id='gain'/><MODEL><PARAM id='gain' max='10'/></MODEL>"));
    ASSERT_EQ(1u, knobs.size());
    TParamObject* gain = Find<TParamObject>("gain");
    ASSERT_NE(nullptr, gain);
    EXPECT_EQ(gain, knobs[0]->connected);
    EXPECT_TRUE(Errors().empty());

    // Unloading puts the widget back on the model's placeholder.
    data.Disconnect();
    EXPECT_EQ(&Model().GetDefaultParam(), knobs[0]->connected);
}

TEST_F(ConnectionBinders, WrongKindIsReportedAndEveryOtherWidgetIsStillBound)
{
    BindProbes(knobs,
               [](CSkinUIElementsHandler& h, CConnector<TParamObject>& c,
                  const Containers::IConstNamedAttributes& a) { BindParam(h, c, a, nullptr); });
    // The shape id names a curve and none names nothing, which gives two different messages. The
    // valid gain stands between them, so it is bound only if the first failure does not end the
    // link phase.
    EXPECT_FALSE(
        Parse("<MODEL><PARAM id='gain'/><CURVE id='shape'/></MODEL>"
              "<PROBE param_id='shape'/><PROBE param_id='gain'/><PROBE param_id='none'/>"));
    ASSERT_EQ(3u, knobs.size());
    EXPECT_EQ(nullptr, knobs[0]->connected);
    EXPECT_EQ(Find<TParamObject>("gain"), knobs[1]->connected);
    EXPECT_EQ(nullptr, knobs[2]->connected);
    std::vector<std::string> errors = Errors();
    EXPECT_NE(errors.end(), std::find(errors.begin(), errors.end(),
                                      "shape: Unknown parameter identifier (wrong object type)."));
    EXPECT_NE(errors.end(), std::find(errors.begin(), errors.end(),
                                      "none: Unknown identifier (object does not exist)."));

    // Failed bindings are put back on the placeholder too.
    data.Disconnect();
    for (auto& knob : knobs)
    {
        EXPECT_EQ(&Model().GetDefaultParam(), knob->connected);
    }
}

TEST_F(ConnectionBinders, MissingIdQueuesNothing)
{
    BindProbes(meters, [](CSkinUIElementsHandler& h, CConnector<TConstParamObject>& c,
                          const Containers::IConstNamedAttributes& a) { BindConstParam(h, c, a); });
    EXPECT_TRUE(Parse("<PROBE/>"));
    data.Disconnect();
    // A count of zero after the unload shows that not even the placeholder was connected: without
    // an id there is nothing to undo either.
    EXPECT_EQ(0, meters[0]->connections);
}

TEST_F(ConnectionBinders, PrefixedCurveAndStringIdsAndReadOnlyKinds)
{
    // A prefix is put before the attribute name, so "x_" makes BindCurve read x_curve_id, and a
    // null prefix reads the plain name. The unprefixed curve_id='none' is a decoy: looking it up
    // would report an unknown identifier and fail the parse.
    probe = [&](const Containers::IConstNamedAttributes& a)
    {
        curves.push_back(std::make_unique<CConnector<TConstCurveObject>>());
        BindCurve(handler, *curves.back(), a, "x_");
        texts.push_back(std::make_unique<CConnector<TConstStringObject>>());
        BindConstString(handler, *texts.back(), a, nullptr);
        edits.push_back(std::make_unique<CConnector<TStringObject>>());
        BindString(handler, *edits.back(), a, "y_");
        return true;
    };
    ASSERT_TRUE(Parse("<MODEL><CURVE id='c'/><STRING id='s'/><STRING id='t'/></MODEL>"
                      "<PROBE x_curve_id='c' curve_id='none' string_id='s' y_string_id='t'/>"));
    EXPECT_EQ(Find<TConstCurveObject>("c"), curves[0]->connected);
    EXPECT_EQ(Find<TConstStringObject>("s"), texts[0]->connected);
    EXPECT_EQ(Find<TStringObject>("t"), edits[0]->connected);
    data.Disconnect();
    EXPECT_EQ(static_cast<TConstCurveObject*>(&Model().GetDefaultCurve()), curves[0]->connected);
    EXPECT_EQ(static_cast<TConstStringObject*>(&Model().GetDefaultString()), texts[0]->connected);
    EXPECT_EQ(&Model().GetDefaultString(), edits[0]->connected);
}

TEST_F(ConnectionBinders, ActionPrefersActionOverActionId)
{
    BindProbes(buttons,
               [](CSkinUIElementsHandler& h, CConnector<DataModel::Objects::IConstAction>& c,
                  const Containers::IConstNamedAttributes& a) { BindAction(h, c, a); });
    // Only "action" is looked up: the bogus action_id would make the parse fail.
    EXPECT_FALSE(Parse("<PROBE action='missing' action_id='also_missing'/>"));
    std::vector<std::string> errors = Errors();
    EXPECT_NE(errors.end(), std::find(errors.begin(), errors.end(),
                                      "missing: Unknown identifier (object does not exist)."));
    // The absence of this second message is the proof that action_id was not looked up.
    EXPECT_EQ(errors.end(), std::find(errors.begin(), errors.end(),
                                      "also_missing: Unknown identifier (object does not exist)."));
    data.Disconnect();
    EXPECT_EQ(&Model().GetDefaultAction(), buttons[0]->connected);
}

TEST_F(ConnectionBinders, ParamInfoGoesToTheViewerConfigAndBackToThePlaceholderDescription)
{
    // The config starts out on the placeholder's description, the same one it must return to after
    // the unload.
    config = std::make_unique<DataModel::Controls::CParamViewerConfig>(
        Model().GetDefaultParam().GetInfo());
    probe = [&](const Containers::IConstNamedAttributes& a)
    {
        BindParamInfo(handler, *config, a, "z_");
        return true;
    };
    ASSERT_TRUE(Parse("<MODEL><PARAM id='gain' min='-5' max='10'/></MODEL>"
                      "<PROBE z_param_info_id='gain.info'/>"));
    // The limits -5 and 10 come from the PARAM element, so they show that gain.info led to that
    // parameter's own description.
    EXPECT_FLOAT_EQ(10.0f, config->GetParamInfo().GetMax());
    EXPECT_FLOAT_EQ(-5.0f, config->GetParamInfo().GetMin());
    data.Disconnect();
    EXPECT_FLOAT_EQ(Model().GetDefaultParam().GetInfo().GetMax(), config->GetParamInfo().GetMax());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing

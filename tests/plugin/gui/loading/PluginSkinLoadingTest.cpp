/*
 * Exercises loading a plug-in's skin model from a file in a temporary folder: the variables that
 * describe the plug-in, the parameters and shared objects that the file's links can reach, and the
 * ways a load is refused. The fixture builds host parameters from two input infos and one output
 * info and passes them to the loader through one connections struct. The load tests write a model
 * file, load it, and then inspect the model's objects and the log. The models and the loader
 * report into the same log, so a test that loads twice clears it between loads.
 */
#include "audio/plugin/gui/PluginSkinLoading.h"

#include "../../PluginTestSupport.h"
#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/FindDynamicObject.h"
#include "audio/dsp/IProcessInfo.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CProductInfo.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using SkinEngine::FindDynamicObject;

// Channel descriptions are only counted.
template <class T> class TCountOnlyVector : public Containers::IVector<T>
{
public:
    explicit TCountOnlyVector(int count) : count(count) {}
    int GetCount() const override { return count; }
    // There are no elements to refer to, so code that goes beyond the count stops the run at once
    // instead of reading something invented.
    const T& GetAt(int) const override { std::abort(); }
    T& GetMutableAt(int) override { std::abort(); }

private:
    int count;
};

// Reports two inputs and one output. The counts differ so that the variables test would notice if
// the two were exchanged.
class CProcessInfo : public DSP::IProcessInfo
{
public:
    Containers::IVector<DSP::IInputInfo>& GetInputs() override { return inputs; }
    Containers::IVector<DSP::IOutputInfo>& GetOutputs() override { return outputs; }
    TCountOnlyVector<DSP::IInputInfo> inputs{2};
    TCountOnlyVector<DSP::IOutputInfo> outputs{1};
};

class CParamInfos : public Containers::IConstVector<IConstParamInfo>
{
public:
    int GetCount() const override { return static_cast<int>(infos.size()); }
    // The index is not checked: it must lie between 0 and GetCount() - 1.
    const IConstParamInfo& GetAt(int index) const override { return infos[index]; }
    // Growing this vector can move its elements and invalidate references from GetAt, so the
    // fixture fills it before building host parameters from it.
    std::vector<CParamInfo> infos;
};

class PluginSkinLoadingTest : public ::testing::Test
{
protected:
    PluginSkinLoadingTest()
        : product("Phaser", "1.0", "", ""), model(&timer, nullptr, &log),
          shared(&timer, nullptr, &log)
    {
        // The 3 given to "Rate" is the value the test of named inputs later expects to arrive in
        // its linked parameter.
        inputInfos.infos.emplace_back(IConstParamInfo::TypeFloat, 0.0f, 10.0f, 3.0f, "Rate");
        inputInfos.infos.emplace_back(IConstParamInfo::TypeFloat, 0.0f, 1.0f, 0.5f, "Depth");
        outputInfos.infos.emplace_back(IConstParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f, "Level");
        inputs = std::make_unique<CHostParams>(inputInfos);
        outputs = std::make_unique<CHostParams>(outputInfos);
        // The connections hold plain pointers to fixture members. A test can set one to null to
        // present a plug-in without that part.
        connections.processInfo = &process;
        connections.productInfo = &product;
        connections.inputParams = inputs.get();
        connections.outputParams = outputs.get();
    }
    ~PluginSkinLoadingTest() override
    {
        // This model may hold objects of the shared model under mirrored names, so it lets go of
        // them before the shared model is cleared.
        model.Clear();
        shared.Clear();
    }
    // The file name is fixed, and the processor time test relies on it: it expects "(model.model)"
    // within the logged message.
    std::string Write(const std::string& body)
    {
        const std::string path = folder.Path("model.model");
        WriteFile(path, body);
        return path;
    }
    // Compares whole texts. Tests that know just part of a message search the log with strstr
    // themselves.
    bool HasMessage(const char* text)
    {
        for (int i = 0; i < log.GetEntriesCount(); ++i)
            if (std::strcmp(log.GetEntry(i)->text.GetString(), text) == 0)
                return true;
        return false;
    }
    // A missing parameter is recorded as a failure and read as -1, which no test here expects, so
    // the test goes on without dereferencing null.
    float Value(const char* id)
    {
        auto* param =
            FindDynamicObject<SkinEngine::TConstParamObject>(model.GetObjects(), id, false);
        EXPECT_NE(nullptr, param) << id;
        return param != nullptr ? param->GetValue() : -1.0f;
    }

    // Declaration order matters: the models are given the addresses of the timer and the log, so
    // both are built before them and destroyed after them. The infos likewise outlive the host
    // parameters built from them.
    CTempFolder folder;
    CManualTimerProvider timer;
    CoreUtilities::CMemMessageLog log;
    CProcessInfo process;
    DataModel::Objects::CProductInfo product;
    CParamInfos inputInfos, outputInfos;
    std::unique_ptr<CHostParams> inputs, outputs;
    CGUIConnections connections;
    SkinEngine::CSkinModel model, shared;
};

TEST_F(PluginSkinLoadingTest, VariablesDescribeThePlugin)
{
    Containers::CNamedAttributes variables;
    DefinePluginVariables(connections, variables);
    // Counts are stored as text. The two inputs come from the process info, the two input
    // parameters from "Rate" and "Depth".
    EXPECT_STREQ("2", variables.GetAttribute("PLUGIN_AUDIO_INPUTS_COUNT"));
    EXPECT_STREQ("1", variables.GetAttribute("PLUGIN_AUDIO_OUTPUTS_COUNT"));
    EXPECT_STREQ("Phaser", variables.GetAttribute("PLUGIN_NAME"));
    EXPECT_STREQ("2", variables.GetAttribute("PLUGIN_INPUT_PARAMS_COUNT"));
    EXPECT_STREQ("1", variables.GetAttribute("PLUGIN_OUTPUT_PARAMS_COUNT"));

    // A second, fresh set is needed: values left by the first call would hide a variable that is
    // no longer defined.
    Containers::CNamedAttributes without;
    // Without its source a variable is absent, not "0". The name remains because the product info
    // is still connected.
    connections.processInfo = nullptr;
    connections.outputParams = nullptr;
    DefinePluginVariables(connections, without);
    EXPECT_EQ(nullptr, without.GetAttribute("PLUGIN_AUDIO_INPUTS_COUNT"));
    EXPECT_EQ(nullptr, without.GetAttribute("PLUGIN_AUDIO_OUTPUTS_COUNT"));
    EXPECT_EQ(nullptr, without.GetAttribute("PLUGIN_OUTPUT_PARAMS_COUNT"));
    EXPECT_STREQ("Phaser", without.GetAttribute("PLUGIN_NAME"));
}

TEST_F(PluginSkinLoadingTest, ModelFileUsesVariablesAndTheInputsItNames)
{
    // The variable between dollar signs becomes 2, so "n" starts at 2, and the link carries the 3
    // of the first input into "copy".
    const std::string path =
        Write("<MODEL><PARAM id='n' max='100' default='$PLUGIN_AUDIO_INPUTS_COUNT$'/>"
              "<PARAM id='copy' max='10'/><PARAM_LINK from='dsp.input0' to='copy'/></MODEL>");
    EXPECT_TRUE(LoadPluginModel(path.c_str(), model, connections, &log, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, log.GetMessagesCountOfType(0));
    EXPECT_EQ(2.0f, Value("n"));
    EXPECT_EQ(3.0f, Value("copy"));
    EXPECT_NE(nullptr, model.GetObjects().Find("dsp.input0"));
    // The plug-in has two inputs, yet the file names just the first, so the second is not added to
    // the model.
    EXPECT_EQ(nullptr, model.GetObjects().Find("dsp.input1"));
}

TEST_F(PluginSkinLoadingTest, SharedObjectsNamedByTheFileAreMirroredBeforeTheParse)
{
    // The name becomes the prefix of the mirrored identifiers: "x" is found as "S.x" in the loaded
    // model.
    shared.SetName("S");
    DataModel::Objects::CCaptureParam* x = new DataModel::Objects::CCaptureParam();
    // The maximum is raised first so that 7 lies within the range when it is stored.
    x->GetInfo().SetMax(10.0f);
    x->SetValue(7.0f);
    shared.AddParam("x", x, 7, 1);
    shared.ExposeObject("x");
    const std::string path =
        Write("<MODEL><PARAM id='copy' max='10'/><PARAM_LINK from='S.x' to='copy'/></MODEL>");
    EXPECT_TRUE(LoadPluginModel(path.c_str(), model, connections, &log, nullptr, nullptr, &shared));
    EXPECT_EQ(7.0f, Value("copy"));
    // Both lookups give the same pointer: the object is shared, not copied.
    EXPECT_EQ(shared.GetObjects().Find("x"), model.GetObjects().Find("S.x"));
}

TEST_F(PluginSkinLoadingTest, PlainModelFileGetsNoPluginObjects)
{
    // The plain loader takes no connections, so nothing provides "dsp.input0" and the link to it
    // fails the load.
    const std::string path = Write("<MODEL><PARAM id='copy' max='10'/>"
                                   "<PARAM_LINK from='dsp.input0' to='copy'/></MODEL>");
    EXPECT_FALSE(LoadModelFile(path.c_str(), model, &log));
    EXPECT_EQ(nullptr, model.GetObjects().Find("dsp.input0"));
}

TEST_F(PluginSkinLoadingTest, FailedPreParseStopsWithoutTheFatalMessage)
{
    // The PARAM element is never closed. The plug-in loader gives up in its first pass, before
    // plug-in objects are added and before the full parse could log its fatal message.
    const std::string path = Write("<MODEL><PARAM id='a'></MODEL>");
    EXPECT_FALSE(
        LoadPluginModel(path.c_str(), model, connections, &log, nullptr, nullptr, nullptr));
    EXPECT_FALSE(HasMessage("Fatal error: model parsing failed"));
    EXPECT_EQ(nullptr, model.GetObjects().Find("dsp.input0"));

    log.Clear();
    // The same file given to the plain loader does end in the fatal message. The log was cleared
    // so that the match can come from this load alone.
    SkinEngine::CSkinModel other(&timer, nullptr, &log);
    EXPECT_FALSE(LoadModelFile(path.c_str(), other, &log));
    EXPECT_TRUE(HasMessage("Fatal error: model parsing failed"));
}

// A model file is outside input as a skin is: a start tag the reader would build at a cost far
// beyond any model (20,000 bindings and prefixed attributes of one name) is refused before it is
// read, in the pre-parse, with a message naming the bound.
TEST_F(PluginSkinLoadingTest, HostileStartTagsInTheModelAreRefusedBeforeTheyAreRead)
{
    std::string text = "<MODEL";
    // Every prefix gets its own namespace, such as p0 bound to u0, so the attributes p0:a, p1:a
    // and so on are distinct names although their local part is the same.
    for (int i = 0; i < 20000; ++i)
        text += " xmlns:p" + std::to_string(i) + "='u" + std::to_string(i) + "'";
    text += "><PARAM id='a'";
    for (int i = 0; i < 20000; ++i)
        text += " p" + std::to_string(i) + ":a=''";
    text += "/></MODEL>";
    const std::string path = Write(text);
    // Processor time of this thread is measured instead of elapsed time, so a busy machine does
    // not fail the test.
    const double started = OrvexTest::ThreadCpuSeconds();
    EXPECT_FALSE(
        LoadPluginModel(path.c_str(), model, connections, &log, nullptr, nullptr, nullptr));
    EXPECT_LT(OrvexTest::ThreadCpuSeconds() - started, 2.0);
    bool named = false;
    for (int i = 0; i < log.GetEntriesCount(); ++i)
        named = named || std::strstr(log.GetEntry(i)->text.GetString(),
                                     "more than 512 attributes in one start tag") != nullptr;
    EXPECT_TRUE(named);
    EXPECT_EQ(nullptr, model.GetObjects().Find("a"));
}

// The model's load is an opening as a skin's is: held to its processor time (lowered here to
// none), refused naming the bound, with or without the plug-in's objects.
TEST_F(PluginSkinLoadingTest, TheModelsLoadIsHeldToItsProcessorTime)
{
    std::string text = "<MODEL>";
    // Identifiers run from p0 to p1999. The last one is looked up afterwards to show that the load
    // did not reach the end.
    for (int i = 0; i < 2000; ++i)
        text += "<PARAM id='p" + std::to_string(i) + "'/>";
    const std::string path = Write(text + "</MODEL>");
    for (const bool plain : {false, true})
    {
        SCOPED_TRACE(plain ? "the model file alone" : "with the plug-in's objects");
        log.Clear();
        // Each round gets a new model, so objects from one loader cannot affect the other.
        SkinEngine::CSkinModel loaded(&timer, nullptr, &log);
        // The closing 0.0 is the limit in seconds, which reappears in the message as "more than 0
        // seconds".
        const bool result = plain ? LoadModelFile(path.c_str(), loaded, &log, 0.0)
                                  : LoadPluginModel(path.c_str(), loaded, connections, &log,
                                                    nullptr, nullptr, nullptr, 0.0);
        EXPECT_FALSE(result);
        bool named = false;
        for (int i = 0; i < log.GetEntriesCount(); ++i)
            named = named || std::strstr(log.GetEntry(i)->text.GetString(),
                                         "more than 0 seconds of processor time in one "
                                         "opening) (model.model)") != nullptr;
        EXPECT_TRUE(named);
        EXPECT_EQ(nullptr, loaded.GetObjects().Find("p1999"));
        loaded.Clear();
    }
    // At its real bound the same model loads.
    log.Clear();
    // No limit is passed here, so the loader's default applies to the file that was just refused.
    EXPECT_TRUE(LoadPluginModel(path.c_str(), model, connections, &log, nullptr, nullptr, nullptr));
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests

/*
 * Tests the plug-in's holder of skin models: each instance loads its own model, instances with the
 * same shared file use one shared model, and they all run on one loop thread. Handing over
 * connections triggers the load, and withdrawing them or destroying the instance releases what it
 * held. Tests write model files into a temporary data folder, connect instances to it, and reach
 * into the models through helpers that run on the loop thread. The counts of loop holders and
 * shared models are static, so an instance left alive by one test would disturb the numbers
 * another expects.
 */
#include "audio/plugin/gui/CAudioPluginModel.h"

#include "../../PluginTestSupport.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinModel.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "core/Serialization/CMemDataObject.h"
#include "effects/phaser/CPhaser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

using SkinEngine::FindDynamicObject;
using SkinEngine::TParamObject;

// Runs a function on a plug-in model's loop thread and waits, as the model's own bodies do.
class CFunctionCommand : public Core::ICommand
{
public:
    explicit CFunctionCommand(std::function<void()> function) : function(std::move(function)) {}
    void Execute() override { function(); }

private:
    std::function<void()> function;
};

// Waits until the function has run, which is why callers can capture local variables by reference
// and why the command can live on the stack, with false telling the loop not to delete it. Without
// a loop the assertion returns from this helper alone: the function is not run and the calling
// test carries on.
void OnLoop(CAudioPluginModel& model, std::function<void()> function)
{
    ASSERT_NE(nullptr, model.GetMessageLoop());
    CFunctionCommand command(std::move(function));
    model.GetMessageLoop()->InvokeSync(&command, false);
}

// A listener that may be notified on the loop thread.
class CAtomicCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    // Atomic because the loop thread may increment it while the test thread reads it.
    std::atomic<int> count{0};
};

// Tells whether a stream holds an item: it is read only when present.
class CItemProbe : public Serialization::IDeSerialize
{
public:
    // The content is ignored; being called at all is the answer.
    bool DeSerialize(const Serialization::IReadDataStream&) override
    {
        found = true;
        return true;
    }
    bool found = false;
};

bool HasItem(const Serialization::IReadDataStream& stream, const char* name)
{
    CItemProbe probe;
    stream.ReadObject(name, probe);
    return probe.found;
}

// A data folder with a "Model" folder and data paths over it.
class CDataFolder
{
public:
    // Creates the folder but no files, so a test can choose to have a model file, a shared file,
    // both or neither. The connections point to this object's own paths, so a copy would still
    // refer to the original's; keep it in place and alive while models use it.
    CDataFolder()
    {
        mkdir(folder.Path("Model").c_str(), 0755);
        paths.SetData(folder.path.c_str());
        connections.dataPaths = &paths;
    }
    void WriteModel(const std::string& text) { WriteFile(paths.GetModelFilePath(), text); }
    void WriteShared(const std::string& text) { WriteFile(paths.GetSharedModelFilePath(), text); }

    CTempFolder folder;
    CTestFilePaths paths;
    CGUIConnections connections;
};

// A freshly loaded "zoom" is 2, which lets tests tell a new load from a restored value. Being
// listed as persistent makes it part of the saved state.
const char* const ModelFile = "<MODEL><PARAM id='zoom' max='10' default='2'/>"
                              "<PERSISTENT_PARAMS param_ids='zoom'/></MODEL>";
// The model's id serves as prefix, so instances see the exposed parameter as "shared.theme".
const char* const SharedFile = "<MODEL id='shared'><PARAM id='theme' max='4'/>"
                               "<EXPOSED_OBJECTS object_ids='theme'/></MODEL>";

// Gives -1 when there is no loop or no such parameter. The parameter is looked up on every call
// because a reload replaces the instance's model, and a pointer kept from before would be stale.
float ParamValue(CAudioPluginModel& model, const char* id)
{
    float value = -1.0f;
    OnLoop(model,
           [&]
           {
               auto* param =
                   FindDynamicObject<TParamObject>(model.GetModel()->GetObjects(), id, false);
               if (param != nullptr)
                   value = param->GetValue();
           });
    return value;
}

void SetParamValue(CAudioPluginModel& model, const char* id, float value)
{
    OnLoop(model,
           [&]
           {
               auto* param =
                   FindDynamicObject<TParamObject>(model.GetModel()->GetObjects(), id, false);
               // A failed assertion leaves the lambda only, so the test records the failure and
               // continues with the value unset.
               ASSERT_NE(nullptr, param);
               param->SetValue(value);
           });
}

TEST(CAudioPluginModel, ConstructionStartsNoThreadAndHoldsNoModel)
{
    // The count is compared with its earlier value, so the check is about this construction alone.
    const int holders = CAudioPluginModel::TMessageLoop::GetHoldersCount();
    CAudioPluginModel model;
    EXPECT_EQ(nullptr, model.GetModel());
    EXPECT_EQ(nullptr, model.GetSharedModel());
    EXPECT_EQ(nullptr, model.GetMessageLoop());
    EXPECT_EQ(holders, CAudioPluginModel::TMessageLoop::GetHoldersCount());
    // Starts with text so that the empty result proves the call overwrites it.
    Core::CCharString path("x");
    model.GetModelFilePath(path);
    EXPECT_STREQ("", path.GetString());
}

TEST(CAudioPluginModel, ModelsLoadOnOneSharedLoopThreadThatEndsWithTheLastHolder)
{
    CDataFolder data;
    data.WriteModel(ModelFile);
    // Held by pointers so that the test can end the instances one at a time.
    auto first = std::make_unique<CAudioPluginModel>();
    auto second = std::make_unique<CAudioPluginModel>();
    first->SetGUIConnections(&data.connections);
    second->SetGUIConnections(&data.connections);

    ASSERT_NE(nullptr, first->GetModel());
    ASSERT_NE(nullptr, second->GetModel());
    // Models are separate for each instance, while the loop compared below is the same object for
    // both.
    EXPECT_NE(first->GetModel(), second->GetModel());
    System::CMessageLoopThread* loop = first->GetMessageLoop();
    EXPECT_EQ(loop, second->GetMessageLoop());
    EXPECT_FALSE(loop->IsLoopThread());
    EXPECT_EQ(2, CAudioPluginModel::TMessageLoop::GetHoldersCount());
    // The skin models run their timers and hand their work to the loop.
    OnLoop(*first,
           [&]
           {
               EXPECT_TRUE(loop->IsLoopThread());
               EXPECT_EQ(loop, first->GetModel()->GetThreadInvoker());
               EXPECT_EQ(&loop->GetTimerSerializer(), first->GetModel()->GetTimerProvider());
           });
    EXPECT_EQ(2.0f, ParamValue(*first, "zoom"));

    first.reset();
    // One holder remains, so the loop survives the first instance. Once the second is gone,
    // peeking gives null.
    EXPECT_EQ(loop, CAudioPluginModel::TMessageLoop::PeekInstance());
    second.reset();
    EXPECT_EQ(0, CAudioPluginModel::TMessageLoop::GetHoldersCount());
    EXPECT_EQ(nullptr, CAudioPluginModel::TMessageLoop::PeekInstance());

    // A later model starts a loop of its own.
    CAudioPluginModel third;
    // The new loop's address is not compared with the old one, since freed memory may be reused;
    // that its thread is active is what counts.
    third.SetGUIConnections(&data.connections);
    ASSERT_NE(nullptr, third.GetMessageLoop());
    EXPECT_TRUE(third.GetMessageLoop()->IsThreadActive());
    EXPECT_NE(nullptr, third.GetModel());
}

TEST(CAudioPluginModel, InstancesShareTheSharedModelUntilTheLastReleasesIt)
{
    CDataFolder data;
    // The link needs "shared.theme" to exist already, so this model can load only after the shared
    // model has been loaded and mirrored.
    data.WriteModel("<MODEL><PARAM id='copy' max='4'/>"
                    "<PARAM_LINK from='shared.theme' to='copy'/></MODEL>");
    data.WriteShared(SharedFile);
    const char* path = data.paths.GetSharedModelFilePath();

    auto first = std::make_unique<CAudioPluginModel>();
    auto second = std::make_unique<CAudioPluginModel>();
    first->SetGUIConnections(&data.connections);
    second->SetGUIConnections(&data.connections);
    ASSERT_NE(nullptr, first->GetSharedModel());
    EXPECT_EQ(first->GetSharedModel(), second->GetSharedModel());
    // Two instances hold two references to a single cached model, which is found by its file path.
    EXPECT_EQ(2, CAudioPluginModel::GetSharedModelReferences(path));
    EXPECT_EQ(1, CAudioPluginModel::GetSharedModelsCount());

    // The per-instance model sees the shared model's objects, as the very same objects.
    OnLoop(*first,
           [&]
           {
               auto* theme = FindDynamicObject<TParamObject>(first->GetSharedModel()->GetObjects(),
                                                             "theme", false);
               ASSERT_NE(nullptr, theme);
               EXPECT_EQ(theme, FindDynamicObject<TParamObject>(first->GetModel()->GetObjects(),
                                                                "shared.theme", false));
               // Set through the first instance's shared model, the 3 must arrive in the second
               // instance's "copy" by way of that instance's own link.
               theme->SetValue(3.0f);
           });
    EXPECT_EQ(3.0f, ParamValue(*second, "copy"));

    // A second connection reloads the per-instance model and keeps the shared one.
    SkinEngine::ISkinModel* shared = first->GetSharedModel();
    // Connecting again must not add a reference: the count stays at 2, and the shared model stays
    // the same object.
    first->SetGUIConnections(&data.connections);
    EXPECT_EQ(shared, first->GetSharedModel());
    EXPECT_EQ(2, CAudioPluginModel::GetSharedModelReferences(path));
    EXPECT_NE(nullptr, first->GetModel());

    first.reset();
    // The count drops from 2 to 1, and the check below shows that the shared parameter is still
    // there for the remaining instance.
    EXPECT_EQ(1, CAudioPluginModel::GetSharedModelReferences(path));
    OnLoop(*second,
           [&]
           {
               EXPECT_NE(nullptr, FindDynamicObject<TParamObject>(
                                      second->GetSharedModel()->GetObjects(), "theme", false));
           });
    // Withdrawn connections release the models once; destruction then has nothing to release.
    second->SetGUIConnections(nullptr);
    EXPECT_EQ(nullptr, second->GetSharedModel());
    EXPECT_EQ(nullptr, second->GetModel());
    EXPECT_EQ(0, CAudioPluginModel::GetSharedModelsCount());
    second.reset();
    EXPECT_EQ(0, CAudioPluginModel::GetSharedModelsCount());
}

TEST(CAudioPluginModel, ModelChangesReachThePluginModelEvents)
{
    CDataFolder data;
    data.WriteModel("<MODEL><PARAM id='zoom' max='10'/><PARAM id='quiet' max='10'/>"
                    "<PERSISTENT_PARAMS param_ids='zoom;quiet'/></MODEL>");
    CAudioPluginModel model;
    model.SetGUIConnections(&data.connections);
    ASSERT_NE(nullptr, model.GetModel());
    CAtomicCounter persistent, notifying;
    model.GetPersistentChangedEventProvider().AddListener(&persistent);
    model.GetNotifyingPersistentChangedEventProvider().AddListener(&notifying);
    SetParamValue(model, "zoom", 5.0f);
    // The value was set through a call that waits for the loop, so the count can be read right
    // away. One change gives exactly one notification.
    EXPECT_EQ(1, persistent.count.load());
    // The counters are declared after the model and therefore destroyed before it, so they must be
    // removed while they still exist.
    model.GetPersistentChangedEventProvider().RemoveListener(&persistent);
    model.GetNotifyingPersistentChangedEventProvider().RemoveListener(&notifying);
}

TEST(CAudioPluginModel, StateRoundTripsThroughTheModelsNamedItem)
{
    CDataFolder data;
    data.WriteModel(ModelFile);
    CAudioPluginModel model;
    model.SetGUIConnections(&data.connections);
    ASSERT_NE(nullptr, model.GetModel());
    // The value goes from 7, which is saved, to 1 and back to 7. The step to 1 makes a restore
    // that does nothing visible.
    SetParamValue(model, "zoom", 7.0f);

    Serialization::CMemDataObject state;
    EXPECT_TRUE(model.Serialize(state));
    SetParamValue(model, "zoom", 1.0f);
    EXPECT_TRUE(model.DeSerialize(state));
    EXPECT_EQ(7.0f, ParamValue(model, "zoom"));

    // The item is named after the skin model, "model" when it has none.
    EXPECT_TRUE(HasItem(state, "model"));

    // A stream without the item leaves the model as it is.
    Serialization::CMemDataObject empty;
    // A stream without the item counts as success, so state saved without a model can still be
    // loaded.
    EXPECT_TRUE(model.DeSerialize(empty));
    EXPECT_EQ(7.0f, ParamValue(model, "zoom"));

    // New connections load the model afresh.
    model.SetGUIConnections(&data.connections);
    // The result is the file's default of 2, not the restored 7: values do not carry over to a
    // reloaded model.
    EXPECT_EQ(2.0f, ParamValue(model, "zoom"));
}

TEST(CAudioPluginModel, CoreStoresTheModelStateInTheInstanceState)
{
    CDataFolder data;
    data.WriteModel(ModelFile);
    CTestStaticSettings settings(data.folder.path.c_str(), data.folder.path.c_str());
    // The plain pointer is kept so that the test can look at the model after passing it to the
    // core. The test does not delete it.
    CAudioPluginModel* model = new CAudioPluginModel();
    CAudioPluginInternalsBase core(new PluginsFilters::CPhaser(), 50.0, nullptr, nullptr, &settings,
                                   model);
    // Host parameters are built from the core's own infos, so the core has to exist first, and
    // they are handed back to it when connecting.
    CHostParams inputs(core.GetInputParamInfos());
    CHostParams outputs(core.GetOutputParamInfos());
    // This is the step that gives the model its connections, and so its skin model; the assertion
    // that follows depends on it.
    core.InitConnections(&inputs, &outputs);
    ASSERT_NE(nullptr, model->GetModel());
    SetParamValue(*model, "zoom", 9.0f);

    char* text = nullptr;
    ASSERT_TRUE(core.SaveState(text));
    // The caller owns the returned text. It is copied before being freed with delete[], because it
    // is used again for loading.
    const std::string saved(text);
    delete[] text;
    // "model", then the skin model's name, then its "state".
    const size_t at = saved.find("<model>");
    ASSERT_NE(std::string::npos, at) << saved;
    // The search resumes one character after the first match, so it finds a second, later element
    // of the same name: one for the section and one for the unnamed skin model inside it.
    EXPECT_NE(std::string::npos, saved.find("<model>", at + 1)) << saved;
    EXPECT_NE(std::string::npos, saved.find("<state>", at)) << saved;

    // Moves the value away from the saved 9, so that reading 9 after loading can only come from
    // the state.
    SetParamValue(*model, "zoom", 0.0f);
    EXPECT_TRUE(core.LoadState(saved.c_str(), static_cast<int>(saved.size())));
    EXPECT_EQ(9.0f, ParamValue(*model, "zoom"));
    // Releasing the core's connections also takes the skin model away, though the model object
    // itself can still be queried.
    core.ReleaseConnections();
    EXPECT_EQ(nullptr, model->GetModel());
}

TEST(CAudioPluginModel, ModelFilesThatDoNotLoadLeaveNoModel)
{
    // The last case is well formed but gives two parameters the same identifier, so it is refused
    // for its content and not its syntax.
    struct CCase
    {
        const char* name;
        const char* text; // null: no file
    } cases[] = {
        {"missing file", nullptr},
        {"not well formed", "<MODEL><PARAM id='zoom'"},
        {"duplicate identifier", "<MODEL><PARAM id='a'/><PARAM id='a'/></MODEL>"},
    };
    for (const CCase& c : cases)
    {
        // A new folder for each case keeps one case's file from being found by the next.
        CDataFolder data;
        if (c.text != nullptr)
            data.WriteModel(c.text);
        CAudioPluginModel model;
        model.SetGUIConnections(&data.connections);
        EXPECT_EQ(nullptr, model.GetModel()) << c.name;
        Serialization::CMemDataObject state;
        // Having no model is not an error when saving or loading: both calls succeed, and the
        // stream simply gets no "model" item.
        EXPECT_TRUE(model.Serialize(state)) << c.name;
        EXPECT_FALSE(HasItem(state, "model")) << c.name;
        EXPECT_TRUE(model.DeSerialize(state)) << c.name;
    }
    // No file at all asks nothing of the loop.
    CDataFolder data;
    CAudioPluginModel model;
    model.SetGUIConnections(&data.connections);
    EXPECT_EQ(nullptr, model.GetMessageLoop());
}

TEST(CAudioPluginModel, SharedModelThatFailsIsNotCachedAndIsTriedAgain)
{
    CDataFolder data;
    // The text breaks off inside a tag, so the shared model cannot be parsed.
    data.WriteShared("<MODEL><PARAM id='theme'");
    CAudioPluginModel first;
    first.SetGUIConnections(&data.connections);
    EXPECT_EQ(nullptr, first.GetSharedModel());
    // A failed load leaves no entry behind; otherwise the corrected file would not be read later.
    EXPECT_EQ(0, CAudioPluginModel::GetSharedModelsCount());

    data.WriteShared(SharedFile);
    CAudioPluginModel second;
    second.SetGUIConnections(&data.connections);
    EXPECT_NE(nullptr, second.GetSharedModel());
    // Only the second instance counts here, since the first one's failed attempt took no
    // reference.
    EXPECT_EQ(1, CAudioPluginModel::GetSharedModelReferences(data.paths.GetSharedModelFilePath()));
    // The first instance's second connection tries again too.
    first.SetGUIConnections(&data.connections);
    // After reconnecting, the first instance receives the model the second already loaded, which
    // brings the count to 2.
    EXPECT_EQ(second.GetSharedModel(), first.GetSharedModel());
    EXPECT_EQ(2, CAudioPluginModel::GetSharedModelReferences(data.paths.GetSharedModelFilePath()));
}

TEST(CAudioPluginModel, InstancesOnSeveralThreadsShareOneLoop)
{
    CDataFolder data;
    data.WriteModel(ModelFile);
    data.WriteShared(SharedFile);
    const int threads = 4;
    // Sized before the threads start, so it never reallocates, and each worker touches just its
    // own element. That is why no lock is needed around it.
    std::vector<std::unique_ptr<CAudioPluginModel>> models(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(
            [&, i]
            {
                // Construction, loading, saving and restoring overlap on four threads, so the loop
                // and the shared model may be requested by several instances at the same moment.
                models[i] = std::make_unique<CAudioPluginModel>();
                models[i]->SetGUIConnections(&data.connections);
                Serialization::CMemDataObject state;
                models[i]->Serialize(state);
                models[i]->DeSerialize(state);
            });
    // Results are compared only after joining, when no worker can still be writing to the vector.
    for (auto& worker : workers)
        worker.join();
    for (int i = 0; i < threads; ++i)
    {
        EXPECT_NE(nullptr, models[i]->GetModel());
        EXPECT_EQ(models[0]->GetMessageLoop(), models[i]->GetMessageLoop());
        EXPECT_EQ(models[0]->GetSharedModel(), models[i]->GetSharedModel());
    }
    // Four instances must hold exactly four references, however their loads interleaved.
    EXPECT_EQ(threads,
              CAudioPluginModel::GetSharedModelReferences(data.paths.GetSharedModelFilePath()));
    // The threads have been joined, so dropping them is allowed; destroying a joinable thread
    // would terminate the program.
    workers.clear();
    // The instances are released concurrently as well. The index is captured by value because the
    // loop variable changes while the workers run.
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([&, i] { models[i].reset(); });
    for (auto& worker : workers)
        worker.join();
    // Whichever instance goes last must end the loop and drop the shared model, so both counts are
    // back at zero.
    EXPECT_EQ(0, CAudioPluginModel::TMessageLoop::GetHoldersCount());
    EXPECT_EQ(0, CAudioPluginModel::GetSharedModelsCount());
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests

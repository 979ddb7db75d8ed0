/*
 * Holds the skin models of one plug-in instance and moves the work on them to one message-loop
 * thread. SetGUIConnections, the state calls and the destructor hand a private body to that loop
 * and wait for it; the bodies create, read, write or delete the models. Shared models sit in a
 * static cache with reference counts, so instances that name the same path use one object. The
 * shared model loads first, because loading the per-instance model takes it as an argument. Two
 * relay commands pass changes of both models on to this object's own events.
 */
#include "audio/plugin/gui/CAudioPluginModel.h"

#include "SkinEngine/CSkinModel.h"
#include "audio/plugin/IAudioPluginDataPath.h"
#include "audio/plugin/RefusedDocumentNotice.h"
#include "audio/plugin/gui/PluginSkinLoading.h"
#include "core/Core/CFilePath.h"
#include "core/Core/TArgCommandWrapper.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

// The message type that makes a load count as refused; messages of other types in the log do not
// stop it.
const int ErrorMessageType = 0;

// Writing and reading both take the item name from here, so they must agree: a model whose name
// changes between the two no longer finds its saved state. A null and an empty name both give
// "model".
const char* StateItemName(const SkinEngine::ISkinModel& model)
{
    const char* name = model.GetName();
    return name != nullptr && name[0] != 0 ? name : "model";
}

} // namespace

// A shared skin model and the number of plug-in models that hold it.
class CAudioPluginModel::CSharedModelEntry
{
public:
    // The count starts at 1 for the instance that creates the entry; LoadSharedModel calls
    // AddReference only when it finds an existing one.
    explicit CSharedModelEntry(SkinEngine::CSkinModel* model) : model(model), references(1) {}

    // A copy would delete the same model a second time.
    CSharedModelEntry(const CSharedModelEntry&) = delete;
    CSharedModelEntry& operator=(const CSharedModelEntry&) = delete;

    void AddReference() { ++references; }
    // Drops one reference; the last deletes the model and the entry.
    void Release()
    {
        if (--references == 0)
            delete this;
    }
    SkinEngine::CSkinModel* GetModel() const { return model; }
    int GetReferences() const { return references; }

private:
    // Private, so an entry can end only through Release and cannot live on the stack.
    ~CSharedModelEntry() { delete model; }

    SkinEngine::CSkinModel* model;
    int references;
};

// The shared models by the exact text of their file path. The cache lives as long as the module
// and is used only on the message-loop thread, one loop at a time.
CAudioPluginModel::TSharedModels& CAudioPluginModel::SharedModelCache()
{
    static TSharedModels cache;
    return cache;
}

CAudioPluginModel::CAudioPluginModel()
    : model(nullptr), sharedModel(nullptr), connections(), messageLoop(), modelPath(),
      sharedModelPath(), persistentChanged(),
      persistentRelay(this, &CAudioPluginModel::NotifyPersistentChanged),
      notifyingPersistentChanged(),
      notifyingRelay(this, &CAudioPluginModel::NotifyNotifyingPersistentChanged)
{
}

CAudioPluginModel::~CAudioPluginModel()
{
    // The test keeps an instance without a model from acquiring the loop just to release nothing.
    // The per-instance model goes first, as it was loaded with the shared one.
    if (model != nullptr)
        RunOnLoop(&CAudioPluginModel::ReleaseModel);
    if (sharedModel != nullptr)
        RunOnLoop(&CAudioPluginModel::ReleaseSharedModel);
}

const SkinEngine::ISkinModel* CAudioPluginModel::GetConstModel() const
{
    return model;
}

SkinEngine::ISkinModel* CAudioPluginModel::GetModel()
{
    return model;
}

const SkinEngine::ISkinModel* CAudioPluginModel::GetConstSharedModel() const
{
    return sharedModel;
}

SkinEngine::ISkinModel* CAudioPluginModel::GetSharedModel()
{
    return sharedModel;
}

Core::IEventProvider& CAudioPluginModel::GetPersistentChangedEventProvider()
{
    return persistentChanged;
}

Core::IEventProvider& CAudioPluginModel::GetNotifyingPersistentChangedEventProvider()
{
    return notifyingPersistentChanged;
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (model != nullptr)
    {
        System::CMessageLoopThread* loop = messageLoop.GetInstance();
        typedef Core::TConstArgCommand<CAudioPluginModel, Serialization::IWriteDataStream&> TWrite;
        Core::TArgCommandWrapper<TWrite> body(TWrite(this, &CAudioPluginModel::WriteModelState),
                                              stream);
        // The body lives on this stack, so false leaves its deletion to this scope; the waiting
        // call keeps it and the stream alive until the loop has finished with them.
        loop->InvokeSync(&body, false);
    }
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (model != nullptr)
    {
        System::CMessageLoopThread* loop = AcquireLoop();
        typedef Core::TArgCommand<CAudioPluginModel, const Serialization::IReadDataStream&> TRead;
        Core::TArgCommandWrapper<TRead> body(TRead(this, &CAudioPluginModel::ReadModelState),
                                             stream);
        loop->InvokeSync(&body, false);
    }
    return true;
}

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const
{
    path.SetString("");
    if (connections.GetDataPaths() != nullptr)
        path.SetString(connections.GetDataPaths()->GetModelFilePath());
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const
{
    path.SetString("");
    if (connections.GetDataPaths() != nullptr)
        path.SetString(connections.GetDataPaths()->GetSharedModelFilePath());
}

void CAudioPluginModel::SetGUIConnections(IPluginGUIConnections* given)
{
    // Copied before the loads, which take their paths and data from connections. The releases
    // below do not need them: the shared entry is found by the stored sharedModelPath.
    connections.CopyFrom(given);
    if (given != nullptr)
    {
        LoadSharedModelIfNeeded();
        ReloadModel();
        return;
    }
    if (model != nullptr)
        RunOnLoop(&CAudioPluginModel::ReleaseModel);
    if (sharedModel != nullptr)
        RunOnLoop(&CAudioPluginModel::ReleaseSharedModel);
}

System::CMessageLoopThread* CAudioPluginModel::GetMessageLoop() const
{
    // Asks first because GetInstance on its own acquires the loop, which is how AcquireLoop works.
    return messageLoop.IsAcquired() ? messageLoop.GetInstance() : nullptr;
}

int CAudioPluginModel::GetSharedModelsCount()
{
    return static_cast<int>(SharedModelCache().size());
}

int CAudioPluginModel::GetSharedModelReferences(const char* path)
{
    // A std::string key must not be built from null, so null is looked up as the empty path.
    auto found = SharedModelCache().find(path != nullptr ? path : "");
    if (found == SharedModelCache().end())
        return 0;
    return found->second->GetReferences();
}

System::CMessageLoopThread* CAudioPluginModel::AcquireLoop()
{
    return messageLoop.GetInstance();
}

void CAudioPluginModel::RunOnLoop(void (CAudioPluginModel::*body)())
{
    // The command is allocated here and passed with true, which hands over its deletion; the
    // stack-held bodies of the state calls pass false.
    AcquireLoop()->InvokeSync(new Core::TCommand<CAudioPluginModel>(this, body), true);
}

void CAudioPluginModel::LoadSharedModelIfNeeded()
{
    // A held shared model stays even if the new connections name another path, and sharedModelPath
    // keeps the key it was loaded under.
    if (sharedModel != nullptr)
        return;
    Core::CCharString path;
    GetSharedModelFilePath(path);
    if (path.GetLength() > 0 && Core::CFilePath::Exists(path.GetString()))
        RunOnLoop(&CAudioPluginModel::LoadSharedModel);
}

void CAudioPluginModel::ReloadModel()
{
    // Released before the path is checked, so an empty path or a missing file leaves no model
    // instead of the previous one.
    if (model != nullptr)
        RunOnLoop(&CAudioPluginModel::ReleaseModel);
    Core::CCharString path;
    GetModelFilePath(path);
    if (path.GetLength() > 0 && Core::CFilePath::Exists(path.GetString()))
        RunOnLoop(&CAudioPluginModel::LoadModel);
}

void CAudioPluginModel::LoadModel()
{
    System::CMessageLoopThread* loop = AcquireLoop();
    System::CTimerSerializer& timers = loop->GetTimerSerializer();
    model = new SkinEngine::CSkinModel(&timers, loop, nullptr);
    GetModelFilePath(modelPath);

    CoreUtilities::CMemMessageLog log;
    model->SetMessageLog(&log);
    LoadPluginModel(modelPath.GetString(), *model, connections, &log, &persistentRelay,
                    &notifyingRelay, sharedModel);
    timers.RestartTimers();

    // The load is judged by the errors it logged, not by the parser's answer.
    if (log.GetMessagesCountOfType(ErrorMessageType) > 0)
    {
        ReportRefusedModel("Model file", modelPath.GetString(), log);
        delete model;
        model = nullptr;
        return;
    }
    // Added only once the load is accepted, so the refusal branch above can delete the model
    // without removing these two listeners.
    model->GetNotifyingPersistentChangedEventProvider().AddListener(&notifyingRelay);
    model->GetPersistentChangedEventProvider().AddListener(&persistentRelay);
    // The log ends with this function while the model lives on, so the pointer must be cleared.
    model->SetMessageLog(nullptr);
}

void CAudioPluginModel::ReleaseModel()
{
    if (model != nullptr)
    {
        model->GetPersistentChangedEventProvider().RemoveListener(&persistentRelay);
        model->GetNotifyingPersistentChangedEventProvider().RemoveListener(&notifyingRelay);
        delete model;
    }
    model = nullptr;
    modelPath.SetString("");
}

void CAudioPluginModel::LoadSharedModel()
{
    System::CMessageLoopThread* loop = AcquireLoop();
    // Kept in the member because ReleaseSharedModel later needs the same text as its cache key.
    GetSharedModelFilePath(sharedModelPath);
    const std::string key(sharedModelPath.GetString());
    auto& cache = SharedModelCache();
    auto found = cache.find(key);
    if (found != cache.end())
    {
        // For two instances with one path, the first creates the entry with count 1 and the second
        // raises it to 2 without reading the file.
        CSharedModelEntry* entry = found->second;
        entry->AddReference();
        sharedModel = entry->GetModel();
    }
    else
    {
        System::CTimerSerializer& timers = loop->GetTimerSerializer();
        CSharedModelEntry* entry =
            new CSharedModelEntry(new SkinEngine::CSkinModel(&timers, loop, nullptr));
        CoreUtilities::CMemMessageLog log;
        entry->GetModel()->SetMessageLog(&log);
        LoadModelFile(key.c_str(), *entry->GetModel(), &log);
        timers.RestartTimers();
        if (log.GetMessagesCountOfType(ErrorMessageType) > 0)
        {
            ReportRefusedModel("Shared model file", key.c_str(), log);
            // Not cached: the next instance tries the file again.
            entry->Release();
            sharedModel = nullptr;
        }
        else
        {
            cache.emplace(key, entry);
            sharedModel = entry->GetModel();
            sharedModel->SetMessageLog(nullptr);
        }
    }
    if (sharedModel != nullptr)
    {
        // Each instance adds its own relays, on a cache hit too, so a change in the shared model
        // reaches every holder.
        sharedModel->GetPersistentChangedEventProvider().AddListener(&persistentRelay);
        sharedModel->GetNotifyingPersistentChangedEventProvider().AddListener(&notifyingRelay);
    }
}

// Call only while sharedModel is held. After a refused load sharedModelPath still names the file,
// and running this then could drop a reference that another instance took.
void CAudioPluginModel::ReleaseSharedModel()
{
    if (sharedModel != nullptr)
    {
        // The model may outlive this instance, so relays left in it would point to a destroyed
        // object.
        sharedModel->GetPersistentChangedEventProvider().RemoveListener(&persistentRelay);
        sharedModel->GetNotifyingPersistentChangedEventProvider().RemoveListener(&notifyingRelay);
    }
    sharedModel = nullptr;
    auto& cache = SharedModelCache();
    auto found = cache.find(sharedModelPath.GetString());
    if (found != cache.end())
    {
        CSharedModelEntry* entry = found->second;
        // At count 1 the Release below deletes the entry, so it leaves the map first, or the map
        // would keep a dangling pointer. At count 2 it stays and drops to 1.
        if (entry->GetReferences() == 1)
            cache.erase(found);
        entry->Release();
    }
    sharedModelPath.SetString("");
}

void CAudioPluginModel::WriteModelState(Serialization::IWriteDataStream& stream) const
{
    // Tested again on the loop thread, where models are made and deleted; the caller's own test
    // ran before the call was handed over.
    if (model == nullptr)
        return;
    stream.WriteObject(StateItemName(*model), *model);
    TellStateLeftOut(model->GetStateLeftOut(), toldLeftOut, true);
}

void CAudioPluginModel::ReadModelState(const Serialization::IReadDataStream& stream)
{
    if (model == nullptr)
        return;
    if (!stream.ReadObject(StateItemName(*model), *model))
    {
        Serialization::CMemDataObject empty;
        model->DeSerialize(empty);
    }
    TellStateLeftOut(model->GetStateLeftOut(), toldLeftOut, false);
}

// Both models carry the same relay, so a listener of this event is not told which of them changed.
void CAudioPluginModel::NotifyPersistentChanged()
{
    persistentChanged.Notify();
}

void CAudioPluginModel::NotifyNotifyingPersistentChanged()
{
    notifyingPersistentChanged.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

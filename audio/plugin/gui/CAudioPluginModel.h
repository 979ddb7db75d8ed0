#pragma once

#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/IAudioPluginModel.h"
#include "core/Core/CCharString.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "core/Core/TSingletonInstance.h"
#include "core/System/CCriticalSection.h"
#include "core/System/CMTEventProvider.h"
#include "core/System/CMessageLoopThread.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Orvex
{
namespace Core
{
class IEventProvider;
}
namespace SkinEngine
{
class ISkinModel;
class CSkinModel;
} // namespace SkinEngine

namespace Audio
{
namespace Plugin
{

// The skin model of one plug-in instance, independent of any editor window: a per-instance skin
// model loaded from the data folder's model file, and the shared skin model of the shared model
// file, one per file path for the whole process. The core owns one per instance and hands it the
// instance's connections (SetGUIConnections); the editor finds it through
// IPluginGUIConnections::GetPluginModel (dynamic_cast to this class), listens to its two events
// and mirrors its skin models' objects.
//
// Threads: every load, release, state read and state write runs on the process-wide message-loop
// thread, shared by all plug-in models (started by the first that needs it, stopped when the last
// holder is destroyed); the calling thread waits. The skin models belong to that thread. The two
// events may be listened to from any thread and are notified on the thread where the change
// happens (normally the loop thread).
class CAudioPluginModel : public IAudioPluginModel, public virtual Serialization::ISerializable
{
public:
    typedef Core::TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection>
        TMessageLoop;

    // No skin model, no connections, no thread started.
    CAudioPluginModel();
    // Releases both skin models on the loop, then its hold on the loop.
    ~CAudioPluginModel() override;

    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;

    // The per-instance and the shared skin model; null when absent. Use them on the loop thread.
    virtual const SkinEngine::ISkinModel* GetConstModel() const;
    virtual SkinEngine::ISkinModel* GetModel();
    virtual const SkinEngine::ISkinModel* GetConstSharedModel() const;
    virtual SkinEngine::ISkinModel* GetSharedModel();
    // Notified when a persistent object of either skin model, a published plug-in input or a
    // published MIDI setting changes.
    virtual Core::IEventProvider& GetPersistentChangedEventProvider();
    // Notified when a persistent object registered with change notification, a published input
    // that is not of type 3 or a published MIDI setting changes.
    virtual Core::IEventProvider& GetNotifyingPersistentChangedEventProvider();

    // The state of the per-instance skin model, as the object item named after the skin model
    // ("model" when it has no name). Nothing is written or read without a model; both answer
    // true. A missing item lets the model read an empty stream.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The model file paths of the connected data paths, "" without them.
    virtual void GetModelFilePath(Core::CCharString& path) const;
    virtual void GetSharedModelFilePath(Core::CCharString& path) const;

    // With connections (borrowed until the next call): loads the shared model when none is held,
    // then (re)loads the per-instance model. With null: releases both.
    void SetGUIConnections(IPluginGUIConnections* connections) override;

    // The loop the models run on, null while this model has not acquired it.
    System::CMessageLoopThread* GetMessageLoop() const;

    // For checks: the number of shared-model cache entries, and the reference count of the
    // entry of path (0 when none). Call on the loop thread or while no loop runs.
    static int GetSharedModelsCount();
    static int GetSharedModelReferences(const char* path);

private:
    class CSharedModelEntry;
    typedef std::unordered_map<std::string, CSharedModelEntry*> TSharedModels;

    static TSharedModels& SharedModelCache();

    System::CMessageLoopThread* AcquireLoop();
    void RunOnLoop(void (CAudioPluginModel::*body)());
    void LoadSharedModelIfNeeded();
    void ReloadModel();

    // Loop-thread bodies.
    void LoadModel();
    void ReleaseModel();
    void LoadSharedModel();
    void ReleaseSharedModel();
    void WriteModelState(Serialization::IWriteDataStream& stream) const;
    void ReadModelState(const Serialization::IReadDataStream& stream);

    void NotifyPersistentChanged();
    void NotifyNotifyingPersistentChanged();

    SkinEngine::CSkinModel* model;
    SkinEngine::CSkinModel* sharedModel;
    CGUIConnections connections;
    mutable TMessageLoop messageLoop;
    // What was told of curves and surfaces left out of the model's state, each once.
    mutable std::unordered_set<std::string> toldLeftOut;
    Core::CCharString modelPath;
    Core::CCharString sharedModelPath;
    System::CMTEventProvider persistentChanged;
    Core::TCommand<CAudioPluginModel> persistentRelay;
    System::CMTEventProvider notifyingPersistentChanged;
    Core::TCommand<CAudioPluginModel> notifyingRelay;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

#pragma once

#include "core/Core/CEventProvider.h"

// Fakes shared by the plug-in core's tests: host-side parameters, a timer pumped by hand, a
// static configuration over paths the test chooses, and an editor object and
// plug-in model that record what they are given.

#include "TestFiles.h"
#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/CAudioPluginFilePathsBase.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/IAudioPluginModel.h"
#include "audio/plugin/IPluginGUI.h"
#include "core/Core/CCharString.h"
#include "core/Core/ICommand.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/System/ITimerProvider.h"
#include "datamodel/Objects/CCaptureParam.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::Audio::Plugin::Tests
{

// A listener that counts its calls and records a shared sequence of tags.
class CCountingListener : public Core::ICommand
{
public:
    explicit CCountingListener(std::vector<std::string>* log = nullptr, const char* tag = "")
        : log(log), tag(tag)
    {
    }
    void Execute() override
    {
        ++count;
        if (log != nullptr)
            log->push_back(tag);
    }
    int count = 0;

private:
    std::vector<std::string>* log;
    std::string tag;
};

// The host-side parameters: one CCaptureParam per description, each a copy of it.
class CHostParams : public IPluginParams
{
public:
    explicit CHostParams(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
        {
            auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
            param->GetInfo().CopyFrom(infos.GetAt(i));
            param->SetValue(infos.GetAt(i).GetDefault());
            params.push_back(std::move(param));
        }
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>&
    GetAt(int index) const override
    {
        return *params[index];
    }
    DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>&
    GetMutableAt(int index) override
    {
        return *params[index];
    }
    float Value(int index) const { return params[index]->GetValue(); }

    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
};

// A timer provider pumped by hand: Tick runs every registered command once.
class CManualTimerProvider : public System::ITimerProvider
{
public:
    void AddTimer(int periodMs, Core::ICommand* command) override
    {
        timers.emplace_back(periodMs, command);
    }
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override
    {
        Core::ICommand* target = command;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [target](const auto& t) { return t.second == target; }),
                     timers.end());
        if (deleteCommand)
        {
            delete command;
            command = nullptr;
        }
    }
    void Tick()
    {
        const auto current = timers;
        for (const auto& timer : current)
            timer.second->Execute();
    }
    std::vector<std::pair<int, Core::ICommand*>> timers;
};

// Data paths the test chooses.
class CTestFilePaths : public CAudioPluginFilePathsBase
{
public:
    void SetData(const char* folder) { SetDataFolder(folder); }
    void SetPreferences(const char* folder) { SetPreferencesFolder(folder); }
};

// A static configuration over test paths: the first LoadDefaultSettings loads, like the
// process-wide one.
class CTestStaticSettings : public CAudioPluginInternalsBase::IStaticSettings
{
public:
    CTestStaticSettings(const char* dataFolder = "", const char* preferencesFolder = "")
        : defaults(&paths, dataFolder)
    {
        paths.SetData(dataFolder);
        paths.SetPreferences(preferencesFolder);
        char* skin = nullptr;
        defaults.GetDefaultSkinFile(skin);
        defaults.SetSkinFile(skin);
        delete[] skin;
    }
    void LoadDefaultSettings(const CAudioPluginInternalsBase::TParamInfos* inputs,
                             const CAudioPluginInternalsBase::TParamInfos* outputs) override
    {
        ++loadCalls;
        if (loaded)
            return;
        loaded = true;
        defaults.SetParameterInfos(*inputs, *outputs);
        defaults.Load();
    }
    CAudioPluginDefaultSettings* GetDefaultSettings() override
    {
        if (!withDefaults)
            return nullptr;
        return &defaults;
    }
    IAudioPluginDataPath* GetDataPaths() override
    {
        if (!withPaths)
            return nullptr;
        return &paths;
    }

    CTestFilePaths paths;
    CAudioPluginDefaultSettings defaults;
    bool loaded = false;
    int loadCalls = 0;
    bool withDefaults = true;
    bool withPaths = true;
};

// An editor object that keeps a copy of its connections and one text of state ("skin").
class CRecordingGUI : public IPluginGUI
{
public:
    void SetGUIConnections(IPluginGUIConnections* given) override
    {
        connections.CopyFrom(given);
        ++connectionCalls;
    }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteString("skin", skin.GetString());
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        char* text = nullptr;
        if (stream.ReadString("skin", text))
            skin.Attach(text);
        else
            skin.SetString("default skin");
        ++reads;
        return true;
    }
    void OnIdle() override {}
    bool Open(void*) override { return false; }
    void Close() override {}
    void SetVisible(bool) override {}
    void SetBounds(const Core::C2DRectangle&) override {}
    void Repaint() override {}
    Core::C2DPoint GetSize() const override { return Core::C2DPoint(); }
    const char* GetInfoText() const override { return ""; }
    void* GetSystemHandle() const override { return nullptr; }
    Core::IEventProvider& GetSizeChangedEventProvider() override { return events; }
    Core::IEventProvider& GetStateChangedEventProvider() override { return events; }
    float GetOpacity() const override { return 1.0f; }
    Core::IEventProvider& GetOpacityChangedEventProvider() override { return events; }
    CGUIConnections connections;
    Core::CEventProvider events;
    Core::CCharString skin{"chosen skin"};
    int connectionCalls = 0;
    int reads = 0;
};

// A plug-in model that keeps a copy of its connections and one number of state.
class CRecordingModel : public IAudioPluginModel
{
public:
    void SetGUIConnections(IPluginGUIConnections* given) override { connections.CopyFrom(given); }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        if (!padding.empty() && !stream.WriteString("padding", padding.c_str()))
            return false;
        return stream.WriteInt("zoom", zoom);
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        zoom = 1;
        stream.ReadInt("zoom", zoom);
        return true;
    }
    CGUIConnections connections;
    int zoom = 3;
    // Written beside the number when not empty (a state as large as a test needs).
    std::string padding;
};

} // namespace Orvex::Audio::Plugin::Tests

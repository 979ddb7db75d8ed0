#pragma once

// The plug-in as a host runs it, for the targets that reach its editor: an instance of the core
// with its real editor and model over a data folder and a preferences folder of the process's
// own, the editor opened in a window of the offscreen display. Alerts are answered with their
// first button and file panels cancelled at once, as by a user who gives up; the factory default
// skin is small, so that a fallback to it costs little.

#include "tests/fuzz/FuzzSupport.h"

#include "tests/plugin/PluginTestSupport.h"

#include "SkinEngine/ui/CSkinUIBuilder.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/gui/CAudioPluginModel.h"
#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "core/Serialization/CMemDataObject.h"
#include "datamodel/Objects/CProductInfo.h"
#include "effects/phaser/CPhaser.h"

#include <AppKit/AppKit.h>
#include <AppKit/NSSavePanel.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFRunLoop.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

namespace Orvex::FuzzTests
{

inline NSInteger CancelPanel(NSSavePanel*, void*)
{
    return NSCancelButton;
}

inline void PumpRunLoop()
{
    for (int i = 0; i < 100; ++i)
    {
        if (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) != kCFRunLoopRunHandledSource)
            break;
    }
}

// The display, the host's window and the folders, made once per process: <scratch>/data with
// the factory default skin and the default skin's pictures (Skins/default), and
// <scratch>/preferences for global.pref.
class CEditorHost
{
public:
    static CEditorHost& Get()
    {
        static CEditorHost host;
        return host;
    }

    std::string SkinPath(const std::string& name) const { return dataFolder + "/Skins/" + name; }
    std::string WriteSkin(const std::string& name, const std::string& text) const
    {
        const std::string path = SkinPath(name);
        WriteFile(path, text);
        return path;
    }
    std::string GlobalPreferencesPath() const { return preferencesFolder + "/global.pref"; }

    NSAutoreleasePool* pool = nullptr;
    NSWindow* window = nullptr;
    std::string dataFolder;
    std::string preferencesFolder;

private:
    CEditorHost()
    {
        pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
        OrvexDisplaySetScreenSize(1440, 900);
        OrvexSetFilePanelResponder(&CancelPanel, nullptr);
        window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
            NSMakeRect(100, 100, 400, 300), NSTitledWindowMask, NSBackingStoreBuffered, YES);
        window->setReleasedWhenClosed(NO);
        SkinEngine::RegisterSkinUIBuilder();
        CScratchFolder& scratch = CScratchFolder::Get();
        dataFolder = scratch.Path("data");
        preferencesFolder = scratch.Path("preferences");
        mkdir(dataFolder.c_str(), 0700);
        mkdir((dataFolder + "/Skins").c_str(), 0700);
        mkdir(preferencesFolder.c_str(), 0700);
        symlink(ORVEX_SOURCE_DIR "/plugins/data/Skins/default", SkinPath("default").c_str());
        WriteSkin("default.xml", "<SKIN width=\"120\" height=\"80\"><TEXT string_id="
                                 "\"editor.preset_name\" width=\"100\"/></SKIN>");
    }
};

// One instance of the plug-in core with its editor and model, initialised as the adapter does;
// global.pref, when there is one, is read as the instance starts.
class CEditorInstance
{
public:
    CEditorInstance()
        : host(CEditorHost::Get()),
          settings(host.dataFolder.c_str(), host.preferencesFolder.c_str()),
          editor(new Audio::Plugin::CAudioPluginSkinGUI()),
          internals(new PluginsFilters::CPhaser(), 50.0, editor,
                    &product, &settings, new Audio::Plugin::CAudioPluginModel())
    {
        inputs = std::make_unique<Audio::Plugin::Tests::CHostParams>(
            internals.GetInputParamInfos());
        outputs = std::make_unique<Audio::Plugin::Tests::CHostParams>(
            internals.GetOutputParamInfos());
        bool applyDefaults = true;
        internals.SetSampleRate(44100.0, applyDefaults);
        internals.InitConnections(inputs.get(), outputs.get());
    }
    ~CEditorInstance()
    {
        editor->Close();
        PumpRunLoop();
        internals.ReleaseConnections();
    }
    CEditorInstance(const CEditorInstance&) = delete;
    CEditorInstance& operator=(const CEditorInstance&) = delete;

    // Opens the editor in the host's window: its skin choice with every fallback.
    bool Open() { return editor->Open(host.window->contentView()); }

    // What a user and a host do with a loaded skin: it is drawn, its timers run, the editor's
    // state and the whole instance state are saved and given back.
    void Exercise()
    {
        host.window->display();
        PumpRunLoop();
        Serialization::CMemDataObject state;
        if (editor->Serialize(state))
            editor->DeSerialize(state);
        char* saved = nullptr;
        if (internals.SaveState(saved) && saved != nullptr)
        {
            internals.LoadState(saved, static_cast<int>(std::strlen(saved)));
            delete[] saved;
        }
        host.window->display();
        PumpRunLoop();
    }

    CEditorHost& host;
    Audio::Plugin::Tests::CTestStaticSettings settings;
    DataModel::Objects::CProductInfo product{"Fuzz Phaser", "1.0", "(c) Fuzz",
                                             "https://fuzz.example"};
    Audio::Plugin::CAudioPluginSkinGUI* editor; // owned by the instance
    Audio::Plugin::CAudioPluginInternalsBase internals;
    std::unique_ptr<Audio::Plugin::Tests::CHostParams> inputs;
    std::unique_ptr<Audio::Plugin::Tests::CHostParams> outputs;
};

} // namespace Orvex::FuzzTests

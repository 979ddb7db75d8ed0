#pragma once

// The editor object in a window of the offscreen Cocoa stand-in: its connections over test
// objects (default settings over a data folder and a Preferences folder of the test's own, a
// plug-in state, a counting history), alerts and file panels answered by the test, and small
// skins written into the data folder.

#include "SkinEngine/ui/CSkinUIBuilder.h"
#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/CAudioPluginFilePathsBase.h"
#include "audio/plugin/IProgramName.h"
#include "audio/plugin/PluginFolders.h"
#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "datamodel/Objects/CProductInfo.h"
#include "tests/gui/native/CocoaTestSupport.h"
#include "tests/support/TestFolder.h"

#include <AppKit/NSSavePanel.h>
#include <CoreFoundation/CFRunLoop.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Orvex::Audio::Plugin::EditorTests
{

struct CShownAlert
{
    std::string caption;
    std::string text;
};

inline NSInteger RecordAlert(NSAlert* alert, void* context)
{
    NSString* message = alert->messageText();
    NSString* informative = alert->informativeText();
    static_cast<std::vector<CShownAlert>*>(context)->push_back(
        {message != nullptr ? message->UTF8String() : "",
         informative != nullptr ? informative->UTF8String() : ""});
    return NSAlertFirstButtonReturn;
}

// The scripted answers of the file panels, in order (an empty path cancels), and what each
// shown panel was given.
struct CPanelScript
{
    struct CShownPanel
    {
        std::string title;
        std::string directory;
        std::string file;
    };
    std::deque<std::string> answers;
    std::vector<CShownPanel> shown;
};

inline std::string TextOf(NSString* text)
{
    return text != nullptr ? text->UTF8String() : "";
}

inline NSInteger AnswerPanel(NSSavePanel* panel, void* context)
{
    CPanelScript& script = *static_cast<CPanelScript*>(context);
    script.shown.push_back(
        {TextOf(panel->title()), TextOf(panel->orvexDirectory()), TextOf(panel->orvexFile())});
    if (script.answers.empty())
    {
        return NSCancelButton;
    }
    const std::string answer = script.answers.front();
    script.answers.pop_front();
    if (answer.empty())
    {
        return NSCancelButton;
    }
    panel->orvexSetFilename(NSString::stringWithUTF8String(answer.c_str()));
    return NSOKButton;
}

inline int PumpRunLoop()
{
    int handled = 0;
    while (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) == kCFRunLoopRunHandledSource)
    {
        ++handled;
    }
    return handled;
}

// A history that counts the states it is asked to save.
class CCountingHistory : public Serialization::CIncrementalHistoryManager
{
public:
    explicit CCountingHistory(Serialization::ISerializable* target)
        : CIncrementalHistoryManager(target)
    {
    }
    void SaveState() override
    {
        ++saved;
        CIncrementalHistoryManager::SaveState();
    }
    int saved = 0;
};

// The instance state as a preset holds it: a number "value" (required), the program name and
// the editor's state as the object "GUI". It counts the state reads.
class CFakePluginState : public Serialization::ISerializable, public IProgramName
{
public:
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        if (failWrite)
        {
            return false;
        }
        stream.WriteInt("value", value);
        stream.WriteString("progName", name.c_str());
        if (editor != nullptr)
        {
            stream.WriteObject("GUI", *editor);
        }
        return true;
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        ++reads;
        int read = 0;
        if (!stream.ReadInt("value", read))
        {
            return false;
        }
        value = read;
        char* text = nullptr;
        if (stream.ReadString("progName", text))
        {
            name = text;
            delete[] text;
        }
        if (editor != nullptr)
        {
            stream.ReadObject("GUI", *editor);
        }
        return true;
    }
    const char* GetProgramName() const override { return name.c_str(); }
    void SetProgramName(const char* text) override { name = text; }

    int value = 0;
    std::string name = "Default";
    int reads = 0;
    bool failWrite = false;
    CAudioPluginSkinGUI* editor = nullptr;
};

class CTestPaths : public CAudioPluginFilePathsBase
{
public:
    void SetData(const char* folder) { SetDataFolder(folder); }
    void SetPreferences(const char* folder) { SetPreferencesFolder(folder); }
};

// A skin that loads: a fixed-size native root with the given SKIN attributes.
inline std::string GoodSkin(const std::string& attributes = "")
{
    return "<SKIN light_mode=\"false\" width=\"120\" height=\"80\" " + attributes + "/>";
}

// A skin whose model part is fine but whose user interface does not build.
inline std::string BrokenSkin()
{
    return "<SKIN light_mode=\"false\"><TABLE_ROW/></SKIN>";
}

class CEditorFixture : public GUITest::CocoaTest
{
protected:
    void SetUp() override
    {
        GUITest::CocoaTest::SetUp();
        SkinEngine::RegisterSkinUIBuilder();
        OrvexDisplaySetAlertResponder(&RecordAlert, &alerts);
        OrvexSetFilePanelResponder(&AnswerPanel, &panels);

        char* folder = nullptr;
        GetPluginDataFolderPath(folder);
        moduleDataFolder = folder;
        delete[] folder;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // No dot in the folder names: a preset path without a dot gets the extension.
        testName = std::string(info->test_suite_name()) + "_" + info->name();
        scratch = std::filesystem::path(OrvexTest::ProcessFolder()) / "scratch" / testName;
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch / "prefs");
        std::filesystem::create_directories(scratch / "data" / "Skins");
        dataFolder = (scratch / "data").string();

        // The factory default skin and the global settings live in the test's own folders; the
        // editor's stored paths are relative to the module's data folder.
        paths.SetData(dataFolder.c_str());
        paths.SetPreferences((scratch / "prefs").string().c_str());
        defaults = std::make_unique<CAudioPluginDefaultSettings>(&paths, dataFolder.c_str());

        editor = new CAudioPluginSkinGUI();
        state.editor = editor;
        connections.productInfo = &product;
        connections.defaultSettings = defaults.get();
        connections.pluginState = &state;
        connections.historyManager = &history;
        connections.dataPaths = &paths;
    }

    void TearDown() override
    {
        delete editor;
        editor = nullptr;
        PumpRunLoop();
        OrvexSetFilePanelResponder(nullptr, nullptr);
        OrvexDisplaySetAlertResponder(nullptr, nullptr);
        GUITest::CocoaTest::TearDown();
    }

    void Connect() { editor->SetGUIConnections(&connections); }

    void* Host() { return window->contentView(); }

    // Writes a file into the test data folder's "Skins" folder (the factory default skin is
    // "default.xml" there) and answers its path.
    std::string WriteDataSkin(const std::string& name, const std::string& text)
    {
        return Write(std::filesystem::path(dataFolder) / "Skins" / name, text);
    }
    // Writes a skin into the module's data folder, in a folder of the test's own below "Skins";
    // answers the path relative to the module's data folder.
    std::string WriteModuleSkin(const std::string& name, const std::string& text)
    {
        const std::string relative = "Skins/" + testName + "/" + name;
        Write(std::filesystem::path(moduleDataFolder) / relative, text);
        return relative;
    }
    // Writes a file outside the data folder.
    std::string WriteScratch(const std::string& name, const std::string& text)
    {
        return Write(scratch / name, text);
    }
    static std::string Write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::string GlobalSkin()
    {
        char* path = nullptr;
        defaults->GetSkinFile(path);
        std::string text = path != nullptr ? path : "";
        delete[] path;
        return text;
    }
    std::string FactorySkin() { return dataFolder + "/Skins/default.xml"; }

    // The alerts of the editor itself ("Error" and "Information"), without parse reports.
    std::vector<CShownAlert> EditorAlerts() const
    {
        std::vector<CShownAlert> found;
        for (const CShownAlert& alert : alerts)
        {
            if (alert.caption == "Error" || alert.caption == "Information" ||
                alert.caption.find("Preset Error") != std::string::npos)
            {
                found.push_back(alert);
            }
        }
        return found;
    }

    bool SkinLoaded() { return editor->GetSkinWindow().IsSkinLoaded(); }

    std::vector<CShownAlert> alerts;
    CPanelScript panels;
    std::string dataFolder;
    std::string moduleDataFolder;
    std::string testName;
    std::filesystem::path scratch;
    CTestPaths paths;
    std::unique_ptr<CAudioPluginDefaultSettings> defaults;
    DataModel::Objects::CProductInfo product{"Test Phaser", "1.5", "(c) Test Maker",
                                             "https://test.example"};
    CFakePluginState state;
    CCountingHistory history{&state};
    CGUIConnections connections;
    CAudioPluginSkinGUI* editor = nullptr;
};

} // namespace Orvex::Audio::Plugin::EditorTests

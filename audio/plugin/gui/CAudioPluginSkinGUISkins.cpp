// The editor's choice of skin: the fallback chain, the skin chooser and the two menu commands.

#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "core/Core/CFilePath.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "gui/Dialogs/CFileOpenDialog.h"
#include "gui/PlatformServices.h"

#include <string>

namespace Orvex::Audio::Plugin
{

namespace
{
const char* const kErrorCaption = "Error";
const char* const kInvalidSkin = "Could not load skin. Please choose a valid skin file.";
const char* const kInvalidGlobalSkin =
    "Could not load global skin. Loading factory default skin instead.";
const char* const kInvalidFactorySkin =
    "Could not load factory default skin. Please reinstall the software.";
} // namespace

// A skin that did not load: the skin window's report of its errors already told the user, and
// says why; one box, not that one and then this one.
void CAudioPluginSkinGUI::ReportSkinFailure(id owner)
{
    if (!skinWindow.ReportedParseErrors())
    {
        GUI::ShowErrorMessage(owner, kInvalidSkin, kErrorCaption);
    }
}

bool CAudioPluginSkinGUI::ChooseSkinFile()
{
    Core::CCharString initialPath;
    initialPath.Assign(skinFile);
    for (;;)
    {
        GUI::Dialogs::CFileOpenDialog dialog;
        dialog.SetTitle(useDefault ? "Choose global skin" : "Choose skin for current preset");
        dialog.AddFileType("Skin Files (*.xml)", "xml");
        if (initialPath.GetLength() > 0 && Core::CFilePath::Exists(initialPath.GetString()))
        {
            dialog.SetInitialPath(initialPath.GetString());
        }
        char* chosen = nullptr;
        if (!dialog.Show(&isolation, chosen))
        {
            return false;
        }
        skinFile.SetString(nullptr);
        skinFile.Attach(chosen);
        // Each file the user chooses is an opening of its own: what one choice cost does not
        // leave the next without budget (or refuse it for having failed a moment ago).
        skinWindow.BeginOpening();
        if (LoadSkin())
        {
            return true;
        }
        ReportSkinFailure(reinterpret_cast<id>(isolation.GetSystemHandle()));
    }
}

bool CAudioPluginSkinGUI::LoadSkinWithFallback(EOpening opening)
{
    // The skin and its fallbacks are one opening (each file the user chooses meanwhile is one
    // of its own): a failing skin costs its budget once.
    if (opening == EOpening::New)
    {
        skinWindow.BeginOpening();
        chain = CChainState();
    }
    else if (chain.ended && chain.endedDefault == useDefault &&
             (useDefault || !skinFile.IsDifferent(chain.endedFile)))
    {
        // Every skin failed in this opening and the user was told why: the files are the same
        // ones, and would fail the same way.
        return false;
    }
    bool loaded = false;
    if (skinFile.GetLength() > 0 && !useDefault)
    {
        loaded = LoadChainSkin();
    }
    else
    {
        if (connections.defaultSettings != nullptr)
        {
            GlobalSkinFile(skinFile);
        }
        useDefault = true;
        loaded = LoadChainSkin();
    }
    if (!loaded)
    {
        return FallBackFromFailedLoad();
    }
    KeepGlobalSkin();
    return true;
}

// A skin loaded as the global skin is saved as the global skin.
void CAudioPluginSkinGUI::KeepGlobalSkin()
{
    if (useDefault && connections.defaultSettings != nullptr)
    {
        connections.defaultSettings->SetSkinFile(skinFile.GetString());
        connections.defaultSettings->Save(ESettingsSave::Automatic, nullptr);
    }
}

bool CAudioPluginSkinGUI::LoadChainSkin()
{
    const bool factory = IsFactorySkin();
    skinWindow.SetHoldErrorReport(factory);
    const bool loaded = LoadSkin();
    skinWindow.SetHoldErrorReport(false);
    const std::string held = skinWindow.TakeHeldErrors();
    if (factory && !loaded)
    {
        chain.factoryFailed = true;
        chain.factoryErrors = held;
    }
    return loaded;
}

bool CAudioPluginSkinGUI::IsFactorySkin() const
{
    if (connections.defaultSettings == nullptr)
    {
        return false;
    }
    Core::CCharString factory;
    FactoryDefaultSkinFile(factory);
    return factory.GetLength() > 0 && !skinFile.IsDifferent(factory);
}

bool CAudioPluginSkinGUI::ReportFactorySkinFailure(id owner)
{
    if (!chain.factoryFailed)
    {
        return false;
    }
    if (!chain.factoryReported)
    {
        chain.factoryReported = true;
        std::string text = kInvalidFactorySkin;
        if (!chain.factoryErrors.empty())
        {
            text += "\n\n" + chain.factoryErrors;
        }
        GUI::ShowErrorMessage(owner, text.c_str(), kErrorCaption);
    }
    return true;
}

bool CAudioPluginSkinGUI::FallBackFromFailedLoad()
{
    const id owner = reinterpret_cast<id>(isolation.GetSystemHandle());
    if (!ReportFactorySkinFailure(owner))
    {
        ReportSkinFailure(owner);
    }
    bool loaded = ChooseSkinFile();
    if (!loaded && !useDefault)
    {
        useDefault = true;
        if (connections.defaultSettings != nullptr)
        {
            GlobalSkinFile(skinFile);
        }
        // A global skin that is the factory skin which failed already has nothing more to try.
        if (!(chain.factoryFailed && IsFactorySkin()))
        {
            GUI::ShowInformationMessage(owner, "Loading global skin.", "Information");
            // A global skin that is the factory skin is the last of the chain: it has a budget
            // of its own, whatever the skins before it spent.
            if (IsFactorySkin())
            {
                skinWindow.BeginLastFallback();
            }
            loaded = LoadChainSkin();
            if (!loaded && !ReportFactorySkinFailure(owner))
            {
                GUI::ShowErrorMessage(owner, kInvalidGlobalSkin, kErrorCaption);
            }
        }
    }
    if (!loaded)
    {
        Core::CCharString globalSkin;
        if (connections.defaultSettings != nullptr)
        {
            FactoryDefaultSkinFile(skinFile);
            GlobalSkinFile(globalSkin);
        }
        useDefault = skinFile.IsDifferent(globalSkin);
        if (!chain.factoryFailed)
        {
            skinWindow.BeginLastFallback();
            loaded = LoadChainSkin();
        }
        if (!loaded)
        {
            if (!ReportFactorySkinFailure(owner))
            {
                GUI::ShowErrorMessage(owner, kInvalidFactorySkin, kErrorCaption);
            }
            chain.ended = true;
            chain.endedDefault = useDefault;
            chain.endedFile.Assign(skinFile);
            return false;
        }
        // A fallback holds for this run only: the global skin the user chose stays in the
        // settings (its folder may be back next time).
        return true;
    }
    KeepGlobalSkin();
    return true;
}

void CAudioPluginSkinGUI::SetPresetSkin()
{
    Core::CCharString previousFile;
    previousFile.Assign(skinFile);
    const bool previousDefault = useDefault;
    const Core::C2DPoint position = skinWindow.GetPosition();
    useDefault = false;
    if (ChooseSkinFile())
    {
        skinWindow.SetPosition(position);
        SaveHistoryState();
        return;
    }
    useDefault = previousDefault;
    if (skinFile.IsDifferent(previousFile))
    {
        // The skin that was shown comes back whatever the chosen ones spent.
        skinFile.Assign(previousFile);
        skinWindow.BeginLastFallback();
        if (LoadSkin())
        {
            skinWindow.SetPosition(position);
            SaveHistoryState();
        }
    }
}

void CAudioPluginSkinGUI::UseGlobalSkin()
{
    if (useDefault)
    {
        return;
    }
    useDefault = true;
    Core::CCharString previousFile;
    previousFile.Assign(skinFile);
    if (connections.defaultSettings != nullptr)
    {
        GlobalSkinFile(skinFile);
    }
    if (skinFile.IsDifferent(previousFile))
    {
        skinWindow.BeginOpening();
        LoadSkin();
        SaveHistoryState();
    }
}

} // namespace Orvex::Audio::Plugin

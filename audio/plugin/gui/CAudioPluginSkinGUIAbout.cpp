// The about box: the plug-in, its version, the loaded skin and the copyright notice.

#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "datamodel/Objects/IConstProductInfo.h"
#include "gui/PlatformServices.h"

namespace Orvex::Audio::Plugin
{

namespace
{
const char* const kMakerLine = "Skarvel Audio (www.skarvel-audio.com)";
const char* const kUnnamedPlugin = "This Plug-in";

// Null and "" both count as no text, so the callers below can leave out a whole line, label
// included.
bool HasText(const char* text)
{
    return text != nullptr && text[0] != '\0';
}
} // namespace

void CAudioPluginSkinGUI::DisplayAbout()
{
    const DataModel::Objects::IConstProductInfo* product = connections.productInfo;
    Core::CCharString caption("About ");
    Core::CCharString text;
    if (product != nullptr)
    {
        caption.Append(product->GetName());
        text.Append(product->GetName());
        text.Append(" (v");
        text.Append(product->GetVersion());
        text.Append(")");
    }
    else
    {
        caption.Append(kUnnamedPlugin);
        text.Append(kUnnamedPlugin);
    }
    text.Append("\n");
    text.Append(kMakerLine);
    text.Append("\n");
    // The window keeps the texts of its last skin after unloading it.
    const bool loaded = skinWindow.IsSkinLoaded();
    // The loaded test guards each of these three blocks, so texts kept from an unloaded skin never
    // show. Each label is added together with its value, so a skin without an author leaves no
    // bare "Skin design: " line.
    if (loaded && HasText(skinWindow.GetSkinName()))
    {
        text.Append("\nSkin: ");
        text.Append(skinWindow.GetSkinName());
    }
    if (loaded && HasText(skinWindow.GetSkinAuthor()))
    {
        text.Append("\nSkin design: ");
        text.Append(skinWindow.GetSkinAuthor());
    }
    if (loaded && HasText(skinWindow.GetSkinComment()))
    {
        text.Append("\nSkin comment: ");
        text.Append(skinWindow.GetSkinComment());
    }
    text.Append("\nSkinning engine version: ");
    if (loaded)
    {
        text.Append(skinWindow.GetSkinEngineVersion());
    }
    if (product != nullptr)
    {
        text.Append("\n");
        text.Append("\nCopyright ");
        text.Append(product->GetCopyright());
    }
    GUI::ShowInformationMessage(GetAlertOwner(), text.GetString(), caption.GetString());
}

} // namespace Orvex::Audio::Plugin

#include "audio/plugin/PluginFolders.h"

#include "audio/plugin/UserPreferencesFolder.h"
#include "core/Core/CFilePath.h"
#include "core/System/CCodeModule.h"

#include <memory>
#include <string>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

char* EmptyText()
{
    char* text = new char[1];
    text[0] = '\0';
    return text;
}

} // namespace

void GetPluginDataFolderPath(char*& path)
{
    const System::CCodeModule module = System::CCodeModule::FromAddress();
    const char* modulePath = module.GetPath();
    if (modulePath == nullptr || modulePath[0] != '/')
    {
        path = EmptyText();
        return;
    }
    const Core::CFilePath file(modulePath);
    std::unique_ptr<char[]> name(file.GetFileNameWithoutExtension());
    std::unique_ptr<char[]> directory(file.GetDirectory());
    Core::CCharString folderName(name.get());
    folderName.Append(" data");
    Core::CFilePath folder(directory.get());
    folder.AppendComponent(folderName.GetString());
    path = folder.Detach();
}

void GetPluginPreferencesFolderPath(const char* makerFolder, char*& path)
{
    const System::CCodeModule module = System::CCodeModule::FromAddress();
    const Core::CFilePath file(module.GetFileName());
    std::unique_ptr<char[]> name(file.GetFileNameWithoutExtension());
    char* preferences = nullptr;
    GetUserPreferencesFolderPath(preferences);
    MakeFolderPath(preferences, makerFolder, name.get(), path);
    delete[] preferences;
}

void MakeFolderPath(const char* base, const char* first, const char* second, char*& path)
{
    // A relative base would create folders under the host's working folder.
    if (base == nullptr || base[0] != '/')
    {
        path = EmptyText();
        return;
    }
    // The preferences folder of a fresh account may not exist yet, nor the folders above it
    // ($XDG_CONFIG_HOME need not exist): create them top-down, or nothing could be saved.
    const std::string text(base);
    for (size_t slash = text.find('/', 1); slash != std::string::npos;
         slash = text.find('/', slash + 1))
    {
        Core::CFilePath::CreateDirectory(text.substr(0, slash).c_str());
    }
    Core::CFilePath folder(base);
    Core::CFilePath::CreateDirectory(folder.GetString());
    folder.AppendComponent(first);
    Core::CFilePath::CreateDirectory(folder.GetString());
    folder.AppendComponent(second);
    Core::CFilePath::CreateDirectory(folder.GetString());
    path = folder.Detach();
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

#include "aax/AAXEditor/CEditorLibrary.h"

#include "aax/AAXEditor/AAXEditorLibrary.h"
#include "audio/plugin/RefusedDocumentNotice.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

namespace OrvexExt::AAXPlugin
{

namespace
{

// <dir>/<name>-editor.so for this module at <dir>/<name>.so; empty when the module's own path
// cannot be found.
std::string EditorLibraryPath()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&EditorLibraryPath), &info) == 0 ||
        info.dli_fname == nullptr || info.dli_fname[0] == '\0')
    {
        return std::string();
    }
    std::string path = info.dli_fname;
    const std::string suffix = ".so";
    if (path.size() > suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
    {
        path.resize(path.size() - suffix.size());
    }
    return path + "-editor.so";
}

SEditorLibrary* Open()
{
    const std::string path = EditorLibraryPath();
    if (path.empty())
    {
        Orvex::Audio::Plugin::PrintPluginNotice(
            "The editor library cannot be found: the module's path is unknown. The plug-in works "
            "without its editor.");
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = dlerror();
        // The loader's reason holds the module's path, which may hold any byte: said escaped,
        // after the program's name, as the plug-in's other lines are.
        Orvex::Audio::Plugin::PrintPluginNotice(
            ("The editor library does not load (" +
             std::string(reason != nullptr ? reason : path.c_str()) +
             "). The plug-in works without its editor.")
                .c_str());
        return nullptr;
    }
    static SEditorLibrary library;
    library.createPluginGUI = reinterpret_cast<Orvex::Audio::Plugin::IPluginGUI* (*)()>(
        dlsym(handle, "OrvexEditorCreatePluginGUI"));
    library.createPluginModel = reinterpret_cast<Orvex::Audio::Plugin::IAudioPluginModel* (*)()>(
        dlsym(handle, "OrvexEditorCreatePluginModel"));
    library.createEffectGUI =
        reinterpret_cast<AAX_IEffectGUI* (*)()>(dlsym(handle, "OrvexEditorCreateEffectGUI"));
    if (library.createPluginGUI == nullptr || library.createPluginModel == nullptr ||
        library.createEffectGUI == nullptr)
    {
        // Kept open: closing a library whose initialisers have run is not safe either.
        Orvex::Audio::Plugin::PrintPluginNotice(
            ("The editor library " + path +
             " lacks its creation functions. The plug-in works without its editor.")
                .c_str());
        return nullptr;
    }
    return &library;
}

} // namespace

const SEditorLibrary* LoadEditorLibrary()
{
    static std::once_flag once;
    static SEditorLibrary* library = nullptr;
    std::call_once(once, [] { library = Open(); });
    return library;
}

} // namespace OrvexExt::AAXPlugin

#include "platform/aax/host/CHostBundle.h"

#include "AAX_Errors.h"
#include "AAX_IUnknown.h"

#include <dirent.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace AAXHost
{

// The process-wide host object handed to the entry points; it offers no service of its own.
class CHostBundle::CHostObject : public AAX_IUnknown
{
public:
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    AAX_Result QueryInterface(AAX_CTypeID, void** out) override
    {
        if (out != nullptr)
        {
            *out = nullptr;
        }
        return AAX_ERROR_UNIMPLEMENTED;
    }
    ~CHostObject() override = default;

private:
    uint32_t references = 1;
};

namespace
{

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string StripSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    return path;
}

// The module inside a bundle folder: <name>.so after the folder's own name, else the only .so.
bool FindModule(const std::string& bundle, std::string& module, std::string& error)
{
    const std::string binaries = bundle + "/Contents/x86_64-linux";
    std::string name = bundle.substr(bundle.find_last_of('/') + 1);
    const std::string suffix = ".aaxplugin";
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    {
        name.resize(name.size() - suffix.size());
    }
    if (IsFile(binaries + "/" + name + ".so"))
    {
        module = binaries + "/" + name + ".so";
        return true;
    }
    DIR* folder = opendir(binaries.c_str());
    if (folder == nullptr)
    {
        error = "no plug-in module in " + bundle + " (missing Contents/x86_64-linux)";
        return false;
    }
    std::string found;
    int count = 0;
    while (dirent* entry = readdir(folder))
    {
        std::string file = entry->d_name;
        if (file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0)
        {
            found = binaries + "/" + file;
            ++count;
        }
    }
    closedir(folder);
    if (count != 1)
    {
        error = count == 0 ? "no plug-in module in " + binaries
                           : "more than one plug-in module in " + binaries;
        return false;
    }
    module = found;
    return true;
}

} // namespace

CHostBundle::CHostBundle()
    : handle(nullptr), hostObject(std::make_unique<CHostObject>()), collection(),
      registerResult(AAX_SUCCESS), startup(nullptr), shutdown(nullptr), canUnloadNow(nullptr),
      getClassFactory(nullptr), registerComponent(nullptr), registerPlugin(nullptr)
{
    collection = std::make_unique<CHostCollection>();
}

CHostBundle::~CHostBundle()
{
    Unload();
}

AAX_IUnknown* CHostBundle::GetHostObject() const
{
    return hostObject.get();
}

bool CHostBundle::Load(const std::string& givenPath, std::string& error)
{
    Unload();
    const std::string path = StripSlashes(givenPath);
    std::string module;
    if (IsDirectory(path))
    {
        if (!FindModule(path, module, error))
        {
            return false;
        }
    }
    else if (IsFile(path))
    {
        module = path;
    }
    else
    {
        error = "no such bundle: " + givenPath;
        return false;
    }

    // The bundle finds its data folder from its own path: give it an absolute one.
    if (char* absolute = realpath(module.c_str(), nullptr))
    {
        module = absolute;
        free(absolute);
    }
    handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = dlerror();
        error = "cannot load " + module + ": " + (reason != nullptr ? reason : "unknown error");
        return false;
    }
    startup = reinterpret_cast<ACFStartupProc>(dlsym(handle, "ACFStartup"));
    shutdown = reinterpret_cast<ACFShutdownProc>(dlsym(handle, "ACFShutdown"));
    canUnloadNow = reinterpret_cast<ACFCanUnloadNowProc>(dlsym(handle, "ACFCanUnloadNow"));
    getClassFactory = reinterpret_cast<ACFGetClassFactoryProc>(dlsym(handle, "ACFGetClassFactory"));
    registerComponent =
        reinterpret_cast<ACFRegisterComponentProc>(dlsym(handle, "ACFRegisterComponent"));
    registerPlugin = reinterpret_cast<ACFRegisterPluginProc>(dlsym(handle, "ACFRegisterPlugin"));
    if (startup == nullptr || shutdown == nullptr || canUnloadNow == nullptr ||
        getClassFactory == nullptr || registerComponent == nullptr || registerPlugin == nullptr)
    {
        error = module + " is not a plug-in module (an entry point is missing)";
        dlclose(handle);
        handle = nullptr;
        return false;
    }
    modulePath = module;

    const AAX_Result started = startup(hostObject.get());
    if (started != AAX_SUCCESS)
    {
        error = "the plug-in failed to start (" + std::to_string(started) + ")";
        Unload();
        return false;
    }
    collection = std::make_unique<CHostCollection>();
    registerResult = registerPlugin(hostObject.get(), collection.get());
    if (registerResult != AAX_SUCCESS)
    {
        error =
            "the plug-in could not describe its effects (" + std::to_string(registerResult) + ")";
        Unload();
        return false;
    }
    if (collection->GetEffects().empty())
    {
        error = "the plug-in describes no effect";
        Unload();
        return false;
    }
    return true;
}

AAX_Result CHostBundle::Unload()
{
    if (handle == nullptr)
    {
        return AAX_SUCCESS;
    }
    const AAX_Result canUnload = canUnloadNow(hostObject.get());
    shutdown(hostObject.get());
    // The description holds procedure pointers into the module: it goes first.
    collection = std::make_unique<CHostCollection>();
    dlclose(handle);
    handle = nullptr;
    modulePath.clear();
    startup = nullptr;
    shutdown = nullptr;
    canUnloadNow = nullptr;
    getClassFactory = nullptr;
    registerComponent = nullptr;
    registerPlugin = nullptr;
    return canUnload;
}

const CHostCollection::CEffect* CHostBundle::GetEffect(int index) const
{
    const auto& effects = collection->GetEffects();
    if (index < 0 || index >= int(effects.size()))
    {
        return nullptr;
    }
    return &effects[size_t(index)];
}

} // namespace AAXHost

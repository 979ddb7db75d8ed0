#include "platform/aax/host/CHostBundle.h"

#include "AAX_Errors.h"
#include "AAX_IUnknown.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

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

const char* const kBinaries = "Contents/x86_64-linux";
const char* const kInfo = "Contents/Info";
const long kMaxInfoBytes = 64 * 1024;

// The bundle's description: lines of tab-separated fields, "module\t<file>" naming the module
// in Contents/x86_64-linux and "unit\t<parameter name>\t<unit>" for each parameter with a
// unit; '#' starts a comment; lines may end in CR LF. False when the file is missing, and with
// the reason in problem when it is there but cannot be a description (no regular file, too
// large, unreadable, a module or unit line of the wrong shape).
struct CBundleInfo
{
    std::string module;
    std::map<std::string, std::string> units;
};

bool ReadBundleInfo(const std::string& path, CBundleInfo& info, std::string& problem)
{
    problem.clear();
    // Opened without blocking and read only when it is a regular file of a sensible size.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
    {
        if (errno != ENOENT && errno != ENOTDIR)
        {
            problem = strerror(errno);
        }
        return false;
    }
    struct stat status;
    std::string text;
    if (fstat(descriptor, &status) != 0)
    {
        problem = strerror(errno);
    }
    else if (S_ISDIR(status.st_mode))
    {
        problem = "it is a folder";
    }
    else if (S_ISFIFO(status.st_mode))
    {
        problem = "it is a FIFO (named pipe), not a regular file";
    }
    else if (!S_ISREG(status.st_mode))
    {
        problem = "it is not a regular file";
    }
    else if (status.st_size > kMaxInfoBytes)
    {
        problem = "at " + std::to_string(status.st_size) + " bytes it is larger than the " +
                  std::to_string(kMaxInfoBytes) + " a description may have";
    }
    else
    {
        text.resize(size_t(status.st_size));
        size_t done = 0;
        while (done < text.size())
        {
            const ssize_t got = pread(descriptor, &text[done], text.size() - done, off_t(done));
            if (got < 0 && errno == EINTR)
            {
                continue;
            }
            if (got <= 0)
            {
                problem = got < 0 ? strerror(errno) : "it changed while being read";
                break;
            }
            done += size_t(got);
        }
    }
    close(descriptor);
    if (!problem.empty())
    {
        return false;
    }
    size_t at = 0;
    int lineNumber = 0;
    while (at < text.size())
    {
        ++lineNumber;
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        // A description written on another system ends its lines in CR LF.
        const size_t lineEnd = end > at && text[end - 1] == '\r' ? end - 1 : end;
        std::vector<std::string> fields;
        for (size_t field = at; field <= lineEnd;)
        {
            const size_t tab = std::min(text.find('\t', field), lineEnd);
            fields.push_back(text.substr(field, tab - field));
            field = tab + 1;
        }
        at = end + 1;
        // A known entry of the wrong shape is a fault of the file, not a line to drop: the
        // parameter would lose its unit without a word. Other entries are left to later builds.
        const bool module = fields[0] == "module";
        const bool unit = fields[0] == "unit";
        if ((module && (fields.size() != 2 || fields[1].empty())) ||
            (unit && (fields.size() != 3 || fields[1].empty() || fields[2].empty())))
        {
            problem = "line " + std::to_string(lineNumber) + " is malformed (" +
                      (module ? "module takes a file name" : "unit takes a parameter and a unit") +
                      ", separated by tabs)";
            return false;
        }
        if (module)
        {
            info.module = fields[1];
        }
        else if (unit)
        {
            info.units[fields[1]] = fields[2];
        }
    }
    return true;
}

// A module the description may name: a plain file name in the binaries folder, never a path
// that leads out of it.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The module inside a bundle folder: the one its description names, else <name>.so after the
// folder's own name.
bool FindModule(const std::string& bundle, std::string& module, std::string& error)
{
    const std::string binaries = bundle + "/" + kBinaries;
    CBundleInfo info;
    std::string problem;
    const bool described = ReadBundleInfo(bundle + "/" + kInfo, info, problem);
    if (!problem.empty())
    {
        error = "cannot read the description of " + bundle + " (" + kInfo + "): " + problem;
        return false;
    }
    if (described && !info.module.empty())
    {
        if (!IsPlainName(info.module))
        {
            error = "the description of " + bundle + " (" + kInfo + ") names no module file in " +
                    kBinaries;
            return false;
        }
        module = binaries + "/" + info.module;
        if (!IsFile(module))
        {
            error = "no plug-in module in " + bundle + ": its description names " + info.module +
                    ", which is not in " + kBinaries;
            return false;
        }
        return true;
    }
    std::string name = bundle.substr(bundle.find_last_of('/') + 1);
    const std::string suffix = ".aaxplugin";
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    {
        name.resize(name.size() - suffix.size());
    }
    module = binaries + "/" + name + ".so";
    if (!IsFile(module))
    {
        error = "no plug-in module in " + bundle + ": it has no description (" + kInfo +
                ") naming it, and no " + kBinaries + "/" + name + ".so";
        return false;
    }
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
    // The description sits two folders above the module: <bundle>/Contents/Info.
    CBundleInfo info;
    std::string problem;
    const std::string binaries = module.substr(0, module.find_last_of('/'));
    if (ReadBundleInfo(binaries.substr(0, binaries.find_last_of('/')) + "/Info", info, problem) &&
        (info.module.empty() || info.module == module.substr(module.find_last_of('/') + 1)))
    {
        units = info.units;
    }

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
    units.clear();
    startup = nullptr;
    shutdown = nullptr;
    canUnloadNow = nullptr;
    getClassFactory = nullptr;
    registerComponent = nullptr;
    registerPlugin = nullptr;
    return canUnload;
}

std::string CHostBundle::GetParameterUnit(const std::string& name) const
{
    const auto found = units.find(name);
    return found != units.end() ? found->second : std::string();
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

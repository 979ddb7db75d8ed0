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
// unit; a line that starts with '#' (after white space) is a comment, and a '#' later in a line
// is part of its field (a unit may hold one); white space around a field (spaces, tabs, CR, LF: the documents'
// rule) is no part of it, so lines may end in CR LF. False when the file is missing, and with
// the reason in problem when it is there but cannot be a description (no regular file, too
// large, unreadable), or when a line is no entry of the description: an unknown key (spaces
// for the tabs read as one), a known one of the wrong shape, a second module or a second unit
// of one parameter, a NUL byte. Every fault names its line: an entry dropped would lose a
// parameter its unit without a word.
struct CBundleInfo
{
    std::string module;
    std::map<std::string, std::string> units;
    // The line of each unit, for what a host finds wrong with it later.
    std::map<std::string, int> unitLines;
};

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string TrimmedField(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsWhiteSpace(text[first]))
    {
        ++first;
    }
    while (last > first && IsWhiteSpace(text[last - 1]))
    {
        --last;
    }
    return text.substr(first, last - first);
}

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
    int moduleLine = 0;
    while (at < text.size())
    {
        ++lineNumber;
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::string where = "line " + std::to_string(lineNumber);
        if (line.find('\0') != std::string::npos)
        {
            problem = where + " holds a NUL byte";
            return false;
        }
        if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        {
            problem = where + " starts with a byte order mark: the file is plain text without one";
            return false;
        }
        const std::string trimmed = TrimmedField(line);
        if (trimmed.empty() || trimmed[0] == '#')
        {
            continue;
        }
        std::vector<std::string> fields;
        for (size_t field = 0; field <= trimmed.size();)
        {
            const size_t tab = std::min(trimmed.find('\t', field), trimmed.size());
            fields.push_back(TrimmedField(trimmed.substr(field, tab - field)));
            field = tab + 1;
        }
        const bool module = fields[0] == "module";
        const bool unit = fields[0] == "unit";
        if (!module && !unit)
        {
            const std::string key = fields[0].substr(0, fields[0].find_first_of(" \r"));
            problem = where + " is no entry of a description: " +
                      (key == "module" || key == "unit"
                           ? std::string("its fields are separated by spaces, not tabs")
                           : "'" + fields[0] + "' is no key (module or unit)");
            return false;
        }
        if ((module && (fields.size() != 2 || fields[1].empty())) ||
            (unit && (fields.size() != 3 || fields[1].empty() || fields[2].empty())))
        {
            problem = where + " is malformed (" +
                      (module ? "module takes a file name" : "unit takes a parameter and a unit") +
                      ", separated by tabs)";
            return false;
        }
        if (module)
        {
            if (moduleLine != 0)
            {
                problem = where + " names a module again (line " + std::to_string(moduleLine) +
                          " names one)";
                return false;
            }
            moduleLine = lineNumber;
            info.module = fields[1];
        }
        else
        {
            const auto earlier = info.unitLines.find(fields[1]);
            if (earlier != info.unitLines.end())
            {
                problem = where + " gives " + fields[1] + " a unit again (line " +
                          std::to_string(earlier->second) + " gives it one)";
                return false;
            }
            info.units[fields[1]] = fields[2];
            info.unitLines[fields[1]] = lineNumber;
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
    // The description sits two folders above the module, for a module in a bundle:
    // <bundle>/Contents/x86_64-linux/<module> and <bundle>/Contents/Info. Read before the module
    // is loaded: a fault in it loads nothing.
    CBundleInfo info;
    std::string problem;
    const std::string binaries = module.substr(0, module.find_last_of('/'));
    const std::string contents = binaries.substr(0, binaries.find_last_of('/'));
    const bool inBundle =
        binaries.size() > contents.size() &&
        binaries.compare(contents.size(), std::string::npos, "/x86_64-linux") == 0 &&
        contents.size() >= 9 && contents.compare(contents.size() - 9, 9, "/Contents") == 0;
    const std::string description = contents + "/Info";
    if (inBundle && ReadBundleInfo(description, info, problem) && !info.module.empty() &&
        info.module != module.substr(module.find_last_of('/') + 1))
    {
        // It describes another module of the folder.
        info = CBundleInfo();
    }
    // Named in messages as FindModule names it, for a bundle given by its folder.
    const std::string label = IsDirectory(path) ? "the description of " + path + " (" + kInfo + ")"
                                                : "the description " + description;
    if (!problem.empty())
    {
        error = "cannot read " + label + ": " + problem;
        return false;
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
    units = info.units;
    unitLines = info.unitLines;
    infoLabel = inBundle ? label : std::string();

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
    infoLabel.clear();
    units.clear();
    unitLines.clear();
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

bool CHostBundle::CheckParameterUnits(const std::vector<std::string>& names,
                                      const std::vector<std::string>& stepped,
                                      std::string& error) const
{
    // The first line, in the file's order, that names no parameter or one with steps.
    int first = 0;
    std::string unknown;
    for (const auto& entry : unitLines)
    {
        const bool refused =
            std::find(names.begin(), names.end(), entry.first) == names.end() ||
            std::find(stepped.begin(), stepped.end(), entry.first) != stepped.end();
        if (refused && (first == 0 || entry.second < first))
        {
            first = entry.second;
            unknown = entry.first;
        }
    }
    if (first == 0)
    {
        return true;
    }
    if (std::find(stepped.begin(), stepped.end(), unknown) != stepped.end())
    {
        error = "cannot read " + infoLabel + ": line " + std::to_string(first) +
                " gives a unit to " + unknown +
                ", a parameter with steps, whose values are the steps' names";
        return false;
    }
    std::string list;
    for (const std::string& name : names)
    {
        list += (list.empty() ? "" : ", ") + name;
    }
    error = "cannot read " + infoLabel + ": line " + std::to_string(first) + " gives a unit to " +
            unknown + ", which is no parameter of the effect (" +
            (list.empty() ? std::string("it has none") : "parameters: " + list) + ")";
    return false;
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

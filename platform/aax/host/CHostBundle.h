#pragma once

// A plug-in bundle loaded the way a host loads one: the module is opened with dlopen, its six
// entry points are resolved by name, ACFStartup is called, and ACFRegisterPlugin fills the
// host's collection with the bundle's effect descriptions. Unloading asks ACFCanUnloadNow,
// calls ACFShutdown and closes the module. Every instance made from the bundle must be destroyed
// before it is unloaded. Used on the host's main thread.

#include "AAX_ACF.h"
#include "platform/aax/host/CHostCollection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AAXHost
{

class CHostBundle
{
public:
    CHostBundle();
    ~CHostBundle();
    CHostBundle(const CHostBundle&) = delete;
    CHostBundle& operator=(const CHostBundle&) = delete;

    // path: a ".aaxplugin" bundle folder or the module file itself. A bundle names its module in
    // its description, Contents/Info (written when it is built), so it loads under any folder
    // name; a bundle without one has its module named after the folder,
    // Contents/x86_64-linux/<name>.so. On failure error says why in one line and nothing stays
    // loaded.
    bool Load(const std::string& path, std::string& error);
    // Answers the bundle's ACFCanUnloadNow; the bundle is unloaded in any case.
    AAX_Result Unload();
    bool IsLoaded() const { return handle != nullptr; }

    // The module file's path.
    const std::string& GetModulePath() const { return modulePath; }
    // The unit the bundle's description gives the parameter named name ("dB", "Hz"); empty when
    // it gives none (or the bundle has no description).
    std::string GetParameterUnit(const std::string& name) const;
    // Checks that every unit of the description is given to one of the effect's parameters
    // (names: their names) that has no steps (stepped: the names of those that have, whose
    // values are the steps' own texts); false with the line of the first that is not in error.
    bool CheckParameterUnits(const std::vector<std::string>& names,
                             const std::vector<std::string>& stepped, std::string& error) const;
    const CHostCollection& GetCollection() const { return *collection; }
    // The effect at index; null when there is none.
    const CHostCollection::CEffect* GetEffect(int index = 0) const;
    AAX_Result GetRegisterResult() const { return registerResult; }

    // The resolved entry points, for hosts that call them again.
    ACFCanUnloadNowProc GetCanUnloadNow() const { return canUnloadNow; }
    ACFGetClassFactoryProc GetClassFactory() const { return getClassFactory; }
    ACFRegisterComponentProc GetRegisterComponent() const { return registerComponent; }
    ACFRegisterPluginProc GetRegisterPlugin() const { return registerPlugin; }
    AAX_IUnknown* GetHostObject() const;

private:
    class CHostObject;

    void* handle;
    std::string modulePath;
    // The description as messages name it.
    std::string infoLabel;
    std::map<std::string, std::string> units;
    std::map<std::string, int> unitLines;
    std::unique_ptr<CHostObject> hostObject;
    std::unique_ptr<CHostCollection> collection;
    AAX_Result registerResult;
    ACFStartupProc startup;
    ACFShutdownProc shutdown;
    ACFCanUnloadNowProc canUnloadNow;
    ACFGetClassFactoryProc getClassFactory;
    ACFRegisterComponentProc registerComponent;
    ACFRegisterPluginProc registerPlugin;
};

} // namespace AAXHost

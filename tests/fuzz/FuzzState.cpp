// The plug-in's own documents, all outside input: the first byte chooses what the rest is, a
// state document handed over by the host, a state file, the global preferences file, a preset
// file or a factory preset bank. Each goes to the plug-in core the way it reaches it in use,
// and the core must refuse it or load it, then keep working (save, presets, a second load).

#include "tests/fuzz/FuzzSupport.h"

#include "tests/plugin/internals/InternalsTestSupport.h"

#include "core/Serialization/CXmlDataObject.h"

#include <sys/stat.h>

#include <cstring>

#include <memory>
#include <string>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::Tests;

namespace
{

// Saves, applies every preset and loads the saved state back.
void KeepWorking(CAudioPluginInternalsBase& internals)
{
    char* saved = nullptr;
    if (internals.SaveState(saved) && saved != nullptr)
    {
        internals.LoadState(saved, static_cast<int>(std::strlen(saved)));
        delete[] saved;
    }
    if (Containers::IVector<IPreset>* presets = internals.GetPresets())
    {
        for (int i = 0; i < presets->GetCount() && i < 64; ++i)
            presets->GetMutableAt(i).Apply();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    const int kind = data[0] % 5;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const int length = static_cast<int>(size - 1);
    FuzzTests::CScratchFolder& scratch = FuzzTests::CScratchFolder::Get();

    switch (kind)
    {
    case 0: // a state document from the host
    {
        CTestInstance instance;
        instance.Initialise();
        instance.internals.LoadState(text, length);
        KeepWorking(instance.internals);
        break;
    }
    case 1: // a state file
    {
        const std::string path = scratch.Path("state.xml");
        FuzzTests::WriteFile(path, data + 1, size - 1);
        CTestInstance instance;
        instance.Initialise();
        instance.internals.LoadStateFile(path.c_str());
        KeepWorking(instance.internals);
        break;
    }
    case 2: // the global preferences, read when the first instance starts
    {
        const std::string folder = scratch.Path("preferences");
        mkdir(folder.c_str(), 0700);
        FuzzTests::WriteFile(folder + "/global.pref", data + 1, size - 1);
        CTestStaticSettings settings("", folder.c_str());
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        instance.Initialise();
        KeepWorking(instance.internals);
        settings.defaults.Save(Orvex::Audio::Plugin::ESettingsSave::Asked, nullptr);
        break;
    }
    case 3: // a preset file chosen by the user
    {
        const std::string path = scratch.Path("user.preset");
        FuzzTests::WriteFile(path, data + 1, size - 1);
        CTestInstance instance;
        instance.Initialise();
        Serialization::CXmlDataObject document("Preset", 0);
        if (document.LoadFile(path.c_str()))
            instance.internals.DeSerialize(document);
        KeepWorking(instance.internals);
        break;
    }
    default: // the factory preset bank of the data folder
    {
        const std::string folder = scratch.Path("data");
        mkdir(folder.c_str(), 0700);
        mkdir((folder + "/Presets").c_str(), 0700);
        FuzzTests::WriteFile(folder + "/Presets/factory.presets", data + 1, size - 1);
        CTestStaticSettings settings(folder.c_str(), "");
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        instance.Initialise();
        KeepWorking(instance.internals);
        break;
    }
    }
    return 0;
}

// phaser-bundle-info FILE MODULE: writes the description of a bundle: the file name of its module
// (so that the bundle loads under any folder name) and the unit of each parameter of the effect
// it holds, by the parameter's name, as its parameter descriptions give them. Hosts read it as
// platform bundles' descriptions are read; see platform/aax/host/CHostBundle.h for the format.

#include "core/Containers/IConstVector.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "effects/phaser/CPhaser.h"

#include <stdio.h>

#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: phaser-bundle-info FILE MODULE\n");
        return 2;
    }
    const std::string path = argv[1];
    std::string text = "# The bundle's description, written when it was built.\n";
    text += std::string("module\t") + argv[2] + "\n";
    const PluginsFilters::CPhaser effect;
    const auto& descriptions = effect.GetConstParamInfos();
    for (int i = 0; i < descriptions.GetCount(); ++i)
    {
        const Orvex::DataModel::Objects::IConstParamInfo& description = descriptions.GetAt(i);
        const char* name = description.GetName();
        const char* unit = description.GetUnit();
        if (name != nullptr && unit != nullptr && *name != '\0' && *unit != '\0')
        {
            text += std::string("unit\t") + name + "\t" + unit + "\n";
        }
    }
    const std::string temporary = path + ".part";
    FILE* file = fopen(temporary.c_str(), "w");
    const bool written =
        file != nullptr && fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file == nullptr || fclose(file) != 0 || !written ||
        rename(temporary.c_str(), path.c_str()) != 0)
    {
        fprintf(stderr, "phaser-bundle-info: cannot write %s\n", path.c_str());
        remove(temporary.c_str());
        return 1;
    }
    return 0;
}

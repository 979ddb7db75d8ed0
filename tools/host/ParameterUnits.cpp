/*
 * Looks a unit up in the effect's own description list, in a linear search where the first match
 * wins.
 */
#include "tools/host/ParameterUnits.h"

#include "core/Containers/IConstVector.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "effects/phaser/CPhaser.h"

#include <strings.h>

namespace PhaserHost
{

std::string GetParameterUnit(const std::string& name)
{
    // Built on the first call and kept for later ones; it is only asked for its descriptions,
    // never run.
    static const PluginsFilters::CPhaser effect;
    const auto& descriptions = effect.GetConstParamInfos();
    for (int i = 0; i < descriptions.GetCount(); ++i)
    {
        const Orvex::DataModel::Objects::IConstParamInfo& description = descriptions.GetAt(i);
        const char* described = description.GetName();
        if (described != nullptr && strcasecmp(described, name.c_str()) == 0)
        {
            const char* unit = description.GetUnit();
            return unit != nullptr ? unit : "";
        }
    }
    return "";
}

} // namespace PhaserHost

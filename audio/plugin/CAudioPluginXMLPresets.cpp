#include "audio/plugin/CAudioPluginXMLPresets.h"

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "core/Serialization/CXmlTextBudget.h"

#include <tinyxml.h>

#include <cstring>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

const char* const PresetPrefix = "Preset";

// The index of an element named "Preset" + decimal index (no sign, no leading zero), below
// limit; -1 for any other name.
int PresetIndexOf(const char* name, int limit)
{
    const size_t prefixLength = std::strlen(PresetPrefix);
    if (name == nullptr || std::strncmp(name, PresetPrefix, prefixLength) != 0)
    {
        return -1;
    }
    const char* digits = name + prefixLength;
    if (digits[0] == '\0' || (digits[0] == '0' && digits[1] != '\0'))
    {
        return -1;
    }
    long long index = 0;
    for (const char* c = digits; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
        {
            return -1;
        }
        index = index * 10 + (*c - '0');
        if (index >= limit)
        {
            return -1;
        }
    }
    return static_cast<int>(index);
}

// The number of presets the bank offers: the stored count, bounded by the presets present. An
// index is taken only below the number of nodes a document may hold, so that one element named
// with a large index cannot make the bank that large.
int CountPresets(const Serialization::CXmlDataObject& document)
{
    int storedCount = 0;
    if (!document.ReadInt("PresetCount", storedCount) || storedCount <= 0)
    {
        return 0;
    }
    if (storedCount > Serialization::CXmlTextBudget::MaxNodes)
    {
        storedCount = static_cast<int>(Serialization::CXmlTextBudget::MaxNodes);
    }
    const TiXmlElement* root = document.GetRootElement();
    int count = 0;
    for (const TiXmlElement* child = root != nullptr ? root->FirstChildElement() : nullptr;
         child != nullptr; child = child->NextSiblingElement())
    {
        const int index = PresetIndexOf(child->Value(), storedCount);
        if (index >= count)
        {
            count = index + 1;
        }
    }
    return count;
}

} // namespace

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase* internals)
{
    const int count = internals != nullptr ? CountPresets(internals->GetPresetsDocument()) : 0;
    Fill(internals, count);
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

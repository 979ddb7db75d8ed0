/*
 * Collects the identifiers and wildcard patterns a skin refers to and answers, as bit masks, which
 * parts of an object are wanted. AddExposure sorts each text into one of two sets, IsExposed
 * consults both, and the mask functions ask it about the bare id and about the id with fixed
 * suffixes.
 */
#include "SkinEngine/CSkinModelExposure.h"

#include "core/Core/StringFunctions.h"

namespace Orvex::SkinEngine
{

CSkinModelExposure::CSkinModelExposure() {}

CSkinModelExposure::~CSkinModelExposure() {}

void CSkinModelExposure::AddExposure(const char* text)
{
    if (Core::HasWildcard(text))
    {
        patterns.insert(Core::CCharString(text));
    }
    else
    {
        identifiers.insert(Core::CCharString(text));
    }
}

bool CSkinModelExposure::IsExposed(const char* id)
{
    const Core::CCharString name(id);
    if (identifiers.count(name) != 0)
    {
        return true;
    }
    for (const Core::CCharString& pattern : patterns)
    {
        if (Core::MatchWildcard(name.GetString(), pattern.GetString(), true, 0))
        {
            return true;
        }
    }
    return false;
}

bool CSkinModelExposure::IsExposedWithSuffix(const char* id, const char* suffix)
{
    Core::CCharString name(id);
    name.Append(suffix);
    return IsExposed(name.GetString());
}

// Bit 1 is the object itself, the higher bits its attributes, each tested independently: with
// "gain" and "gain.max" recorded the mask is 1 | 16 = 17, and "gain.max" alone gives 16.
int CSkinModelExposure::GetParamExposure(const char* id)
{
    int exposure = IsExposed(id) ? 1 : 0;
    if (IsExposedWithSuffix(id, ".info"))
        exposure |= 2;
    if (IsExposedWithSuffix(id, ".default"))
        exposure |= 4;
    if (IsExposedWithSuffix(id, ".min"))
        exposure |= 8;
    if (IsExposedWithSuffix(id, ".max"))
        exposure |= 16;
    return exposure;
}

int CSkinModelExposure::GetObjectExposure(const char* id)
{
    return IsExposed(id) ? 1 : 0;
}

int CSkinModelExposure::GetCurveExposure(const char* id)
{
    // Both axes share bit 2, so a caller cannot tell which one was asked for.
    int exposure = IsExposed(id) ? 1 : 0;
    if (IsExposedWithSuffix(id, ".x_info") || IsExposedWithSuffix(id, ".y_info"))
        exposure |= 2;
    return exposure;
}

int CSkinModelExposure::GetSurfaceExposure(const char* id)
{
    int exposure = IsExposed(id) ? 1 : 0;
    if (IsExposedWithSuffix(id, ".x_info") || IsExposedWithSuffix(id, ".y_info") ||
        IsExposedWithSuffix(id, ".z_info"))
        exposure |= 2;
    return exposure;
}

} // namespace Orvex::SkinEngine

#pragma once

#include "SkinEngine/ISkinModelExposure.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CCharStringHash.h"

#include <set>
#include <unordered_set>

namespace Orvex::SkinEngine
{

// The exposure of a skin model: a hash set of identifiers, looked up first, and an ordered set
// of patterns, tried one by one when the lookup fails. It only grows.
class CSkinModelExposure : public virtual ISkinModelExposure
{
public:
    CSkinModelExposure();
    ~CSkinModelExposure() override;

    void AddExposure(const char* text) override;
    int GetParamExposure(const char* id) override;
    int GetObjectExposure(const char* id) override;
    int GetCurveExposure(const char* id) override;
    int GetSurfaceExposure(const char* id) override;
    bool IsExposed(const char* id) override;

private:
    // IsExposed of id followed by suffix.
    bool IsExposedWithSuffix(const char* id, const char* suffix);

    std::unordered_set<Core::CCharString, CoreUtilities::CCharStringHash,
                       CoreUtilities::CCharStringEquals>
        identifiers;
    std::set<Core::CCharString> patterns;
};

} // namespace Orvex::SkinEngine

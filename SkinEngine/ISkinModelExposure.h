#pragma once

namespace Orvex::SkinEngine
{

// The identifiers, and wildcard patterns ('*' for any run of characters), that a skin refers
// to. The pre-parses fill it; each registration of the skin model asks it what to publish. The
// queries answer bit masks: 1 the identifier itself; for parameters 2 id + ".info", 4
// id + ".default", 8 id + ".min", 16 id + ".max"; for curves 2 id + ".x_info" or ".y_info"; for
// surfaces 2 id + ".x_info", ".y_info" or ".z_info". Every query tests names through IsExposed.
// Matching is exact and case-sensitive. Used on the thread that owns the skin model.
class ISkinModelExposure
{
public:
    // A text holding '*' joins the patterns, any other text the identifiers (null is the empty
    // identifier); a text added twice changes nothing.
    virtual void AddExposure(const char* text) = 0;
    virtual int GetParamExposure(const char* id) = 0;
    // 1 when id is exposed, else 0.
    virtual int GetObjectExposure(const char* id) = 0;
    virtual int GetCurveExposure(const char* id) = 0;
    virtual int GetSurfaceExposure(const char* id) = 0;
    virtual bool IsExposed(const char* id) = 0;
    virtual ~ISkinModelExposure() {}
};

} // namespace Orvex::SkinEngine

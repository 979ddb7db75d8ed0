#pragma once

namespace Orvex
{
namespace CoreUtilities
{

// Key comparison of the hash tables keyed by NUL-terminated texts: byte-wise equality (strcmp),
// case-sensitive. Both texts must be non-null. Stateless: usable from any thread.
class CCharEquals
{
public:
    virtual ~CCharEquals() = default;

    virtual bool Equals(const char* a, const char* b) const;

    bool operator()(const char* a, const char* b) const { return Equals(a, b); }
};

} // namespace CoreUtilities
} // namespace Orvex

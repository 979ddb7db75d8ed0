#pragma once

#include "core/Core/CCharString.h"

#include <cstddef>
#include <cstring>

namespace Orvex
{
namespace CoreUtilities
{

// Hash of the hash maps keyed by CCharString: h = 5 h + c over the bytes taken as signed chars,
// so that every build spreads names over buckets the same way. Stateless: any thread.
struct CCharStringHash
{
    size_t operator()(const Core::CCharString& key) const
    {
        size_t h = 0;
        for (const char* c = key.GetString(); *c != 0; ++c)
            h = 5 * h + static_cast<size_t>(static_cast<long>(static_cast<signed char>(*c)));
        return h;
    }
};

// Key equality of those maps: byte-wise (strcmp), case-sensitive.
struct CCharStringEquals
{
    bool operator()(const Core::CCharString& a, const Core::CCharString& b) const
    {
        return std::strcmp(a.GetString(), b.GetString()) == 0;
    }
};

} // namespace CoreUtilities
} // namespace Orvex

#pragma once

namespace Orvex::Math
{

// Bounds the nesting of function objects read from a stream, so that a hostile or corrupt
// document cannot exhaust the stack through members nested in members. Every composite function
// object (one that reads function members) holds a guard for the length of its DeSerialize and
// fails the read, reading nothing, when IsWithinLimit() is false. The depth is per thread.
class CReadDepthGuard
{
public:
    static constexpr int MaxDepth = 256;

    CReadDepthGuard();
    ~CReadDepthGuard();
    CReadDepthGuard(const CReadDepthGuard&) = delete;
    CReadDepthGuard& operator=(const CReadDepthGuard&) = delete;

    bool IsWithinLimit() const;
    static int GetCurrentDepth();
};

} // namespace Orvex::Math

#pragma once

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// One factory preset of an instance, offered by the instance's preset bank. Used on the thread
// that owns the instance state (the host's main thread).
class IPreset
{
public:
    // The preset's name, valid until the next call or the preset's destruction; never null.
    virtual const char* GetName() = 0;
    // Makes the preset the instance's current state.
    virtual void Apply() = 0;
    virtual ~IPreset() {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex

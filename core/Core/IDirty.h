#pragma once

namespace Orvex::Core
{

// A one-bit change flag: set by the producer of a value when the value changes, read and cleared
// by whoever publishes it. Used on the thread that produces the value (the audio thread for a
// filter's outputs).
class IDirty
{
public:
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual ~IDirty() = default;
};

} // namespace Orvex::Core

#pragma once

namespace Orvex
{
namespace Core
{

// Something that can be pointed at a source object (a viewer at the parameter it shows, a command
// at the string it reads). The source is borrowed: it must outlive the connection or be replaced
// first. Called on the thread that owns the connected object.
template <class T> class TIConnect
{
public:
    virtual void Connect(T& source) = 0;
    virtual ~TIConnect() {}
};

} // namespace Core
} // namespace Orvex

#pragma once

// What a check box tells the class that gives it its meaning: the user clicked it (the native
// state has already changed). Main (GUI) thread.

namespace Orvex
{
namespace GUI
{

class IButtonEventsHandler
{
public:
    virtual void OnClick() = 0;
    virtual ~IButtonEventsHandler() {}
};

} // namespace GUI
} // namespace Orvex

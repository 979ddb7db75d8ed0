#pragma once

#include "core/Core/ICommand.h"
#include "core/Core/IEventProvider.h"

#include <functional>

namespace Orvex::DataModel::Tests
{

// A listener that counts its calls and may run an action on each.
class CCountingListener : public Core::ICommand
{
public:
    void Execute() override
    {
        ++count;
        if (action)
        {
            action();
        }
    }

    int count = 0;
    std::function<void()> action;
};

// Listens to one provider for its own lifetime.
class CScopedListener : public CCountingListener
{
public:
    explicit CScopedListener(Core::IEventProvider& provider) : provider(provider)
    {
        provider.AddListener(this);
    }
    ~CScopedListener() override { provider.RemoveListener(this); }

    CScopedListener(const CScopedListener&) = delete;
    CScopedListener& operator=(const CScopedListener&) = delete;

private:
    Core::IEventProvider& provider;
};

} // namespace Orvex::DataModel::Tests

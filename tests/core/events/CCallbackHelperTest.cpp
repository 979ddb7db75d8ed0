/*
 * Checks that the helper registers a listener for its own lifetime only and never deletes it.
 */
#include "core/CoreUtilities/CCallbackHelper.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"

#include <gtest/gtest.h>

using namespace Orvex;

namespace
{

struct CCountingCommand : Core::ICommand
{
    ~CCountingCommand() override { ++*destroyed; }
    void Execute() override { ++runs; }
    int runs = 0;
    int* destroyed = nullptr;
};

} // namespace

TEST(CCallbackHelperTest, RegistrationLastsAsLongAsTheHelper)
{
    // Declared before the listener, whose destructor still writes through the pointer to it.
    int destroyed = 0;
    Core::CEventProvider provider;
    CCountingCommand listener;
    listener.destroyed = &destroyed;
    {
        CoreUtilities::CCallbackHelper helper(provider, &listener);
        provider.Notify();
        EXPECT_EQ(1, listener.runs);
    }
    // The helper is gone, so this notification must not reach the listener.
    provider.Notify();
    EXPECT_EQ(1, listener.runs);
    EXPECT_EQ(0, destroyed);
}

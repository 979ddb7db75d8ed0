/*
 * Checks that the provider passes the notified argument to its listeners in the order they were
 * added, and what happens when a listener notifies again or deletes another one from inside its
 * call. The recorders of a test share one log string, so the log shows the order across listeners
 * as well as the arguments.
 */
#include "core/Core/TArgEventProvider.h"
#include "core/Core/C2DRectangle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Orvex::Core;

namespace
{

// Records each rectangle it receives as "name:x" and then runs an optional action.
class CRectRecorder : public TIArgCommand<const C2DRectangle&>
{
public:
    CRectRecorder(std::string& log, const char* name) : log(log), name(name) {}
    void Execute(const C2DRectangle& rect) override
    {
        log += std::string(name) + ":" + std::to_string(rect.x) + " ";
        if (action)
            action(rect);
    }

    // A reference, so the string must outlive the recorder; the tests declare it first.
    std::string& log;
    const char* name;
    std::function<void(const C2DRectangle&)> action;
};

} // namespace

TEST(TArgEventProviderTest, ListenersReceiveTheArgumentInOrderOncePerEntry)
{
    std::string log;
    TArgEventProvider<const C2DRectangle&> provider;
    CRectRecorder a(log, "a"), b(log, "b");
    provider.AddListener(&a);
    provider.AddListenerRef(&b);
    provider.AddListener(&a);
    provider.Notify(C2DRectangle(7, 0, 1, 1));
    EXPECT_EQ("a:7 b:7 a:7 ", log);

    log.clear();
    // One removal takes out both entries of a, so only b is left.
    provider.RemoveListener(&a);
    provider.Notify(C2DRectangle(3, 0, 1, 1));
    EXPECT_EQ("b:3 ", log);
}

TEST(TArgEventProviderTest, NestedNotificationSkipsTheRunningListener)
{
    std::string log;
    TArgEventProvider<const C2DRectangle&> provider;
    CRectRecorder a(log, "a"), b(log, "b");
    a.action = [&](const C2DRectangle& rect)
    {
        if (rect.x == 1)
            provider.Notify(C2DRectangle(2, 0, 1, 1));
    };
    provider.AddListener(&a);
    provider.AddListener(&b);
    // a logs a:1 and notifies with 2. In that inner round a is still running and is passed over,
    // so b logs b:2; then the outer round goes on with b:1.
    provider.Notify(C2DRectangle(1, 0, 1, 1));
    EXPECT_EQ("a:1 b:2 b:1 ", log);
}

TEST(TArgEventProviderTest, ListenerDeletedDuringNotificationIsNeverCalledAgain)
{
    std::string log;
    TArgEventProvider<const C2DRectangle&> provider;
    CRectRecorder a(log, "a");
    // Held through the interface type, since RemoveAndDeleteListener sets the caller's pointer to
    // null after the delete.
    TIArgCommand<const C2DRectangle&>* b = new CRectRecorder(log, "b");
    a.action = [&](const C2DRectangle&) { provider.RemoveAndDeleteListener(b, true); };
    provider.AddListener(&a);
    provider.AddListener(b);
    // a comes first and deletes b before its turn, so b does not receive even the 5.
    provider.Notify(C2DRectangle(5, 0, 1, 1));
    EXPECT_EQ(nullptr, b);
    provider.Notify(C2DRectangle(6, 0, 1, 1));
    EXPECT_EQ("a:5 a:6 ", log);

    TIArgCommand<const C2DRectangle&>* none = nullptr;
    provider.RemoveAndDeleteListener(none, true); // ignored
    provider.AddListener(nullptr);                // ignored
    log.clear();
    provider.Notify(C2DRectangle(8, 0, 1, 1));
    EXPECT_EQ("a:8 ", log);
}

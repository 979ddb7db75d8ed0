/*
 * Checks that a chain of events targets hands each notification on unchanged. The chain runs from
 * first over middle to end: first just forwards, middle counts the size notifications and forwards
 * them, and end records the names and the events it was given. The links refer to one another, so
 * the targets are built from the end backwards.
 */
#include "gui/CWidgetEventsTarget.h"
#include "gui/Private/COSXSizeEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::GUI;

namespace
{

// The end of a chain: records what reaches it and the event it was given.
class CRecordingTarget : public virtual IWidgetEventsTarget
{
public:
    void OnSize(const IEvent& event) override { Record("size", event); }
    void OnMove(const IEvent& event) override { Record("move", event); }
    void OnEnable(const IEvent& event) override { Record("enable", event); }
    void OnNotification(const IEvent& event) override { Record("notification", event); }
    bool OnCreate(const IEvent& event) override
    {
        Record("create", event);
        return answer;
    }
    void OnDestroy(const IEvent& event) override { Record("destroy", event); }
    void OnMovedToWindow(const IEvent& event) override { Record("movedToWindow", event); }

    void Record(const char* name, const IEvent& event)
    {
        calls.push_back(name);
        // The address is kept and not a copy, so the test can check that the very same event
        // arrived; it is valid as long as that event lives.
        events.push_back(&event);
    }

    std::vector<std::string> calls;
    std::vector<const IEvent*> events;
    bool answer = false;
};

// A link that handles size notifications itself and keeps the chain going.
class CSizeTarget : public CWidgetEventsTarget
{
public:
    explicit CSizeTarget(IWidgetEventsTarget& next) : CWidgetEventsTarget(next) {}
    void OnSize(const IEvent& event) override
    {
        ++sizes;
        // Without this call the size notification would stop here.
        CWidgetEventsTarget::OnSize(event);
    }
    int sizes = 0;
};

TEST(CWidgetEventsTargetTest, EveryNotificationGoesOnToTheNextTarget)
{
    CRecordingTarget end;
    CSizeTarget middle(end);
    // The next target is itself a link: it is linked to, not copied.
    CWidgetEventsTarget first(middle);
    Private::COSXSizeEvent event(Core::C2DSize(1, 2));

    first.OnSize(event);
    first.OnMove(event);
    first.OnEnable(event);
    first.OnNotification(event);
    EXPECT_FALSE(first.OnCreate(event));
    // OnCreate has a result, so both answers are tried; a link that returned a constant would fail
    // one of them.
    end.answer = true;
    EXPECT_TRUE(first.OnCreate(event));
    first.OnDestroy(event);
    first.OnMovedToWindow(event);

    EXPECT_EQ(end.calls,
              (std::vector<std::string>{"size", "move", "enable", "notification", "create",
                                        "create", "destroy", "movedToWindow"}));
    for (const IEvent* seen : end.events)
    {
        EXPECT_EQ(seen, &event);
    }
    // Were first built as a copy of middle's base part, it would lead straight to end and sizes
    // would stay 0.
    EXPECT_EQ(middle.sizes, 1);
}

} // namespace

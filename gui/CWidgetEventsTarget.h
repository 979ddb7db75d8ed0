#pragma once

// A link of a chain of widget events targets: every notification goes on to the next target.
// A class derived from it overrides what it handles and calls the base to keep the chain.
// Main (GUI) thread.

#include "gui/IWidgetEventsTarget.h"

namespace Orvex
{
namespace GUI
{

class CWidgetEventsTarget : public virtual IWidgetEventsTarget
{
public:
    // The next target is borrowed and must outlive this one.
    explicit CWidgetEventsTarget(IWidgetEventsTarget& next) : next(&next) {}
    // A chain link given as the next target is linked to, not copied.
    explicit CWidgetEventsTarget(CWidgetEventsTarget& next) : next(&next) {}
    CWidgetEventsTarget(const CWidgetEventsTarget&) = delete;
    CWidgetEventsTarget& operator=(const CWidgetEventsTarget&) = delete;
    ~CWidgetEventsTarget() override {}

    void OnSize(const IEvent& event) override { next->OnSize(event); }
    void OnMove(const IEvent& event) override { next->OnMove(event); }
    void OnEnable(const IEvent& event) override { next->OnEnable(event); }
    void OnNotification(const IEvent& event) override { next->OnNotification(event); }
    bool OnCreate(const IEvent& event) override { return next->OnCreate(event); }
    void OnDestroy(const IEvent& event) override { next->OnDestroy(event); }
    void OnMovedToWindow(const IEvent& event) override { next->OnMovedToWindow(event); }

private:
    IWidgetEventsTarget* next;
};

} // namespace GUI
} // namespace Orvex

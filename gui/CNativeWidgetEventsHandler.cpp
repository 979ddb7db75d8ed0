/*
 * Sends the native event of two notifications to a borrowed window procedure and lets the others
 * end in empty bodies, except creation, which gets a fixed answer. The procedure is kept as a bare
 * pointer and must outlive the last event forwarded to it.
 */
#include "gui/CNativeWidgetEventsHandler.h"

#include "gui/IEvent.h"
#include "gui/IWindowProc.h"

namespace Orvex
{
namespace GUI
{

CNativeWidgetEventsHandler::CNativeWidgetEventsHandler(IWindowProc* windowProc)
    : windowProc(windowProc)
{
}

CNativeWidgetEventsHandler::~CNativeWidgetEventsHandler() {}

void CNativeWidgetEventsHandler::OnSize(const IEvent&) {}

void CNativeWidgetEventsHandler::OnMove(const IEvent&) {}

void CNativeWidgetEventsHandler::OnEnable(const IEvent&) {}

void CNativeWidgetEventsHandler::OnNotification(const IEvent&) {}

bool CNativeWidgetEventsHandler::OnCreate(const IEvent&)
{
    return true;
}

void CNativeWidgetEventsHandler::OnDestroy(const IEvent&) {}

void CNativeWidgetEventsHandler::OnMovedToWindow(const IEvent& event)
{
    // With no procedure the event is dropped.
    if (windowProc)
        windowProc->ProcessNativeEvent(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnNativeNotification(const IEvent& event)
{
    if (windowProc)
        windowProc->ProcessNativeEvent(event.GetNativeEvent());
}

} // namespace GUI
} // namespace Orvex

/*
 * Forwards keyboard and focus notifications along a chain of targets, so a derived class can
 * override one and leave the rest to the next target.
 */
#include "gui/CKeyboardTarget.h"

namespace Orvex
{
namespace GUI
{

CKeyboardTarget::CKeyboardTarget(IKeyboardTarget* next) : next(next) {}

CKeyboardTarget::~CKeyboardTarget() {}

void CKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    if (next)
        next->OnKeyDown(event);
}

void CKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    if (next)
        next->OnKeyUp(event);
}

void CKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    if (next)
        next->OnKeyEvent(event);
}

bool CKeyboardTarget::WantsKey(const IKeyEvent& event)
{
    // Unlike the notifications this returns an answer, so along a chain of these the last target
    // decides.
    return next ? next->WantsKey(event) : false;
}

void CKeyboardTarget::OnFocusGained(const IEvent& event)
{
    if (next)
        next->OnFocusGained(event);
}

void CKeyboardTarget::OnFocusLost(const IEvent& event)
{
    if (next)
        next->OnFocusLost(event);
}

} // namespace GUI
} // namespace Orvex

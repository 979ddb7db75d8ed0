#include "layout/LayoutStepCheck.h"

namespace Orvex::Layout
{

namespace
{

thread_local ILayoutStepCheck* currentCheck = nullptr;
// The check said no: later steps are skipped without asking it again.
thread_local bool stopped = false;

} // namespace

CLayoutStepCheckScope::CLayoutStepCheckScope(ILayoutStepCheck* check)
    : previous(currentCheck), previousStopped(stopped), installed(check != nullptr)
{
    if (installed)
    {
        currentCheck = check;
        stopped = false;
    }
}

CLayoutStepCheckScope::~CLayoutStepCheckScope()
{
    if (installed)
    {
        currentCheck = previous;
        stopped = previousStopped;
    }
}

bool MayTakeLayoutStep()
{
    if (currentCheck == nullptr)
    {
        return true;
    }
    if (!stopped && !currentCheck->MayLayOut())
    {
        stopped = true;
    }
    return !stopped;
}

} // namespace Orvex::Layout

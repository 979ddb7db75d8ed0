#include "layout/LayoutStepCheck.h"

#include "core/System/TThreadValue.h"

namespace Orvex::Layout
{

namespace
{

// The check of each thread (keys, not thread_locals: see TThreadValue).
System::TThreadValue<ILayoutStepCheck*>& CurrentCheck()
{
    static System::TThreadValue<ILayoutStepCheck*> check;
    return check;
}
// The check said no: later steps are skipped without asking it again.
System::TThreadValue<bool>& Stopped()
{
    static System::TThreadValue<bool> stopped;
    return stopped;
}

} // namespace

CLayoutStepCheckScope::CLayoutStepCheckScope(ILayoutStepCheck* check)
    : previous(CurrentCheck().Get()), previousStopped(Stopped().Get()), installed(check != nullptr)
{
    if (installed)
    {
        CurrentCheck().Set(check);
        Stopped().Set(false);
    }
}

CLayoutStepCheckScope::~CLayoutStepCheckScope()
{
    if (installed)
    {
        CurrentCheck().Set(previous);
        Stopped().Set(previousStopped);
    }
}

bool MayTakeLayoutStep()
{
    ILayoutStepCheck* check = CurrentCheck().Get();
    if (check == nullptr)
    {
        return true;
    }
    if (!Stopped().Get() && !check->MayLayOut())
    {
        Stopped().Set(true);
    }
    return !Stopped().Get();
}

} // namespace Orvex::Layout

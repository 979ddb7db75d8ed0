#pragma once

namespace Orvex::Layout
{

// Who asked for layout work may bound it: a skin's opening installs a check on its thread (the
// layout knows nothing of skins), and each group asks it before it measures or arranges its
// children. Once the check says no, groups on that thread skip their work until the check is
// removed: what they laid out so far is thrown away by whoever refused it.
class ILayoutStepCheck
{
public:
    virtual ~ILayoutStepCheck() = default;
    // Whether layout may go on; called once a group step.
    virtual bool MayLayOut() = 0;
};

// Installs a check for the calling thread while it lives (null keeps the one installed), and
// puts back the one before it.
class CLayoutStepCheckScope
{
public:
    explicit CLayoutStepCheckScope(ILayoutStepCheck* check);
    ~CLayoutStepCheckScope();
    CLayoutStepCheckScope(const CLayoutStepCheckScope&) = delete;
    CLayoutStepCheckScope& operator=(const CLayoutStepCheckScope&) = delete;

private:
    ILayoutStepCheck* previous;
    bool previousStopped;
    bool installed;
};

// Whether the calling thread may take one more layout step: always without a check; with one,
// until it first says no.
bool MayTakeLayoutStep();

} // namespace Orvex::Layout

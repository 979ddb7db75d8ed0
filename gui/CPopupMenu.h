#pragma once

// A menu shown under a widget at a point: Popup returns when the user has chosen (the item's
// action has run by then) or dismissed the menu, and answers the chosen index. It can be shown
// again. Main (GUI) thread; timers of the default run-loop mode wait while the menu is open.

#include "core/Core/C2DPoint.h"
#include "gui/CMenuBase.h"

namespace Orvex
{
namespace GUI
{

class IWidget;

class CPopupMenu : public CMenuBase
{
public:
    CPopupMenu();
    ~CPopupMenu() override;

    // Runs the item's action, then records the index (also for an item without action).
    void OnItemChosen(int index) override;

    // Opens the menu at the position (top-left screen coordinates) over the parent's view with
    // item 0 under the pointer; answers the index chosen, -1 when the menu was dismissed.
    virtual int Popup(IWidget* parent, const Core::C2DPoint& position);

private:
    int selection;
};

} // namespace GUI
} // namespace Orvex

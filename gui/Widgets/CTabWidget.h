#pragma once

// A tab widget: the platform's tab view with one page widget per tab, 200 x 200 and
// keyboard-focusable at first. A page without a view is created in the tab widget when it is
// added; the first tab added is shown. The user's choice of a tab reaches the tab view's
// delegate object, which stores the index (no event). The selected index is kept and applied at
// creation; tabs need the native tab view. Main (GUI) thread.

#include "core/Core/TArgCommand.h"
#include "gui/CWidget.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

class CTabWidget : public CWidget
{
public:
    CTabWidget();
    // Releases the delegate object, then the widget part goes.
    ~CTabWidget() override;
    CTabWidget(const CTabWidget&) = delete;
    CTabWidget& operator=(const CTabWidget&) = delete;

    // The page (not owned) shown under a tab with the label (UTF-8; null gives the empty label).
    void AddTab(IWidget* page, const char* label);
    // Removes every tab; the delegate hears nothing meanwhile.
    void RemoveAllTabs();
    // Stores the index; selects that tab when there is one.
    void SelectTab(int index);
    // The native selection when there is one (stored first), else the stored index (-1 when
    // nothing was ever selected).
    int GetSelectedTab();
    // What the widget's size leaves to a page (its size less the tab row and the frame around
    // the page), (0, 0) before the native tab view exists.
    Core::C2DPoint GetPageArea() const;

    // The delegate's command: the user chose the tab at the index.
    void OnTabSelected(int index);

    // The delegate class of this image (built and registered on first use).
    static Class GetDelegateClass();

protected:
    bool CreateNativeInWidget(IWidget* parent) override;

    int selected;
    id delegate; // owned (released by the destructor)
    Core::TArgCommand<CTabWidget, int> selectCommand;
};

} // namespace Widgets
} // namespace GUI
} // namespace Orvex

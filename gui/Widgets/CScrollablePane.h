#pragma once

// A scrollable pane: the platform's scroll view showing one content widget, with a flipped clip
// view so that the content's top-left corner sits at the top-left of the visible area, and
// scrollers that hide while the content fits. Its mouse and keyboard target parts hand every
// notification back to the view's own processing, so the pane scrolls with the wheel and keys.
// Not keyboard-focusable. The line scroll steps are kept and applied at creation; the scroller
// flags and the content's view need the native scroll view. Main (GUI) thread.

#include "core/Core/TOwnership.h"
#include "gui/CKeyboardTarget.h"
#include "gui/CMouseTarget.h"
#include "gui/CWidget.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

class CScrollablePane : public CWidget, public CMouseTarget, public CKeyboardTarget
{
public:
    // Deletes an owned content widget, then the widget part goes.
    ~CScrollablePane() override;
    CScrollablePane(const CScrollablePane&) = delete;
    CScrollablePane& operator=(const CScrollablePane&) = delete;

    void SetHorizontalLineScroll(int pixels);
    void SetVerticalLineScroll(int pixels);
    int GetHorizontalLineScroll() const { return horizontalLineScroll; }
    int GetVerticalLineScroll() const { return verticalLineScroll; }
    void SetHasHorizontalScroller(bool has);
    void SetHasVerticalScroller(bool has);

    // Keeps the content (ownership 1: the pane deletes it when it is replaced and with the pane;
    // 0: borrowed) and makes its view the scroll view's document view. The content must already
    // have its view: it is normally created as a child of the pane first. An owned content
    // replaced by another is deleted; giving the current content again keeps it.
    void SetContentWidget(IWidget* content, int ownership);
    IWidget* GetContentWidget() const { return content.Get(); }

protected:
    CScrollablePane();

    bool CreateNativeInWidget(IWidget* parent) override;

    int horizontalLineScroll;
    int verticalLineScroll;
    Core::TOwnership<IWidget> content;
};

} // namespace Widgets
} // namespace GUI
} // namespace Orvex

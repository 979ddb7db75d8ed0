#include "gui/CPopupMenu.h"

#include "core/Core/C2DRectangle.h"
#include "core/Core/ICommand.h"
#include "gui/IWidget.h"
#include "gui/PlatformServices.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/CModalRun.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/Private/CocoaUtilities.h"

#include <AppKit/NSPopUpButtonCell.h>

namespace Orvex
{
namespace GUI
{

namespace
{

// The side of the square the menu opens at.
const int kAnchorSize = 10;

} // namespace

CPopupMenu::CPopupMenu() : CMenuBase(nullptr), selection(-1) {}

CPopupMenu::~CPopupMenu() {}

void CPopupMenu::OnItemChosen(int index)
{
    if (Core::ICommand* action = GetItemAction(index))
    {
        action->Execute();
    }
    selection = index;
}

int CPopupMenu::Popup(IWidget* parent, const Core::C2DPoint& position)
{
    selection = -1;
    Private::CAutoreleaseScope scope;
    NSView* view = parent != nullptr ? parent->GetSystemHandle() : nullptr;
    // Outside a window the position cannot be converted and is used as it is.
    Core::C2DPoint point = position;
    ScreenToClient(view, point);
    const NSRect frame =
        Private::RectToView(Core::C2DRectangle(point.x, point.y, kAnchorSize, kAnchorSize), view);

    NSString* empty = Private::CreateNSString("");
    NSPopUpButtonCell* cell = NSPopUpButtonCell::alloc()->initTextCell_pullsDown(empty, NO);
    empty->release();
    cell->setAltersStateOfSelectedItem(NO);
    cell->setAutoenablesItems(NO);
    cell->setMenu(GetNativeMenu());
    cell->selectItemAtIndex(0);
    // Returns when the menu closes; a choice has run OnItemChosen by then.
    Private::CModalRun run(view != nullptr ? view->window() : nullptr, GetNativeMenu());
    if (!run.Ended())
    {
        cell->performClickWithFrame_inView(frame, view);
    }
    cell->release();
    return selection;
}

} // namespace GUI
} // namespace Orvex

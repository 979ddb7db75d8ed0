/*
 * Translates between list indexes and positions from 0 to 1. OnSelectionBegin opens a capture and
 * OnItemSelected writes the position of the chosen item; a position change comes back through
 * redrawCommand to InvalidateAll, which selects the nearest item.
 */
#include "guiwidgets/CGUISysParamDropDownList.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::
    CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list)
    : list(list)
{
}

CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::
    ~CGUISysParamDropDownListEventsHandler()
{
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionBegin()
{
    list.GetParamControl().BeginCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnItemSelected(int index)
{
    Controls::CParamControl& control = list.GetParamControl();
    const int count = list.GetItemCount();
    if (count > 0)
    {
        // A single item stands for the low end: there is no range to divide.
        const float position =
            count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
        // With 5 items, index 3 gives 3 / 4 = 0.75 and index 4 gives 1.
        control.SetPosition(position);
    }
    // Stands outside the test, so the capture ends even when the list is empty and no position is
    // set.
    control.EndCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEnd(int)
{
    list.GetParamControl().EndCapture();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(Controls::CParamControl::TControlledParam& param)
    : paramControl(param), selectionHandler(*this),
      redrawCommand(new Core::TCommand<CGUISysParamDropDownList>(
          this, &CGUISysParamDropDownList::InvalidateAll))
{
    paramControl.GetPositionChangedEventProvider().AddListener(redrawCommand);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList()
{
    // The provider was given the raw pointer, so it must let go before the command is deleted.
    paramControl.GetPositionChangedEventProvider().RemoveListener(redrawCommand);
    delete redrawCommand;
}

void CGUISysParamDropDownList::InvalidateAll()
{
    const int count = GetItemCount();
    if (count > 0)
    {
        const float scaled = static_cast<float>(count - 1) * paramControl.GetPosition();
        // Adding 0.5 before the cast rounds to the nearest item: with 5 items, position 0.6 gives
        // 2.4, then 2.9, so item 2.
        SelectItem(static_cast<int>(static_cast<double>(scaled) + 0.5));
    }
    CDropDownListWidgetBase::InvalidateAll();
}

IDropDownListEventsHandler& CGUISysParamDropDownList::GetSelectionHandler()
{
    return selectionHandler;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

/*
 * Shows a popup menu with one entry per position of the controlled parameter and sets the position
 * that was chosen. The entry names come from a separate format parameter seen through a text
 * viewer, so building the menu does not touch the real value.
 */
#include "guiwidgets/CDropDownListButtonAction.h"

#include "datamodel/Objects/CAction.h"
#include "gui/CPopupMenu.h"
#include "gui/ILightWidget.h"
#include "gui/LightWidgetGeometry.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CDropDownListButtonAction::CDropDownListButtonAction(
    GUI::ILightWidget* widget, Controls::CParamControl::TControlledParam& param)
    : info(nullptr, nullptr, nullptr, 0), widget(widget), paramControl(param),
      textViewer(formatParam)
{
    textViewer.GetFormatter().SetTemplate("{text_value} {unit}");
}

CDropDownListButtonAction::~CDropDownListButtonAction() {}

bool CDropDownListButtonAction::IsEnabled() const
{
    return CEnable::IsEnabled();
}

Core::IEventProvider& CDropDownListButtonAction::GetEnableChangedEventProvider()
{
    return CEnable::GetEnableChangedEventProvider();
}

void CDropDownListButtonAction::SetEnabled(bool enabled)
{
    CEnable::SetEnabled(enabled);
}

const Objects::IConstActionInfo& CDropDownListButtonAction::GetInfo() const
{
    return info;
}

// Null is allowed: Execute then does nothing.
void CDropDownListButtonAction::SetWidget(GUI::ILightWidget* newWidget)
{
    widget = newWidget;
}

void CDropDownListButtonAction::Execute()
{
    GUI::IWidget* host = widget != nullptr ? widget->GetHostWidget() : nullptr;
    if (host == nullptr)
    {
        return;
    }
    const int n = paramControl.GetPositionsCount();
    if (n < 1)
    {
        return;
    }
    GUI::CPopupMenu menu;
    // Copied on each run, so that the names follow the parameter's present description.
    formatParam.GetInfo().CopyFrom(paramControl.GetControlledParam()->GetInfo());
    const int m = n - 1;
    for (int i = 0; i < n; ++i)
    {
        // A single position has m = 0 and sits at 0, which avoids dividing by zero.
        const float position = m > 0 ? static_cast<float>(i) / static_cast<float>(m) : 0.0f;
        formatParam.SetValue(paramControl.PositionToValue(position));
        textViewer.Update();
        Objects::CAction* item = new Objects::CAction(nullptr, 0);
        item->GetInfo().SetName(textViewer.GetValue());
        menu.AddAction(item, true);
    }
    // Rounds to the nearest entry: with 5 positions, 0.5 x 4 + 0.5 = 2.5 checks entry 2.
    menu.SetItemChecked(static_cast<int>(static_cast<double>(paramControl.GetPosition()) * m + 0.5),
                        true);
    paramControl.BeginCapture();
    // The top-right corner of the widget; the menu takes screen coordinates.
    Core::C2DPoint corner(widget->GetSize().x, 0);
    GUI::ClientToScreen(*widget, corner);
    const int chosen = menu.Popup(host, corner);
    // A negative result leaves the position unchanged, yet the capture is still ended below. Entry
    // 3 of 5 sets 3/4 = 0.75.
    if (chosen >= 0)
    {
        paramControl.SetPosition(m > 0 ? static_cast<float>(chosen) / static_cast<float>(m) : 0.0f);
    }
    paramControl.EndCapture();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

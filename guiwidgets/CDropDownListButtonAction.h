#pragma once

#include "core/Core/CEnable.h"
#include "datamodel/Controls/CParamControl.h"
#include "datamodel/Controls/CParamTextViewer.h"
#include "datamodel/Objects/CActionInfo.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/IConstAction.h"

namespace Orvex
{
namespace GUI
{
class ILightWidget;
}

namespace DataModel
{
namespace GUIWidgets
{

// The action of a menu button: it pops up, at the widget's top-right corner, a menu of every
// position of its parameter control by the parameter's own text, the current one checked, and
// sets the control to the chosen one. The parameter is captured for as long as the menu is open.
// Nothing happens before the widget is hosted, or over a continuous parameter. Widget and
// parameter are borrowed. Main thread; Execute returns when the menu has closed.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable
{
public:
    CDropDownListButtonAction(GUI::ILightWidget* widget,
                              Controls::CParamControl::TControlledParam& param);
    ~CDropDownListButtonAction() override;

    CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
    CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    void SetEnabled(bool enabled) override;
    const Objects::IConstActionInfo& GetInfo() const override;
    void Execute() override;

    // The widget the menu pops up from.
    void SetWidget(GUI::ILightWidget* widget);
    Controls::CParamControl& GetParamControl() { return paramControl; }
    // Formats the menu's texts (its formatter takes the value format).
    Controls::CParamTextViewer& GetTextViewer() { return textViewer; }

private:
    Objects::CActionInfo info;
    Objects::CCaptureParam formatParam;
    GUI::ILightWidget* widget;
    Controls::CParamControl paramControl;
    Controls::CParamTextViewer textViewer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

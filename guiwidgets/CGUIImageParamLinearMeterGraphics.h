#pragma once

#include "gui/IWidgetBase.h"
#include "guiwidgets/InactiveWidget.h"
#include "guiwidgets/TGUISkinParamLinearMeterGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The linear meter's picture: a track and an optional thumb, each with an enabled image and a
// disabled one, chosen by the widget's own state (disabled, or anything else). Main thread.
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2,
                                              GUI::IWidgetBase::EWidgetState>
{
public:
    CGUIImageParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                      Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);
    ~CGUIImageParamLinearMeterGraphics() override;

    // 0 while the widget is disabled, 1 otherwise.
    InactiveWidget::EStateValue
    StateToImageIndex(GUI::IWidgetBase::EWidgetState value) const override;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

namespace Orvex::DataModel::GUIWidgets
{
extern template class TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2,
                                                       GUI::IWidgetBase::EWidgetState>;
}

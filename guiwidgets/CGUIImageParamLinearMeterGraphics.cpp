/*
 * Reduces the widget's state to one of two image slots for the shared linear meter template.
 */
#include "guiwidgets/CGUIImageParamLinearMeterGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// Pairs with the extern template declaration in the header, which stops including units from
// instantiating the class themselves; without this line they would fail to link.
template class TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2,
                                                GUI::IWidgetBase::EWidgetState>;

CGUIImageParamLinearMeterGraphics::CGUIImageParamLinearMeterGraphics(
    Controls::IParamViewer& viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state)
{
}

CGUIImageParamLinearMeterGraphics::~CGUIImageParamLinearMeterGraphics() {}

InactiveWidget::EStateValue
CGUIImageParamLinearMeterGraphics::StateToImageIndex(GUI::IWidgetBase::EWidgetState value) const
{
    // Any state but Disabled shares the enabled image, including one added to the enum later.
    return value == GUI::IWidgetBase::Disabled ? InactiveWidget::Disabled : InactiveWidget::Enabled;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

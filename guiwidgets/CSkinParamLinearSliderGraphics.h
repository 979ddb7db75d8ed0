#pragma once

#include "gui/IWidgetBase.h"
#include "guiwidgets/TGUISkinParamLinearMeterGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The slider's picture: a track and a thumb whose four images follow the widget's own state
// (disabled, normal, focused, mouse over). Main thread.
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4,
                                              GUI::IWidgetBase::EWidgetState>
{
public:
    CSkinParamLinearSliderGraphics(Controls::IParamViewer& viewer,
                                   Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);
    ~CSkinParamLinearSliderGraphics() override;

    // The state itself is the index.
    GUI::IWidgetBase::EWidgetState
    StateToImageIndex(GUI::IWidgetBase::EWidgetState value) const override;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

namespace Orvex::DataModel::GUIWidgets
{
extern template class TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4,
                                                       GUI::IWidgetBase::EWidgetState>;
}

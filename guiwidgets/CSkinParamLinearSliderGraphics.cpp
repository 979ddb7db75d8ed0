/*
 * Supplies the slider picture's mapping from widget state to image.
 */
#include "guiwidgets/CSkinParamLinearSliderGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// This instantiation supplies the template code that the header's extern declaration keeps other
// files from generating.
template class TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4,
                                                GUI::IWidgetBase::EWidgetState>;

CSkinParamLinearSliderGraphics::CSkinParamLinearSliderGraphics(
    Controls::IParamViewer& viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state)
{
}

CSkinParamLinearSliderGraphics::~CSkinParamLinearSliderGraphics() {}

GUI::IWidgetBase::EWidgetState
CSkinParamLinearSliderGraphics::StateToImageIndex(GUI::IWidgetBase::EWidgetState value) const
{
    // The images must therefore be in the order of the state values.
    return value;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

#pragma once

#include "core/Core/TRefHolder.h"
#include "datamodel/Controls/CParamTextControl.h"
#include "gui/Widgets/CTextEditBoxBase.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A native text field over a float parameter: it shows the value text and, when editing ends,
// sets the parameter from the number the typed text begins with (clamped to the range); typing
// alone changes nothing. The parameter is borrowed. Main thread.
class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl, 0>,
                                public GUI::Widgets::CTextEditBoxBase
{
public:
    explicit CGUISysParamTextEditBox(Controls::CParamTextControl::TControlledParam& param);
    ~CGUISysParamTextEditBox() override;

    Controls::CParamTextControl& GetTextControl() { return GetHeld(); }
    // A text the control reads as a value.
    bool AcceptsText(const char* text) const override;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

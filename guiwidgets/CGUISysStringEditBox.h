#pragma once

#include "core/Core/TRefHolder.h"
#include "datamodel/Controls/CStringControl.h"
#include "gui/Widgets/CTextEditBoxBase.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A native text field over a string object: every change of the typed text sets the string at
// once, inside one capture per editing pass. The string is borrowed. Main thread.
class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl, 0>,
                             public GUI::Widgets::CTextEditBoxBase
{
public:
    explicit CGUISysStringEditBox(Controls::CStringControl::TControlledSource& string);
    ~CGUISysStringEditBox() override;

    Controls::CStringControl& GetStringControl() { return GetHeld(); }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex

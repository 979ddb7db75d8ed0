#pragma once

// A widget over the framework's plain view, for widgets that draw and handle everything
// themselves (the skin window derives from it). Its behaviour is CWidget's. Main (GUI) thread.

#include "gui/CWidget.h"

namespace Orvex
{
namespace GUI
{

class CCustomWidget : public CWidget
{
public:
    CCustomWidget() {}
    ~CCustomWidget() override {}

protected:
    // The plain view ("CWidget" over NSView) in the parent's view.
    bool CreateNativeInWidget(IWidget* parent) override;
};

} // namespace GUI
} // namespace Orvex

#pragma once

// The framework's plain view placed directly in a native view the framework did not create (the
// host's view of an editor), so that the whole widget tree hangs under a view the framework
// owns. When the host hands over another view, the isolation widget's view moves there
// (SetParent, or SetNativeViewParent for a view without a framework widget). Main (GUI) thread.

#include "gui/CWidget.h"

namespace Orvex
{
namespace GUI
{

class CIsolationWidget : public CWidget
{
public:
    CIsolationWidget() {}
    ~CIsolationWidget() override {}

    // The plain view inside the native view; false when no view results (a null view).
    bool CreateInSystemView(NSView* parentView);

protected:
    bool CreateNativeInWidget(IWidget* parent) override;
};

} // namespace GUI
} // namespace Orvex

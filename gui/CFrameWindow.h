#pragma once

// The toolkit's plain top-level window: titled and closable, without resize box or minimise
// button. Main (GUI) thread.

#include "gui/CWindow.h"

namespace Orvex
{
namespace GUI
{

class CFrameWindow : public CWindow
{
public:
    CFrameWindow();
    ~CFrameWindow() override;

    // CreateNativeTitledWindow.
    bool CreateNativeWindow(NSWindow* parent) override;
};

} // namespace GUI
} // namespace Orvex

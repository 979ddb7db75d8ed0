/*
 * Picks the titled native window for this class and passes the creation result back.
 */
#include "gui/CFrameWindow.h"

namespace Orvex
{
namespace GUI
{

CFrameWindow::CFrameWindow() {}

CFrameWindow::~CFrameWindow() {}

bool CFrameWindow::CreateNativeWindow(NSWindow* parent)
{
    return CreateNativeTitledWindow(parent);
}

} // namespace GUI
} // namespace Orvex

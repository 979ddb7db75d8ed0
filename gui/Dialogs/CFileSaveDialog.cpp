/*
 * Runs a save panel that the dialog object owns from constructor to destructor, with any result
 * but NSOKButton reported as not confirmed.
 */
#include "gui/Dialogs/CFileSaveDialog.h"

#include <AppKit/NSSavePanel.h>
#include <Foundation/NSString.h>

namespace Orvex
{
namespace GUI
{
namespace Dialogs
{

CFileSaveDialog::CFileSaveDialog()
{
    panel = static_cast<NSSavePanel*>(NSSavePanel::alloc()->init());
}

CFileSaveDialog::~CFileSaveDialog()
{
    panel->release();
}

bool CFileSaveDialog::RunModal()
{
    Core::CCharString directory;
    Core::CCharString file;
    GetDirectoryAndFile(directory, file);
    // Must come before the run: unlike the open panel's call, the one below has no argument for
    // file types.
    panel->setAllowedFileTypes(fileTypes);
    return panel->runModalForDirectory_file(NSString::stringWithUTF8String(directory.GetString()),
                                            NSString::stringWithUTF8String(file.GetString())) ==
           NSOKButton;
}

} // namespace Dialogs
} // namespace GUI
} // namespace Orvex

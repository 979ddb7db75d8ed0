/*
 * Runs an open panel made once per dialog object: the initial path is split into folder and file,
 * and only NSOKButton counts as confirmed.
 */
#include "gui/Dialogs/CFileOpenDialog.h"

#include <AppKit/NSOpenPanel.h>
#include <Foundation/NSString.h>

namespace Orvex
{
namespace GUI
{
namespace Dialogs
{

CFileOpenDialog::CFileOpenDialog()
{
    panel = static_cast<NSSavePanel*>(NSOpenPanel::alloc()->init());
}

CFileOpenDialog::~CFileOpenDialog()
{
    // Balances the alloc in the constructor, which left this object owning one reference.
    panel->release();
}

bool CFileOpenDialog::RunModal()
{
    Core::CCharString directory;
    Core::CCharString file;
    GetDirectoryAndFile(directory, file);
    // The file types travel with this call; the strings are autoreleased, so nothing here releases
    // them.
    return static_cast<NSOpenPanel*>(panel)->runModalForDirectory_file_types(
               NSString::stringWithUTF8String(directory.GetString()),
               NSString::stringWithUTF8String(file.GetString()), fileTypes) == NSOKButton;
}

} // namespace Dialogs
} // namespace GUI
} // namespace Orvex

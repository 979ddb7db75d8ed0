#pragma once

// A modal file dialog for one question: set the title, the allowed file types, the default
// extension and the initial path, Show, read the chosen path. The panel is modal for the
// application (the run loop runs modally meanwhile). Main (GUI) thread.

#include "core/Core/CCharString.h"

#include <objc/objc.h>

struct NSMutableArray;
struct NSSavePanel;

namespace Orvex
{
namespace GUI
{

class IWidget;

namespace Dialogs
{

class CFileDialog
{
public:
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog();

    // UTF-8; null shows no title.
    void SetTitle(const char* title);
    // The extension has no dot ("preset") and must not be null; the description is not shown on
    // this platform.
    void AddFileType(const char* description, const char* extension);
    // Added to a chosen path that has no "." at all; null clears it.
    void SetDefaultExtension(const char* extension);
    // Normalized; null clears it. Its folder is where the panel opens, its file name the name
    // proposed.
    void SetInitialPath(const char* path);
    // Runs the dialog; on true out is a new array (delete[]) with the chosen path, on false null.
    // The run is over the parent's window (the key window without one): taking that window
    // away (EndModalRunsOver) ends it.
    bool Show(IWidget* parent, char*& out);

protected:
    CFileDialog();
    // Runs the panel once; true when the user confirmed.
    virtual bool RunModal() = 0;
    // The folder part (up to and including the last "/") and the file part of the initial path.
    void GetDirectoryAndFile(Core::CCharString& directory, Core::CCharString& file) const;

    NSSavePanel* panel;
    NSMutableArray* fileTypes;
    Core::CCharString initialPath;
    Core::CCharString defaultExtension;
};

} // namespace Dialogs
} // namespace GUI
} // namespace Orvex

#include "gui/Dialogs/CFileDialog.h"

#include "core/Core/CFilePath.h"
#include "gui/IWidget.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/CModalRun.h"

#include <AppKit/NSSavePanel.h>
#include <AppKit/NSView.h>
#include <Foundation/NSArray.h>
#include <Foundation/NSString.h>

#include <cstring>
#include <memory>
#include <string>

namespace Orvex
{
namespace GUI
{
namespace Dialogs
{

CFileDialog::CFileDialog() : panel(nullptr), fileTypes(nullptr) {}

CFileDialog::~CFileDialog()
{
    if (fileTypes != nullptr)
    {
        fileTypes->release();
    }
}

void CFileDialog::SetTitle(const char* title)
{
    Private::CAutoreleaseScope scope;
    panel->setTitle(title != nullptr ? NSString::stringWithUTF8String(title) : nullptr);
}

void CFileDialog::AddFileType(const char*, const char* extension)
{
    if (extension == nullptr)
    {
        return;
    }
    Private::CAutoreleaseScope scope;
    if (fileTypes == nullptr)
    {
        fileTypes =
            static_cast<NSMutableArray*>(static_cast<NSObject*>(NSMutableArray::array())->retain());
    }
    fileTypes->addObject(NSString::stringWithUTF8String(extension));
}

void CFileDialog::SetDefaultExtension(const char* extension)
{
    defaultExtension = extension != nullptr ? extension : "";
}

void CFileDialog::SetInitialPath(const char* path)
{
    if (path == nullptr)
    {
        initialPath = "";
        return;
    }
    // The folder is normalized; the file name after it is kept as it is: a backslash is a
    // letter of a name on this system (a preset loaded from "\\xFF.preset" is proposed under
    // that name, not as "xFF.preset" in a folder "\\").
    const std::string given(path);
    const size_t slash = given.rfind('/');
    if (slash == std::string::npos)
    {
        initialPath = path;
        return;
    }
    Core::CFilePath folder(given.substr(0, slash + 1).c_str());
    folder.Normalize();
    initialPath = (std::string(folder.GetString()) + given.substr(slash + 1)).c_str();
}

void CFileDialog::GetDirectoryAndFile(Core::CCharString& directory, Core::CCharString& file) const
{
    directory = "";
    file = initialPath;
    if (initialPath.GetLength() == 0)
    {
        return;
    }
    const Core::CFilePath path(initialPath.GetString());
    std::unique_ptr<char[]> folder(path.GetDirectory());
    std::unique_ptr<char[]> name(path.GetFileName());
    directory = folder ? folder.get() : "";
    file = name ? name.get() : "";
}

bool CFileDialog::Show(IWidget* parent, char*& out)
{
    out = nullptr;
    Private::CAutoreleaseScope scope;
    panel->setTreatsFilePackagesAsDirectories(YES);
    // The run is over the window it was opened from, not the key one: under a window manager
    // that gives no focus on map the key window may be another, or none, and closing the
    // editor would then leave the panel up.
    NSView* view = parent != nullptr ? parent->GetSystemHandle() : nullptr;
    Private::CModalRun run(view != nullptr ? view->window() : nullptr);
    const bool ok = !run.Ended() && RunModal();
    if (!ok)
    {
        return false;
    }
    NSString* chosen = panel->filename();
    std::string path =
        chosen != nullptr && chosen->UTF8String() != nullptr ? chosen->UTF8String() : "";
    // Only the file name counts: folders such as ~/.config or ~/my.presets have dots too.
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (defaultExtension.GetLength() > 0 && !path.empty() &&
        path.find('.', nameStart) == std::string::npos)
    {
        path += ".";
        path += defaultExtension.GetString();
    }
    out = new char[path.size() + 1];
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

} // namespace Dialogs
} // namespace GUI
} // namespace Orvex

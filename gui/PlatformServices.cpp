#include "gui/PlatformServices.h"

#include "core/Core/CFilePath.h"
#include "graphics/CFontManager.h"
#include "gui/IWidget.h"
#include "gui/IWindow.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/NativeServices.h"
#include "gui/Private/NativeViewOperations.h"
#include "gui/Private/NativeWindowOperations.h"

#include <Foundation/NSPathUtilities.h>
#include <Foundation/NSString.h>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace Orvex
{
namespace GUI
{

void ShowErrorMessage(id, const char* text, const char* caption)
{
    Private::ShowErrorAlert(text, caption);
}

void ShowWarningMessage(id, const char* text, const char* caption)
{
    Private::ShowWarningAlert(text, caption);
}

void ShowInformationMessage(id, const char* text, const char* caption)
{
    Private::ShowInfoAlert(text, caption);
}

Graphics::CColor GetSystemColor(int kind)
{
    return Private::GetSystemColor(kind);
}

void SetSystemCursor(id cursor)
{
    Private::SetNativeCursor(cursor);
}

id GetCurrentSystemCursor()
{
    return Private::GetCurrentNativeCursor();
}

Core::C2DPoint GetMousePosition(id)
{
    return Private::GetMouseScreenPosition();
}

bool ScreenToClient(id view, Core::C2DPoint& point)
{
    return Private::ScreenToViewPoint(view, point);
}

bool IsSystemWindowOpaque(id window)
{
    if (IWindow* object = Private::GetWindowOfNativeWindow(window))
    {
        return !object->IsTransparent();
    }
    return Private::IsNativeWindowOpaque(window);
}

void SetSystemWindowOpacity(id window, float opacity)
{
    if (IWindow* object = Private::GetWindowOfNativeWindow(window))
    {
        object->SetOpacity(opacity);
        return;
    }
    Private::SetNativeWindowAlpha(window, opacity);
}

void SetSystemParent(id child, id parent)
{
    IWidget* childWidget = Private::GetWidgetOfNativeView(child);
    IWidget* parentWidget = Private::GetWidgetOfNativeView(parent);
    if (childWidget != nullptr && parentWidget != nullptr)
    {
        childWidget->SetParent(parentWidget);
        return;
    }
    Private::SetNativeViewParent(child, parent);
}

void GetUserPreferencesFolder(char*& out)
{
    out = nullptr;
    Private::CAutoreleaseScope scope;
    NSArray* folders =
        NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, YES);
    if (folders == nullptr || folders->count() == 0)
    {
        return;
    }
    NSString* library = static_cast<NSString*>(folders->objectAtIndex(0));
    const char* text = library != nullptr ? library->UTF8String() : nullptr;
    if (text == nullptr)
    {
        return;
    }
    Core::CFilePath folder(text);
    folder.AppendComponent("Preferences");
    out = folder.Detach();
}

bool ShellOpen(const char* target)
{
    if (target == nullptr)
    {
        return false;
    }
    // The target is handed over as one argument, never through a shell, so nothing in it can
    // change what runs. A target that comes already quoted loses its enclosing quotes.
    std::string argument(target);
    if (!argument.empty() && argument.front() == '"')
    {
        argument.erase(0, 1);
        if (!argument.empty() && argument.back() == '"')
        {
            argument.pop_back();
        }
    }
    char program[] = "xdg-open";
    char* arguments[] = {program, &argument[0], nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0)
    {
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Graphics::CFontManager& GetFontManager()
{
    return Graphics::CFontManager::GetInstance();
}

} // namespace GUI
} // namespace Orvex

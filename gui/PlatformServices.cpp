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
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

namespace
{

// The opener's full path, searched in PATH as a shell would (before any process is made, since
// the child may only make async-signal-safe calls); empty when there is none.
std::string FindOpener(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
        {
            end = folders.size();
        }
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
        {
            return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// A target the opener would take as an option, or with characters no document, folder or
// address has.
bool IsSafeTarget(const std::string& target)
{
    if (target.empty() || target.front() == '-')
    {
        return false;
    }
    for (const char c : target)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
        {
            return false;
        }
    }
    return true;
}

} // namespace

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
    if (!IsSafeTarget(argument))
    {
        return false;
    }
    const std::string opener = FindOpener("xdg-open");
    if (opener.empty())
    {
        return false;
    }
    char* arguments[] = {const_cast<char*>("xdg-open"), &argument[0], nullptr};

    // The opener may run as long as the program it starts: it is started from a short-lived
    // intermediate child, so that this (main) thread waits only for that child, and the opener,
    // left without a parent, is reaped by the system. A pipe closed on exec tells whether the
    // opener really started: it stays empty then, or carries the exec error.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
    {
        return false;
    }
    const pid_t child = fork();
    if (child < 0)
    {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0)
    {
        // Only async-signal-safe calls from here on.
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0)
        {
            execve(opener.c_str(), arguments, environ);
            const int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof(error));
            (void)ignored;
            _exit(127);
        }
        if (grandchild < 0)
        {
            const int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof(error));
            (void)ignored;
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    int error = 0;
    ssize_t got = 0;
    do
    {
        got = read(report[0], &error, sizeof(error));
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return got == 0;
}

Graphics::CFontManager& GetFontManager()
{
    return Graphics::CFontManager::GetInstance();
}

} // namespace GUI
} // namespace Orvex

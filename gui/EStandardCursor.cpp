/*
 * Builds cursor objects in two steps, first a native handle, then a CCursor around it.
 */
#include "gui/EStandardCursor.h"

#include "gui/CCursor.h"
#include "gui/Private/NativeServices.h"

namespace Orvex
{
namespace GUI
{

id CreateSystemCursor(int kind)
{
    return Private::CreateStandardNativeCursor(kind);
}

id LoadSystemCursorFromFile(const char*)
{
    return nil;
}

ICursor* CreateStandardCursor(int kind)
{
    id handle = CreateSystemCursor(kind);
    // A nil handle gives no object, so a CCursor made here has a native cursor.
    return handle != nil ? new CCursor(handle) : nullptr;
}

ICursor* CreateCursorFromFile(const char* path)
{
    id handle = LoadSystemCursorFromFile(path);
    return handle != nil ? new CCursor(handle) : nullptr;
}

} // namespace GUI
} // namespace Orvex

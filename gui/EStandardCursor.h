#pragma once

// The standard cursor kinds, numbered as the skin language names them, and the functions that
// make cursor objects of them. Kinds without a cursor of their own on this platform show the
// arrow, and so does any other number. Main (GUI) thread.

#include <objc/objc.h>

namespace Orvex
{
namespace GUI
{

class ICursor;

enum EStandardCursor : int
{
    kNormalCursor = 0,      // "normal"
    kHandCursor = 1,        // "hand"
    kCrossCursor = 2,       // "cross"
    kWaitCursor = 3,        // "wait"
    kUpCursor = 4,          // "up"
    kSizeCursor = 5,        // "size"
    kSizeHCursor = 6,       // "size_h"
    kSizeVCursor = 7,       // "size_v"
    kSizeUpLeftCursor = 8,  // "size_up_left"
    kSizeUpRightCursor = 9, // "size_up_right"
    kNoCursor = 10,         // "no"
    kWorkingCursor = 11,    // "working"
    kIBeamCursor = 12,      // "Ibeam"
    kOpenHandCursor = 13    // "open_hand"
};

// The native cursor of the kind, retained once for the caller.
id CreateSystemCursor(int kind);
// Always null: cursor files are not supported.
id LoadSystemCursorFromFile(const char* path);
// A new cursor object over CreateSystemCursor(kind); null when that gives none. The caller
// deletes it.
ICursor* CreateStandardCursor(int kind);
// A new cursor object over LoadSystemCursorFromFile(path): always null.
ICursor* CreateCursorFromFile(const char* path);

} // namespace GUI
} // namespace Orvex

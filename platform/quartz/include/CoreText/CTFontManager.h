#pragma once
// Fonts a program brings with it, made available to the fonts created after.

#include <CoreFoundation/CFURL.h>

typedef struct OrvexCFError* CFErrorRef;

typedef enum
{
    kCTFontManagerScopeNone = 0,
    kCTFontManagerScopeProcess = 1,
    kCTFontManagerScopePersistent = 2,
    kCTFontManagerScopeSession = 3
} CTFontManagerScope;

extern "C"
{
    // Makes the font file, or every font file in the folder, available to this process (the
    // only scope offered); its faces are found before faces of the same name installed on the
    // system. Registering a path again does nothing and succeeds. False for another scope or a
    // path that is not there. error, when given, is set to null.
    bool CTFontManagerRegisterFontsForURL(CFURLRef fontURL, CTFontManagerScope scope,
                                          CFErrorRef* error);
}

#pragma once
// Fonts (FreeType faces found through fontconfig). A font is one face at one size in points; one
// point is one user-space unit. Fonts are immutable and may be used on any thread.

#include <CoreFoundation/CFString.h>
#include <CoreGraphics/CGAffineTransform.h>
#include <CoreGraphics/CGGeometry.h>
#include <CoreText/CTFontTraits.h>

typedef const struct OrvexCTFont* CTFontRef;

typedef enum
{
    kCTFontUIFontNone = (UInt32)-1,
    kCTFontUIFontUser = 0,
    kCTFontUIFontUserFixedPitch = 1,
    kCTFontUIFontSystem = 2,
    kCTFontUIFontEmphasizedSystem = 3,
    kCTFontUIFontSmallSystem = 4,
    kCTFontUIFontSmallEmphasizedSystem = 5,
    kCTFontUIFontMiniSystem = 6,
    kCTFontUIFontMiniEmphasizedSystem = 7,
    kCTFontUIFontViews = 8,
    kCTFontUIFontApplication = 9,
    kCTFontUIFontLabel = 10,
    kCTFontUIFontMenuTitle = 11,
    kCTFontUIFontMenuItem = 12,
    kCTFontUIFontMenuItemMark = 13,
    kCTFontUIFontMenuItemCmdKey = 14,
    kCTFontUIFontWindowTitle = 15,
    kCTFontUIFontPushButton = 16,
    kCTFontUIFontUtilityWindowTitle = 17,
    kCTFontUIFontAlertHeader = 18,
    kCTFontUIFontSystemDetail = 19,
    kCTFontUIFontEmphasizedSystemDetail = 20,
    kCTFontUIFontToolbar = 21,
    kCTFontUIFontSmallToolbar = 22,
    kCTFontUIFontMessage = 23,
    kCTFontUIFontPalette = 24,
    kCTFontUIFontToolTip = 25,
    kCTFontUIFontControlContent = 26
} CTFontUIFontType;

typedef UInt16 CGGlyph;

extern "C"
{
    CFTypeID CTFontGetTypeID(void);
    // The face whose PostScript, full or family name is the name (registered faces first, see
    // CTFontManager.h); for a name no face carries, the first text face in fontconfig's order
    // for sans-serif (never a symbol face). size 0 gives 12 points. The matrix is ignored.
    CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size, const CGAffineTransform* matrix);
    // The user-interface fonts are DejaVu Sans (DejaVu Sans Mono for the fixed-pitch kind; the
    // face for unknown names where they are not there); the system font is 13 points. size 0 gives the kind's own size. The language is ignored.
    CTFontRef CTFontCreateUIFontForLanguage(CTFontUIFontType uiType, CGFloat size,
                                            CFStringRef language);
    // A face of the same family with the traits (traits & ~mask) | (value & mask) (bold and
    // italic); null when the family has no such face. size 0 keeps the size.
    CTFontRef CTFontCreateCopyWithSymbolicTraits(CTFontRef font, CGFloat size,
                                                 const CGAffineTransform* matrix,
                                                 CTFontSymbolicTraits symTraitValue,
                                                 CTFontSymbolicTraits symTraitMask);
    // The same face at another size (0 keeps it).
    CTFontRef CTFontCreateCopyWithAttributes(CTFontRef font, CGFloat size,
                                             const CGAffineTransform* matrix,
                                             const void* attributes);

    CGFloat CTFontGetSize(CTFontRef font);
    CTFontSymbolicTraits CTFontGetSymbolicTraits(CTFontRef font);
    CFStringRef CTFontCopyFamilyName(CTFontRef font);
    CFStringRef CTFontCopyFullName(CTFontRef font);
    CFStringRef CTFontCopyPostScriptName(CTFontRef font);
    CFStringRef CTFontCopyDisplayName(CTFontRef font);
    // Metrics in user-space units (points), all positive.
    CGFloat CTFontGetAscent(CTFontRef font);
    CGFloat CTFontGetDescent(CTFontRef font);
    CGFloat CTFontGetLeading(CTFontRef font);
    CGFloat CTFontGetUnderlinePosition(CTFontRef font);
    CGFloat CTFontGetUnderlineThickness(CTFontRef font);
    CGFloat CTFontGetXHeight(CTFontRef font);
    CGFloat CTFontGetCapHeight(CTFontRef font);
    unsigned CTFontGetUnitsPerEm(CTFontRef font);
    // Glyph 0 for a character the face lacks; false when any was lacking.
    bool CTFontGetGlyphsForCharacters(CTFontRef font, const UniChar* characters, CGGlyph* glyphs,
                                      CFIndex count);
    // Answers the sum of the advances; advances may be null.
    double CTFontGetAdvancesForGlyphs(CTFontRef font, int orientation, const CGGlyph* glyphs,
                                      CGSize* advances, CFIndex count);

    // Stand-in extension: the font file and face index behind the font (valid while it lives).
    const char* OrvexCTFontGetFilePath(CTFontRef font, int* faceIndex);
}

#pragma once
// Single lines of text: the string's characters mapped to glyphs of the font and placed one after
// the other by their advances (no shaping, no bidirectional reordering, no line breaking). Line
// breaks and tabs are laid out as the font's glyphs for them.

#include <CoreFoundation/CFAttributedString.h>
#include <CoreGraphics/CGContext.h>
#include <CoreText/CTFont.h>

typedef const struct OrvexCTLine* CTLineRef;

extern "C"
{
    CFTypeID CTLineGetTypeID(void);
    // Null for a null string.
    CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef attrString);
    // Draws at the context's text position, through its text matrix and CTM, in the foreground
    // colour; the text position is left where it was.
    void CTLineDraw(CTLineRef line, CGContextRef context);
    // Answers the width (sum of advances); ascent, descent and leading (each may be null) are the
    // font's, or 0 for an empty line.
    double CTLineGetTypographicBounds(CTLineRef line, CGFloat* ascent, CGFloat* descent,
                                      CGFloat* leading);
    // The box of the inked pixels in text space, through the context's text matrix and moved by
    // its text position; CGRectNull for a line without ink. With a null context the text matrix
    // is the identity.
    CGRect CTLineGetImageBounds(CTLineRef line, CGContextRef context);
    CFIndex CTLineGetGlyphCount(CTLineRef line);
    CFRange CTLineGetStringRange(CTLineRef line);
    double CTLineGetTrailingWhitespaceWidth(CTLineRef line);
    // The x offset of the caret before the character at the (UTF-16) index; secondaryOffset may
    // be null.
    CGFloat CTLineGetOffsetForStringIndex(CTLineRef line, CFIndex charIndex,
                                          CGFloat* secondaryOffset);
    // The index of the caret position nearest to the x of the position.
    CFIndex CTLineGetStringIndexForPosition(CTLineRef line, CGPoint position);
}

/*
 * Gives each font style its own bit of one 32-bit integer, so traits combine with | and are tested
 * with &.
 */
#pragma once
// Font traits.

#include <CoreFoundation/CFBase.h>

typedef UInt32 CTFontSymbolicTraits;
enum
{
    kCTFontItalicTrait = (1 << 0),
    kCTFontBoldTrait = (1 << 1),
    kCTFontExpandedTrait = (1 << 5),
    kCTFontCondensedTrait = (1 << 6),
    kCTFontMonoSpaceTrait = (1 << 10),
    kCTFontVerticalTrait = (1 << 11),
    kCTFontUIOptimizedTrait = (1 << 12)
};

#pragma once
// Umbrella header of the Core Text stand-in.

#include <CoreText/CTFont.h>
#include <CoreText/CTFontManager.h>
#include <CoreText/CTFontTraits.h>
#include <CoreText/CTLine.h>
#include <CoreText/CTStringAttributes.h>

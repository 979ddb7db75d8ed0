#pragma once
// Umbrella header: Core Foundation, Quartz 2D, image files and Core Text.

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>
#include <ImageIO/ImageIO.h>

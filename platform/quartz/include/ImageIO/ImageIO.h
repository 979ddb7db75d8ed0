#pragma once
// Umbrella header of the image file stand-in.

#include <ImageIO/CGImageDestination.h>
#include <ImageIO/CGImageSource.h>
